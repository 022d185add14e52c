#pragma once
// Secure deletion: overwrite in place by the deletion level's pass count, then delete.
#include <string>
#include <vector>

namespace vl {

void SecureDeleteFile(const std::string& path);
void EraseFolderTree(const std::string& folder, bool removeItself, bool removeSubfolders);
void ErasePattern(const std::string& pattern);
void FindFilesNamed(const std::string& folder, const std::string& name, std::vector<std::string>& found);

bool FileExists(const std::string& path);
std::string AddBackslash(const std::string& path);

}  // namespace vl
