// frmMessBox and the hide command's notice, against the real settings store: the check box's choice is
// stored at every click, whichever way the box is closed, and decides whether the notice comes again.
#include "ui/MessageBox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "core/Settings.h"
#include "support/AppHarness.h"
#include "support/ControlHarness.h"
#include "ui/controls/DrawnControl.h"

using namespace vl;

namespace {

constexpr char kSetting[] = "DonotShowMessBox";
// Default handed to GetSetting, so a value never stored reads as this text and can be told apart
// from every stored value, the empty one included.
constexpr char kMissing[] = "(missing)";

// Reads the check box's setting from the store the notice itself reads.
std::string Stored() { return GetSetting(kStartup, kSetting, kMissing); }

// What the shown box held, and what the test did to it.
struct Seen {
    // Set by the driver timer the first time it finds the box visible; false means the notice
    // never came up.
    bool shown = false;
    // True when the owner was disabled while the box was up, which is how a modal box shows itself
    // here.
    bool ownerDisabled = false;
    std::string caption, message, check, ok;
};

// Runs the notice over `owner` and, once its box is up, hands the box to `act` (as a person would
// act on it while it waits modally). A box still up after five seconds is closed.
Seen RunNotice(HWND owner, std::function<void(HWND box)> act, bool* shownResult = nullptr) {
    // The timer callbacks are captureless lambdas turned into TIMERPROCs, so they reach this
    // call's state only through statics; these point at this call's locals and hold only while
    // ShowHideNotice runs.
    static Seen* seen = nullptr;
    static std::function<void(HWND)>* action = nullptr;
    static HWND ownerWindow = nullptr;
    Seen result;
    seen = &result;
    action = &act;
    ownerWindow = owner;
    // A thread timer with no window: its callback runs from whichever message loop is pumping,
    // here the modal loop inside ShowHideNotice, every 20 ms until the box is found visible.
    const UINT_PTR driver = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = FindWindowW(L"VelloranMessBox", nullptr);
        if (!box || !IsWindowVisible(box) || seen->shown) return;
        // Killed before acting, since the action may click, close the box or pump messages, and a
        // second tick would run it again.
        KillTimer(nullptr, id);
        seen->shown = true;
        seen->ownerDisabled = ownerWindow && !IsWindowEnabled(ownerWindow);
        seen->caption = vt::WindowText(box);
        seen->message = vt::WindowText(GetDlgItem(box, MessBox::kIdMessage));
        seen->check = vt::WindowText(GetDlgItem(box, MessBox::kIdCheck));
        seen->ok = vt::WindowText(GetDlgItem(box, MessBox::kIdOk));
        (*action)(box);
    });
    // After five seconds any box still up is destroyed, so a test whose action leaves it open
    // still gets ShowHideNotice back instead of waiting forever.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (HWND box = FindWindowW(L"VelloranMessBox", nullptr)) DestroyWindow(box);
    });
    // Blocks while the box is up and reports whether it was shown; when the setting suppresses the
    // notice it returns at once and the driver never fires.
    const bool shown = ShowHideNotice(owner);
    if (shownResult) *shownResult = shown;
    // After a suppressed notice the driver is still pending; killing both timers here keeps it
    // from acting on a later box through this call's dead locals.
    KillTimer(nullptr, driver);
    KillTimer(nullptr, watchdog);
    seen = nullptr;
    return result;
}

// A click as the mouse makes it.
void ClickOn(HWND control) {
    // Sent, not posted, so the control handles the whole click before ClickOn returns and the
    // setting can be read right after; (3, 3) lies inside the control's client area.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

void PressOk(HWND box) { ClickOn(GetDlgItem(box, MessBox::kIdOk)); }

class MessageBoxTest : public ::testing::Test {
protected:
    // One owner window serves every test of the suite and is made once.
    static void SetUpTestSuite() {
        hostWindow = new vt::Host;
        hostWindow->Make();
    }
    static void TearDownTestSuite() { delete hostWindow; }
    // Each test starts from an empty store, so the setting reads as kMissing until something
    // writes it.
    void SetUp() override { vt::ResetSettingsStore(); }
    static vt::Host* hostWindow;
};
vt::Host* MessageBoxTest::hostWindow = nullptr;

TEST_F(MessageBoxTest, AMissingValueCountsAsZeroAndTheNoticeTellsHowToComeBack) {
    ASSERT_EQ(Stored(), kMissing);
    bool shown = false;
    Seen seen = RunNotice(hostWindow->hwnd(), PressOk, &shown);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "Velloran is hidden");
    EXPECT_EQ(seen.message, "Velloran is now running in stealth mode.\r\nPress Ctrl + Alt + U to bring it back.");
    EXPECT_EQ(seen.check, "Don't show this message again.");
    EXPECT_EQ(seen.ok, "OK");
    EXPECT_TRUE(seen.ownerDisabled) << "modal over its owner";
    // The owner was disabled while the box was up and must be enabled again once it has closed.
    EXPECT_TRUE(IsWindowEnabled(hostWindow->hwnd()));
    EXPECT_EQ(FindWindowW(L"VelloranMessBox", nullptr), nullptr);
    EXPECT_EQ(Stored(), kMissing) << "OK alone stores nothing";
}

// The untick stores "0", which still counts as showing, so the second run brings the box back.
TEST_F(MessageBoxTest, TickingAndUntickingBeforeOkStoresZeroAndTheNoticeComesAgain) {
    Seen first = RunNotice(hostWindow->hwnd(), [](HWND box) {
        HWND check = GetDlgItem(box, MessBox::kIdCheck);
        ClickOn(check);
        EXPECT_EQ(Stored(), "1") << "stored at the click";
        ClickOn(check);
        EXPECT_EQ(Stored(), "0");
        PressOk(box);
    });
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(Stored(), "0");
    Seen again = RunNotice(hostWindow->hwnd(), PressOk);
    EXPECT_TRUE(again.shown);
}

// The Esc key goes to whichever control has the focus, the close box as the system command a click
// on it sends.
TEST_F(MessageBoxTest, TheTickIsKeptHoweverTheBoxIsClosed) {
    const struct {
        const char* how;
        std::function<void(HWND)> close;
    } closings[] = {
        {"OK", PressOk},
        {"the close box", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Esc", [](HWND box) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); }},
    };
    for (const auto& c : closings) {
        // Each way starts from an empty store, since the previous way left "1" behind.
        vt::ResetSettingsStore();
        Seen seen = RunNotice(hostWindow->hwnd(), [&](HWND box) {
            ClickOn(GetDlgItem(box, MessBox::kIdCheck));
            c.close(box);
        });
        ASSERT_TRUE(seen.shown) << c.how;
        EXPECT_EQ(FindWindowW(L"VelloranMessBox", nullptr), nullptr) << c.how;
        EXPECT_EQ(Stored(), "1") << c.how;
        // Starts true so the check proves ShowHideNotice wrote false rather than leaving it alone.
        bool shown = true;
        Seen next = RunNotice(hostWindow->hwnd(), PressOk, &shown);
        EXPECT_FALSE(shown) << c.how;
        EXPECT_FALSE(next.shown) << c.how;
    }
}

TEST_F(MessageBoxTest, OnlyZeroShowsTheNotice) {
    // Each of these texts suppresses the notice, the empty one included; only "0" and a missing
    // value bring it up.
    for (const char* value : {"1", "2", "yes", ""}) {
        vt::StoreSetting(kStartup, kSetting, value);
        bool shown = true;
        Seen seen = RunNotice(hostWindow->hwnd(), PressOk, &shown);
        EXPECT_FALSE(shown) << "\"" << value << "\"";
        EXPECT_FALSE(seen.shown) << "\"" << value << "\"";
        EXPECT_EQ(Stored(), value) << "the value is left as it was";
    }
    vt::StoreSetting(kStartup, kSetting, "0");
    EXPECT_TRUE(RunNotice(hostWindow->hwnd(), PressOk).shown);
}

TEST_F(MessageBoxTest, TheBoxIsLaidOutFromTwipsAndTheCheckBoxIsTheDrawnOne) {
    // Made with Create instead of through the notice, so the box is not modal and needs no timers
    // to inspect.
    MessBox* box = MessBox::Create(hostWindow->hwnd(), "Message Box", "Label1");
    ASSERT_TRUE(box);
    HWND hwnd = box->hwnd();
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), hostWindow->hwnd());
    HWND check = GetDlgItem(hwnd, MessBox::kIdCheck);
    RECT r;
    GetWindowRect(check, &r);
    // Turns the screen rectangle into the box's client coordinates, reading the RECT as its two
    // corner POINTs.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    const int dpi = SystemDpi();
    // Positions are twips scaled by the system DPI at 1440 twips an inch: at 96 dpi the check box
    // sits 8 pixels in, 80 down, and is 233 wide.
    EXPECT_EQ(r.left, MulDiv(120, dpi, 1440));
    EXPECT_EQ(r.top, MulDiv(1200, dpi, 1440));
    EXPECT_EQ(r.right - r.left, MulDiv(3495, dpi, 1440));
    // A Wnd object behind each handle shows the check box and OK are the program's drawn controls
    // rather than bare system ones.
    EXPECT_NE(Wnd::FromHandle(check), nullptr);
    EXPECT_NE(Wnd::FromHandle(GetDlgItem(hwnd, MessBox::kIdOk)), nullptr);
    // DLGC_DEFPUSHBUTTON marks OK as the default button, the one Enter presses.
    EXPECT_TRUE(SendMessageW(GetDlgItem(hwnd, MessBox::kIdOk), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    // An "&" in the message is shown, not taken as an access key.
    EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(hwnd, MessBox::kIdMessage), GWL_STYLE) & SS_NOPREFIX);
    // Sent, so the box has handled the close and destroyed itself before IsWindow is asked.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
