#pragma once
// The one window base. A Wnd owns a window handle for its life: it registers its class once, attaches
// itself at WM_NCCREATE (so the handler sees every message from then on) and hands each message to the
// virtual WndProc. Exceptions stop at the message boundary here: they are logged and the message gets a
// safe answer, never an unwinding through the system's code.
#include <windows.h>

#include <string>

namespace vl {

// Where a window goes, in pixels of its parent's client area (CW_USEDEFAULT where Windows chooses).
struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// The windows are laid out in units of 96-DPI pixels (the twips of a layout are 15 to the unit); a length
// in units becomes pixels at the window's DPI here, so the layout at 96 DPI is the pixels themselves.
inline int Scale(int units, int dpi) { return MulDiv(units, dpi, 96); }
inline int TwipsToUnits(int twips) { return MulDiv(twips, 96, 1440); }
// The system's DPI: what this system-aware program's windows are drawn at and what the system's fonts
// and metrics are given for.
int SystemDpi();
// A window's DPI (the system's for a null window, or where the system cannot say per window).
int WindowDpi(HWND hwnd);
// Moves and sizes every child of `parent`, laid out in units, to the pixels of `dpi`. Each edge is
// scaled on its own, so controls that touch or line up in units still do in pixels. Nothing moves at 96.
void ScaleChildren(HWND parent, int dpi);
// The system's message font (the standard controls' font) made for `dpi`; the caller deletes it.
HFONT CreateMessageFont(int dpi);
// A copy of `font`, made for the system's DPI (a stock font), for `dpi`; the caller deletes it.
HFONT CreateFontForDpi(HFONT font, int dpi);

// A window class. Registered at the first window made with its name.
struct WndClass {
    const wchar_t* name = nullptr;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;  // the arrow when null
    HICON icon = nullptr;
    UINT style = 0;
    HINSTANCE instance = nullptr;  // the program's module when null
};

class Wnd {
public:
    Wnd() = default;
    // Destroys a window still alive, after detaching from it: no message reaches a part-destroyed object.
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    HWND hwnd() const { return hwnd_; }
    bool alive() const { return hwnd_ != nullptr; }
    void Destroy();
    // The object attached to a window of this thread; nullptr for any other window.
    static Wnd* FromHandle(HWND hwnd);

protected:
    // Makes the window; child windows get `id` as their control id. nullptr when it cannot be made.
    HWND CreateWnd(const WndClass& cls, DWORD exStyle, DWORD style, const std::string& text, const Place& place,
                   HWND parent, int id = 0);
    // Attaches to a standard control made elsewhere (a list view, a list box): from here on its messages
    // pass through WndProc, whose default is the control's own procedure.
    bool Subclass(HWND control);

    // The message handler. The default answers as the class's own procedure would.
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    // The class's own answer. A top-level window also names its default button to the dialog manager
    // (DM_GETDEFID), so that Enter presses it wherever the focus is.
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    // After the last message (WM_NCDESTROY); hwnd() is already null. A window that owns itself deletes
    // itself here.
    virtual void OnFinalMessage() {}

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void Unhook();

    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;  // the standard control's procedure, when subclassed
};

}  // namespace vl
