/*
 * Wraps the Windows file calls so that nothing is touched by accident: path text is screened for
 * wildcards, device names, control characters and dots-only parts, and ApiPath turns full paths
 * into the "\\?\" form used for attributes, listing, reading, writing and deleting. Link detection
 * opens a handle and compares where it finally leads (FinalPathOf) with the parent folder's final
 * path plus the entry's own name. FolderFinalPath supplies that parent for LeadsElsewhere, and
 * IsFolderLink, ShapeOf and DeleteFileForced build on LeadsElsewhere. WithoutPrefix is the shared
 * step that lets every check see a path without its extended prefix.
 */
#include "platform/Files.h"

#include <cctype>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Drops a "\\?\" or "\\?\UNC\" prefix so that the rest can be checked and normalised like any path.
std::wstring WithoutPrefix(std::wstring w) {
    // Separators are unified first so that a "//?/UNC/" prefix is recognised as well.
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    // "\\?\UNC\srv\sh" drops the 8-character prefix and gets its two leading backslashes back:
    // "\\srv\sh".
    if (w.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + w.substr(8);
    if (w.rfind(L"\\\\?\\", 0) == 0) return w.substr(4);
    return w;
}

// Traces: "C:\x" is full, "C:x" is drive-relative and not full, "\\srv\sh" is full, "\\srv\" and
// "\\srv\\x" are not, because an empty share name fails the last test.
bool IsFullPathW(const std::wstring& w) {
    if (w.size() >= 3 && IsLetter(w[0]) && w[1] == L':' && IsSep(w[2])) return true;
    // "\\server\share\...": a server and a share name, no device namespace.
    if (w.size() >= 5 && IsSep(w[0]) && IsSep(w[1])) {
        // After WithoutPrefix a remaining "\\.\" or "\\?\" is a device namespace path, never a
        // share.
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

bool HasWildcard(const std::string& text) {
    // The '?' of "\\?\" (also written with '/') marks an extended-length path, not a wildcard.
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    // The scan starts at 4 only for a four-character extended prefix: "\\?\C:\a" gives false,
    // "\\?\C:\a*" gives true, "C:\a?" gives true.
    size_t from = text.size() >= 4 && sep(text[0]) && sep(text[1]) && text[2] == '?' && sep(text[3]) ? 4 : 0;
    return text.find_first_of("*?", from) != std::string::npos;
}

bool IsDevicePath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '/') c = '\\';
    // These two prefixes always reach the device or object namespace, whatever follows.
    if (p.rfind("\\\\.\\", 0) == 0 || p.rfind("\\??\\", 0) == 0) return true;
    if (p.rfind("\\\\?\\", 0) == 0) {
        // "\\?\" reaches drives and shares by name, anything else is the object namespace.
        const std::string rest = p.substr(4);
        const bool drive = rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
        if (!drive && !StartsWithNoCase(rest, "UNC\\")) return true;
    }
    // The checks after this run for every path that is not a device path by prefix, including
    // "\\?\C:\..." forms.
    size_t cut = p.find_last_of('\\');
    std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
    // "C:com1" names com1 in the drive's current folder.
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':') name = name.substr(2);
    // The name before its first dot (or stream colon), trailing blanks dropped, is what Windows compares.
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Example: "C:\logs\Com1 .txt" keeps "Com1 .txt", cuts at the dot to "Com1 ", drops the blank
    // and compares "COM1", a device.
    const std::string upper = ToUpperAscii(name);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device) return true;
    // A four-byte COM or LPT name returns here either way, so only longer tails reach the two-byte
    // check below.
    if (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0))
        return upper[3] >= '0' && upper[3] <= '9';  // COM0 and LPT0 are reserved names too
    // COM and LPT with a superscript digit (the code page's and UTF-8's forms) are devices too.
    if (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) {
        const std::string tail = upper.substr(3);
        for (const char* sup : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
            if (tail == sup) return true;
    }
    return false;
}

// The scan works on bytes, so other multi-byte UTF-8 characters pass; only 0xC2 followed by a byte
// up to 0x9F counts.
bool HasControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080..U+009F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

bool IsDotsAndBlanksPart(std::string_view part) {
    // Examples: " ." and "..." are such parts; ".", "..", "a." and "" are not.
    return !part.empty() && part != "." && part != ".." && part.find_first_not_of(". ") == std::string_view::npos;
}

bool HasDotsAndBlanksPart(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.rfind("\\\\?\\", 0) == 0) p.erase(0, 4);
    size_t from = 0;
    while (from <= p.size()) {
        size_t at = p.find('\\', from);
        if (at == std::string::npos) at = p.size();
        if (IsDotsAndBlanksPart(std::string_view(p).substr(from, at - from))) return true;
        from = at + 1;
    }
    return false;
}

// Only full paths reach GetFullPathNameW, so the working folder and the current drive never enter
// the result.
std::optional<std::wstring> ResolveFullPath(const std::string& path) {
    std::wstring w = WithoutPrefix(Widen(path));
    if (!IsFullPathW(w)) return std::nullopt;
    // The first call returns the buffer size including the terminator. The second returns the
    // length without it, so n >= size means the result grew between the calls.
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

// Trailing separators are trimmed down to three characters, so "C:\\\" and "C:" are roots and
// "C:\x" is not. "\\srv\sh\" trims to "\\srv\sh", where no backslash follows the share, so it is a
// root. "\\srv\sh\x" is not a root.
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

// The prefix is stripped first so that it is never doubled: "C:\f" becomes "\\?\C:\f" and
// "\\srv\sh\f" becomes "\\?\UNC\srv\sh\f".
std::wstring ExtendedPath(const std::wstring& resolved) {
    std::wstring w = WithoutPrefix(resolved);
    if (w.size() >= 2 && w[0] == L'\\' && w[1] == L'\\') return L"\\\\?\\UNC\\" + w.substr(2);
    return L"\\\\?\\" + w;
}

std::wstring PlainPath(const std::wstring& path) { return WithoutPrefix(path); }

// error is optional; on success it is set to 0, so a caller can read it on either outcome.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> QueryAttributes(const std::wstring& path, DWORD* error) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        if (error) *error = 0;
        return data;
    }
    if (error) *error = GetLastError();
    return std::nullopt;
}

// Entries are appended and never cleared here (ListFolder clears), and each size is joined from
// its high and low 32-bit halves.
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
        // In a do-while, continue jumps to the condition, so FindNextFileW still advances past "."
        // and "..".
        if (name == L"." || name == L"..") continue;
        entries.push_back(
            {std::move(name), fd.dwFileAttributes, (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow});
    } while (FindNextFileW(find.get(), &fd));
    // The loop ends when FindNextFileW fails; ERROR_NO_MORE_FILES is a normal end, and any other
    // code is returned with the entries gathered so far.
    DWORD e = GetLastError();
    return e == ERROR_NO_MORE_FILES ? 0 : e;
}

DWORD ListFolder(const std::string& folder, std::vector<DirEntry>& entries) {
    entries.clear();
    // An empty folder would list the current drive's root.
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    std::wstring pattern = ApiPath(folder);
    // Example: "C:\x" becomes "\\?\C:\x\*". A root "C:\" already ends in a backslash, which is not
    // doubled.
    if (pattern.back() != L'\\') pattern += L'\\';
    return ListPattern(pattern + L'*', entries);
}

// Every failure falls back to the input, and the result is always without the "\\?\" prefix.
std::wstring ShortPathOf(const std::wstring& extended) {
    DWORD n = GetShortPathNameW(extended.c_str(), nullptr, 0);
    if (n == 0) return PlainPath(extended);
    std::wstring out(n, L'\0');
    n = GetShortPathNameW(extended.c_str(), out.data(), n);
    if (n == 0 || n >= out.size()) return PlainPath(extended);
    out.resize(n);
    return PlainPath(out);
}

namespace {

// The comparison is ordinal and ignores case (TRUE), with no locale rules applied.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring WithoutTrailingSeparator(std::wstring w) {
    while (w.size() > 1 && IsSep(w.back()) && !IsRootPath(w)) w.pop_back();
    return w;
}

// The object's own name in the "\\??\" namespace; "" when it has another kind of name. Wine's final-path
// call stops at MAX_PATH characters, its object names do not.
std::wstring DosObjectName(HANDLE handle) {
    // The layout is a counted string: length and capacity in bytes, then the character pointer.
    // That is why length is divided by sizeof(wchar_t) below.
    struct NameInfo {
        USHORT length, maximumLength;
        PWSTR buffer;
    };
    using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    // The export is looked up once per process; if it is missing, every call returns "".
    static const auto query =
        reinterpret_cast<QueryObject>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject"));
    if (!query) return {};
    constexpr int kObjectNameInformation = 1;
    std::vector<unsigned char> buf(sizeof(NameInfo) + 65536);
    ULONG size = 0;
    // Any nonzero status, including a buffer that is too small, gives an empty name, and the
    // caller then reports its own error.
    if (query(handle, kObjectNameInformation, buf.data(), static_cast<ULONG>(buf.size()), &size) != 0) return {};
    const auto* info = reinterpret_cast<const NameInfo*>(buf.data());
    std::wstring name(info->buffer, info->length / sizeof(wchar_t));
    if (name.rfind(L"\\??\\", 0) != 0) return {};
    return L"\\\\?\\" + name.substr(4);
}

}  // namespace

// A path longer than the buffer makes the call report the size it needs; the buffer grows to that
// plus one and the call runs again. Success returns a length below the buffer size. If the call
// fails, the object name is tried, and the first error is kept if that also gives nothing.
DWORD FinalPathOf(HANDLE handle, std::wstring& finalPath) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetFinalPathNameByHandleW(handle, buf.data(), static_cast<DWORD>(buf.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            DWORD e = GetLastError();
            buf = DosObjectName(handle);
            if (buf.empty()) return e;
            break;
        }
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(n + 1);
    }
    finalPath = WithoutTrailingSeparator(WithoutPrefix(buf));
    return 0;
}

// FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder. Only attribute-read access is asked
// for, and all sharing is allowed, so other users of the folder are not blocked.
DWORD FolderFinalPath(const std::wstring& folder, std::wstring& finalPath) {
    std::wstring plain = WithoutTrailingSeparator(WithoutPrefix(folder));
    // A bare "C:" gets its backslash back so that the root is opened, not the drive's current
    // folder.
    if (plain.size() == 2 && plain[1] == L':') plain += L'\\';
    UniqueFileHandle handle(CreateFileW(ExtendedPath(plain).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return GetLastError();
    if (DWORD e = FinalPathOf(handle.get(), finalPath)) return e;
    // The trailing backslash lets a caller join parentFinal + name directly; a root's final path
    // already ends in one.
    if (finalPath.empty() || !IsSep(finalPath.back())) finalPath += L'\\';
    return 0;
}

// A root or a path without a backslash is compared whole; otherwise the parent's final path is
// taken once and the four-argument form does the check. Example: for "C:\a\b.txt", where "C:\a" is
// a junction to "D:\t", the handle must finally lead to "D:\t\b.txt" to count as not elsewhere.
DWORD LeadsElsewhere(HANDLE handle, const std::wstring& path, bool& elsewhere) {
    elsewhere = false;
    const std::wstring plain = WithoutTrailingSeparator(WithoutPrefix(path));
    const size_t cut = plain.find_last_of(L'\\');
    if (IsRootPath(plain) || cut == std::wstring::npos) {
        std::wstring finalPath;
        if (DWORD e = FinalPathOf(handle, finalPath)) return e;
        elsewhere = !SamePath(finalPath, plain);
        return 0;
    }
    std::wstring parentFinal;
    if (DWORD e = FolderFinalPath(plain.substr(0, cut), parentFinal)) return e;
    return LeadsElsewhere(handle, path, parentFinal, elsewhere);
}

DWORD LeadsElsewhere(HANDLE handle, const std::wstring& path, const std::wstring& parentFinal, bool& elsewhere) {
    elsewhere = false;
    std::wstring finalPath;
    if (DWORD e = FinalPathOf(handle, finalPath)) return e;
    const std::wstring plain = WithoutTrailingSeparator(WithoutPrefix(path));
    const size_t cut = plain.find_last_of(L'\\');
    if (IsRootPath(plain) || cut == std::wstring::npos) {
        elsewhere = !SamePath(finalPath, plain);
        return 0;
    }
    std::wstring parent = plain.substr(0, cut);
    // A parent of "C:" becomes "C:\" so that the sibling path built below stays absolute.
    if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
    const std::wstring name = plain.substr(cut + 1);
    if (SamePath(finalPath, parentFinal + name)) return 0;
    // Wine shows a name ending in dots or spaces without them in the final path. That form is the entry
    // itself unless an entry of that name exists and is what the handle reaches.
    std::wstring trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == L'.' || trimmed.back() == L' ')) trimmed.pop_back();
    // Example: for the name "x.", a final path ending in "\x" is ambiguous. If no "x" entry
    // exists, that form is the entry itself; if "x" exists and has the same volume serial and file
    // index as the handle, the handle reaches "x" instead.
    if (!trimmed.empty() && trimmed.size() < name.size() && SamePath(finalPath, parentFinal + trimmed)) {
        std::wstring sibling = parent;
        if (!IsSep(sibling.back())) sibling += L'\\';
        UniqueFileHandle other(CreateFileW(ExtendedPath(sibling + trimmed).c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!other) {
            const DWORD e = GetLastError();
            // Any error other than not-found is passed on; a missing sibling leaves elsewhere
            // false.
            if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return e;
            return 0;
        }
        BY_HANDLE_FILE_INFORMATION mine{}, theirs{};
        if (!GetFileInformationByHandle(handle, &mine) || !GetFileInformationByHandle(other.get(), &theirs))
            return GetLastError();
        elsewhere = mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                    mine.nFileIndexHigh == theirs.nFileIndexHigh && mine.nFileIndexLow == theirs.nFileIndexLow;
        return 0;
    }
    // The name may have been given in its short (8.3) form; the entry's own long name is what the final
    // path shows, or its short name where the long one is no valid DOS name (Wine: a name ending in a dot
    // or a space). The listing names the entry itself, never what it points to.
    WIN32_FIND_DATAW fd;
    // With no wildcard in the path, the search returns the entry's own data. FindExInfoStandard is
    // used because the basic level leaves cAlternateFileName empty, and a failed search counts as
    // elsewhere.
    UniqueFind find(
        FindFirstFileExW(ExtendedPath(plain).c_str(), FindExInfoStandard, &fd, FindExSearchNameMatch, nullptr, 0));
    elsewhere = !(find && (SamePath(finalPath, parentFinal + fd.cFileName) ||
                           (fd.cAlternateFileName[0] && SamePath(finalPath, parentFinal + fd.cAlternateFileName))));
    return 0;
}

// The reparse attribute settles it at once; only a folder without it needs a handle and the
// final-path comparison. Attribute errors such as the missing-path codes are returned as they are.
DWORD IsFolderLink(const std::wstring& path, bool& link) {
    link = false;
    DWORD error = 0;
    auto attrs = QueryAttributes(ExtendedPath(path), &error);
    if (!attrs) return error;
    if (attrs->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        link = true;
        return 0;
    }
    UniqueFileHandle folder(CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return GetLastError();
    return LeadsElsewhere(folder.get(), path, link);
}

// The folder flag is always set from the attributes. A link found by the reparse attribute returns
// early with names left at its default of 1; otherwise names is the hard-link count from the open
// handle.
DWORD ShapeOf(const std::wstring& path, EntryShape& shape) {
    shape = {};
    DWORD error = 0;
    auto attrs = QueryAttributes(ExtendedPath(path), &error);
    if (!attrs) return error;
    shape.folder = (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (attrs->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        shape.link = true;
        return 0;
    }
    UniqueFileHandle entry(CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return GetLastError();
    if (DWORD e = LeadsElsewhere(entry.get(), path, shape.link)) return e;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry.get(), &info)) return GetLastError();
    shape.names = info.nNumberOfLinks;
    return 0;
}

// When the entry cannot be opened or its final path is unavailable, the plain form of ApiPath is
// used instead. Both forms are upper-cased so that "c:\A" and "C:\a" compare equal.
std::string IdentityOf(const std::string& path) {
    const std::wstring api = ApiPath(path);
    UniqueFileHandle entry(CreateFileW(api.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring finalPath;
    if (!entry || FinalPathOf(entry.get(), finalPath) != 0) finalPath = PlainPath(api);
    return ToUpperAscii(Narrow(finalPath));
}

// The disposition marks the file for deletion; it disappears when the last handle on it closes.
DWORD DeleteByHandle(HANDLE file) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) ? 0 : GetLastError();
}

namespace {

// These are the only bits passed to FILE_BASIC_INFO, so flags such as directory or reparse point
// are never written back.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool SetAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO info{};  // zero times leave the times as they are
    info.FileAttributes = attributes & kSettableAttributes;
    // Zero attributes would leave them unchanged, so clearing every bit needs
    // FILE_ATTRIBUTE_NORMAL instead.
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info) != FALSE;
}

// Newer systems can delete a read-only file without touching its attributes.
bool MarkReadOnlyForDeletion(HANDLE file) {
    struct {
        DWORD Flags;
    } info{0x1 /* DELETE */ | 0x10 /* IGNORE_READONLY_ATTRIBUTE */};
    constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    // On systems without this class the call fails, and DeleteFileForced falls back to clearing
    // the read-only bit.
    return SetFileInformationByHandle(file, kDispositionInfoEx, &info, sizeof info) != FALSE;
}

}  // namespace

// The steps are: open the entry itself, reject folders with ERROR_DIRECTORY, refuse a name whose
// handle leads elsewhere, then delete. A read-only file is first tried with the extended
// disposition; otherwise its read-only bit is cleared, the file is deleted, and the attributes are
// restored when the deletion failed or other hard links keep the file.
DWORD DeleteFileForced(const std::string& path) {
    // One handle on the entry itself (a link is not followed) carries the checks, the attribute change and
    // the deletion.
    const std::wstring apiPath = ApiPath(path);
    UniqueFileHandle file(CreateFileW(apiPath.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return GetLastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_DIRECTORY;
    // A link that does not show as one (Wine) leads the handle to its target, and so would the deletion.
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        bool elsewhere = false;
        if (DWORD e = LeadsElsewhere(file.get(), apiPath, elsewhere)) return e;
        if (elsewhere) return kErrorLinkKept;
    }
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return DeleteByHandle(file.get());

    if (MarkReadOnlyForDeletion(file.get())) return 0;
    if (!SetAttributes(file.get(), info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY)) return GetLastError();
    DWORD error = DeleteByHandle(file.get());
    // Attributes belong to the file, not to the name: a file that stays, or keeps other names, stays read-only.
    if (error != 0 || info.nNumberOfLinks > 1) SetAttributes(file.get(), info.dwFileAttributes);
    return error;
}

// ERROR_DIRECTORY and ERROR_INVALID_PARAMETER also count as missing, so a path naming a file under
// a file, or a malformed one, reads as nothing there.
bool IsMissingError(DWORD e) {
    switch (e) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NOT_READY:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_PARAMETER:
            return true;
        default:
            return false;
    }
}

// Blank or wildcard text is never a file, and a folder is not one either. An error outside the
// missing codes, such as access denied, counts as present.
bool FileExists(const std::string& path) {
    if (Trim(path).empty() || HasWildcard(path)) return false;
    DWORD error = 0;
    auto attrs = QueryAttributes(ApiPath(path), &error);
    if (attrs) return !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    return !IsMissingError(error);
}

// An empty path becomes "\"; only a backslash, not '/', counts as already ending the path.
std::string AddBackslash(const std::string& path) { return !path.empty() && path.back() == '\\' ? path : path + "\\"; }

namespace {

// A "." or ".." part, or an empty one before the end: only the system's resolution removes those.
bool NeedsResolving(const std::wstring& full) {
    // The precondition is a full path (IsFullPathW), so full[0] exists. Parts are scanned after
    // "\\" for a share or after "X:\" for a drive. "C:\a\..\b" and "C:\a\\b" need resolving;
    // "C:\a\" does not, because its empty part is at the end.
    size_t from = IsSep(full[0]) ? 2 : 3;
    while (from < full.size()) {
        size_t at = full.find(L'\\', from);
        if (at == std::wstring::npos) at = full.size();
        const std::wstring_view part = std::wstring_view(full).substr(from, at - from);
        if ((part.empty() && at < full.size()) || part == L"." || part == L"..") return true;
        from = at + 1;
    }
    return false;
}

}  // namespace

// Examples: "C:/x/y." becomes "\\?\C:\x\y." with the dot kept; "C:\x\..\y" resolves to "\\?\C:\y";
// "rel\f" is returned with only its separators unified.
std::wstring ApiPath(const std::string& path) {
    std::wstring w = Widen(path);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    const std::wstring plain = WithoutPrefix(w);
    if (!IsFullPathW(plain)) return w;
    // Resolving would also strip a trailing dot or space off the last name, and reach another entry.
    if (!NeedsResolving(plain)) return ExtendedPath(plain);
    // The original text is passed on because ResolveFullPath does its own widening and prefix
    // stripping; if resolution fails, the unresolved text is returned.
    if (auto full = ResolveFullPath(path)) return ExtendedPath(*full);
    return w;
}

// Unlike ResolveFullPath, this takes relative paths and resolves them against the working folder,
// using the same two-call size pattern.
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

// Characters are counted as UTF-16 units per part, so 256 units between separators is enough.
bool HasOverlongPart(std::string_view path) {
    size_t part = 0;
    for (wchar_t c : Widen(path)) {
        part = (c == L'\\' || c == L'/') ? 0 : part + 1;
        if (part > 255) return true;
    }
    return false;
}

std::optional<std::string> ReadWholeFile(const std::string& path, DWORD* error) {
    DWORD ignored = 0;
    // err refers to the caller's variable or to a local, so every path below can set it without a
    // null check.
    DWORD& err = error ? *error : ignored;
    err = 0;
    if (path.empty()) {
        err = ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    // FILE_SHARE_WRITE lets the file be read while another handle has it open for writing.
    UniqueFileHandle f(CreateFileW(ApiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) {
        err = GetLastError();
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        // A read that breaks off half way is a failed read, not a shorter file.
        if (!ReadFile(f.get(), buf, sizeof buf, &n, nullptr)) {
            err = GetLastError();
            return std::nullopt;
        }
        // A successful read of zero bytes marks the end of the file.
        if (n == 0) break;
        out.append(buf, n);
    }
    return out;
}

// CREATE_ALWAYS truncates or creates the file, so empty bytes leave an empty file and return true.
// A failure part way leaves the bytes written so far.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    UniqueFileHandle f(CreateFileW(ApiPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        // Each call writes at most 1 MiB, which keeps the count within a DWORD for any string
        // size.
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        // A write that reports zero bytes is treated as a failure, so the loop cannot spin
        // forever.
        if (!WriteFile(f.get(), bytes.data() + done, want, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

}  // namespace vl
