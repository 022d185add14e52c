#include "platform/ProfileFolders.h"

#include <windows.h>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

// Absolute drive paths get "\\?\", UNC paths "\\?\UNC\"; anything else is passed on unchanged.
std::wstring ApiPath(const std::string& path) {
    std::wstring w = Widen(path);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    if (w.rfind(L"\\\\?\\", 0) == 0 || w.rfind(L"\\\\.\\", 0) == 0) return w;
    if (w.size() >= 3 && w[1] == L':' && w[2] == L'\\') return L"\\\\?\\" + w;
    if (w.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + w.substr(2);
    return w;
}

constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool SetAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO info{};  // zero times leave the times as they are
    info.FileAttributes = attributes & kSettableAttributes;
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info) != FALSE;
}

bool MarkForDeletion(HANDLE file) {
    FILE_DISPOSITION_INFO info{TRUE};
    return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) != FALSE;
}

// Newer systems can delete a read-only file without touching its attributes.
bool MarkReadOnlyForDeletion(HANDLE file) {
    struct {
        DWORD Flags;
    } info{0x1 /* DELETE */ | 0x10 /* IGNORE_READONLY_ATTRIBUTE */};
    constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    return SetFileInformationByHandle(file, kDispositionInfoEx, &info, sizeof info) != FALSE;
}

}  // namespace

bool FolderEntry::IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool FolderEntry::IsReparsePoint() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    if (folder.empty()) return false;
    std::wstring pattern = ApiPath(folder);
    if (pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return false;
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        entries.push_back({Narrow(data.cFileName), data.dwFileAttributes});
    } while (FindNextFileW(find.get(), &data));
    return true;  // a listing cut short still gives what it found
}

uint32_t DeleteFileForced(const std::string& path) {
    // One handle on the entry itself (a link is not followed) carries the attribute change and the deletion.
    UniqueFileHandle file(CreateFileW(ApiPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return GetLastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_DIRECTORY;
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return MarkForDeletion(file.get()) ? 0 : GetLastError();

    if (MarkReadOnlyForDeletion(file.get())) return 0;
    if (!SetAttributes(file.get(), info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY)) return GetLastError();
    DWORD error = MarkForDeletion(file.get()) ? 0 : GetLastError();
    // Attributes belong to the file, not to the name: a file that stays, or keeps other names, stays read-only.
    if (error != 0 || info.nNumberOfLinks > 1) SetAttributes(file.get(), info.dwFileAttributes);
    return error;
}

bool ReadLogonName(std::string& name) {
    wchar_t buffer[255] = {};
    DWORD size = 254;
    if (!GetUserNameW(buffer, &size)) return false;
    name = Narrow(std::wstring_view(buffer, wcsnlen(buffer, 254)));
    return true;
}

std::string ToUpperSystem(const std::string& text) {
    std::wstring w = Widen(text);
    if (!w.empty()) CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return Narrow(w);
}

}  // namespace vl
