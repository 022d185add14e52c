// Velloran.exe run as the user runs it, beside the test: one window program at a time, a second start
// handing over to the first, and the program ending cleanly when it is closed while the cookie manager's
// loop yields.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/Text.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/UrlCacheFixture.h"
#include "ui/CookiesWindow.h"
#include "ui/pages/BrowsersPage.h"

using namespace vl;

namespace {

const char kExe[] = "C:\\velloran\\Velloran.exe";

// The top-level windows of a class, with the process of each.
std::vector<std::pair<HWND, DWORD>> WindowsOf(const wchar_t* cls) {
    std::vector<std::pair<HWND, DWORD>> found;
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w; w = FindWindowExW(nullptr, w, cls, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        found.emplace_back(w, pid);
    }
    return found;
}

// Waits up to `ms` for `ready`, handling this thread's messages meanwhile.
template <typename Fn>
bool WaitFor(Fn ready, DWORD ms = 30000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (ready()) return true;
        vt::PumpMessages();
        Sleep(20);
    }
    return ready();
}

// A window of `pid` of the class `cls` (a message box is "#32770").
HWND WindowOfProcess(DWORD pid, const wchar_t* cls) {
    for (auto [w, owner] : WindowsOf(cls))
        if (owner == pid && IsWindowVisible(w)) return w;
    return nullptr;
}

// The program started without arguments, as from its icon; ended at the test's end if still running.
class Program {
public:
    bool Start() {
        STARTUPINFOW si = {sizeof si};
        std::wstring cmd = L"\"" + Widen(kExe) + L"\"";
        if (!CreateProcessW(Widen(kExe).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_))
            return false;
        return WaitFor([&] { return (window_ = MainWindow()) != nullptr; });
    }
    ~Program() {
        if (!pi_.hProcess) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 98);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    HWND MainWindow() const {
        for (auto [w, pid] : WindowsOf(L"VelloranMain"))
            if (pid == pi_.dwProcessId) return w;
        return nullptr;
    }
    HWND window() const { return window_; }
    DWORD pid() const { return pi_.dwProcessId; }
    // Waits for the process to end; its exit code, or 0xFFFFFFFF when it did not end.
    DWORD Ended(DWORD ms = 30000) const {
        DWORD code = 0xFFFFFFFF;
        if (WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION pi_ = {};
    HWND window_ = nullptr;
};

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        vt::StoreAllCleanItemsOff();
        DeleteFileW(L"C:\\velloran\\files.dat");
        DeleteFileW(L"C:\\velloran\\SafeCookie.dat");
        vt::EmptyUrlCache();
    }
    void TearDown() override { vt::EmptyUrlCache(); }
};

TEST_F(SingleInstance, ASecondStartBringsTheFirstForwardAndHandsOverItsFiles) {
    vt::StoreSetting(kStartup, "LoadMin", "1");  // the first waits in the tray
    Program first;
    ASSERT_TRUE(first.Start());
    ASSERT_FALSE(IsWindowVisible(first.window()));

    // A plain second start: it ends at once, and the first comes up; still one program.
    vt::ProcessResult second = vt::RunProcess(kExe, "", 60000);
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(first.window()) != FALSE; }, 10000));
    EXPECT_EQ(WindowsOf(L"VelloranMain").size(), 1u);

    // The shell's hand-over: the first asks, and No queues the file for the next run.
    const std::string file = "C:\\velloran\\handed over.txt";
    ASSERT_TRUE(vt::WriteFileBytes(file, "secret"));
    second = vt::RunProcess(kExe, "/sh \"" + file + "\"", 60000);
    EXPECT_EQ(second.exitCode, 0u);
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = WindowOfProcess(first.pid(), L"#32770")) != nullptr; }, 15000));
    ASSERT_TRUE(vt::BringToFront(question));
    vt::PressKey('N');  // "&No"
    HWND notice = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        notice = WindowOfProcess(first.pid(), L"#32770");
        return notice && notice != question;
    }, 15000));
    ASSERT_TRUE(vt::BringToFront(notice));
    vt::PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return WindowOfProcess(first.pid(), L"#32770") == nullptr; }, 10000));
    EXPECT_TRUE(vt::PathExists(file));

    // A command-line run goes on its own beside the window, as before.
    vt::ProcessResult preview = vt::RunProcess(kExe, "/preview", 120000);
    EXPECT_EQ(preview.exitCode, 0u);
    EXPECT_NE(preview.out.find("Finished"), std::string::npos);
    EXPECT_EQ(WindowsOf(L"VelloranMain").size(), 1u);

    PostMessageW(first.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(first.Ended(), 0u);
    EXPECT_NE(vt::ReadFileBytes("C:\\velloran\\files.dat").find(file), std::string::npos);
    DeleteFileW(Widen(file).c_str());

    // With the first gone, a start is a program of its own again.
    Program again;
    ASSERT_TRUE(again.Start());
    PostMessageW(again.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(again.Ended(), 0u);
}

TEST_F(SingleInstance, ClosedWhileTheCookieManagerMovesItsListTheProgramEndsCleanly) {
    for (int i = 0; i < 150; ++i) {
        const std::string host = "site" + std::to_string(i) + ".example";
        ASSERT_FALSE(vt::AddCookieEntry("Cookie:root@" + host + "/", "root@" + host + "[1].txt", "v=1").name.empty());
    }
    const std::string keep = "root@kept.example[1].txt\r\n";
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\SafeCookie.dat", keep));
    Program program;
    ASSERT_TRUE(program.Start());

    // The cookie manager, opened from the browser page's button; then Add all, and the window closed
    // while it moves the list: both reach the program's one queue in that order.
    PostMessageW(program.window(), WM_COMMAND, MAKEWPARAM(BrowsersPage::kIdCookiesCust, BN_CLICKED), 0);
    HWND manager = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (manager = WindowOfProcess(program.pid(), L"VelloranCookies")) != nullptr; }));
    PostMessageW(manager, WM_COMMAND, MAKEWPARAM(kIdAddAll, BN_CLICKED), 0);
    PostMessageW(program.window(), WM_CLOSE, 0, 0);

    EXPECT_EQ(program.Ended(), 0u);  // not a fault's code, and no crash dialog holding it
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\SafeCookie.dat"), keep);
}

}  // namespace
