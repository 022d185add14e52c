#pragma once
// The common controls library, loaded when the first window asks for its classes rather than with the
// program: its start-up loads the system's cursors, which under Wine starts the desktop process, and the
// command-line cleaning shows no window at all.
#include <windows.h>

namespace vl {

// InitCommonControlsEx for the ICC_* classes; false when the library or the call fails.
bool InitCommonControlClasses(DWORD classes);

}  // namespace vl
