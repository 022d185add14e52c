#pragma once
// The two secure-deletion lists ("files.dat", "dirs.dat" beside the executable).
#include <string>
#include <vector>

#include "core/ListFiles.h"
#include "engine/GuardedFolders.h"

namespace vl {

struct Cleaning;

struct SecureLists {
    TextList files;  // full file paths
    TextList dirs;   // full folder paths, each ending in a backslash
};
SecureLists& TheSecureLists();

void EraseFileList(const Cleaning& run);
void EraseFolderList(const Cleaning& run);
// Paths given one per line (CR LF): erased at once, or queued on the file list for the next run.
void ErasePathsNow(const Cleaning& run, const std::string& paths);
void QueuePaths(const std::string& paths);

// The secure-deletion page's buttons, as operations on a list and its selected entry (-1: none).
// The page mirrors the list and the returned button states.
struct ListButtons {
    bool removeAll = false;  // cmdRemoveAllFiles / cmdRemoveAll
    bool remove = false;     // cmdRemoveFile / cmdRemove
};
ListButtons ButtonsFor(const TextList& list, int selected);
ListButtons RemoveSelected(TextList& list, int& selected);  // cmdRemoveFile, cmdRemove
void SetDeletionLevel(int option);                          // optDelLevel_Click

// Adds a chosen file unless it is blank or listed already; true when it was added.
bool AddFileEntry(TextList& files, const std::string& name);
// Adds a chosen folder (with a trailing backslash) unless it is blank, listed already or guarded (GuardOf, or
// kInSystem for a folder inside Windows other than its Temp). Returns the guard that refused it; kNone when
// it was added, was listed already or was blank.
FolderGuard AddFolderEntry(TextList& dirs, const std::string& folder);

}  // namespace vl
