#pragma once
// Links for tests, made as Unix symlinks through the host's ln. Wine shows a symlink to a folder as a
// folder with FILE_ATTRIBUTE_REPARSE_POINT, which is how a junction looks to the program; a symlink to a
// file shows as a plain file, and whatever is written or deleted through it reaches its target.
#include <string>

namespace vt {

// Makes `link` (a full Windows path that must not exist) a Unix symlink to the folder `target`. Waits until
// Wine shows the link; false when it never does.
bool MakeFolderLink(const std::string& target, const std::string& link);

// Makes `link` a Unix symlink to the file `target`, a Windows path (also one from OutsideTheDrives()).
bool MakeFileLink(const std::string& target, const std::string& link);

// Removes a link made above, never what it points to (the host's rm on the link itself).
bool RemoveLink(const std::string& link);

// Makes a file in `folder` (a Windows path) through the host, so its name may hold what Windows names cannot
// (\\, *, ?, control characters): `nameFormat` is given to the host's printf ("a\\001b.tmp", "a\\\\b.tmp").
// Waits until the host is done.
bool MakeHostFile(const std::string& folder, const std::string& nameFormat, const std::string& bytes);

// A folder of the test's own prefix that no drive letter reaches, as a path Windows calls accept
// ("\\?\unix\..."); made when missing. Canaries there stand for the host's files.
std::string OutsideTheDrives();

}  // namespace vt
