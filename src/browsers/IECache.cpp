#include "browsers/InternetExplorer.h"

namespace vl {

// Placeholders until the URL-cache cleaners land.
void BlankIndexDatFiles() {}
void ClearIECookies() {}
void ClearIETempFiles() {}
void ClearIEVisitedFiles() {}

}  // namespace vl
