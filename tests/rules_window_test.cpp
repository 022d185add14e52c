// The application rules on the plug-ins page, driven as a user does: the detected entries under their
// categories, nothing ticked but what was stored, a warning asked on ticking with a real click, the ticks saved,
// and Import installing a winapp2.ini-format file beside the program (asking before it replaces one).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "app/MainWindow.h"
#include "core/CleaningLog.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "rules/Rules.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/pages/ApplicationsPanel.h"
#include "ui/pages/PluginsPage.h"

using namespace vl;

namespace {

const char kDatabase[] =
    "\xEF\xBB\xBF; test database\r\n"
    "[Alpha Tool]\r\nLangSecRef=3021\r\nFileKey1=%AppData%\\Alpha|*.log\r\n\r\n"
    "[Beta Player *]\r\nLangSecRef=3023\r\nDefault=True\r\nWarning=Beta's playlists go too.\r\n"
    "FileKey1=%AppData%\\Beta|*.log\r\n\r\n"
    "[Gamma Editor]\r\nLangSecRef=3021\r\nDefault=True\r\nFileKey1=%AppData%\\Gamma|*.log\r\n\r\n"
    "[Gone App]\r\nLangSecRef=3021\r\nDetect=HKCU\\Software\\VlRulesWindowNope\r\nFileKey1=%AppData%\\Gone|*\r\n\r\n"
    "[Broken\r\nFileKey1=%AppData%\\Broken|*\r\n";

std::string ListText(HWND list, int row) {
    wchar_t buf[512] = {};
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = buf;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return Trim(Narrow(buf));
}

int StateImage(HWND list, int row) {
    return static_cast<int>((SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >>
                            12);
}

class RulesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        ASSERT_TRUE(vt::WriteFileBytes(RuleFilePath(), kDatabase));
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
        DeleteFileW(Widen(RuleFilePath()).c_str());
        vt::ResetSettingsStore();
    }
    void Start() {
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
        // The plug-ins page: its link, as a click on it sends.
        SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kIdLinkFirst + 3, STN_CLICKED), 0);
        panel = dynamic_cast<ApplicationsPanel*>(Wnd::FromHandle(window->control(PluginsPage::kIdApplications)));
        ASSERT_NE(panel, nullptr);
        // The list fills itself once it is first painted.
        for (int i = 0; i < 200 && !panel->filled(); ++i) {
            UpdateWindow(window->hwnd());
            vt::PumpMessages();
        }
        ASSERT_TRUE(panel->filled());
    }
    // A real click on a row's box: the pointer moves there and the button goes down and up.
    void ClickBox(int row) {
        HWND list = panel->List();
        RECT r{};
        r.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)));
        RECT label{};
        label.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
        POINT p = {r.left + (label.left - r.left) / 2, (r.top + r.bottom) / 2};
        if (label.left - r.left < 8) p.x = r.left + 8;
        ClientToScreen(list, &p);
        SetForegroundWindow(window->hwnd());
        // Two clicks in a row would make a double click, which is not what this click stands for.
        Sleep(GetDoubleClickTime() + 50);
        vt::PumpMessages();
        const int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
        INPUT in[3] = {};
        in[0].type = INPUT_MOUSE;
        in[0].mi.dx = MulDiv(p.x, 65535, cx);
        in[0].mi.dy = MulDiv(p.y, 65535, cy);
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1] = in[0];
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        in[2] = in[0];
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        ASSERT_EQ(SendInput(3, in, sizeof(INPUT)), 3u);
        for (int i = 0; i < 10; ++i) vt::PumpMessages();
    }

    vt::ScriptedDialogs prompts;
    std::unique_ptr<MainWindow> window;
    ApplicationsPanel* panel = nullptr;
};

TEST_F(RulesWindowTest, DetectedEntriesByCategoryAndTheWarningAskedOnTicking) {
    vt::StoreSetting(kApplications, "Alpha Tool", "1");
    Start();
    HWND list = panel->List();
    // Categories in order, each entry under its own; the undetected and the broken entries are not shown.
    const std::vector<std::string> expected = {"Applications", "Alpha Tool", "Gamma Editor", "Multimedia",
                                               "Beta Player"};
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ListText(list, static_cast<int>(i)), expected[i]) << i;
    EXPECT_TRUE(panel->IsHeading(0));
    EXPECT_TRUE(panel->IsHeading(3));
    EXPECT_EQ(StateImage(list, 0), 0) << "a heading has no box";
    // Only the stored tick shows; Default=True ticks nothing.
    EXPECT_EQ(StateImage(list, panel->RowOf("Alpha Tool")), 2);
    EXPECT_EQ(StateImage(list, panel->RowOf("Gamma Editor")), 1);
    EXPECT_EQ(StateImage(list, panel->RowOf("Beta Player *")), 1);
    // The broken entry is named in the log.
    bool named = false;
    for (const LogRow& r : TheLog().Rows()) named |= r.failed && r.task.find("[Broken") != std::string::npos;
    EXPECT_TRUE(named);
    // The label tells what was found.
    wchar_t text[512] = {};
    GetWindowTextW(window->control(PluginsPage::kIdApplicationsLabel), text, 512);
    EXPECT_NE(Narrow(text).find("3 detected of 4"), std::string::npos) << Narrow(text);

    // Ticking the entry with a warning shows it and asks: No leaves it unticked.
    const int beta = panel->RowOf("Beta Player *");
    prompts.answers = {IDNO};
    ClickBox(beta);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("Beta's playlists go too."), std::string::npos);
    EXPECT_TRUE(prompts.shown[0].flags & MB_ICONWARNING);
    EXPECT_EQ(StateImage(list, beta), 1);
    EXPECT_FALSE(TheRuleSelection().Ticked("Beta Player *"));
    // The space bar on the row asks the same.
    prompts.answers = {IDNO};
    SetFocus(list);
    LVITEMW focus = {};
    focus.stateMask = focus.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, beta, reinterpret_cast<LPARAM>(&focus));
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_SPACE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    for (int i = 0; i < 10; ++i) vt::PumpMessages();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(StateImage(list, beta), 1);
    prompts.shown.pop_back();
    // Yes ticks it.
    prompts.answers = {IDYES};
    ClickBox(beta);
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(StateImage(list, beta), 2);
    EXPECT_TRUE(TheRuleSelection().Ticked("Beta Player *"));
    // An entry without a warning ticks without a question; unticking never asks.
    ClickBox(panel->RowOf("Gamma Editor"));
    ClickBox(beta);
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(TheRuleSelection().Ticked("Gamma Editor"));
    EXPECT_FALSE(TheRuleSelection().Ticked("Beta Player *"));
    ClickBox(beta);  // asks again, and the fallback answer is no Yes
    EXPECT_EQ(prompts.shown.size(), 3u);

    // Closing the window stores the ticks, one value per entry named as its header.
    window.reset();
    vt::PumpMessages();
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\Applications", "Gamma Editor"), "1");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\Applications", "Alpha Tool"), "1");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\Applications", "Beta Player *"), "0");
}

BOOL CALLBACK FindShownTip(HWND hwnd, LPARAM param) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (lstrcmpiW(name, L"tooltips_class32") != 0 || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

// Resting the pointer on an entry shows its warning and what it removes; a category heading shows nothing.
TEST_F(RulesWindowTest, AnEntryShowsItsWarningAndWhatItRemovesWhenThePointerRestsOnIt) {
    Start();
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    HWND list = panel->List();
    auto tipOf = [&](int row) {
        RECT r = {LVIR_LABEL};
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        vt::MoveTo(window->hwnd(), {2, 2});
        vt::MoveTo(list, {r.left + 10, (r.top + r.bottom) / 2});
        for (int i = 0; i < 30; ++i) {
            HWND tip = nullptr;
            EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&tip));
            if (tip) {
                wchar_t text[1024] = {};
                SendMessageW(tip, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
                return Narrow(text);
            }
            vt::SettleInput();
        }
        return std::string();
    };
    const std::string beta = tipOf(panel->RowOf("Beta Player *"));
    EXPECT_NE(beta.find("Beta's playlists go too."), std::string::npos) << beta;
    EXPECT_NE(beta.find("files %AppData%\\Beta\\*.log"), std::string::npos) << beta;
    const std::string alpha = tipOf(panel->RowOf("Alpha Tool"));
    EXPECT_NE(alpha.find("files %AppData%\\Alpha\\*.log"), std::string::npos) << alpha;
    EXPECT_EQ(alpha.find("Beta"), std::string::npos) << alpha;
    EXPECT_EQ(tipOf(0), "") << "a category heading";
}

TEST_F(RulesWindowTest, ImportInstallsADatabaseBesideTheProgramAskingBeforeItReplacesOne) {
    Start();
    const std::string chosen = "C:\\VlRulesImport\\other-winapp2.ini";
    CreateDirectoryW(L"C:\\VlRulesImport", nullptr);
    const std::string replacement = "[Delta Suite]\r\nLangSecRef=3024\r\nFileKey1=%AppData%\\Delta|*.log\r\n";
    ASSERT_TRUE(vt::WriteFileBytes(chosen, replacement));
    prompts.openFile = chosen;
    const HWND import = window->control(PluginsPage::kIdImport);

    // No: the installed file stays as it was.
    prompts.answers = {IDNO};
    SendMessageW(GetParent(import), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdImport, BN_CLICKED),
                 reinterpret_cast<LPARAM>(import));
    ASSERT_EQ(prompts.openAsks.size(), 1u);
    EXPECT_NE(prompts.openAsks[0].first.find("*.ini"), std::string::npos);
    EXPECT_NE(prompts.openAsks[0].first.find("*.eep"), std::string::npos);
    ASSERT_EQ(prompts.shown.size(), 1u) << "asked before replacing";
    EXPECT_EQ(vt::ReadFileBytes(RuleFilePath()), kDatabase);

    // Yes: installed, read and shown.
    prompts.answers = {IDYES, IDOK};
    SendMessageW(GetParent(import), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdImport, BN_CLICKED),
                 reinterpret_cast<LPARAM>(import));
    EXPECT_EQ(vt::ReadFileBytes(RuleFilePath()), replacement);
    EXPECT_EQ(ListText(panel->List(), 0), "Utilities");
    EXPECT_EQ(ListText(panel->List(), 1), "Delta Suite");

    // A file with no entry of the format installs nothing.
    ASSERT_TRUE(vt::WriteFileBytes(chosen, "just text\r\n"));
    prompts.answers = {IDOK};
    prompts.shown.clear();
    SendMessageW(GetParent(import), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdImport, BN_CLICKED),
                 reinterpret_cast<LPARAM>(import));
    EXPECT_EQ(vt::ReadFileBytes(RuleFilePath()), replacement);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].flags & MB_ICONERROR);
    DeleteFileW(Widen(chosen).c_str());
    RemoveDirectoryW(L"C:\\VlRulesImport");
}

// Dialogs that fail when asked a yes-or-no question, as a dialog that cannot be shown may.
class FailingQuestion : public vt::ScriptedDialogs {
public:
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        if ((flags & MB_TYPEMASK) == MB_YESNO) throw std::runtime_error("the question could not be shown");
        return ScriptedDialogs::Ask(text, caption, flags);
    }
};

TEST_F(RulesWindowTest, AnImportThatStopsHalfWaySaysItFailedAndKeepsTheInstalledFile) {
    Start();
    const std::string chosen = "C:\\VlRulesImport\\failing-winapp2.ini";
    CreateDirectoryW(L"C:\\VlRulesImport", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(chosen, "[Delta Suite]\r\nLangSecRef=3024\r\nFileKey1=%AppData%\\Delta|*.log\r\n"));
    {
        FailingQuestion failing;
        failing.openFile = chosen;
        const HWND import = window->control(PluginsPage::kIdImport);
        SendMessageW(GetParent(import), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdImport, BN_CLICKED),
                     reinterpret_cast<LPARAM>(import));
        ASSERT_EQ(failing.shown.size(), 1u) << "the failure is told";
        EXPECT_TRUE(failing.shown[0].flags & MB_ICONERROR);
        EXPECT_NE(failing.shown[0].text.find("the question could not be shown"), std::string::npos);
    }
    SetDialogs(&prompts);
    EXPECT_EQ(vt::ReadFileBytes(RuleFilePath()), kDatabase);
    DeleteFileW(Widen(chosen).c_str());
    RemoveDirectoryW(L"C:\\VlRulesImport");
}

}  // namespace
