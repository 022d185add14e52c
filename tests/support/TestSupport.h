#pragma once
// Helpers shared by the tests: they run inside a fresh Wine prefix, from C:\velloran\.
#include <string>
#include <vector>

namespace vt {

// Reads a whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

// The GDI objects and memory DCs this process holds. Wine answers GetGuiResources with nothing, so there
// the process's own handle table is counted, slot by slot.
int GdiObjectCount();

}  // namespace vt
