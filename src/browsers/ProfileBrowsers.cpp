#include "browsers/ProfileBrowsers.h"

namespace vl {

BrowserSelections& TheBrowserSelections() {
    static BrowserSelections selections;
    return selections;
}


}  // namespace vl
