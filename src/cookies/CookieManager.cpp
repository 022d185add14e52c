#include "cookies/CookieManager.h"

namespace vl {

// Placeholder until the cookie manager lands.
void LoadCookies() {}

}  // namespace vl
