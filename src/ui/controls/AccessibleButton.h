#pragma once
// How a drawn control shows itself to screen readers and UI automation: the system's own accessible
// object of the window, with the role, state, access key and default action of a standard button of
// the kind its BS_* style bits name (push button, check box or radio button); a link (controls::Link)
// reads as a link whose default action jumps.
#include <windows.h>

namespace vl {

// The answer to WM_GETOBJECT; 0 (the system's default object) when no object can be made.
LRESULT AnswerGetObject(HWND hwnd, WPARAM wp, LPARAM lp);

}  // namespace vl
