#pragma once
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

}  // namespace vl
