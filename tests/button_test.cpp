// The drawn push button: style 2's shades by state (read back from a memory bitmap), the three modes,
// which clicks count, the keys through the dialog manager, the hover timer and the range checks.
#include "ui/controls/lvButtons_H.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "support/ControlHarness.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Factory.h"

using namespace vl;
using vt::Canvas;
using vt::Rgb;

namespace {

// The default button size; HoverOver sends its move at half of it, (50, 15), and the
// centred-caption scan spans kWidth, so a button made at another size still gets that point rather
// than its own centre.
constexpr int kWidth = 100, kHeight = 30;
// With smoothing off, every caption pixel is exactly this value, so counting it locates the
// caption and shows when the caption is greyed out.
constexpr COLORREF kText = RGB(0, 0, 160);
// The style 2 outline in the normal, focused and hover states; the disabled state draws it in
// another colour.
constexpr COLORREF kOutline = RGB(0, 60, 116);

// A button that counts the mouse messages that reach it.
class SpyButton : public lvButtons_H {
public:
    using lvButtons_H::lvButtons_H;
    // Counted before the base class sees the message, so the hover test can prove that its timer,
    // not a mouse message, ended the hover.
    int mouseMessages = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // Any message in the WM_MOUSEFIRST to WM_MOUSELAST range counts, whether or not the button
        // acts on it.
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ++mouseMessages;
        return lvButtons_H::WndProc(msg, wp, lp);
    }
};

// One host window serves every test in the suite; each test's buttons are children of it, and
// TearDown clears them so later tests start with an empty host.
class ButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        hostWindow = new vt::Host;
        hostWindow->Make();
    }
    static void TearDownTestSuite() { delete hostWindow; }
    // Stops each test before it makes a button on a host that failed to create.
    void SetUp() override { ASSERT_TRUE(host.hwnd()); }
    void TearDown() override {
        // Moves the real pointer off the host so a pointer left over a button cannot start a hover
        // in the next test.
        SetCursorPos(0, 0);
        host.Clear();
    }

    // A style 2 command button in a font without smoothing.
    SpyButton& Make(const std::string& caption = "&Select All", int id = 1, Place at = {10, 10, kWidth, kHeight}) {
        // The fixture owns every button; unique_ptr keeps each object's address fixed as the
        // vector grows, so references returned earlier stay valid.
        buttons.push_back(std::make_unique<SpyButton>(caption));
        SpyButton& b = *buttons.back();
        // Style, colour and font are set before Create, so the first paint already uses them.
        b.SetButtonStyle(2);
        b.SetForeColor(kText);
        LOGFONTW lf{};
        // A negative height asks for a character height of 13 pixels at the 96 DPI passed to
        // SetFont.
        lf.lfHeight = -13;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        wcscpy(lf.lfFaceName, L"Arial");
        b.SetFont(lf, 96);
        // Counts the control's own Click per id, apart from host.Clicks, which counts what reaches
        // the host; tests compare the two to tell which path a click took.
        b.onClick = [this, id] { ++clicks[id]; };
        // EXPECT rather than ASSERT: a failed Create is recorded but the reference is still
        // returned.
        EXPECT_TRUE(b.Create(host.hwnd(), id, at));
        return b;
    }

    std::unique_ptr<Canvas> Print(lvButtons_H& b) {
        RECT rc;
        GetClientRect(b.hwnd(), &rc);
        // The canvas matches the client rectangle, so coordinates in At and Count are the button's
        // own client coordinates.
        auto canvas = std::make_unique<Canvas>(rc.right, rc.bottom);
        vt::PrintClient(b.hwnd(), *canvas);
        return canvas;
    }

    // Puts the pointer on the button and lets it see the move.
    void HoverOver(lvButtons_H& b) {
        RECT r;
        GetWindowRect(b.hwnd(), &r);
        // The real cursor is moved as well as the message sent, because the hover timer checks
        // where the pointer actually is and would otherwise end the hover at once.
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(b.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(kWidth / 2, kHeight / 2));
    }

    static vt::Host* hostWindow;
    // Each test's fixture object binds its reference to the one host created for the suite.
    vt::Host& host = *hostWindow;
    std::vector<std::unique_ptr<SpyButton>> buttons;
    std::map<int, int> clicks;
};
vt::Host* ButtonTest::hostWindow = nullptr;

TEST_F(ButtonTest, StyleTwoShowsItsStateInBlueAndOrangeShades) {
    SpyButton& b = Make();
    Make("&Deselect all", 2, {10, 50, kWidth, kHeight});
    // The rounded corners leave the container's face colour showing, and that colour follows the
    // system scheme.
    const COLORREF container = GetSysColor(COLOR_BTNFACE);

    auto normal = Print(b);
    // The middle of the top edge and of the left edge are the outline; the pixel just inside the
    // top edge is the face highlight.
    EXPECT_EQ(normal->At(50, 0), kOutline);
    EXPECT_EQ(normal->At(0, 15), kOutline);
    EXPECT_EQ(normal->At(0, 0), container) << "rounded corners";
    EXPECT_EQ(normal->At(50, 1), RGB(255, 255, 255)) << Rgb(normal->At(50, 1));
    // The caption is centred.
    int left = kWidth, right = 0;
    // left becomes the first column holding a caption pixel and right the last; for example, 20
    // and 78 give margins of 20 and 21, which is within the allowed 2.
    for (int x = 0; x < kWidth; ++x)
        if (normal->Count({x, 0, x + 1, kHeight}, kText)) {
            left = std::min(left, x);
            right = x;
        }
    ASSERT_LT(left, right);
    EXPECT_LE(std::abs(left - (kWidth - 1 - right)), 2) << left << " " << right;

    SetFocus(b.hwnd());
    auto focused = Print(b);
    // Focus alone changes the highlight row from white to light blue.
    EXPECT_EQ(focused->At(50, 1), RGB(206, 231, 255)) << "focused: blue";
    // ... and, not being the default button, the focus rectangle three pixels in.
    auto column = [](const Canvas& c, int x) { return c.Count({x, 5, x + 1, kHeight - 5}, c.At(x, 5)); };
    EXPECT_LT(column(*focused, 3), column(*normal, 3));
    // A default button draws no focus rectangle, so its column matches the unfocused print.
    b.SetDefault(true);
    EXPECT_EQ(column(*Print(b), 3), column(*normal, 3)) << "a default button shows no focus rectangle";
    b.SetDefault(false);

    HoverOver(b);
    // Focus is still on b here, so the next two checks show hover shades taking precedence over
    // focus.
    ASSERT_TRUE(b.Hovering());
    EXPECT_EQ(Print(b)->At(50, 1), RGB(255, 240, 207)) << "hover: orange over focus";
    EXPECT_EQ(Print(b)->At(50, kHeight - 2), RGB(229, 151, 0));

    // A press after hovering gives its own shade; the following WM_LBUTTONUP completes a click,
    // which this test does not count.
    SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    auto pressed = Print(b);
    EXPECT_EQ(pressed->At(50, 1), RGB(209, 204, 193)) << "pressed";
    EXPECT_NE(pressed->At(6, 15), normal->At(6, 15)) << "a darker face while pressed";
    SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 15));

    b.SetEnabled(false);
    auto disabled = Print(b);
    EXPECT_EQ(disabled->At(50, 0), RGB(201, 199, 186));
    EXPECT_EQ(disabled->At(50, 1), RGB(245, 244, 234));
    // No caption pixel keeps the enabled text colour; over ten pixels take the disabled grey
    // instead.
    EXPECT_EQ(disabled->Count({0, 0, kWidth, kHeight}, kText), 0);
    EXPECT_GT(disabled->Count({0, 0, kWidth, kHeight}, RGB(161, 161, 146)), 10);
}

TEST_F(ButtonTest, TheOtherStylesShareTheClassicFrame) {
    SpyButton& b = Make();
    // Each style is checked up and then as a set check button; switching back to command mode
    // clears the value, so the next style starts drawn up.
    for (int16_t style : {0, 1, 3, 7}) {
        b.SetButtonStyle(style);
        auto up = Print(b);
        // Classic frame: light on the left edge, dark shadow on the right.
        EXPECT_EQ(up->At(0, 15), GetSysColor(COLOR_3DLIGHT)) << style;
        EXPECT_EQ(up->At(kWidth - 1, 15), GetSysColor(COLOR_3DDKSHADOW)) << style;
        b.SetMode(lvButtons_H::kCheck);
        b.SetValue(true);
        EXPECT_EQ(Print(b)->At(0, 15), GetSysColor(COLOR_3DDKSHADOW)) << "a set check button stays down";
        b.SetMode(lvButtons_H::kCommand);
    }
}

TEST_F(ButtonTest, OnlyALeftClickOnTheButtonClicks) {
    SpyButton& b = Make();
    // The press always lands at the centre; only the release point varies, which lets one lambda
    // test both a normal click and a release outside.
    auto click = [&](UINT down, UINT up, LPARAM at = MAKELPARAM(50, 15)) {
        SendMessageW(b.hwnd(), down, 0, MAKELPARAM(50, 15));
        SendMessageW(b.hwnd(), up, 0, at);
    };
    // One left click gives one host notification and one onClick.
    click(WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_EQ(clicks[1], 1);
    click(WM_RBUTTONDOWN, WM_RBUTTONUP);
    click(WM_MBUTTONDOWN, WM_MBUTTONUP);
    EXPECT_EQ(host.Clicks(1), 1) << "right and middle buttons raise no Click";
    // The right button pressed while the left is held: the last button was not the left one.
    SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    // The right button goes down while the left is held; the left release that follows raises no
    // Click because the right button was the last one pressed.
    SendMessageW(b.hwnd(), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(50, 15));
    SendMessageW(b.hwnd(), WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(50, 15));
    SendMessageW(b.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(50, 15));
    // Released away from the button.
    click(WM_LBUTTONDOWN, WM_LBUTTONUP, MAKELPARAM(kWidth + 40, 15));
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_FALSE(b.Pressed());
    EXPECT_NE(GetCapture(), b.hwnd());
    // A disabled button clicks for nobody.
    b.SetEnabled(false);
    // BM_CLICK on a disabled button raises nothing.
    SendMessageW(b.hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(host.Clicks(1), 1);
}

TEST_F(ButtonTest, CheckAndOptionModes) {
    SpyButton& check = Make("Check", 1, {0, 0, 80, 24});
    check.SetMode(lvButtons_H::kCheck);
    // In check mode each BM_CLICK toggles the value and raises a Click; two clicks give a count of
    // 2.
    SendMessageW(check.hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(check.Value());
    EXPECT_EQ(SendMessageW(check.hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(check.hwnd(), BM_CLICK, 0, 0);
    EXPECT_FALSE(check.Value());
    EXPECT_EQ(host.Clicks(1), 2);
    // Back to a command button: its value is false and stays so.
    check.SetValue(true);
    // Leaving check mode clears the value, and afterwards neither SetValue nor BM_SETCHECK can set
    // it.
    check.SetMode(lvButtons_H::kCommand);
    EXPECT_FALSE(check.Value());
    check.SetValue(true);
    SendMessageW(check.hwnd(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_FALSE(check.Value());
    EXPECT_EQ(SendMessageW(check.hwnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    SpyButton& a = Make("A", 2, {0, 30, 80, 24});
    SpyButton& b = Make("B", 3, {0, 60, 80, 24});
    // No WS_GROUP is set, so a and b fall in one group and setting one clears the other.
    a.SetMode(lvButtons_H::kOption);
    b.SetMode(lvButtons_H::kOption);
    SendMessageW(a.hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(a.Value());
    SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(b.Value());
    EXPECT_FALSE(a.Value()) << "one of the group";
    EXPECT_EQ(host.Clicks(3), 1);
    // Clicking the option already set: nothing happens, no Click.
    SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(b.hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(host.Clicks(3), 1);
    EXPECT_EQ(clicks[3], 1);
    // Setting the value from code clears the group and raises nothing.
    a.SetValue(true);
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(host.Clicks(2), 1);
}

TEST_F(ButtonTest, SpaceEnterEscAndAccessKeys) {
    // Ids clear of IDOK and IDCANCEL, which the dialog manager sends with the code of a click.
    enum { kBox = 10, kStart, kOther, kThird };
    HWND box = controls::CheckBox(host.hwnd(), kBox, "Clear Cookies", {0, 0, 150, 20});
    SpyButton& start = Make("&Start cleaning", kStart, {0, 30, 120, 30});
    start.SetDefault(true);
    SpyButton& other = Make("Save && Exit", kOther, {0, 70, 120, 30});
    SpyButton& third = Make("&Select All", kThird, {0, 110, 120, 30});

    // Space: pressed while held, one click at the release.
    SetFocus(other.hwnd());
    // The lParam carries a repeat count of 1 and the scan code in bits 16 to 23; bit 30 marks a
    // repeat, and bits 30 and 31 together mark a release.
    const UINT scan = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
    host.Key(other.hwnd(), WM_KEYDOWN, VK_SPACE, 1 | (scan << 16));
    EXPECT_TRUE(other.Pressed());
    EXPECT_EQ(host.Clicks(kOther), 0);
    // The auto-repeat keeps the button pressed without a second click; only the release clicks,
    // once.
    host.Key(other.hwnd(), WM_KEYDOWN, VK_SPACE, 1 | (scan << 16) | (1u << 30));
    host.Key(other.hwnd(), WM_KEYUP, VK_SPACE, 1 | (scan << 16) | (3u << 30));
    EXPECT_FALSE(other.Pressed());
    EXPECT_EQ(host.Clicks(kOther), 1);

    // Enter on a focused command button presses it; anywhere else it presses the default button.
    host.Press(VK_RETURN);
    EXPECT_EQ(clicks[kOther], 2);
    SetFocus(box);
    // From the check box, Enter goes to the default button and leaves the box's state unchanged.
    host.Press(VK_RETURN);
    EXPECT_EQ(host.Clicks(kStart), 1);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), 0) << "Enter does not toggle the check box";
    // A default button is one only in command mode.
    start.SetMode(lvButtons_H::kCheck);
    // In check mode start is no default: Enter clicks nothing and does not set its value.
    host.Press(VK_RETURN);
    EXPECT_EQ(host.Clicks(kStart), 1);
    EXPECT_FALSE(start.Value());
    start.SetMode(lvButtons_H::kCommand);

    // Esc is the window's cancel command, whatever has the focus.
    SetFocus(third.hwnd());
    // The dialog manager sends IDCANCEL to the host, even though third has the focus.
    host.Press(VK_ESCAPE);
    EXPECT_EQ(host.commands.back().first, IDCANCEL);
    EXPECT_EQ(host.Clicks(kThird), 0);

    // Alt and the underlined letter; "&&" is a literal "&", no access key.
    host.Key(box, WM_SYSCHAR, 's', 1 << 29);
    // Across the earlier Enter and this key, onClick has run once while the host has seen two
    // notifications.
    EXPECT_EQ(clicks[kStart], 1);
    EXPECT_EQ(host.Clicks(kStart), 2) << "S: Start cleaning, the first such key";
    // "Save && Exit" underlines nothing, so 'e' leaves other's counts at 2.
    host.Key(box, WM_SYSCHAR, 'e', 1 << 29);
    EXPECT_EQ(host.Clicks(kOther), 2);
    EXPECT_EQ(clicks[kOther], 2);
}

TEST_F(ButtonTest, ArrowKeysSelectAnUnsetOptionButton) {
    SpyButton& a = Make("Standard", 1, {0, 0, 90, 24});
    SpyButton& b = Make("High", 2, {0, 30, 90, 24});
    for (SpyButton* o : {&a, &b}) o->SetMode(lvButtons_H::kOption);
    // WS_GROUP on a starts the group that the arrow keys move through.
    SetWindowLongPtrW(a.hwnd(), GWL_STYLE, GetWindowLongPtrW(a.hwnd(), GWL_STYLE) | WS_GROUP);
    a.SetValue(true);
    SetFocus(a.hwnd());
    // The down arrow moves the focus to b and sets it, which raises one Click for id 2.
    host.Press(VK_DOWN);
    EXPECT_EQ(GetFocus(), b.hwnd());
    EXPECT_TRUE(b.Value());
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(host.Clicks(2), 1);
    // The arrow key on the set one itself changes nothing.
    SendMessageW(b.hwnd(), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(host.Clicks(2), 1);
}

TEST_F(ButtonTest, LeavingEndsTheHoverWithinTheTimerPeriodWithoutAnotherMouseMessage) {
    SpyButton& b = Make();
    std::vector<bool> changes;
    b.onHoverChanged = [&](bool on) { changes.push_back(on); };
    HoverOver(b);
    ASSERT_TRUE(b.Hovering()) << "the pointer is over the button's window";
    EXPECT_EQ(changes, std::vector<bool>{true});
    // While hovering, the window carries two properties: the object pointer as an lvButtons_H*,
    // and the hover timer's id.
    EXPECT_EQ(GetPropW(b.hwnd(), L"lv_ClassID"), static_cast<HANDLE>(static_cast<lvButtons_H*>(&b)));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(GetPropW(b.hwnd(), L"lv_TimerID")), lvButtons_H::kHoverTimer);
    // Another move while hovering starts nothing new.
    SendMessageW(b.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(changes.size(), 1u);

    // The pointer jumps away: nothing tells the button, but its timer finds out.
    const int before = b.mouseMessages;
    RECT r;
    GetWindowRect(host.hwnd(), &r);
    // The pointer jumps to the host's bottom right corner, outside the button, without any message
    // to the button.
    SetCursorPos(r.right - 5, r.bottom - 5);
    const DWORD start = GetTickCount();
    // PumpUntil runs timer messages for up to 3000 ms; the timer must notice the pointer has left
    // and end the hover well under a second.
    ASSERT_TRUE(vt::PumpUntil([&] { return !b.Hovering(); }, 3000));
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(b.mouseMessages, before) << "no mouse message reached the button";
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Ending the hover removes both properties and restores the normal drawing.
    EXPECT_EQ(GetPropW(b.hwnd(), L"lv_ClassID"), nullptr);
    EXPECT_EQ(GetPropW(b.hwnd(), L"lv_TimerID"), nullptr);
    EXPECT_LT(took, 1000u) << "a few timer periods at most";
    EXPECT_EQ(Print(b)->At(50, 1), RGB(255, 255, 255)) << "drawn in the normal colours again";

    // A press that leaves the button is drawn released; coming back shows it pressed again.
    HoverOver(b);
    SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
    // With the left button held, leaving draws the button released; returning draws it pressed
    // again, and the release inside still counts one click.
    SetCursorPos(r.right - 5, r.bottom - 5);
    ASSERT_TRUE(vt::PumpUntil([&] { return !b.Hovering(); }, 3000));
    EXPECT_FALSE(b.Pressed());
    HoverOver(b);
    EXPECT_TRUE(b.Pressed());
    SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
    EXPECT_EQ(host.Clicks(1), 1);
}

TEST_F(ButtonTest, OutOfRangeAndRefusedWritesChangeNothing) {
    SpyButton& b = Make();
    // A 16 by 16 bitmap with undefined content; only its presence matters for the shape and
    // alignment rules.
    HBITMAP picture = CreateBitmap(16, 16, 1, 32, nullptr);
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<int()> read;
        int expected;
    };
    // The cases run in order and each sees what the earlier ones left: the picture set at top
    // stays for the custom shape cases, and the icon near the end returns the shape to a
    // rectangle, so PictureSize 4 is accepted where 2 was refused.
    const Case cases[] = {
        {"Mode 3", [&] { b.SetMode(3); }, [&] { return b.Mode(); }, 0},
        {"Mode -1", [&] { b.SetMode(-1); }, [&] { return b.Mode(); }, 0},
        {"ButtonStyle 8", [&] { b.SetButtonStyle(8); }, [&] { return b.ButtonStyle(); }, 2},
        {"ButtonStyle -1", [&] { b.SetButtonStyle(-1); }, [&] { return b.ButtonStyle(); }, 2},
        {"CaptionAlign 3", [&] { b.SetCaptionAlign(3); }, [&] { return b.CaptionAlign(); }, 2},
        {"CaptionStyle 3", [&] { b.SetCaptionStyle(3); }, [&] { return b.CaptionStyle(); }, 0},
        {"GradientMode 5", [&] { b.SetGradientMode(5); }, [&] { return b.GradientMode(); }, 0},
        {"PictureAlign 6", [&] { b.SetPictureAlign(6); }, [&] { return b.PictureAlign(); }, 0},
        {"PictureSize 5", [&] { b.SetPictureSize(5); }, [&] { return b.PictureSize(); }, 0},
        {"HoverColorLocks 4", [&] { b.SetHoverColorLocks(4); }, [&] { return b.HoverColorLocks(); }, 0},
        {"ButtonShape 9", [&] { b.SetButtonShape(9); }, [&] { return b.ButtonShape(); }, 0},
        {"a custom shape without a picture", [&] { b.SetButtonShape(7); }, [&] { return b.ButtonShape(); }, 0},
        {"CustomClick on a rectangle", [&] { b.SetCustomClick(3); }, [&] { return b.CustomClick(); }, 0},
        {"Value in command mode", [&] { b.SetValue(true); }, [&] { return b.Value() ? 1 : 0; }, 0},
        // A picture above the caption leaves it only the centre.
        {"CaptionAlign left under a top picture",
         [&] {
             b.SetPicture(picture);
             b.SetPictureAlign(lvButtons_H::kPicTop);
             b.SetCaptionAlign(lvButtons_H::kAlignLeft);
         },
         [&] { return b.CaptionAlign(); }, 2},
        {"CaptionAlign left beside a picture",
         [&] {
             b.SetPictureAlign(lvButtons_H::kPicLeftEdge);
             b.SetCaptionAlign(lvButtons_H::kAlignLeft);
         },
         [&] { return b.CaptionAlign(); }, 0},
        {"a custom shape with a bitmap", [&] { b.SetButtonShape(8); }, [&] { return b.ButtonShape(); }, 8},
        {"PictureSize on a custom shape", [&] { b.SetPictureSize(2); }, [&] { return b.PictureSize(); }, 0},
        {"CustomClick on a custom shape", [&] { b.SetCustomClick(3); }, [&] { return b.CustomClick(); }, 3},
        {"CustomClick 9", [&] { b.SetCustomClick(9); }, [&] { return b.CustomClick(); }, 3},
        {"an icon makes the button rectangular", [&] { b.SetPicture(icon); }, [&] { return b.ButtonShape(); }, 0},
        {"PictureSize 4 on a rectangle", [&] { b.SetPictureSize(4); }, [&] { return b.PictureSize(); }, 4},
    };
    // Each write runs before its read, and a refused write leaves the earlier value, such as Mode
    // 0 or ButtonStyle 2 from Make.
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
    // Hover colours follow the normal ones unless locked.
    b.SetBackColor(RGB(10, 20, 30));
    EXPECT_EQ(b.HoverBackColor(), RGB(10, 20, 30));
    // Lock value 1 holds the hover back colour but not the fore colour, which still follows
    // SetForeColor.
    b.SetHoverColorLocks(1);
    b.SetHoverBackColor(RGB(1, 2, 3));
    b.SetBackColor(RGB(40, 50, 60));
    EXPECT_EQ(b.HoverBackColor(), RGB(1, 2, 3));
    b.SetForeColor(RGB(7, 7, 7));
    EXPECT_EQ(b.HoverForeColor(), RGB(7, 7, 7));
    // The picture is cleared from the button before the bitmap is deleted.
    b.ClearPicture();
    DeleteObject(picture);
}

TEST_F(ButtonTest, ACustomShapeIsCutFromItsPicture) {
    // A magenta bitmap (its key colour, from the top left pixel) with a blue disc.
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 40, 40);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT all = {0, 0, 40, 40};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, magenta);
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    // With the null pen, Ellipse leaves out the right and bottom edges, so a right and bottom of
    // 41 fill the disc across all 40 pixels while the corners stay magenta.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 0, 0, 41, 41);
    // The original brush and bitmap are reselected before the DC, brushes and screen DC are
    // released.
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(magenta);
    DeleteObject(blue);
    ReleaseDC(nullptr, screen);

    SpyButton& b = Make("", 1, {0, 0, 40, 40});
    b.SetPicture(picture);
    b.SetButtonShape(lvButtons_H::kShapeCustom);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies the window's region into region; ERROR means the window has none.
    ASSERT_NE(GetWindowRgn(b.hwnd(), region), ERROR);
    // The centre of the disc is inside the region, while (1, 1) is magenta and lies outside.
    EXPECT_TRUE(PtInRegion(region, 20, 20));
    EXPECT_FALSE(PtInRegion(region, 1, 1)) << "the key colour is cut away";
    // Back to a rectangle: no region.
    b.SetPicture(LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(GetWindowRgn(b.hwnd(), region), ERROR);
    DeleteObject(region);
    b.ClearPicture();
    DeleteObject(picture);
}

TEST_F(ButtonTest, ItScalesWithTheDpi) {
    SpyButton& b = Make("&Select All", 1, {0, 0, 150, 45});
    Canvas normal(150, 45), large(150, 45);
    // PaintTo draws at a given DPI without changing the window, so both canvases come from the
    // same button.
    b.PaintTo(normal.dc(), 96);
    b.PaintTo(large.dc(), 144);
    EXPECT_EQ(normal.At(75, 0), kOutline);
    EXPECT_NE(normal.At(75, 1), kOutline);
    // At 144 DPI the outline is at least two pixels thick; at 96 it is one.
    EXPECT_EQ(large.At(75, 1), kOutline) << "a thicker outline at 150%";
    auto textRows = [](const Canvas& c) {
        int first = -1, last = -1;
        for (int y = 0; y < c.height(); ++y)
            if (c.Count({0, y, c.width(), y + 1}, kText)) {
                if (first < 0) first = y;
                last = y;
            }
        return last - first;
    };
    // The caption's height must grow by at least 1.3 times; font rounding keeps it from reaching
    // exactly 1.5.
    EXPECT_GE(textRows(large) * 10, textRows(normal) * 13);
}

TEST_F(ButtonTest, TheFactorysButtonIsTheWindowsButton) {
    // The last argument makes the factory's button the default button.
    HWND hwnd = controls::PushButton(host.hwnd(), 8, "&Start cleaning", {0, 0, 120, 30}, true);
    ASSERT_TRUE(hwnd);
    auto* b = dynamic_cast<lvButtons_H*>(Wnd::FromHandle(hwnd));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ButtonStyle(), 2);
    EXPECT_EQ(b->Mode(), lvButtons_H::kCommand);
    EXPECT_EQ(b->CaptionAlign(), lvButtons_H::kAlignCenter);
    EXPECT_EQ(b->BackColor(), kSysButtonFace);
    EXPECT_TRUE(b->Default());
    EXPECT_EQ(vt::WindowText(hwnd), "&Start cleaning");
    // The host's DM_GETDEFID reports id 8 with DC_HASDEFID in the high word.
    EXPECT_TRUE(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(host.hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(8, DC_HASDEFID));

    vt::Accessible accessible(hwnd);
    // The accessible name drops the '&' of the access key.
    EXPECT_EQ(accessible.Name(), "Start cleaning");
    EXPECT_EQ(accessible.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_TRUE(accessible.State() & STATE_SYSTEM_DEFAULT);
    EXPECT_EQ(accessible.DefaultAction(), "Press");
    EXPECT_TRUE(accessible.DoDefaultAction());
    // The default action reaches the button through the message queue, so the click is counted
    // only after pumping.
    vt::Pump();
    EXPECT_EQ(host.Clicks(8), 1);

    // A hidden or disabled default button is no default.
    EnableWindow(hwnd, FALSE);
    // Once disabled, the button is no default, and DM_GETDEFID returns 0.
    EXPECT_EQ(SendMessageW(host.hwnd(), DM_GETDEFID, 0, 0), 0);
    DestroyWindow(hwnd);
    // Destroying the window also removes the handle's link to its object.
    EXPECT_EQ(Wnd::FromHandle(hwnd), nullptr);
}

}  // namespace
