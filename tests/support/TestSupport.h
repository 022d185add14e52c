#pragma once
// Helpers shared by the tests: they run inside a fresh Wine prefix, from C:\velloran\.
#include <string>
#include <vector>

namespace vt {

// Reads a whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

}  // namespace vt
