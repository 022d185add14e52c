#include "engine/SecureLists.h"

namespace vl {

SecureLists& TheSecureLists() {
    static SecureLists lists;
    return lists;
}

// Placeholders until the lists land.
void LoadListFile(TextList&, const std::string&) {}
void SaveListFile(const TextList&, const std::string&) {}
bool ListContains(const TextList&, const std::string&) { return false; }
void EraseFileList() {}
void EraseFolderList() {}
void QueueOrEraseFiles(const std::string&) {}

}  // namespace vl
