#include "ui/TrayIcon.h"

#include <cwchar>

namespace vl {

void TrayIcon::Fill(HWND window, HICON icon) {
    data_ = {};
    data_.cbSize = sizeof data_;
    data_.hWnd = window;
    data_.uID = 1;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallbackMessage;
    data_.hIcon = icon;
    wcsncpy(data_.szTip, L"Velloran", sizeof data_.szTip / sizeof data_.szTip[0] - 1);
}

bool TrayIcon::Add() {
    if (!data_.hWnd) return false;
    added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    return added_;
}

bool TrayIcon::Remove() {
    if (!data_.hWnd) return false;
    bool ok = Shell_NotifyIconW(NIM_DELETE, &data_) != FALSE;
    added_ = false;
    return ok;
}

}  // namespace vl
