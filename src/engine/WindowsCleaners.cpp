#include "engine/WindowsCleaners.h"

namespace vl {

// Placeholders until the Windows cleaners land.
void ClearRunHistory() {}
void ClearFindHistory() {}
void ClearOutlookDeletedItems() {}
void ClearOEDeletedItems() {}
void ClearClipboard() {}
void EmptyRecycleBin(const char*, bool, bool, bool) {}
void ClearRecentDocs() {}
void ClearTempFiles() {}
void ClearScanDiskFiles() {}
void ClearDownloadedPrograms() {}
void ClearStreamHistory() {}

}  // namespace vl
