#include "ui/CookiesWindow.h"

#include <commctrl.h>

#include <memory>

#include "cookies/CookieManager.h"
#include "platform/Text.h"

namespace vl {

namespace {

const wchar_t kClassName[] = L"VelloranCookies";

struct CookieWindow {
    HWND hwnd = nullptr;
    HWND tab = nullptr;
    HWND cookies = nullptr;
    HWND safeList = nullptr;
    HFONT font = nullptr;
};

void FillList(HWND list, const TextList& entries) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(e).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void Mirror(CookieWindow& w) {
    if (!CookieManagerLoaded()) return;
    FillList(w.cookies, TheCookieManager().Cookies());
    FillList(w.safeList, TheCookieManager().KeepList());
    UpdateWindow(w.hwnd);
}

HWND Child(CookieWindow& w, const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int cx, int cy,
           int id) {
    HWND h = CreateWindowExW(0, cls, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, w.hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(w.font), TRUE);
    return h;
}

void Build(CookieWindow& w) {
    const CookieManagerTexts& t = TheCookieManager().Texts();
    w.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    w.tab = Child(w, WC_TABCONTROLW, "", WS_CLIPSIBLINGS, 8, 8, 504, 330, 0);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring tabText = Widen(t.tab);
    item.pszText = tabText.data();
    TabCtrl_InsertItem(w.tab, 0, &item);
    Child(w, L"STATIC", t.description, 0, 20, 38, 480, 18, 0);
    Child(w, L"STATIC", t.currentCookies, 0, 20, 62, 190, 16, 0);
    Child(w, L"STATIC", t.keepList, 0, 310, 62, 190, 16, 0);
    const DWORD listStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    w.cookies = Child(w, L"LISTBOX", "", listStyle, 20, 80, 190, 246, kIdCookies);
    w.safeList = Child(w, L"LISTBOX", "", listStyle, 310, 80, 190, 246, kIdSafeList);
    const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    Child(w, L"BUTTON", t.add, button, 220, 100, 80, 26, kIdAddToSafe);
    Child(w, L"BUTTON", t.addAll, button, 220, 132, 80, 26, kIdAddAll);
    Child(w, L"BUTTON", t.remove, button, 220, 180, 80, 26, kIdRemoveCookie);
    Child(w, L"BUTTON", t.removeAll, button, 220, 212, 80, 26, kIdRemoveAllCookies);
    Child(w, L"BUTTON", t.refresh, button, 8, 348, 80, 26, kIdRefresh);
    Child(w, L"BUTTON", t.ok, button | BS_DEFPUSHBUTTON, 260, 348, 80, 26, kIdOk);
    Child(w, L"BUTTON", t.cancel, button, 346, 348, 80, 26, kIdCancel);
    Child(w, L"BUTTON", t.apply, button, 432, 348, 80, 26, kIdApply);
    SetWindowPos(w.tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Mirror(w);
}

int Selected(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

void OnCommand(CookieWindow& w, int id, int code) {
    CookieManager& m = TheCookieManager();
    if (m.Busy()) return;  // a reload or a move of all entries is still yielding
    switch (id) {
        case kIdCookies:
            if (code == LBN_DBLCLK) m.AddToSafe(Selected(w.cookies));
            break;
        case kIdSafeList:
            if (code == LBN_DBLCLK) m.RemoveCookie(Selected(w.safeList));
            break;
        case kIdAddToSafe:
            m.AddToSafe(Selected(w.cookies));
            break;
        case kIdAddAll:
            m.AddAll();
            break;
        case kIdRemoveCookie:
            m.RemoveCookie(Selected(w.safeList));
            break;
        case kIdRemoveAllCookies:
            m.RemoveAll();
            break;
        case kIdRefresh:
            m.Refresh();
            break;
        case kIdApply:
            m.Apply();
            break;
        case kIdOk:
            m.Ok();
            DestroyWindow(w.hwnd);
            return;
        case kIdCancel:
            m.Cancel();
            DestroyWindow(w.hwnd);
            return;
        default:
            return;
    }
    Mirror(w);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* w = reinterpret_cast<CookieWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_NCCREATE: {
            // The window owns its state from here on; WM_NCDESTROY frees it.
            w = static_cast<std::unique_ptr<CookieWindow>*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams)
                    ->release();
            w->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
            break;
        }
        case WM_CREATE:
            try {
                Build(*w);
                TheCookieManager().onChanged = [w] { Mirror(*w); };
            } catch (...) {
                return -1;
            }
            return 0;
        case WM_COMMAND:
            if (w) {
                try {
                    OnCommand(*w, LOWORD(wp), HIWORD(wp));
                } catch (...) {
                }
            }
            return 0;
        case WM_CLOSE:
            // From the title bar: the window goes with its unsaved changes.
            if (CookieManagerLoaded() && TheCookieManager().Busy()) return 0;
            UnloadCookieManager();
            DestroyWindow(hwnd);
            return 0;
        case WM_NCDESTROY:
            if (CookieManagerLoaded()) TheCookieManager().onChanged = nullptr;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            delete w;
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Register() {
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    done = RegisterClassExW(&wc) != 0;
}

}  // namespace

HWND CreateCookieWindow(HWND owner) {
    Register();
    TheCookieManager();  // loaded unseen at start-up; loaded now when it was closed since
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT r{0, 0, 520, 384};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    // Centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - cx) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - cy) / 2;
    auto state = std::make_unique<CookieWindow>();
    return CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"Cookies Manager", style, x, y, cx, cy, owner, nullptr,
                           GetModuleHandleW(nullptr), &state);
}

void ShowCookieManager(HWND owner) {
    HWND hwnd = CreateCookieWindow(owner);
    if (!hwnd) return;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (IsWindow(hwnd)) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
            DestroyWindow(hwnd);
            break;
        }
        if (got < 0) break;
        if (IsDialogMessageW(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

}  // namespace vl
