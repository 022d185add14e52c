#pragma once
// The logged-on user's session.
#include <string>

namespace vl {

// The current user's logon name as the system reports it; false when it cannot be read.
[[nodiscard]] bool ReadLogonName(std::string& name);

}  // namespace vl
