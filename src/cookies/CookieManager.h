#pragma once

namespace vl {

// Rebuilds the cookie manager's lists (current cookies, keep list).
void LoadCookies();

}  // namespace vl
