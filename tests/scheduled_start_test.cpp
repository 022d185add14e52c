// The real program, started with scheduling on in the stored settings and nobody at the keyboard: its
// first scheduler tick asks the start button's question, and once that is answered Yes it cleans.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/RunDriver.h"
#include "core/Settings.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// The Keep key and the SchedTestValue value are seeded beside RunMRU. Their names share its prefix
// or its parent, so a clean that matched on prefix or cleared the whole parent would show up as a
// lost "stay".
constexpr char kExplorer[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr char kRunMru[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr char kRunMruKeep[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRUKeep";

// Everything a window of another process says: its own text and its children's.
std::string AllText(HWND window) {
    // Text longer than 1023 characters is cut off. EnumChildWindows visits every descendant, and
    // the lambda appends into the same string through the LPARAM pointer.
    std::string text;
    auto add = [&](HWND w) {
        wchar_t buf[1024] = {};
        GetWindowTextW(w, buf, 1024);
        text += Narrow(buf) + "\n";
    };
    add(window);
    EnumChildWindows(
        window,
        [](HWND child, LPARAM all) -> BOOL {
            wchar_t buf[1024] = {};
            GetWindowTextW(child, buf, 1024);
            *reinterpret_cast<std::string*>(all) += Narrow(buf) + "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// A visible message box of process `pid` whose text holds `needle`.
HWND FindMessageBox(DWORD pid, const std::string& needle) {
    // The search state reaches the capture-less callback through LPARAM. found stays null when no
    // window matches.
    struct Search {
        DWORD pid;
        const std::string* needle;
        HWND found;
    } search = {pid, &needle, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t cls[16] = {};
            GetClassNameW(w, cls, 16);
            // Only visible windows of the standard dialog class that belong to the child process
            // are considered. Returning TRUE moves on to the next window, and returning FALSE
            // below ends the enumeration at the first match.
            if (owner != s.pid || wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(w)) return TRUE;
            if (AllText(w).find(*s.needle) == std::string::npos) return TRUE;
            s.found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls every 250 ms until the deadline. The wait on the process handle doubles as the sleep and
// returns null early if the program exits before showing the box.
HWND WaitForMessageBox(HANDLE process, DWORD pid, const std::string& needle, DWORD timeoutMs) {
    const DWORD until = GetTickCount() + timeoutMs;
    while (GetTickCount() < until) {
        if (HWND box = FindMessageBox(pid, needle)) return box;
        if (WaitForSingleObject(process, 250) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

void Press(HWND box, int button) {
    // Posting a button-click WM_COMMAND, as a mouse click would, answers the box without blocking
    // the test on the other process's modal loop.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

TEST(ScheduledStart, TheRealProgramCleansOnItsFirstTickOnceTheQuestionIsAnsweredYes) {
    vt::ResetSettingsStore();
    vt::StoreAllCleanItemsOff();
    // With these stored values, the first scheduled run is expected after at least a minute, as
    // checked below. The only clean item switched on is RunHistory.
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "1");
    vt::StoreSetting(kCleanSettings, "RunHistory", "1");
    // Seeding uses EXPECT, not ASSERT, so the program still starts and the later checks report
    // what went wrong.
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, kRunMru).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kRunMru, "a", "notepad\\1", REG_SZ).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kRunMru, "MRUList", "a", REG_SZ).Ok()) << "seeding";
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, kRunMruKeep).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kRunMruKeep, "a", "stay", REG_SZ).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kExplorer, "SchedTestValue", "stay", REG_SZ).Ok()) << "seeding";

    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"C:\\velloran\\Velloran.exe\"";
    // The clock starts before CreateProcessW, so the measured wait includes the program's own
    // startup.
    const DWORD started = GetTickCount();
    ASSERT_TRUE(CreateProcessW(L"C:\\velloran\\Velloran.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    UniqueHandle process(pi.hProcess), thread(pi.hThread);

    // The options page's load replaced the 20 s of the settings read by 65,535 ms: the first tick comes
    // after a minute and a bit, and asks.
    HWND question = WaitForMessageBox(process.get(), pi.dwProcessId, "You are about to clean", 150000);
    const DWORD waited = GetTickCount() - started;
    ASSERT_TRUE(question) << "no question within 150 s";
    // The question must not come early. At least 60 s have to pass before the first tick asks.
    EXPECT_GE(waited, 60000u);
    // The question must come before any cleaning, so RunMRU has to still exist while it is open.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kRunMru)) << "nothing is cleaned before the answer";
    Press(question, IDYES);

    HWND done = WaitForMessageBox(process.get(), pi.dwProcessId, kSuccessMessage, 120000);
    EXPECT_TRUE(done) << "no end message";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRunMru));
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kRunMruKeep, "a").value_or(""), "stay");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kExplorer, "SchedTestValue").value_or(""), "stay");
    if (done) Press(done, IDOK);

    // Its window closes as usual afterwards.
    HWND main = FindWindowW(L"VelloranMain", nullptr);
    ASSERT_TRUE(main);
    PostMessageW(main, WM_CLOSE, 0, 0);
    const DWORD ended = WaitForSingleObject(process.get(), 60000);
    // Killing the child on a timeout keeps it from outliving the test. The EXPECT below still
    // records the failure.
    if (ended != WAIT_OBJECT_0) TerminateProcess(process.get(), 99);
    EXPECT_EQ(ended, WAIT_OBJECT_0);
    // 99 is preset so that a failed GetExitCodeProcess cannot pass as a clean exit of 0.
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    (void)vt::DropKey(HKEY_CURRENT_USER, kRunMruKeep);
    (void)vt::DropValue(HKEY_CURRENT_USER, kExplorer, "SchedTestValue");
}

}  // namespace
