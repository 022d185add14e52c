#pragma once
// The main window's notification-area icon: one record, filled once at load, used for every add and
// delete.
#include <windows.h>
// needs windows.h first
#include <shellapi.h>

#include <string>

namespace vl {

// The icon's mouse events reach the main window as this message (lParam: the mouse message).
inline constexpr UINT kTrayCallbackMessage = WM_APP + 1;

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { FinishRemoval(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void Fill(HWND window, HICON icon);
    bool Add();
    // The window is closing: the icon is removed on a thread of its own while the window is taken down, for
    // the shell may take its time (under Wine it waits up to two seconds for the window manager when its
    // last icon goes). The record goes with it: nothing is left for Add or Remove. FinishRemoval (the
    // destructor too) waits for the removal.
    void RemoveWhileClosing();
    void FinishRemoval();
    bool Remove();
    // The shell started anew (Explorer restarted, or it was not up yet when the program started): the icon
    // comes back unless the program was hidden on purpose.
    bool Restore();
    bool added() const { return added_; }
    std::wstring tip() const;

private:
    NOTIFYICONDATAW data_ = {};
    bool added_ = false;
    bool wanted_ = false;       // added and not removed since, whatever the shell did with it
    HANDLE removal_ = nullptr;  // the thread of a removal under way
};

}  // namespace vl
