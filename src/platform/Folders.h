#pragma once
// Folders the program keeps for itself (the plug-ins folder beside the executable).
#include <string>

namespace vl {

// Creates the folder when it does not exist yet; a failure is left for the folder's users to meet.
void EnsureFolder(const std::string& path);
bool FolderExists(const std::string& path);

}  // namespace vl
