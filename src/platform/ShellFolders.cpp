#include "platform/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {
std::wstring CutAtNul(const wchar_t* buf) { return std::wstring(buf); }
}  // namespace

std::string TempFolderPath() {
    wchar_t buf[MAX_PATH + 2] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    if (n == 0 || n > MAX_PATH + 1) return {};
    return Narrow(CutAtNul(buf));
}

std::string SpecialFolderPath(int csidl) {
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return {};
    wchar_t buf[MAX_PATH * 2] = {};
    BOOL ok = SHGetPathFromIDListW(pidl, buf);
    CoTaskMemFree(pidl);
    return ok ? Narrow(CutAtNul(buf)) : std::string();
}

std::string SystemWindowsFolder() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return Narrow(CutAtNul(buf));
}

std::string CurrentFolderPath() {
    DWORD need = GetCurrentDirectoryW(0, nullptr);
    if (need == 0) return {};
    std::wstring buf(need, L'\0');
    DWORD n = GetCurrentDirectoryW(need, buf.data());
    if (n == 0 || n >= need) return {};
    buf.resize(n);
    return Narrow(buf);
}

std::string NormalizedFolderPath(const std::string& path) {
    if (Trim(path).empty()) return {};
    std::wstring in = Widen(path);
    DWORD need = GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
    if (need == 0) return {};
    std::wstring buf(need, L'\0');
    DWORD n = GetFullPathNameW(in.c_str(), need, buf.data(), nullptr);
    if (n == 0 || n >= need) return {};
    buf.resize(n);
    // Short (8.3) forms name the same folder: compare long names.
    DWORD longNeed = GetLongPathNameW(buf.c_str(), nullptr, 0);
    if (longNeed > 0) {
        std::wstring longName(longNeed, L'\0');
        DWORD m = GetLongPathNameW(buf.c_str(), longName.data(), longNeed);
        if (m > 0 && m < longNeed) buf = longName.substr(0, m);
    }
    if (buf.back() != L'\\') buf.push_back(L'\\');
    return Narrow(buf);
}

void ClearRecentDocuments() { SHAddToRecentDocs(SHARD_PIDL, nullptr); }

void DeleteShortcutsIn(const std::string& folder) {
    if (Trim(folder).empty()) return;
    std::wstring base = Widen(folder);
    if (base.back() != L'\\') base.push_back(L'\\');
    WIN32_FIND_DATAW fd;
    UniqueFind find(
        FindFirstFileExW((base + L"*.lnk").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        // "*.lnk" also matches the short names of longer extensions: check the long name.
        std::wstring name = fd.cFileName;
        if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".lnk") != 0) continue;
        std::wstring path = base + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path.c_str(), fd.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        DeleteFileW(path.c_str());
    } while (FindNextFileW(find.get(), &fd));
}

}  // namespace vl
