#include "ui/LoadingScreen.h"

namespace vl {

void LoadingScreen::Show() {
    if (hwnd()) return;
    const int width = 300, height = 120;
    const Place place = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                         width, height};
    WndClass cls = {L"VelloranLoading"};
    cls.cursor = LoadCursorW(nullptr, IDC_WAIT);
    if (!CreateWnd(cls, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WS_POPUP | WS_BORDER, "Velloran", place, nullptr)) return;
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
}

LRESULT LoadingScreen::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefaultProc(msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT rc;
    GetClientRect(hwnd(), &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, L"Velloran\n\nLoading...", -1, &rc, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    SelectObject(dc, old);
    EndPaint(hwnd(), &ps);
    return 0;
}

}  // namespace vl
