#pragma once
// Shell and system folders the cleaners work in, and the shell's recent-documents list.
#include <cstdint>
#include <functional>
#include <guiddef.h>
#include <string>

namespace vl {

// The user's temporary folder as the system reports it (usually with a trailing backslash); "" on failure.
std::string TempFolderPath();
// The path of a shell special folder (CSIDL_*); "" when the system has no such folder.
std::string SpecialFolderPath(int csidl);
// The path of a known folder (FOLDERID_*, for folders without a CSIDL such as Downloads); "" when the system
// has none.
std::string KnownFolderPath(const GUID& id);
// The Windows folder without a trailing backslash; "" on failure.
std::string SystemWindowsFolder();
// The folder that holds the users' profile folders (e.g. "C:\Users"); "" on failure.
std::string ProfilesFolderPath();
// The process's current folder; "" on failure.
std::string CurrentFolderPath();
// A full path with "." and ".." resolved and a trailing backslash, for comparing folders: an existing
// folder as the system reaches it (long names, links on the way resolved); "" on failure.
std::string NormalizedFolderPath(const std::string& path);

// Empties the shell's recent-documents list.
void ClearRecentDocuments();
// Deletes the shortcut files ("*.lnk") directly inside `folder`: no subfolder, link target or other file.
// Each deletion is handed to `through` (path, size, the deletion itself: 0 or the error), which decides
// whether it runs; without one it runs.
using RemovalGate =
    std::function<void(const std::string& path, uint64_t size, const std::function<unsigned long()>& remove)>;
void DeleteShortcutsIn(const std::string& folder, const RemovalGate& through = {});

}  // namespace vl
