#pragma once
// The two secure-deletion lists ("files.dat", "dirs.dat" beside the executable).
#include <string>
#include <vector>

namespace vl {

using TextList = std::vector<std::string>;

struct SecureLists {
    TextList files;  // full file paths
    TextList dirs;   // full folder paths, each ending in a backslash
};
SecureLists& TheSecureLists();

void LoadListFile(TextList& list, const std::string& path);
void SaveListFile(const TextList& list, const std::string& path);
bool ListContains(const TextList& list, const std::string& text);

void EraseFileList();
void EraseFolderList();
void QueueOrEraseFiles(const std::string& paths);

}  // namespace vl
