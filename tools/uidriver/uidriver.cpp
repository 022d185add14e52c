// Drives a running Velloran window from outside, as a user's clicks would: `uidriver page N [panel B]`
// shows page N (0-6; 3 and 4 through the Tools pop-up's entries) and, on the browser page, brings
// browser panel B (0 IE, 1 Mozilla, 2 Chrome, 3 Opera, 4 Edge) to the front. `uidriver cookies` opens the cookie
// manager and prints where its client area is on the screen (WxH+X+Y); `uidriver cookies close` closes it. make run
// uses it for its screenshots.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/MainWindow.h"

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

int main(int argc, char** argv) {
    const bool cookies = argc >= 2 && std::strcmp(argv[1], "cookies") == 0;
    if (!cookies && (argc < 3 || std::strcmp(argv[1], "page") != 0)) {
        std::fprintf(stderr, "usage: uidriver page N [panel B] | uidriver cookies [close]\n");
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
    if (!Send(window, command, 0)) return 1;
    if (argc >= 5 && std::strcmp(argv[3], "panel") == 0) {
        const int panel = std::atoi(argv[4]);
        if (!Send(window, vl::BrowsersPage::LabelId(panel), STN_CLICKED)) return 1;
    }
    return 0;
}
