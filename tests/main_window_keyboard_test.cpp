// The main window by keyboard alone, with real key presses: the side-bar links and the browser labels in
// the Tab order with a focus rectangle, Enter and Space opening them, Ctrl+Tab between the pages,
// Ctrl+PgDn between the browser panels, the Mode menu under its button, and what screen readers hear.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <oleacc.h>

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "core/CleaningLog.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "ui/controls/Factory.h"
#include "support/AppHarness.h"
#include "support/ControlHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
        ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
    }
    HWND Control(int id) const { return window->control(id); }
    HWND Link(int i) const { return Control(MainWindow::kIdLinkFirst + i); }
    HWND Label(int browser) const { return Control(BrowsersPage::LabelId(browser)); }
    int VisiblePage() const {
        int shown = -1;
        for (int i = 0; i < MainWindow::kPageCount; ++i)
            if (window->pageVisible(i)) {
                EXPECT_EQ(shown, -1) << "two pages on show";
                shown = i;
            }
        return shown;
    }
    // Presses Tab until `target` has the focus; false when a whole round of the Tab order never reaches it.
    bool TabTo(HWND target, bool back = false) {
        HWND first = nullptr;
        for (int i = 0; i < 200; ++i) {
            if (GetFocus() == target) return true;
            if (back)
                vt::PressKey(VK_TAB, {VK_SHIFT});
            else
                vt::PressKey(VK_TAB);
            HWND now = GetFocus();
            if (now == first) return GetFocus() == target;
            if (!first) first = now;
        }
        return false;
    }
    // Whether the pixels of `control` changed when it took the focus: the focus rectangle shows.
    static std::string Pixels(HWND control) {
        RECT rc;
        GetClientRect(control, &rc);
        HDC screen = GetDC(control);
        std::string pixels;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) {
                const COLORREF c = GetPixel(screen, x, y);
                pixels.append(reinterpret_cast<const char*>(&c), sizeof c);
            }
        ReleaseDC(control, screen);
        return pixels;
    }

    vt::ScriptedDialogs prompts;
    std::unique_ptr<MainWindow> window;
};

TEST_F(KeyboardTest, TabReachesEveryOtherSideBarLinkAndEnterOrSpaceOpensItsPage) {
    ASSERT_EQ(VisiblePage(), MainPage::kIndex);
    // The link of the page on show stands for the page itself: it takes no click, so no focus either.
    EXPECT_FALSE(TabTo(Link(0)));
    const struct {
        int link;
        WORD key;
        int page;
    } cases[] = {
        {1, VK_RETURN, WindowsHistoriesPage::kIndex},
        {2, VK_SPACE, BrowsersPage::kIndex},
        {4, VK_RETURN, OptionsPage::kIndex},
        {3, VK_RETURN, PluginsPage::kIndex},  // backwards, with Shift+Tab
        {0, VK_SPACE, MainPage::kIndex},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TabTo(Link(c.link), c.link == 3)) << c.link;
        vt::PressKey(c.key);
        EXPECT_EQ(VisiblePage(), c.page) << c.link;
        EXPECT_FALSE(IsWindowEnabled(Link(c.link))) << c.link;
        // The keyboard goes on on the page just opened, not nowhere.
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr) << c.link;
        EXPECT_TRUE(IsChild(window->hwnd(), focus)) << c.link;
        EXPECT_TRUE(IsWindowVisible(focus) && IsWindowEnabled(focus)) << c.link;
    }
}

TEST_F(KeyboardTest, AFocusedLinkShowsAFocusRectangle) {
    HWND link = Link(1);
    const std::string before = Pixels(link);
    ASSERT_TRUE(TabTo(link));
    vt::SettleInput();
    const std::string focused = Pixels(link);
    EXPECT_NE(focused, before);
    // Away again, the rectangle goes.
    vt::PressKey(VK_TAB);
    vt::SettleInput();
    EXPECT_EQ(Pixels(link), before);
}

TEST_F(KeyboardTest, CtrlTabCyclesTheLinkedPagesBothWays) {
    const int forward[] = {WindowsHistoriesPage::kIndex, BrowsersPage::kIndex, PluginsPage::kIndex, OptionsPage::kIndex,
                           MainPage::kIndex};
    for (int page : forward) {
        vt::PressKey(VK_TAB, {VK_CONTROL});
        EXPECT_EQ(VisiblePage(), page);
    }
    vt::PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(VisiblePage(), OptionsPage::kIndex);
    EXPECT_FALSE(IsWindowEnabled(Link(4)));
    // From a page no link shows, the first linked page comes next.
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kMnuSecureDeletion, 0), 0);
    ASSERT_EQ(VisiblePage(), SecureDeletionPage::kIndex);
    vt::PressKey(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(VisiblePage(), MainPage::kIndex);
    // Wherever the focus is on the page, Ctrl+Tab is the window's.
    window->Navigate(1);
    SetFocus(Control(WindowsHistoriesPage::kIdCleanSettings));
    vt::PressKey(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(VisiblePage(), BrowsersPage::kIndex);
    HWND focus = GetFocus();
    EXPECT_TRUE(focus && IsWindowVisible(focus));
}

TEST_F(KeyboardTest, CtrlPgDnCyclesTheBrowserPanelsAndTheLabelsOpenThemByKeyboard) {
    const BrowsersPage& page = window->browsersPage();
    // Elsewhere the keys do nothing to the panels.
    const int front = page.FrontPanel();
    vt::PressKey(VK_NEXT, {VK_CONTROL});
    EXPECT_EQ(page.FrontPanel(), front);

    window->Navigate(2);
    ASSERT_TRUE(TabTo(Label(BrowsersPage::kIE)));
    vt::PressKey(VK_RETURN);
    ASSERT_EQ(page.FrontPanel(), BrowsersPage::kIE);
    const int order[] = {BrowsersPage::kMozilla, BrowsersPage::kChrome, BrowsersPage::kOpera, BrowsersPage::kEdge,
                         BrowsersPage::kIE};
    for (int b : order) {
        vt::PressKey(VK_NEXT, {VK_CONTROL});
        EXPECT_EQ(page.FrontPanel(), b);
    }
    vt::PressKey(VK_PRIOR, {VK_CONTROL});
    EXPECT_EQ(page.FrontPanel(), BrowsersPage::kEdge);

    // Only the panel in front is in the Tab order: Tab from its label reaches its own boxes.
    ASSERT_TRUE(TabTo(Label(BrowsersPage::kChrome)));
    vt::PressKey(VK_SPACE);
    ASSERT_EQ(page.FrontPanel(), BrowsersPage::kChrome);
    ASSERT_TRUE(TabTo(Control(BrowsersPage::kIdChromeSetting)));
    EXPECT_FALSE(TabTo(Control(BrowsersPage::kIdMozillaSettings)));
}

TEST_F(KeyboardTest, ModeOpenedByKeyboardDropsItsMenuUnderTheButton) {
    HWND mode = Control(MainWindow::kIdMode);
    RECT button;
    GetWindowRect(mode, &button);
    static RECT shown;
    static bool seen;
    auto watch = [] {
        shown = {};
        seen = false;
        SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND menu = FindWindowW(L"#32768", nullptr);
            if (!menu || !IsWindowVisible(menu)) return;
            KillTimer(nullptr, id);
            GetWindowRect(menu, &shown);
            seen = true;
            EndMenu();
        });
    };
    // Far from the button, the pointer shows where a keyboard menu must not drop.
    SetCursorPos(button.left - 300 > 0 ? button.left - 300 : 5, 5);

    watch();
    ASSERT_TRUE(TabTo(mode));
    vt::PressKey(VK_SPACE);
    for (int i = 0; i < 40 && !seen; ++i) vt::SettleInput();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown.left, button.left);
    EXPECT_NEAR(shown.top, button.bottom, 2);

    // Alt+M, its access key, is the keyboard too.
    watch();
    vt::PressKey('M', {VK_MENU});
    for (int i = 0; i < 40 && !seen; ++i) vt::SettleInput();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown.left, button.left);
    EXPECT_NEAR(shown.top, button.bottom, 2);

    // By mouse it drops at the pointer, as before.
    watch();
    vt::Click(mode);
    for (int i = 0; i < 40 && !seen; ++i) vt::SettleInput();
    ASSERT_TRUE(seen);
    POINT pointer;
    GetCursorPos(&pointer);
    EXPECT_NEAR(shown.left, pointer.x, 2);
    EXPECT_NEAR(shown.top, pointer.y, 2);
}

TEST_F(KeyboardTest, ScreenReadersHearTheLinksAndLabelsAsLinksByName) {
    struct Case {
        HWND control;
        std::string name;
    };
    window->Navigate(2);
    const Case cases[] = {
        {Link(1), controls::Caption(Link(1))},
        {Link(4), controls::Caption(Link(4))},
        {Label(BrowsersPage::kMozilla), controls::Caption(Label(BrowsersPage::kMozilla))},
        {Label(BrowsersPage::kEdge), controls::Caption(Label(BrowsersPage::kEdge))},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.name.empty());
        vt::Accessible accessible(c.control);
        EXPECT_EQ(accessible.Name(), c.name);
        EXPECT_EQ(accessible.Role(), ROLE_SYSTEM_LINK) << c.name;
        EXPECT_TRUE(accessible.State() & STATE_SYSTEM_FOCUSABLE) << c.name;
        EXPECT_EQ(accessible.DefaultAction(), "Jump") << c.name;
    }
    // The link of the page on show is unavailable; the default action of another opens its page.
    vt::Accessible shown(Link(2));
    EXPECT_TRUE(shown.State() & STATE_SYSTEM_UNAVAILABLE);
    vt::Accessible options(Link(4));
    EXPECT_TRUE(options.DoDefaultAction());
    vt::SettleInput();
    EXPECT_EQ(VisiblePage(), OptionsPage::kIndex);
    // A browser label's opens its panel.
    window->Navigate(2);
    vt::Accessible chrome(Label(BrowsersPage::kChrome));
    EXPECT_TRUE(chrome.DoDefaultAction());
    vt::SettleInput();
    EXPECT_EQ(window->browsersPage().FrontPanel(), BrowsersPage::kChrome);
}

}  // namespace
