#include "browsers/InternetExplorer.h"

namespace vl {

// Placeholders until typed URLs, autocomplete and browser closing land.
void ClearIEAutoComplete() {}
void ClearIntelliForms() {}
void ClearTypedUrls() {}
void CloseAllBrowsers() {}

}  // namespace vl
