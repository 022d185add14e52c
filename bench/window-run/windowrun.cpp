// A cleaning from the main window, as a user starts it: the window comes up as Velloran.exe shows it, the
// start button is clicked, the question is answered Yes through the dialog seam and the run goes on with
// the window painting. Prints the seconds from the answer to the message at the end of the run, and the
// rows the log and the list hold, then closes the window. Built for bench/window-run only.
//   windowrun.exe
//   windowrun.exe cookies   opens the cookie manager from the browser page, clicks Cancel once it shows
//                           and prints the seconds from the click until the main window has its turn again
//   windowrun.exe keep      the run, and the window stays open afterwards
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "core/CleaningLog.h"
#include "platform/Dialogs.h"
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "ui/CookiesWindow.h"

namespace {

double Now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Yes to the question, OK to the message that ends the run; the times of both.
class Answers : public vl::Dialogs {
public:
    double asked = 0, ended = 0;
    int Ask(const std::string& text, const std::string&, unsigned flags) override {
        if (text == vl::ConfirmationQuestion()) {
            asked = Now();
            return IDYES;
        }
        if (asked && !ended) ended = Now();
        return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }
    std::string OpenFile(const std::string&, unsigned) override { return {}; }
    std::optional<std::string> SaveFile(const std::string&) override { return std::nullopt; }
    std::string PickFolder(const std::string&) override { return {}; }
    void OpenAddress(const std::string&) override {}
};

double gCancelClicked = 0;
volatile double gCancelHidden = 0;
HWND gCookies = nullptr;

// Watches from a thread of its own when the manager's window stops being visible: what comes after that
// is the system taking the window off the screen.
DWORD WINAPI WatchHiding(void*) {
    while (IsWindow(gCookies) && IsWindowVisible(gCookies)) Sleep(1);
    gCancelHidden = Now();
    return 0;
}

// Runs inside the cookie manager's own loop: Cancel, once the manager shows.
void CALLBACK ClickCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND cookies = FindWindowW(L"VelloranCookies", nullptr);
    if (!cookies || !IsWindowVisible(cookies) || gCancelClicked) return;
    KillTimer(nullptr, timer);
    gCookies = cookies;
    gCancelClicked = Now();
    CloseHandle(CreateThread(nullptr, 0, WatchHiding, nullptr, 0, nullptr));
    PostMessageW(cookies, WM_COMMAND, MAKEWPARAM(vl::kIdCancel, BN_CLICKED), 0);
}

int CookieManagerCancel(vl::MainWindow& window) {
    HWND hwnd = window.hwnd();
    window.Navigate(2);  // the browser page, where the manager's button is
    SetTimer(nullptr, 0, 300, ClickCancel);
    // The button's click; it returns once the manager has closed and the main window is back.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(vl::BrowsersPage::kIdCookiesCust, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window.control(vl::BrowsersPage::kIdCookiesCust)));
    // Whatever the return queued (activation, repainting) is part of getting the window back.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const double back = Now();
    if (!gCancelClicked) return 1;
    // The whole Cancel, and the part of it until the window was no longer visible.
    std::printf("%.6f %.6f\n", back - gCancelClicked, gCancelHidden ? gCancelHidden - gCancelClicked : -1.0);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool cookies = argc > 1 && std::string(argv[1]) == "cookies";
    const bool keep = argc > 1 && std::string(argv[1]) == "keep";  // the window stays, for a look at it
    vl::ComScope com;
    Answers answers;
    vl::SetDialogs(&answers);
    vl::MainWindow::Options options;
    std::unique_ptr<vl::MainWindow> window = vl::MainWindow::Create(GetModuleHandleW(nullptr), options);
    if (!window || !window->hwnd()) return 1;
    HWND hwnd = window->hwnd();
    if (cookies) {
        // Shown and settled first, as a user finds it.
        for (int i = 0; i < 50; ++i) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(20);
        }
        const int rc = CookieManagerCancel(*window);
        window.reset();
        vl::SetDialogs(nullptr);
        return rc;
    }
    HWND start = window->control(vl::MainWindow::kIdStart);
    // The click comes once the window has shown itself and handled what its start queued.
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(vl::MainWindow::kIdStart, BN_CLICKED), reinterpret_cast<LPARAM>(start));
    bool reported = false;
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (vl::FilterMessage(msg)) continue;
        if (window->HandleAccelerator(msg)) continue;
        if (window->hwnd() && IsDialogMessageW(window->hwnd(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (answers.ended && !reported) {
            reported = true;
            std::printf("%.6f %zu %d\n", answers.ended - answers.asked, vl::TheLog().Rows().size(),
                        window->logList().RowCount());
            std::fflush(stdout);
            if (!keep) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(vl::MainWindow::kIdClose, BN_CLICKED), 0);
        }
    }
    vl::SetDialogs(nullptr);
    return answers.ended ? 0 : 1;
}
