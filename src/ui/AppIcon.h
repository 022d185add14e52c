#pragma once
// The program's own icon, a resource of the executable (res/AppIcon.rc).
#define IDI_VELLORAN 1

#ifndef RC_INVOKED
#include <windows.h>

namespace vl {

// The icon at `size` pixels (the system's small or large icon size when 0); shared, never destroyed.
// The system's application icon when the module has none of its own.
HICON LoadAppIcon(int size = 0);

}  // namespace vl
#endif
