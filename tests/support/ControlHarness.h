#pragma once
// Helpers for the drawn controls' tests: a top-level window that records what its controls tell it and
// feeds keys through the dialog manager as the program's message loops do, and a memory bitmap to
// paint a control into and read its pixels back.
#include <windows.h>
// needs windows.h first
#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/Wnd.h"

namespace vt {

class Host : public vl::Wnd {
public:
    // A visible top-level window, `width` by `height` pixels of client area.
    HWND Make(int width = 420, int height = 300);
    // Destroys every control on it and forgets what they told it. (A top-level window takes Wine two
    // seconds to go without a window manager: tests share one host.)
    void Clear();
    // (control id, notification code) of every WM_COMMAND, in order.
    std::vector<std::pair<int, int>> commands;
    int Clicks(int id) const;

    // Hands a keyboard message for `target` to the dialog manager, then to the window if the dialog
    // manager leaves it, and handles what follows from it (the characters a key makes).
    void Key(HWND target, UINT msg, WPARAM key, LPARAM flags = 0);
    // A key down and up (and the character it makes) for the focused window.
    void Press(WPARAM key);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// Handles this thread's queued messages through the dialog manager of `dialog` (when given).
void Pump(HWND dialog = nullptr, int rounds = 3);
// Handles messages until `done` or `timeoutMs` has passed; true when `done` came.
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel's colour; CLR_INVALID outside the bitmap.
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle have the colour.
    int Count(const RECT& area, COLORREF colour) const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    const DWORD* bits_ = nullptr;
};

// The control's client area as it paints it (WM_PRINTCLIENT), in a canvas of its size.
void PrintClient(HWND control, Canvas& into);

std::string WindowText(HWND hwnd);
std::string Rgb(COLORREF c);

}  // namespace vt

namespace vt {

// What a screen reader reads from a window through its accessible object (oleacc, loaded at run time).
class Accessible {
public:
    explicit Accessible(HWND hwnd);
    ~Accessible();
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    explicit operator bool() const { return object_ != nullptr; }
    std::string Name() const;
    long Role() const;
    long State() const;
    std::string Shortcut() const;
    std::string DefaultAction() const;
    bool DoDefaultAction() const;

private:
    ::IAccessible* object_ = nullptr;
};

}  // namespace vt
