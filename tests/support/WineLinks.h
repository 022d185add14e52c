#pragma once
// Folder links for tests. Wine shows a Unix symlink inside the drive as a folder with
// FILE_ATTRIBUTE_REPARSE_POINT, which is how a junction looks to the program.
#include <string>

namespace vt {

// Makes `link` (a full Windows path that must not exist) a Unix symlink to the folder `target`, by
// starting the host's ln through Wine. Waits until Wine shows the link; false when it never does.
bool MakeFolderLink(const std::string& target, const std::string& link);

}  // namespace vt
