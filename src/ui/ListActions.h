#pragma once
// The secure-deletion page's actions that ask the user: pick a file or folder, confirm removing all,
// erase or queue files handed to the program.
#include <string>

#include "engine/SecureLists.h"

namespace vl {

ListButtons AddFileToList(TextList& files, int selected);   // cmdAddFile
ListButtons AddFolderToList(TextList& dirs, int selected);  // cmdAdd
void RemoveAllFiles(TextList& files);                       // cmdRemoveAllFiles (asks first)
void RemoveAllFolders(TextList& dirs);                      // cmdRemoveAll (asks first)
// Asks whether to erase the paths (one per line) now, for `run`, or queue them for the next run.
void QueueOrEraseFiles(const Cleaning& run, const std::string& paths);

inline constexpr const char* kFolderPickerTitle =
    "Select a directory that you want to be stored in list for eradication";

}  // namespace vl
