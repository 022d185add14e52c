#pragma once
#include <string>

// The Windows history cleaners, one per cleaning item of the Windows page.

namespace vl {

struct Cleaning;

void ClearRunHistory(const Cleaning& run);
void ClearFindHistory(const Cleaning& run);
void ClearOutlookDeletedItems(const Cleaning& run);
void ClearOEDeletedItems(const Cleaning& run);
void ClearClipboard(const Cleaning& run);
void EmptyRecycleBin(const Cleaning& run, const char* rootPath, bool noConfirmation, bool noProgressUi, bool noSound);
void ClearRecentDocs(const Cleaning& run);
void ClearTempFiles(const Cleaning& run);
void ClearScanDiskFiles(const Cleaning& run);
void ClearDownloadedPrograms(const Cleaning& run);
void ClearStreamHistory(const Cleaning& run);

// Why a cleaner may not empty `folder` (a language key for the row), or nullptr when it may: an empty, relative
// or root path, a folder that GuardOfFolderToEmpty refuses (the Windows folder's inside, program files, the
// user's own folders and what holds them), or the current folder.
const char* WhyNotToEmpty(const std::string& folder);
bool FolderSafeToEmpty(const std::string& folder);

}  // namespace vl
