#include "platform/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>
#include <userenv.h>

#include "platform/Files.h"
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

std::string KnownFolderPath(const GUID& id) {
    PWSTR path = nullptr;
    const bool ok = SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path;
    std::string out = ok ? Narrow(path) : std::string();
    CoTaskMemFree(path);
    return out;
}

std::string SystemWindowsFolder() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return Narrow(CutAtNul(buf));
}

std::string ProfilesFolderPath() {
    wchar_t buf[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH + 1;
    if (!GetProfilesDirectoryW(buf, &size)) return {};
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
    std::wstring buf;
    if (auto full = ResolveFullPath(path)) {
        buf = *full;
    } else {
        std::wstring in = Widen(path);
        DWORD need = GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
        if (need == 0) return {};
        buf.assign(need, L'\0');
        DWORD n = GetFullPathNameW(in.c_str(), need, buf.data(), nullptr);
        if (n == 0 || n >= need) return {};
        buf.resize(n);
    }
    // An existing folder compares as the system reaches it: long names, and links on the way resolved
    // ("C:\Documents and Settings\x" is the profile "C:\Users\x").
    UniqueFileHandle folder(CreateFileW(ExtendedPath(buf).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring finalPath;
    if (folder && FinalPathOf(folder.get(), finalPath) == 0 && ResolveFullPath(Narrow(finalPath))) {
        buf = finalPath;
    } else {
        // Short (8.3) forms name the same folder: compare long names.
        DWORD longNeed = GetLongPathNameW(buf.c_str(), nullptr, 0);
        if (longNeed > 0) {
            std::wstring longName(longNeed, L'\0');
            DWORD m = GetLongPathNameW(buf.c_str(), longName.data(), longNeed);
            if (m > 0 && m < longNeed) buf = longName.substr(0, m);
        }
    }
    if (buf.back() != L'\\') buf.push_back(L'\\');
    return Narrow(buf);
}

void ClearRecentDocuments() { SHAddToRecentDocs(SHARD_PIDL, nullptr); }

void DeleteShortcutsIn(const std::string& folder, const RemovalGate& through) {
    auto full = ResolveFullPath(folder);
    if (!full || IsRootPath(*full)) return;
    // Only the shell's own folder is emptied, never a folder it links to.
    bool link = true;
    if (IsFolderLink(*full, link) != 0 || link) return;
    std::wstring base = ExtendedPath(*full);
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
        {
            // A link that shows as a plain file (Wine) would take its target with it.
            UniqueFileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            bool elsewhere = true;
            if (!file || LeadsElsewhere(file.get(), path, elsewhere) != 0 || elsewhere) continue;
        }
        const DWORD attributes = fd.dwFileAttributes;
        auto remove = [&]() -> unsigned long {
            if (attributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            return DeleteFileW(path.c_str()) ? 0 : GetLastError();
        };
        if (through)
            through(Narrow(PlainPath(path)), (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow, remove);
        else
            (void)remove();
    } while (FindNextFileW(find.get(), &fd));
}

}  // namespace vl
