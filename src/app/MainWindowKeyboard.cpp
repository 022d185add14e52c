// The main window's keys that mean the same wherever the focus is: Esc stops a run, Ctrl+Tab and
// Ctrl+Shift+Tab move between the pages, Ctrl+PgDn and Ctrl+PgUp between the browser panels. A run pumps
// messages itself and the dialog manager would take Ctrl+Tab for Tab, so they are looked at before
// either sees them.
#include "app/MainWindow.h"

namespace vl {

namespace {

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

bool MainWindow::OnLoopMessage(const MSG& msg) {
    if (unloaded_ || !hwnd() || (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd))) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            keyboardInput_ = true;
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            keyboardInput_ = false;
            return false;
        default:
            return false;
    }
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam == VK_ESCAPE) {
        if (!busy_) return false;
        OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    }
    if (!Held(VK_CONTROL) || Held(VK_MENU)) return false;
    const int step = Held(VK_SHIFT) ? -1 : 1;
    if (msg.wParam == VK_TAB) {
        CyclePages(step);
        for (const Page* page : pages_)
            if (IsWindowVisible(page->hwnd())) KeepFocusOn(page->hwnd());
        return true;
    }
    if ((msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR) && pageVisible(BrowsersPage::kIndex)) {
        browsersPage_.CyclePanels(msg.wParam == VK_NEXT ? 1 : -1);
        return true;
    }
    return false;
}

void MainWindow::KeepFocusOn(HWND page) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd(), focus) && IsWindowVisible(focus) && IsWindowEnabled(focus)) return;
    if (HWND first = GetNextDlgTabItem(page, nullptr, FALSE)) SetFocus(first);
}

}  // namespace vl
