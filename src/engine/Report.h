#pragma once
#include <string>

namespace vl {

// Writes the cleaning log as the saved-report text file (CR LF, replacing an existing file).
// Returns false when the file cannot be written.
bool SaveLogReport(const std::string& path);

}  // namespace vl
