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
    void Fill(HWND window, HICON icon);
    bool Add();
    bool Remove();
    bool added() const { return added_; }
    std::wstring tip() const;

private:
    NOTIFYICONDATAW data_ = {};
    bool added_ = false;
};

}  // namespace vl
