#pragma once
// The fixed hot keys, polled rather than registered: Ctrl+Alt+U brings the program back, Ctrl+Alt+H hides
// it; with both held, U wins. The window hides and restores itself through the operations below.
#include <windows.h>

#include "platform/Session.h"

namespace vl {

enum class HotKeyAction { None, BringBack, Hide };

// The combination held at this moment (Ctrl, Alt and the letter all down).
HotKeyAction ReadHotKeys(KeyStateReader& keys);

// The poll as the window's fast timer runs it: an action once per press of a combination, not again on
// every tick while it stays held.
class HotKeyPoll {
public:
    HotKeyAction Poll(KeyStateReader& keys);

private:
    HotKeyAction held_ = HotKeyAction::None;
};

// Shows a hidden window, restores a minimized one and brings it to the front.
void RestoreMainWindow(HWND window);
// Hides a visible window and leaves it minimized.
void HideMainWindow(HWND window);

}  // namespace vl
