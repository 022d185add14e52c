#include "automation/HotKeys.h"

namespace vl {

namespace {

constexpr int kCtrl = 0x11, kAlt = 0x12, kU = 85, kH = 72;

// Held now: bit 15 of each state. The low bit only says a key went down at some time since the last
// look, which is no combination held together.
bool Held(KeyStateReader& keys, int letter) {
    return (keys.AsyncKeyState(kCtrl) & keys.AsyncKeyState(kAlt) & keys.AsyncKeyState(letter) & 0x8000) != 0;
}

}  // namespace

HotKeyAction ReadHotKeys(KeyStateReader& keys) {
    if (Held(keys, kU)) return HotKeyAction::BringBack;
    if (Held(keys, kH)) return HotKeyAction::Hide;
    return HotKeyAction::None;
}

HotKeyAction HotKeyPoll::Poll(KeyStateReader& keys) {
    const HotKeyAction now = ReadHotKeys(keys);
    if (now == held_) return HotKeyAction::None;
    held_ = now;
    return now;
}

void RestoreMainWindow(HWND window) {
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
    if (IsIconic(window)) SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetForegroundWindow(window);
}

void HideMainWindow(HWND window) {
    // Minimizing shows a hidden window (minimized), so it comes first and the hiding last.
    if (!IsIconic(window)) SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
}

}  // namespace vl
