#include "ui/CookiesWindow.h"

#include <commctrl.h>

#include <memory>

#include "cookies/CookieManager.h"
#include "platform/Text.h"
#include "ui/CommonControls.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

int Selected(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

// Refills a list and keeps its selection where it was (on the next row once the selected one moved
// away), so that Add or Remove pressed again goes on down the list.
void FillList(HWND list, const TextList& entries) {
    const int selected = Selected(list);
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(e).c_str()));
    const int count = static_cast<int>(entries.size());
    if (selected >= 0 && count > 0) SendMessageW(list, LB_SETCURSEL, selected < count ? selected : count - 1, 0);
    if (top > 0 && top < count) SendMessageW(list, LB_SETTOPINDEX, top, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

HWND CookiesWindow::Create(HWND owner) {
    InitCommonControlClasses(ICC_TAB_CLASSES);
    TheCookieManager();  // loaded unseen at start-up; loaded now when it was closed since
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Laid out in units (ui/Wnd.h); a window made without an owner is at the system's DPI.
    const int dpi = WindowDpi(owner);
    RECT r{0, 0, Scale(520, dpi), Scale(384, dpi)};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    // Centred on the screen.
    const Place place = {(GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy};
    std::unique_ptr<CookiesWindow> window(new CookiesWindow);
    const WndClass cls = {L"VelloranCookies", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    HWND hwnd = window->CreateWnd(cls, WS_EX_DLGMODALFRAME, style, "Cookies Manager", place, owner);
    // A window that failed to come up has had its last message already, with the object still ours.
    if (!hwnd) return nullptr;
    window.release()->ownsItself_ = true;
    return hwnd;
}

void CookiesWindow::OnFinalMessage() {
    if (CookieManagerLoaded()) TheCookieManager().onChanged = nullptr;
    font_.reset();
    // Destroyed while one of its own messages still runs (the main window closed while Add all yields):
    // the object goes when that message returns.
    if (ownsItself_) {
        if (depth_ > 0)
            deleteWhenDone_ = true;
        else
            delete this;
    }
}

void CookiesWindow::Mirror() {
    if (!CookieManagerLoaded()) return;
    FillList(cookies_, TheCookieManager().Cookies());
    FillList(safeList_, TheCookieManager().KeepList());
    UpdateWindow(hwnd());
}

void CookiesWindow::Build() {
    const CookieManagerTexts& t = TheCookieManager().Texts();
    HWND tab = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 8, 8, 504, 330, hwnd(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring tabText = Widen(t.tab);
    item.pszText = tabText.data();
    TabCtrl_InsertItem(tab, 0, &item);
    controls::Label(hwnd(), 0, t.description, {20, 38, 480, 18});
    controls::Label(hwnd(), 0, t.currentCookies, {20, 62, 190, 16});
    controls::Label(hwnd(), 0, t.keepList, {310, 62, 190, 16});
    cookies_ = controls::List(hwnd(), kIdCookies, {20, 80, 190, 246});
    safeList_ = controls::List(hwnd(), kIdSafeList, {310, 80, 190, 246});
    controls::PushButton(hwnd(), kIdAddToSafe, t.add, {220, 100, 80, 26});
    controls::PushButton(hwnd(), kIdAddAll, t.addAll, {220, 132, 80, 26});
    controls::PushButton(hwnd(), kIdRemoveCookie, t.remove, {220, 180, 80, 26});
    controls::PushButton(hwnd(), kIdRemoveAllCookies, t.removeAll, {220, 212, 80, 26});
    controls::PushButton(hwnd(), kIdRefresh, t.refresh, {8, 348, 80, 26});
    controls::PushButton(hwnd(), kIdOk, t.ok, {260, 348, 80, 26}, true);
    controls::PushButton(hwnd(), kIdCancel, t.cancel, {346, 348, 80, 26});
    controls::PushButton(hwnd(), kIdApply, t.apply, {432, 348, 80, 26});
    SetWindowPos(tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const int dpi = WindowDpi(hwnd());
    ScaleChildren(hwnd(), dpi);
    font_.reset(CreateFontForDpi(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), dpi));
    EnumChildWindows(
        hwnd(),
        [](HWND child, LPARAM font) -> BOOL {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(DEFAULT_GUI_FONT)));
    Mirror();
}

void CookiesWindow::OnCommand(int id, int code) {
    // A list's own notices (selection, focus) change nothing: refilling the lists there would wipe the
    // selection the click or the arrow key just made.
    if ((id == kIdCookies || id == kIdSafeList) && code != LBN_DBLCLK) return;
    CookieManager& m = TheCookieManager();
    if (m.Busy()) return;  // a reload or a move of all entries is still yielding
    switch (id) {
        case kIdCookies:
            m.AddToSafe(Selected(cookies_));
            break;
        case kIdSafeList:
            m.RemoveCookie(Selected(safeList_));
            break;
        case kIdAddToSafe:
            m.AddToSafe(Selected(cookies_));
            break;
        case kIdAddAll:
            m.AddAll();
            break;
        case kIdRemoveCookie:
            m.RemoveCookie(Selected(safeList_));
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
            Destroy();
            return;
        case kIdCancel:
            // The lists are reloaded for the model; the window, about to go, does not refill and repaint them.
            m.onChanged = nullptr;
            m.Cancel();
            Destroy();
            return;
        default:
            return;
    }
    // The loops yield: the window, or the manager, may have gone meanwhile.
    if (alive()) Mirror();
}

LRESULT CookiesWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    ++depth_;
    const LRESULT result = Handle(msg, wp, lp);
    if (--depth_ == 0 && deleteWhenDone_) delete this;  // nothing of it is touched after
    return result;
}

LRESULT CookiesWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            Build();
            TheCookieManager().onChanged = [this] { Mirror(); };
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_CLOSE:
            // From the title bar: the window goes with its unsaved changes (a loop still yielding stops first).
            UnloadCookieManager();
            Destroy();
            return 0;
    }
    return DefaultProc(msg, wp, lp);
}

HWND CreateCookieWindow(HWND owner) { return CookiesWindow::Create(owner); }

void ShowCookieManager(HWND owner) {
    HWND hwnd = CreateCookieWindow(owner);
    if (!hwnd) return;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    // The keyboard starts in the current cookies: the arrow keys pick a row, Alt+A keeps it.
    SetFocus(GetDlgItem(hwnd, kIdCookies));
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
