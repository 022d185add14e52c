#include "ui/TrayIcon.h"

#include <algorithm>
#include <cwchar>

namespace vl {

namespace {
// The tip is the program's title in a field of 64 characters filled up with blanks.
constexpr size_t kTipField = 64;
}  // namespace

void TrayIcon::Fill(HWND window, HICON icon) {
    data_ = {};
    data_.cbSize = sizeof data_;
    data_.hWnd = window;
    data_.uID = 1;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallbackMessage;
    data_.hIcon = icon;
    std::wstring tip = L"Velloran";
    tip.resize(std::min(kTipField, sizeof data_.szTip / sizeof data_.szTip[0] - 1), L' ');
    wcsncpy(data_.szTip, tip.c_str(), tip.size());
}

bool TrayIcon::Add() {
    if (!data_.hWnd) return false;
    wanted_ = true;
    if (Shell_NotifyIconW(NIM_ADD, &data_)) {
        added_ = true;
    } else {
        // Adding an icon that is there already fails; it is still there (a hot key held down adds it
        // again and again). Only an icon the shell does not know either way is gone.
        added_ = Shell_NotifyIconW(NIM_MODIFY, &data_) != FALSE;
    }
    return added_;
}

namespace {
DWORD WINAPI RemoveIcon(void* param) {
    auto* data = static_cast<NOTIFYICONDATAW*>(param);
    Shell_NotifyIconW(NIM_DELETE, data);
    delete data;
    return 0;
}
}  // namespace

void TrayIcon::RemoveWhileClosing() {
    if (!data_.hWnd || removal_) return;
    if (added_) {
        auto* copy = new NOTIFYICONDATAW(data_);
        removal_ = CreateThread(nullptr, 0, RemoveIcon, copy, 0, nullptr);
        // No thread to spare: removed here and now.
        if (!removal_) {
            delete copy;
            Shell_NotifyIconW(NIM_DELETE, &data_);
        }
    }
    added_ = wanted_ = false;
    data_.hWnd = nullptr;
}

void TrayIcon::FinishRemoval() {
    if (!removal_) return;
    // Bounded: a shell that does not answer must not keep the program from ending.
    WaitForSingleObject(removal_, 10000);
    CloseHandle(removal_);
    removal_ = nullptr;
}

bool TrayIcon::Remove() {
    if (!data_.hWnd) return false;
    bool ok = Shell_NotifyIconW(NIM_DELETE, &data_) != FALSE;
    added_ = wanted_ = false;
    return ok;
}

bool TrayIcon::Restore() { return wanted_ && Add(); }

std::wstring TrayIcon::tip() const { return data_.szTip; }

}  // namespace vl
