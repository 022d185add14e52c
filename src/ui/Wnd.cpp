/*
 * Routes the messages of this program's own window classes and of subclassed standard controls to
 * C++ objects. CreateWnd registers the class once and passes the object through CreateWindowExW.
 * Proc attaches that object at WM_NCCREATE through GWLP_USERDATA, then sends each message through
 * Dispatch to the virtual WndProc. WndProc's fallback, DefaultProc, answers as the control's
 * original procedure or DefWindowProcW would. At WM_NCDESTROY, or in the destructor, Unhook clears
 * the user data and restores any original procedure. The free functions turn 96-DPI layout units
 * and fonts into a window's pixels.
 */
#include "ui/Wnd.h"

#include <exception>
#include <set>

#include "core/DebugLog.h"
#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

// Keeps the class names this process has registered, and registers a name only once, so `proc` and
// the other fields count only on the first call for that name. A failure reporting
// ERROR_CLASS_ALREADY_EXISTS is also taken as success and records the name.
bool RegisterOnce(const WndClass& cls, WNDPROC proc) {
    static std::set<std::wstring> registered;
    if (registered.count(cls.name)) return true;
    WNDCLASSEXW wc = {sizeof wc};
    wc.style = cls.style;
    wc.lpfnWndProc = proc;
    wc.hInstance = cls.instance ? cls.instance : GetModuleHandleW(nullptr);
    wc.hCursor = cls.cursor ? cls.cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = cls.background;
    wc.hIcon = cls.icon;
    wc.lpszClassName = cls.name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(cls.name);
    return true;
}

// Writing the entry may fail too (no memory); the message is answered all the same.
void LogFailure(HWND hwnd, UINT msg, const char* what) noexcept {
    try {
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        DebugLog(std::string("error occured.. ") + what + " (message " + std::to_string(msg) + ")", "WndProc",
                 Narrow(name));
    } catch (...) {
    }
}

// IsDialogMessage asks a window that is no dialog box for its default button too: the first visible,
// enabled control that calls itself one (a standard default push button or a drawn one).
BOOL CALLBACK MatchDefaultButton(HWND child, LPARAM found) {
    if (!IsWindowVisible(child) || !IsWindowEnabled(child)) return TRUE;
    if (!(SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

LRESULT DefaultButtonId(HWND window) {
    HWND found = nullptr;
    EnumChildWindows(window, MatchDefaultButton, reinterpret_cast<LPARAM>(&found));
    // The DM_GETDEFID answer has the control id in the low word and DC_HASDEFID in the high word.
    // It is 0 when no child matched.
    return found ? MAKELRESULT(GetDlgCtrlID(found), DC_HASDEFID) : 0;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn DpiForWindow() {
    static const auto fn =
        reinterpret_cast<GetDpiForWindowFn>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow"));
    return fn;
}

HFONT CreateFontScaled(LOGFONTW lf, int dpi) {
    const int system = SystemDpi();
    // The logical font is taken as made for the system DPI. For example, a height of -12 at 96
    // becomes MulDiv(-12, 144, 96) = -18 at 144.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, system);
    lf.lfWidth = MulDiv(lf.lfWidth, dpi, system);
    return CreateFontIndirectW(&lf);
}

}  // namespace

int SystemDpi() {
    const WindowDC dc;
    const int dpi = dc ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND hwnd) {
    if (hwnd)
        if (auto fn = DpiForWindow())
            if (UINT dpi = fn(hwnd)) return static_cast<int>(dpi);
    return SystemDpi();
}

void ScaleChildren(HWND parent, int dpi) {
    if (!parent || dpi == 96) return;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        // Converts screen coordinates to the parent's client area, both corners at once. Current
        // positions are read as units, so the children must still hold their unscaled layout; a
        // second call scales them again. At 144 DPI, left 10 and right 85 become 15 and 128
        // (MulDiv rounds 127.5 up), a width of 113.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        const int left = Scale(r.left, dpi), top = Scale(r.top, dpi);
        SetWindowPos(child, nullptr, left, top, Scale(r.right, dpi) - left, Scale(r.bottom, dpi) - top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HFONT CreateMessageFont(int dpi) {
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    return CreateFontScaled(metrics.lfMessageFont, dpi);
}

HFONT CreateFontForDpi(HFONT font, int dpi) {
    LOGFONTW lf{};
    if (!font || GetObjectW(font, sizeof lf, &lf) != sizeof lf) return nullptr;
    return CreateFontScaled(lf, dpi);
}

Wnd* Wnd::FromHandle(HWND hwnd) {
    // The same program in another process has the same procedure address: only this thread's windows.
    if (!hwnd || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return nullptr;
    // Only windows whose procedure is Proc (made by CreateWnd or attached by Subclass) hold a Wnd
    // in GWLP_USERDATA; other windows' user data is not a Wnd. After Unhook the user data is 0, so
    // the result is nullptr.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != Proc) return nullptr;
    return reinterpret_cast<Wnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

Wnd::~Wnd() {
    if (!hwnd_) return;
    // Copied before Unhook, which nulls hwnd_. Once detached, DestroyWindow's messages go to
    // DefWindowProcW or the restored control procedure, and OnFinalMessage is not called.
    HWND hwnd = hwnd_;
    Unhook();
    DestroyWindow(hwnd);
}

void Wnd::Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
}

HWND Wnd::CreateWnd(const WndClass& cls, DWORD exStyle, DWORD style, const std::string& text, const Place& place,
                    HWND parent, int id) {
    if (hwnd_ || !RegisterOnce(cls, Proc)) return nullptr;
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    // `this` is passed as the creation parameter. Proc reads it at WM_NCCREATE and sets hwnd_
    // before CreateWindowExW returns, which is why hwnd_ is what comes back.
    HWND hwnd =
        CreateWindowExW(exStyle, cls.name, Widen(text).c_str(), style, place.x, place.y, place.width, place.height,
                        parent, menu, cls.instance ? cls.instance : GetModuleHandleW(nullptr), this);
    // A window that failed during its creation has had its last message already.
    return hwnd ? hwnd_ : nullptr;
}

bool Wnd::Subclass(HWND control) {
    if (hwnd_ || !control) return false;
    hwnd_ = control;
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    return original_ != nullptr;
}

LRESULT Wnd::WndProc(UINT msg, WPARAM wp, LPARAM lp) { return DefaultProc(msg, wp, lp); }

LRESULT Wnd::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Only a top-level window of this program's own class names a default button. Subclassed
    // controls and child windows leave DM_GETDEFID to their own procedure.
    if (msg == DM_GETDEFID && !original_ && !(GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD))
        return DefaultButtonId(hwnd_);
    return original_ ? CallWindowProcW(original_, hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

void Wnd::Unhook() {
    if (!hwnd_) return;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    if (original_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    original_ = nullptr;
    hwnd_ = nullptr;
}

LRESULT Wnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return WndProc(msg, wp, lp);
    } catch (const std::exception& e) {
        LogFailure(hwnd_, msg, e.what());
    } catch (...) {
        LogFailure(hwnd_, msg, "unknown exception");
    }
    // A window whose making failed half-way is not made; any other message gets the default answer.
    if (msg == WM_NCCREATE) return FALSE;
    if (msg == WM_CREATE) return -1;
    return DefaultProc(msg, wp, lp);
}

LRESULT CALLBACK Wnd::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null before WM_NCCREATE (for example at WM_GETMINMAXINFO) and, for this program's own
    // classes, after Unhook. Those messages go to DefWindowProcW.
    auto* self = reinterpret_cast<Wnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<Wnd*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = self->Dispatch(msg, wp, lp);
    // The result is kept first. Unhook runs before OnFinalMessage, so the handler may delete the
    // object; nothing touches `self` afterwards.
    if (msg == WM_NCDESTROY) {
        self->Unhook();
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace vl
