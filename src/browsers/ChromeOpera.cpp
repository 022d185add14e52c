#include "browsers/ProfileBrowsers.h"

namespace vl {

// Placeholders until the Chrome and Opera cleaners land.
void ClearOperaData() {}
void ClearChromeData() {}

}  // namespace vl
