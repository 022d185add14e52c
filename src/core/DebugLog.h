#pragma once
#include <string>

namespace vl {

// Appends the framed start entry to debug.txt beside the executable.
void DebugLogStart();
// Appends a framed step entry; a log that cannot be written loses the entry.
void DebugLog(const std::string& message, const std::string& procedure, const std::string& module);
inline void DebugLog(long long message, const std::string& procedure, const std::string& module) {
    DebugLog(std::to_string(message), procedure, module);
}

std::string DebugLogPath();

}  // namespace vl
