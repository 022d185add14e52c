#pragma once
// Folders no erasure may take with it. Checked whenever a folder is added to a list and again whenever a
// run reaches a list entry: list files can be edited by hand or by another program.
#include <string>

namespace vl {

enum class FolderGuard {
    kNone,
    kNotFull,     // no full path: it would depend on the current folder or drive
    kRoot,        // a drive or share root
    kSystem,      // is, or lies above, the Windows folder or this program's folder
    kProfiles,    // is, or lies above, the profiles folder, a user-profile root or the user's own profile
    kInSystem,    // lies inside the Windows folder (not its Temp), a program-files folder or this program's folder,
                  // or is (or lies above) a program-files folder or ProgramData
    kUserFolder,  // is, or lies above, one of the user's own folders (Documents, Desktop, AppData, ...)
};

// What erasing `path` as a folder would take with it. An existing folder is judged as the system reaches
// it (links on the way and short names resolved). An existing file directly in the profiles folder is no
// profile root. Returns kNone, kNotFull, kRoot, kSystem or kProfiles.
FolderGuard GuardOf(const std::string& path);

// The language key of the row that refuses a guarded folder; null for kNone.
const char* GuardTextKey(FolderGuard guard);

// What keeps a folder a cleaner found for itself (the temporary folder, a rule's folder) from being emptied;
// kNone when it may be. Besides GuardOf's places it must lie neither in the Windows folder (its Temp excepted),
// a program-files folder (64- and 32-bit) nor this program's folder, and be neither ProgramData, a
// program-files folder nor one of the user's own folders (Documents, Desktop, Pictures, Music, Videos,
// Downloads, AppData, Roaming, Local, LocalLow, wherever the system keeps them), nor hold one.
FolderGuard GuardOfFolderToEmpty(const std::string& folder);

// True when the folder `path` (a full path) lies inside the Windows folder other than its Temp: system files no
// folder-list entry or plug-in pattern erases. The Windows folder itself is GuardOf's.
bool InsideWindowsFolder(const std::string& path);

}  // namespace vl
