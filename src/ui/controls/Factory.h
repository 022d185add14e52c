#pragma once
// Every standard control of the program's windows is made here, so that a drawn control of our own
// replaces the standard one for every page at once. Each control's window text is its caption (what
// screen readers and UI automation read); check boxes and option buttons answer BM_GETCHECK.
#include <windows.h>

#include <string>

#include "ui/Wnd.h"

namespace vl::controls {

HWND CheckBox(HWND parent, int id, const std::string& caption, const Place& at);
// `startsGroup`: the first option of a group (the arrow keys move within a group).
HWND OptionButton(HWND parent, int id, const std::string& caption, const Place& at, bool startsGroup = false);
// `isDefault`: the button Enter presses.
HWND PushButton(HWND parent, int id, const std::string& caption, const Place& at, bool isDefault = false);
// A captioned frame around other controls.
HWND Frame(HWND parent, int id, const std::string& caption, const Place& at);
HWND Label(HWND parent, int id, const std::string& caption, const Place& at);
// A list box of texts that notifies its parent of selection and double clicks.
HWND List(HWND parent, int id, const Place& at);

void SetCaption(HWND control, const std::string& caption);

}  // namespace vl::controls
