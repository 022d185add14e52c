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

// A label that reports a click to its parent (WM_COMMAND, STN_CLICKED): the navigation links and the
// browser labels. Disabled, it shows greyed and takes no click.
HWND Link(HWND parent, int id, const std::string& caption, const Place& at);
// A picture that reports a click like a button (WM_COMMAND, BN_CLICKED). It shows the bitmap set with
// STM_SETIMAGE (IMAGE_BITMAP), stretched to its size; STM_GETIMAGE answers which. The caller keeps the
// bitmap alive. Its window text is the caption of what it stands for.
HWND ImageButton(HWND parent, int id, const std::string& caption, HBITMAP image, const Place& at);
// An icon, drawn at the control's size.
HWND Picture(HWND parent, int id, HICON icon, const Place& at);
// An etched line between groups of controls.
HWND Separator(HWND parent, int id, const Place& at);
// A time-of-day picker with up-down arrows, showing hours and minutes.
HWND TimePicker(HWND parent, int id, const Place& at);
// A one-line text box.
HWND TextBox(HWND parent, int id, const std::string& text, const Place& at);
// Up-down arrows within [low, high] beside `buddy`. They report through UDN_DELTAPOS and never write
// into the buddy themselves.
HWND UpDown(HWND parent, int id, HWND buddy, int low, int high, const Place& at);
// A status bar along the parent's bottom edge.
HWND StatusBar(HWND parent, int id);

void SetCaption(HWND control, const std::string& caption);
std::string Caption(HWND control);
// A check box's or an option button's state.
bool IsChecked(HWND control);
void SetChecked(HWND control, bool checked);

}  // namespace vl::controls
