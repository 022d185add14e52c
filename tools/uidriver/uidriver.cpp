// Drives a running Velloran window from outside, as a user's clicks would: `uidriver page N [panel B]`
// shows page N (0-6; 3 and 4 through the Tools pop-up's entries) and, on the browser page, brings
// browser panel B (0 IE, 1 Mozilla, 2 Chrome, 3 Opera, 4 Edge) to the front. `uidriver cookies` opens the cookie
// manager and prints where its client area is on the screen (WxH+X+Y); `uidriver cookies close` closes it.
// `uidriver tip N [panel B]` rests the pointer on a box of page N (browser panel B; the first plug-in row on page
// 5), shown already, until its tooltip shows, and prints the place that holds the window and the tooltip (WxH+X+Y).
// make run uses it for its screenshots.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/MainWindow.h"
#include "ui/pages/NetscapePage.h"
#include "ui/pages/OptionsPage.h"
#include "ui/pages/PluginsPage.h"
#include "ui/pages/SecureDeletionPage.h"
#include "ui/pages/WindowsHistoriesPage.h"

namespace {

bool Send(HWND window, int id, int code) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(id, code), 0, SMTO_ABORTIFHUNG, 20000, &result)) return true;
    std::fprintf(stderr, "uidriver: command %d not delivered (error %lu)\n", id, GetLastError());
    return false;
}

int PageCommand(int page) {
    using vl::MainWindow;
    switch (page) {
        case 0:
            return MainWindow::kIdLinkFirst + 0;
        case 1:
            return MainWindow::kIdLinkFirst + 1;
        case 2:
            return MainWindow::kIdLinkFirst + 2;
        case 3:
            return MainWindow::kMnuNetscape;
        case 4:
            return MainWindow::kMnuSecureDeletion;
        case 5:
            return MainWindow::kIdLinkFirst + 3;
        case 6:
            return MainWindow::kIdLinkFirst + 4;
    }
    return -1;
}

}  // namespace

// The cookie manager runs its own message loop inside the click: the click is posted, not sent.
int Cookies(HWND window, bool close) {
    HWND cookies = FindWindowW(L"VelloranCookies", nullptr);
    if (close) {
        if (cookies) PostMessageW(cookies, WM_CLOSE, 0, 0);
        return 0;
    }
    if (!cookies) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(vl::BrowsersPage::kIdCookiesCust, BN_CLICKED), 0);
        for (int i = 0; i < 100 && !(cookies = FindWindowW(L"VelloranCookies", nullptr)); ++i) Sleep(100);
    }
    for (int i = 0; i < 50 && cookies && !IsWindowVisible(cookies); ++i) Sleep(100);
    // Its client area: without a window manager nobody draws the frame.
    RECT r;
    POINT origin = {0, 0};
    if (!cookies || !GetClientRect(cookies, &r) || !ClientToScreen(cookies, &origin)) {
        std::fprintf(stderr, "uidriver: the cookie manager did not open\n");
        return 1;
    }
    std::printf("%ldx%ld+%ld+%ld\n", r.right, r.bottom, origin.x, origin.y);
    return 0;
}

struct Found {
    int id;
    HWND control;
};

BOOL CALLBACK MatchId(HWND child, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    if (GetDlgCtrlID(child) != found->id || !IsWindowVisible(child)) return TRUE;
    found->control = child;
    return FALSE;
}

struct ShownTip {
    DWORD process;
    HWND tip;
};

BOOL CALLBACK MatchTip(HWND window, LPARAM param) {
    auto* shown = reinterpret_cast<ShownTip*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != shown->process || lstrcmpiW(name, L"tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
    shown->tip = window;
    return FALSE;
}

void MovePointer(POINT at) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    in.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

int Tip(HWND window, int id, bool row) {
    Found found = {id, nullptr};
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&found));
    if (!found.control) {
        std::fprintf(stderr, "uidriver: no control %d on show\n", id);
        return 1;
    }
    RECT r;
    GetWindowRect(found.control, &r);
    POINT at = {r.left + 14, (r.top + r.bottom) / 2};
    if (row) {
        // The first row of a list: below its column headers.
        HWND list = FindWindowExW(found.control, nullptr, L"SysListView32", nullptr);
        HWND header = list ? FindWindowExW(list, nullptr, L"SysHeader32", nullptr) : nullptr;
        RECT h = r;
        if (header) GetWindowRect(header, &h);
        HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        at = {r.left + 40, (header ? h.bottom : r.top) + MulDiv(9, dpi, 96)};
    }
    RECT w;
    GetWindowRect(window, &w);
    MovePointer({w.left + 4, w.top + 4});
    Sleep(300);
    MovePointer(at);
    ShownTip shown = {0, nullptr};
    GetWindowThreadProcessId(window, &shown.process);
    for (int i = 0; i < 50 && !shown.tip; ++i) {
        Sleep(100);
        EnumWindows(MatchTip, reinterpret_cast<LPARAM>(&shown));
    }
    if (!shown.tip) {
        std::fprintf(stderr, "uidriver: no tooltip showed for control %d\n", id);
        return 1;
    }
    Sleep(300);  // let it paint
    // The client area (without a window manager nobody draws the frame) and the tooltip.
    RECT t;
    GetWindowRect(shown.tip, &t);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    GetClientRect(window, &w);
    OffsetRect(&w, origin.x, origin.y);
    UnionRect(&w, &w, &t);
    std::printf("%ldx%ld+%ld+%ld\n", w.right - w.left, w.bottom - w.top, w.left, w.top);
    return 0;
}

int main(int argc, char** argv) {
    const bool cookies = argc >= 2 && std::strcmp(argv[1], "cookies") == 0;
    if (argc >= 3 && std::strcmp(argv[1], "tip") == 0) {
        HWND window = FindWindowW(L"VelloranMain", nullptr);
        if (!window) {
            std::fprintf(stderr, "uidriver: no Velloran window\n");
            return 1;
        }
        const int page = std::atoi(argv[2]), panel = argc >= 5 ? std::atoi(argv[4]) : 0;
        using B = vl::BrowsersPage;
        const int browserBoxes[] = {B::kIdIESettings + 5, B::ProfileItemId(0, 6), B::kIdChromeSetting + 3,
                                    B::kIdOperaSettings + 2, B::ProfileItemId(2, 4)};
        const int boxes[] = {0,
                             vl::WindowsHistoriesPage::kIdCleanSettings + 7,
                             browserBoxes[panel >= 0 && panel < 5 ? panel : 0],
                             vl::NetscapePage::kIdNetScape,
                             vl::SecureDeletionPage::kIdDelLevel + 2,
                             vl::PluginsPage::kIdPluginList,
                             vl::OptionsPage::kIdStartup + 2};
        if (page < 1 || page > 6) {
            std::fprintf(stderr, "uidriver: page %d has no box\n", page);
            return 2;
        }
        return Tip(window, boxes[page], page == 5);
    }
    if (!cookies && (argc < 3 || std::strcmp(argv[1], "page") != 0)) {
        std::fprintf(stderr,
                     "usage: uidriver page N [panel B] | uidriver cookies [close] | uidriver tip N [panel B]\n");
        return 2;
    }
    if (cookies) {
        HWND window = FindWindowW(L"VelloranMain", nullptr);
        if (!window) {
            std::fprintf(stderr, "uidriver: no Velloran window\n");
            return 1;
        }
        return Cookies(window, argc >= 3 && std::strcmp(argv[2], "close") == 0);
    }
    const int command = PageCommand(std::atoi(argv[2]));
    HWND window = FindWindowW(L"VelloranMain", nullptr);
    if (!window || command < 0) {
        std::fprintf(stderr, "uidriver: %s\n", window ? "no such page" : "no Velloran window");
        return 1;
    }
    // A pointer left on a box by an earlier tooltip picture would show that box's tooltip in this one.
    MovePointer({0, 0});
    if (!Send(window, command, 0)) return 1;
    if (argc >= 5 && std::strcmp(argv[3], "panel") == 0) {
        const int panel = std::atoi(argv[4]);
        if (!Send(window, vl::BrowsersPage::LabelId(panel), STN_CLICKED)) return 1;
    }
    return 0;
}
