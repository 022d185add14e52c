#pragma once
#include <string>

// The Windows history cleaners, one per cleaning item of the Windows page.

namespace vl {

void ClearRunHistory();
void ClearFindHistory();
void ClearOutlookDeletedItems();
void ClearOEDeletedItems();
void ClearClipboard();
void EmptyRecycleBin(const char* rootPath, bool noConfirmation, bool noProgressUi, bool noSound);
void ClearRecentDocs();
void ClearTempFiles();
void ClearScanDiskFiles();
void ClearDownloadedPrograms();
void ClearStreamHistory();

// False for a folder no cleaner may empty: an empty, relative or root path, one that holds the Windows
// folder, a user profile or the program's folder (GuardOf), or the current folder.
bool FolderSafeToEmpty(const std::string& folder);

}  // namespace vl
