#include "platform/Files.h"

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Drops a "\\?\" or "\\?\UNC\" prefix so that the rest can be checked and normalised like any path.
std::wstring WithoutPrefix(std::wstring w) {
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    if (w.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + w.substr(8);
    if (w.rfind(L"\\\\?\\", 0) == 0) return w.substr(4);
    return w;
}

bool IsFullPathW(const std::wstring& w) {
    if (w.size() >= 3 && IsLetter(w[0]) && w[1] == L':' && IsSep(w[2])) return true;
    // "\\server\share\...": a server and a share name, no device namespace.
    if (w.size() >= 5 && IsSep(w[0]) && IsSep(w[1])) {
        if (w[2] == L'.' || w[2] == L'?') return false;
        size_t server = w.find_first_of(L"\\/", 2);
        if (server == std::wstring::npos || server == 2) return false;
        size_t shareEnd = w.find_first_of(L"\\/", server + 1);
        return shareEnd != server + 1 && server + 1 < w.size();
    }
    return false;
}

}  // namespace

bool IsFullPath(const std::string& path) { return IsFullPathW(WithoutPrefix(Widen(path))); }

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::optional<std::wstring> ResolveFullPath(const std::string& path) {
    std::wstring w = WithoutPrefix(Widen(path));
    if (!IsFullPathW(w)) return std::nullopt;
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return std::nullopt;
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
    if (n == 0 || n >= out.size()) return std::nullopt;
    out.resize(n);
    // Normalisation must not have turned it into something relative (it never should).
    if (!IsFullPathW(out)) return std::nullopt;
    return out;
}

bool IsRootPath(const std::wstring& resolved) {
    std::wstring w = WithoutPrefix(resolved);
    while (w.size() > 3 && IsSep(w.back())) w.pop_back();
    if (w.size() <= 3 && w.size() >= 2 && IsLetter(w[0]) && w[1] == L':') return true;
    if (w.size() >= 2 && IsSep(w[0]) && IsSep(w[1])) {
        // \\server\share is the root of the share.
        size_t server = w.find(L'\\', 2);
        if (server == std::wstring::npos) return true;
        size_t share = w.find(L'\\', server + 1);
        return share == std::wstring::npos || share + 1 >= w.size();
    }
    return false;
}

std::wstring ExtendedPath(const std::wstring& resolved) {
    std::wstring w = WithoutPrefix(resolved);
    if (w.size() >= 2 && w[0] == L'\\' && w[1] == L'\\') return L"\\\\?\\UNC\\" + w.substr(2);
    return L"\\\\?\\" + w;
}

std::wstring PlainPath(const std::wstring& path) { return WithoutPrefix(path); }

std::optional<WIN32_FILE_ATTRIBUTE_DATA> QueryAttributes(const std::wstring& path, DWORD* error) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        if (error) *error = 0;
        return data;
    }
    if (error) *error = GetLastError();
    return std::nullopt;
}

DWORD ListPattern(const std::wstring& pattern, std::vector<DirEntry>& entries) {
    WIN32_FIND_DATAW fd;
    UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    if (!find) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES ? 0 : e;
    }
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back(
            {std::move(name), fd.dwFileAttributes, (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow});
    } while (FindNextFileW(find.get(), &fd));
    DWORD e = GetLastError();
    return e == ERROR_NO_MORE_FILES ? 0 : e;
}

std::wstring ShortPathOf(const std::wstring& extended) {
    DWORD n = GetShortPathNameW(extended.c_str(), nullptr, 0);
    if (n == 0) return PlainPath(extended);
    std::wstring out(n, L'\0');
    n = GetShortPathNameW(extended.c_str(), out.data(), n);
    if (n == 0 || n >= out.size()) return PlainPath(extended);
    out.resize(n);
    return PlainPath(out);
}

DWORD DeleteByHandle(HANDLE file) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) ? 0 : GetLastError();
}

std::wstring ApiPath(const std::string& path) {
    if (auto full = ResolveFullPath(path)) return ExtendedPath(*full);
    return Widen(path);
}

std::wstring AbsolutePath(const std::string& path) {
    std::wstring w = Widen(path);
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (!n) return w;
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, out.data(), nullptr);
    if (!n || n >= out.size()) return w;
    out.resize(n);
    return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    UniqueFileHandle f(CreateFileW(ApiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f.get(), buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    return out;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    UniqueFileHandle f(CreateFileW(ApiPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(f.get(), bytes.data() + done, want, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

}  // namespace vl
