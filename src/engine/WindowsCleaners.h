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

// Why a cleaner may not empty `folder` (a language key for the row), or nullptr when it may: an empty, relative
// or root path, a folder that GuardOfFolderToEmpty refuses (the Windows folder's inside, program files, the
// user's own folders and what holds them), or the current folder.
const char* WhyNotToEmpty(const std::string& folder);
bool FolderSafeToEmpty(const std::string& folder);

}  // namespace vl
