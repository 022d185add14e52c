// The main window's pages driven inside the test process: navigation, the boxes and options bound to the
// settings, the select buttons, the secure-deletion lists, the scheduling frame, the captions, the side
// bar and the browser boxes remembered across a restart.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <map>

#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "automation/Scheduler.h"
#include "browsers/ProfileBrowsers.h"
#include "engine/CleaningLog.h"
#include "engine/RunState.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/FilePickers.h"
#include "platform/ShellOpen.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"
#include "support/AppHarness.h"
#include "support/Prompts.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

std::string Text(HWND hwnd) { return controls::Caption(hwnd); }
bool Visible(HWND hwnd) { return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE); }

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        DeleteFileW(L"C:\\velloran\\files.dat");
        DeleteFileW(L"C:\\velloran\\dirs.dat");
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        TheBrowserSelections() = BrowserSelections{};
        TheSecureLists() = SecureLists{};
        TheSchedulerTimer() = SchedulerTimer{};
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
    }
    void Start() {
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
    }
    // Closing the window saves every setting, as the program's end does.
    void Restart() {
        window.reset();
        vt::PumpMessages();
        TheSettings() = Settings{};
        TheBrowserSelections() = BrowserSelections{};
        TheSecureLists() = SecureLists{};
        Start();
    }
    HWND Control(int id) const { return window->control(id); }
    // A click as the user makes it: the box toggles, then its parent hears of it.
    void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
    void Command(int id, int code = BN_CLICKED) {
        SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    bool Checked(int id) const { return controls::IsChecked(Control(id)); }
    bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    int VisiblePage() const {
        int shown = -1;
        for (int i = 0; i < MainWindow::kPageCount; ++i)
            if (window->pageVisible(i)) {
                EXPECT_EQ(shown, -1) << "two pages on show";
                shown = i;
            }
        return shown;
    }
    std::string Heading() const { return Text(Control(MainWindow::kIdSectionHeading)); }
    HWND Link(int i) const { return Control(MainWindow::kIdLinkFirst + i); }

    vt::ScriptedPrompter prompts;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PagesTest, PageSwitchShowsOnePageSetsTheHeadingAndDisablesItsLink) {
    Start();
    // The window opens on the main page with the heading "General" and every link enabled.
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Heading(), "General");
    struct Case {
        int id;
        int page;
        const char* heading;
        int disabledLink;  // -1: every link enabled
    } cases[] = {
        {MainWindow::kIdLinkFirst + 1, 1, "Windows histories", 1},
        {MainWindow::kIdLinkFirst + 2, 2, "IE histories", 2},
        {MainWindow::kIdLinkFirst + 3, 5, "Plugin's", 3},
        {MainWindow::kIdLinkFirst + 4, 6, "Options", 4},
        {MainWindow::kIdLinkFirst + 0, 0, "General", 0},
        // The image button of the page on show still switches, with the same result.
        {MainWindow::kIdImageFirst + 4, 6, "Options", 4},
        {MainWindow::kIdImageFirst + 4, 6, "Options", 4},
        {MainWindow::kIdImageFirst + 1, 1, "Windows histories", 1},
        // The Tools pop-up's entries reach the two pages no link shows.
        {MainWindow::kMnuNetscape, 3, "Netscape histories", -1},
        {MainWindow::kMnuSecureDeletion, 4, "Secure deletion", -1},
    };
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_EQ(VisiblePage(), c.page) << c.id;
        EXPECT_EQ(Heading(), c.heading) << c.id;
        for (int link = 0; link < MainWindow::kLinkCount; ++link)
            EXPECT_EQ(IsWindowEnabled(Link(link)) == FALSE, link == c.disabledLink) << c.id << " link " << link;
    }

    // Activation returns to the main page and keeps the heading; every link is enabled.
    window->Activate();
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Heading(), "Secure deletion");
    for (int link = 0; link < MainWindow::kLinkCount; ++link) EXPECT_TRUE(IsWindowEnabled(Link(link)));
    // Every resize disables the main link, whichever page is on show.
    Command(MainWindow::kIdLinkFirst + 4);
    SendMessageW(window->hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    EXPECT_FALSE(IsWindowEnabled(Link(0)));
    EXPECT_FALSE(IsWindowEnabled(Link(4)));
    EXPECT_FALSE(Visible(Control(MainWindow::kIdStatusBar)));
}

}  // namespace
