#include "engine/SecureDelete.h"

namespace vl {

// Placeholders until secure deletion lands.
void SecureDeleteFile(const std::string&) {}
void EraseFolderTree(const std::string&, bool, bool) {}
void ErasePattern(const std::string&) {}
void FindFilesNamed(const std::string&, const std::string&, std::vector<std::string>&) {}
bool FileExists(const std::string&) { return false; }
std::string AddBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

}  // namespace vl
