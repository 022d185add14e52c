#pragma once
#include <windows.h>

namespace vl {

// Parses the command line; runs the unattended modes or the main window. Returns the exit code.
int AppMain(HINSTANCE instance, int show);

}  // namespace vl
