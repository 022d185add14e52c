#pragma once
// Real input for window tests: mouse clicks and key presses go through SendInput, so they reach the
// windows as a user's do (hit testing, focus, the dialog manager's keys), not as messages sent to a
// control. Each call waits until the input has been handled by this thread's windows.
#include <windows.h>

#include <initializer_list>

namespace vt {

// Brings `window` to the front with the keyboard focus; false when the system would not.
bool BringToFront(HWND window);
// A left click (or a double-click) at the centre of `control`, or at `at` in its client area.
void ClickAt(HWND control, POINT at, bool twice = false);
void Click(HWND control, bool twice = false);
// Moves the pointer to `at` in the client area of `control` (its centre when not given), as a hover.
void MoveTo(HWND control, POINT at = {-1, -1});
// Presses and releases `key` with the modifier keys held (VK_MENU for Alt, VK_CONTROL, VK_SHIFT).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Types text as key presses of its characters.
void TypeText(const wchar_t* text);
// Handles what is queued for this thread's windows until the input queue is empty and a little after.
void SettleInput();

}  // namespace vt
