#include "platform/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>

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
    if (buf.back() != L'\\') buf.push_back(L'\\');
    return Narrow(buf);
}

void ClearRecentDocuments() { SHAddToRecentDocs(SHARD_PIDL, nullptr); }

}  // namespace vl
