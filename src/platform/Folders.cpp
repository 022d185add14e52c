#include "platform/Folders.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

bool FolderExists(const std::string& path) {
    if (path.empty()) return false;
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void EnsureFolder(const std::string& path) {
    if (path.empty() || FolderExists(path)) return;
    CreateDirectoryW(Widen(path).c_str(), nullptr);
}

}  // namespace vl
