// Drives a running Velloran window from outside, as a user's clicks would: `uidriver page N [panel B]`
// shows page N (0-6; 3 and 4 through the Tools pop-up's entries) and, on the browser page, brings
// browser panel B (0 IE, 1 Mozilla, 2 Chrome, 3 Opera, 4 Edge) to the front. make run uses it for its screenshots.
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

int main(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "page") != 0) {
        std::fprintf(stderr, "usage: uidriver page N [panel B]\n");
        return 2;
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
