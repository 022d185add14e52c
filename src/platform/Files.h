#pragma once
// File-system calls for the erasing code: W APIs on "\\?\" paths, so long paths and names outside the
// ANSI code page work, and nothing here ever turns an empty or relative path into the working folder.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// A path Windows cannot resolve against the working folder or the current drive: "X:\..." or
// "\\server\share\..." (also given as "\\?\X:\..." or "\\?\UNC\server\share\..."); '/' counts as '\'.
// Device paths ("\\.\...") are not.
bool IsFullPath(const std::string& path);

// The full path normalised as Windows resolves it ("..", ".", separators), without any "\\?\" prefix;
// nullopt when the path is not a full path.
std::optional<std::wstring> ResolveFullPath(const std::string& path);

// "X:\" or "\\server\share\" (with or without the trailing backslash), on a resolved path.
bool IsRootPath(const std::wstring& resolved);

// The "\\?\" form of a resolved path, for every call that touches the file system.
std::wstring ExtendedPath(const std::wstring& resolved);
// The plain form of an extended or resolved path (for rows and lists).
std::wstring PlainPath(const std::wstring& path);

// '*' or '?' anywhere but in a "\\?\" prefix.
bool HasWildcard(const std::string& text);

// Path text the system would not take whole: a control character (a name is cut at a NUL, so a parent
// folder or another file would be named), or a path part made only of dots and blanks other than "." and
// ".." (the system trims such a part away, which may name the folder above).
bool HasControlCharacter(std::string_view text);
bool IsDotsAndBlanksPart(std::string_view part);
bool HasDotsAndBlanksPart(std::string_view path);
// A path part longer than 255 characters: no file system holds such a name, and Wine's path code faults
// on one below an existing folder.
bool HasOverlongPart(std::string_view path);

// A path that names a device, not a file: a device path ("\\.\COM1", "\\?\GLOBALROOT\..."), or one whose
// last part is a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$), with or without an
// extension or trailing blanks ("com1.txt", "NUL ", "CON.log"): Windows opens the device for such a name in
// any folder. Writing a file there would write to the device.
bool IsDevicePath(const std::string& path);

// Attributes of a path; nullopt with the error code when the system cannot tell.
[[nodiscard]] std::optional<WIN32_FILE_ATTRIBUTE_DATA> QueryAttributes(const std::wstring& path,
                                                                       DWORD* error = nullptr);

struct DirEntry {
    std::wstring name;  // bare name, without the folder
    DWORD attributes = 0;
    uint64_t size = 0;
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};
// Everything a wildcard pattern ("\\?\C:\x\*") lists except "." and "..", in the order the file system
// lists them; the error code of the listing (ERROR_FILE_NOT_FOUND for no match is returned as 0 with an
// empty list). A listing cut short keeps what it found.
[[nodiscard]] DWORD ListPattern(const std::wstring& pattern, std::vector<DirEntry>& entries);
// The direct entries of a folder (any path ApiPath takes); ERROR_PATH_NOT_FOUND for an empty path.
[[nodiscard]] DWORD ListFolder(const std::string& folder, std::vector<DirEntry>& entries);

// The 8.3 path of an existing file or folder (plain form); the path itself when the system has none.
std::wstring ShortPathOf(const std::wstring& extended);

// Where an open handle leads, every link on the way resolved: a plain path without "\\?\" and without a
// trailing backslash (but on a root). 0 or the error code.
[[nodiscard]] DWORD FinalPathOf(HANDLE handle, std::wstring& finalPath);

// Whether an open handle on `path` (a resolved or extended full path) reaches the entry that `path` names
// or something else. Under Wine a symlink to a file shows as a plain file, also on a handle opened with
// FILE_FLAG_OPEN_REPARSE_POINT, and every write or deletion through it reaches the target: only where the
// handle leads tells. Links in the middle of the path count as Windows resolves them: the handle's final
// path is compared with the parent folder's final path and the entry's own name. 0 or the error code.
[[nodiscard]] DWORD LeadsElsewhere(HANDLE handle, const std::wstring& path, bool& elsewhere);
// The same for an entry of a folder whose final path (FolderFinalPath) was taken once for all its entries:
// a walk through a folder opens the folder once, not once per file.
[[nodiscard]] DWORD LeadsElsewhere(HANDLE handle, const std::wstring& path, const std::wstring& folderFinal,
                                   bool& elsewhere);
// Where the folder `folder` (a resolved or extended full path) leads, with a trailing backslash: what
// LeadsElsewhere compares an entry's final path with. 0 or the error code.
[[nodiscard]] DWORD FolderFinalPath(const std::wstring& folder, std::wstring& finalPath);

// Whether the folder `path` (a resolved or extended full path) is itself a link: a junction, a symlink or
// a mount point by its attributes, or a folder that leads elsewhere. 0 or the error code (the missing-path
// codes for a folder that is not there).
[[nodiscard]] DWORD IsFolderLink(const std::wstring& path, bool& link);

// What an existing entry is, as far as erasing it goes: a folder, a link (by its attributes, or a name whose
// handle leads elsewhere, as a file symlink under Wine does), and how many names the file has.
struct EntryShape {
    bool folder = false;
    bool link = false;
    DWORD names = 1;
};
// 0 or the error code (the missing-path codes for a path that names nothing).
[[nodiscard]] DWORD ShapeOf(const std::wstring& path, EntryShape& shape);

// The final path of an existing file or folder (every link on the way resolved), upper-cased, for telling
// whether two paths name the same thing; the path as written, resolved and upper-cased, when it cannot be
// opened.
std::string IdentityOf(const std::string& path);

// Deletes what an open handle refers to (the handle needs DELETE access); 0 or the error code.
[[nodiscard]] DWORD DeleteByHandle(HANDLE file);

// Deletes one file even when it is read-only; 0 or the error code. A link that shows as one is removed
// itself; a name whose handle leads elsewhere (a file symlink under Wine, where deleting it would delete its
// target) is left in place with kErrorLinkKept.
inline constexpr DWORD kErrorLinkKept = ERROR_CANT_ACCESS_FILE;
[[nodiscard]] DWORD DeleteFileForced(const std::string& path);

// Missing-path codes: the path names nothing there (also a malformed or unreachable path).
bool IsMissingError(DWORD error);
// A file (not a folder) at `path`; a path the system cannot tell about counts as there unless it is missing.
bool FileExists(const std::string& path);
std::string AddBackslash(const std::string& path);

// Whole-file reads and writes for small stored files (lists). Missing or unreadable file: nullopt, with
// the error code in `error` (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND for a missing one).
std::optional<std::string> ReadWholeFile(const std::string& path, DWORD* error = nullptr);
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::string& bytes);

// A path as Windows resolves it against the working folder; the path itself when it cannot be resolved.
std::wstring AbsolutePath(const std::string& path);

// Any path the program is given as a wide path that the W APIs accept at any length. A full path without
// "." or ".." parts gets the "\\?\" prefix as it is, so a name ending in a dot or a space (browser profiles
// have them) names exactly that entry; other full paths are resolved by Windows first; relative and
// device paths are passed on.
std::wstring ApiPath(const std::string& path);

}  // namespace vl
