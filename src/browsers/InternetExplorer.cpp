#include "browsers/InternetExplorer.h"

namespace vl {

// Placeholders until the Internet Explorer cleaners land.
void BlankIndexDatFiles() {}
void ClearIECookies() {}
void ClearIETempFiles() {}
void ClearIEVisitedFiles() {}
void ClearIEHistory(bool) {}
void ClearIEAutoComplete() {}
void ClearIntelliForms() {}
void ClearTypedUrls() {}
void CloseAllBrowsers() {}

}  // namespace vl
