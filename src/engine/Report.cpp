#include "engine/Report.h"

namespace vl {

// Placeholder until the saved report lands.
bool SaveLogReport(const std::string&) { return false; }

}  // namespace vl
