#pragma once
#include <string>

namespace vl {

// The executable's folder, without a trailing backslash (as Windows reports it).
std::string ExeFolder();
// The executable's base name without ".exe" (e.g. "Velloran").
std::string ExeBaseName();
// folder + "\" + name, without doubling a backslash that is already there.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace vl
