#include "browsers/ProfileBrowsers.h"

namespace vl {

BrowserSelections& TheBrowserSelections() {
    static BrowserSelections selections;
    return selections;
}

// Placeholders until the profile cleaners land.
void ClearFirefoxData() {}
void ClearOperaData() {}
void ClearChromeData() {}

}  // namespace vl
