#pragma once
// Folders no erasure may take with it. Checked whenever a folder is added to a list and again whenever a
// run reaches a list entry: list files can be edited by hand or by another program.
#include <string>

namespace vl {

enum class FolderGuard {
    kNone,
    kNotFull,   // no full path: it would depend on the current folder or drive
    kRoot,      // a drive or share root
    kSystem,    // is, or lies above, the Windows folder or this program's folder
    kProfiles,  // is, or lies above, the profiles folder, a user-profile root or the user's own profile
};

// What erasing `path` as a folder would take with it. An existing folder is judged as the system reaches
// it (links on the way and short names resolved). An existing file directly in the profiles folder is no
// profile root.
FolderGuard GuardOf(const std::string& path);

}  // namespace vl
