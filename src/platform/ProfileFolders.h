#pragma once
// File operations for the browser profile cleaners: listing one folder level and deleting a single
// file by force. Paths are UTF-8 and absolute; they are handed to the system with the "\\?\" prefix, so
// long paths and names ending in a space or dot reach exactly the entry that was listed.
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct FolderEntry {
    std::string name;
    uint32_t attributes = 0;
    bool IsFolder() const;
    bool IsReparsePoint() const;
};

// The direct entries of a folder in the order the file system lists them ("." and ".." left out).
// False when the folder cannot be opened for listing (missing, not a folder, access denied).
[[nodiscard]] bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Deletes one file even when it is read-only. A link is removed itself, never what it points to.
// Returns 0 on success, otherwise the system's error code.
[[nodiscard]] uint32_t DeleteFileForced(const std::string& path);

// The current user's logon name as the system reports it; false when it cannot be read.
[[nodiscard]] bool ReadLogonName(std::string& name);

// Capitals in the sense of the system's own case mapping (not only ASCII).
std::string ToUpperSystem(const std::string& text);

}  // namespace vl
