#include "browsers/ProfileBrowsers.h"

namespace vl {

// Placeholder until the Firefox cleaner lands.
void ClearFirefoxData() {}

}  // namespace vl
