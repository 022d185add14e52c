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

// The secure-deletion page's buttons, as operations on a list and its selected entry (-1: none).
// The page mirrors the list and the returned button states.
struct ListButtons {
    bool removeAll = false;  // cmdRemoveAllFiles / cmdRemoveAll
    bool remove = false;     // cmdRemoveFile / cmdRemove
};
ListButtons ButtonsFor(const TextList& list, int selected);
ListButtons AddFileToList(TextList& files, int selected);   // cmdAddFile
ListButtons AddFolderToList(TextList& dirs, int selected);  // cmdAdd
ListButtons RemoveSelected(TextList& list, int& selected);  // cmdRemoveFile, cmdRemove
void RemoveAllFiles(TextList& files);                       // cmdRemoveAllFiles (asks first)
void RemoveAllFolders(TextList& dirs);                      // cmdRemoveAll (asks first)
void SetDeletionLevel(int option);                          // optDelLevel_Click

inline constexpr const char* kFolderPickerTitle =
    "Select a directory that you want to be stored in list for eradication";

}  // namespace vl
