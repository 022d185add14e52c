// The drawn check box: what it paints (read back from a memory bitmap) and how it answers the mouse,
// the keyboard, the dialog manager and a screen reader.
#include "ui/controls/CheckBox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "support/ControlHarness.h"
#include "ui/controls/Factory.h"

using namespace vl;
using vt::Canvas;
using vt::Rgb;

namespace {

constexpr COLORREF kBack = RGB(240, 240, 240);
constexpr COLORREF kFill = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 128);
constexpr COLORREF kLight = RGB(0, 128, 0);
constexpr COLORREF kMark = RGB(200, 0, 0);
constexpr COLORREF kFore = RGB(0, 0, 160);
constexpr COLORREF kFocus = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// A 200 by 20 box: its middle row is 10, so a 13-unit box spans rows 4 to 16 and a 14-unit box (the
// outlined style) rows 4 to 17.
constexpr int kWidth = 200, kHeight = 20;
constexpr int kTop = 4;

class CheckBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        hostWindow = new vt::Host;
        hostWindow->Make();
    }
    static void TearDownTestSuite() { delete hostWindow; }
    void SetUp() override { ASSERT_TRUE(host.hwnd()); }
    void TearDown() override { host.Clear(); }

    // A box in distinct colours and a font without smoothing, so every pixel is one of its colours.
    CheckBox& Make(const std::string& caption = "Clear &Cookies", int id = 1, Place at = {10, 10, kWidth, kHeight}) {
        boxes.push_back(std::make_unique<CheckBox>(caption));
        CheckBox& box = *boxes.back();
        box.SetBackColor(kBack);
        box.SetBoxBackColor(kFill);
        box.SetBoxBorderDark(kDark);
        box.SetBoxBorderLight(kLight);
        box.SetMarkColor(kMark);
        box.SetForeColor(kFore);
        box.SetFocusColor(kFocus);
        LOGFONTW lf{};
        lf.lfHeight = -13;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        wcscpy(lf.lfFaceName, L"Arial");
        box.SetFont(lf, 96);
        EXPECT_TRUE(box.Create(host.hwnd(), id, at));
        return box;
    }

    std::unique_ptr<Canvas> Print(CheckBox& box) {
        auto canvas = std::make_unique<Canvas>(kWidth, kHeight);
        vt::PrintClient(box.hwnd(), *canvas);
        return canvas;
    }

    static vt::Host* hostWindow;
    vt::Host& host = *hostWindow;
    std::vector<std::unique_ptr<CheckBox>> boxes;
};
vt::Host* CheckBoxTest::hostWindow = nullptr;

// The rows of the caption area that hold a pixel of `colour` (first and last; -1 when none).
std::pair<int, int> RowsWith(const Canvas& c, COLORREF colour, int fromX) {
    int first = -1, last = -1;
    for (int y = 0; y < c.height(); ++y)
        if (c.Count({fromX, y, c.width(), y + 1}, colour)) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

TEST_F(CheckBoxTest, TheMarkIsDrawnAtValueOneOnly) {
    CheckBox& box = Make();
    const struct {
        int32_t value;
        bool mark;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        box.SetValue(c.value);
        auto canvas = Print(box);
        // (6, t+6) lies on the long stroke; (10, t+10) is inside the box but off the mark.
        EXPECT_EQ(canvas->At(6, kTop + 6), c.mark ? kMark : kFill) << c.value << " " << Rgb(canvas->At(6, kTop + 6));
        EXPECT_EQ(canvas->At(10, kTop + 10), kFill) << c.value;
        EXPECT_EQ(SendMessageW(box.hwnd(), BM_GETCHECK, 0, 0), c.value);
    }
    EXPECT_TRUE(host.commands.empty()) << "a value set by the program raises no Click";
}

TEST_F(CheckBoxTest, EachBoxStyleDrawsItsBorder) {
    CheckBox& box = Make();
    const int mid = kTop + 6;
    const struct {
        int16_t style, width;
        int32_t value;
        int16_t storedWidth;
        std::vector<std::pair<int, COLORREF>> row;  // x and colour along the box's middle row
    } cases[] = {
        // Sunken: dark and black at the top left, light and grey at the bottom right.
        {0, 1, 0, 1, {{0, kDark}, {1, RGB(0, 0, 0)}, {2, kFill}, {11, kGrey}, {12, kLight}, {13, kBack}}},
        // More than one outline is refused outside the outlined style.
        {0, 3, 0, 1, {{0, kDark}, {1, RGB(0, 0, 0)}, {2, kFill}}},
        {2, 3, 0, 1, {{0, kDark}, {1, kFill}, {11, kFill}, {12, kLight}}},
        // Outlined: as many nested outlines as the border width, on a 14-unit box.
        {1, 1, 0, 1, {{0, kDark}, {1, kFill}, {12, kFill}, {13, kDark}, {14, kBack}}},
        {1, 3, 0, 3, {{0, kDark}, {1, kDark}, {2, kDark}, {3, kFill}, {10, kFill}, {11, kDark}, {13, kDark}}},
        // State-dependent: raised while unticked, sunken while ticked.
        {3, 1, 0, 1, {{0, kLight}, {1, kFill}, {12, kDark}}},
        {3, 1, 1, 1, {{0, kDark}, {12, kLight}}},
    };
    for (const auto& c : cases) {
        box.SetBoxStyle(c.style);
        box.SetBorderWidth(c.width);
        box.SetValue(c.value);
        EXPECT_EQ(box.BorderWidth(), c.storedWidth) << c.style << "/" << c.width;
        auto canvas = Print(box);
        for (const auto& [x, colour] : c.row)
            EXPECT_EQ(canvas->At(x, mid), colour)
                << "style " << c.style << " width " << c.width << " x " << x << " " << Rgb(canvas->At(x, mid));
    }
    // A style outside 0 to 3 is ignored.
    box.SetBoxStyle(4);
    EXPECT_EQ(box.BoxStyle(), 3);
    box.SetBoxStyle(-1);
    EXPECT_EQ(box.BoxStyle(), 3);
}

TEST_F(CheckBoxTest, TheOutlinedBoxMarkSitsOneUnitHigher) {
    CheckBox& box = Make();
    box.SetBoxStyle(1);
    box.SetValue(1);
    // The mark's lowest strokes reach 9 units below its top.
    auto outlined = Print(box);
    EXPECT_GT(outlined->Count({0, kTop - 1 + 9, 13, kTop - 1 + 10}, kMark), 0);
    EXPECT_EQ(outlined->Count({0, kTop + 9, 13, kTop + 10}, kMark), 0);
    box.SetBoxStyle(0);
    auto sunken = Print(box);
    EXPECT_GT(sunken->Count({0, kTop + 9, 13, kTop + 10}, kMark), 0);
}

TEST_F(CheckBoxTest, ADisabledBoxIsGreyWithAnEngravedCaptionAndTakesNoInput) {
    CheckBox& box = Make();
    auto enabled = Print(box);
    EXPECT_GT(enabled->Count({19, 0, kWidth, kHeight}, kFore), 10);
    EXPECT_EQ(enabled->Count({0, 0, kWidth, kHeight}, RGB(255, 255, 255)) - enabled->Count({0, 0, 13, kHeight}, kFill),
              0)
        << "no white outside the box while enabled";

    box.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(box.hwnd()));
    auto disabled = Print(box);
    EXPECT_EQ(disabled->At(10, kTop + 10), kGrey) << "grey fill whatever the box colour";
    EXPECT_EQ(disabled->Count({19, 0, kWidth, kHeight}, kFore), 0);
    // Engraved: grey glyph pixels with the white copy showing one pixel to their right.
    int engraved = 0, grey = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 18; x < kWidth - 1; ++x)
            if (disabled->At(x, y) == RGB(128, 128, 128)) {
                ++grey;
                if (disabled->At(x + 1, y) == RGB(255, 255, 255)) ++engraved;
            }
    EXPECT_GT(grey, 10);
    EXPECT_GT(engraved, 3);

    // Clicks, the space bar, BM_CLICK and the access key all do nothing.
    SendMessageW(box.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    SendMessageW(box.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    SendMessageW(box.hwnd(), WM_CHAR, L' ', 1);
    SendMessageW(box.hwnd(), BM_CLICK, 0, 0);
    host.Key(host.hwnd(), WM_SYSCHAR, 'c', 1 << 29);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_NE(GetCapture(), box.hwnd());
}

TEST_F(CheckBoxTest, PressingGreysTheBoxUntilTheButtonIsReleased) {
    CheckBox& box = Make();
    SendMessageW(box.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    EXPECT_EQ(Print(box)->At(10, kTop + 10), kGrey);
    EXPECT_EQ(GetFocus(), box.hwnd()) << "a press takes the focus";
    EXPECT_TRUE(host.commands.empty()) << "nothing is clicked before the release";
    SendMessageW(box.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    EXPECT_EQ(box.BoxBackColor(), kFill);
    EXPECT_EQ(box.Value(), 1);
    auto after = Print(box);
    EXPECT_EQ(after->At(10, kTop + 10), kFill);
    EXPECT_EQ(after->At(6, kTop + 6), kMark);
    EXPECT_EQ(host.Clicks(1), 1);

    // Released away from the box: no toggle, no Click, and the box is white again at once.
    SendMessageW(box.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    SendMessageW(box.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(kWidth + 30, 10));
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_EQ(Print(box)->At(10, kTop + 10), kFill);

    // The right button toggles nothing.
    SendMessageW(box.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 10));
    SendMessageW(box.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 10));
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(host.Clicks(1), 1);
}

TEST_F(CheckBoxTest, AnOtherValueStaysThroughAClickThatIsStillRaised) {
    CheckBox& box = Make();
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    box.SetValue(2);
    SendMessageW(box.hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(box.Value(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_EQ(Print(box)->At(6, kTop + 6), kFill);
    // BM_SETCHECK is the program's write: no Click.
    SendMessageW(box.hwnd(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBoxTest, ANewControlsCaptionIsItsName) {
    CheckBox unnamed;
    ASSERT_TRUE(unnamed.Create(host.hwnd(), 5, {0, 0, 100, 20}));
    EXPECT_EQ(vt::WindowText(unnamed.hwnd()), "CheckBox1");
    CheckBox named("chkStartup");
    ASSERT_TRUE(named.Create(host.hwnd(), 6, {0, 30, 100, 20}));
    EXPECT_EQ(named.Caption(), "chkStartup");
    // The caption is the window text both ways.
    SetWindowTextW(named.hwnd(), L"Load to system tray");
    EXPECT_EQ(named.Caption(), "Load to system tray");
    named.SetCaption("Scheduling");
    EXPECT_EQ(vt::WindowText(named.hwnd()), "Scheduling");
}

TEST_F(CheckBoxTest, TheFocusFrameIsDottedAroundTheCaption) {
    CheckBox& box = Make("Clear Cookies");
    Make("Clear History", 2, {10, 40, kWidth, kHeight});
    EXPECT_EQ(Print(box)->Count({17, 0, 18, kHeight}, kFocus), 0);
    SetFocus(box.hwnd());
    auto focused = Print(box);
    auto [top, bottom] = RowsWith(*focused, kFocus, 0);
    ASSERT_GE(top, 0);
    EXPECT_GE(bottom - top, 10) << "from the caption's top to its bottom";
    // One dot every two pixels down the left column (the bottom row may meet the last dot).
    for (int y = top; y < bottom - 1; ++y)
        EXPECT_NE(focused->At(17, y) == kFocus, focused->At(17, y + 1) == kFocus) << "row " << y;
    // The frame's right column lies beyond the caption's last pixel.
    int lastText = 0;
    for (int x = 19; x < kWidth; ++x)
        if (focused->Count({x, 0, x + 1, kHeight}, kFore)) lastText = x;
    int rightColumn = 0;
    for (int x = 18; x < kWidth; ++x)
        if (focused->Count({x, 0, x + 1, kHeight}, kFocus) >= 3) rightColumn = x;
    EXPECT_GT(rightColumn, lastText);
    SetFocus(host.hwnd());
    EXPECT_EQ(Print(box)->Count({17, 0, 18, kHeight}, kFocus), 0);
}

TEST_F(CheckBoxTest, TabSpaceAndAccessKeysGoThroughTheDialogManager) {
    CheckBox& first = Make("Clear &History", 1, {10, 10, kWidth, kHeight});
    HWND button = controls::PushButton(host.hwnd(), 2, "&Select All", {10, 40, 100, 26});
    CheckBox& last = Make("Clear &Cookies", 3, {10, 80, kWidth, kHeight});
    ASSERT_TRUE(button);
    SetFocus(first.hwnd());
    host.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), button);
    host.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), last.hwnd());

    // Space toggles once, however long it is held.
    const UINT scan = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
    host.Key(last.hwnd(), WM_KEYDOWN, VK_SPACE, 1 | (scan << 16));
    host.Key(last.hwnd(), WM_KEYDOWN, VK_SPACE, 1 | (scan << 16) | (1u << 30));
    host.Key(last.hwnd(), WM_KEYUP, VK_SPACE, 1 | (scan << 16) | (3u << 30));
    EXPECT_EQ(last.Value(), 1);
    EXPECT_EQ(host.Clicks(3), 1);

    // Alt and the underlined letter clicks the box, wherever the focus is.
    host.Key(last.hwnd(), WM_SYSCHAR, 'h', 1 << 29);
    EXPECT_EQ(first.Value(), 1);
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_EQ(last.Value(), 1);
}

TEST_F(CheckBoxTest, ItScalesWithTheDpi) {
    CheckBox& box = Make("Clear Cookies", 1, {10, 10, 300, 30});
    LOGFONTW lf = box.Font();
    lf.lfHeight = -11;
    box.SetFont(lf, 96);
    box.SetValue(1);
    Canvas normal(300, 30), large(300, 30);
    box.PaintTo(normal.dc(), 96);
    box.PaintTo(large.dc(), 144);
    // At 96 DPI the box's light right edge is one pixel (x 12); at 150% it is units 12 scaled: x 18-19.
    const int mid = 15;
    EXPECT_EQ(normal.At(12, mid), kLight);
    EXPECT_EQ(normal.At(13, mid), kBack);
    EXPECT_EQ(large.At(18, mid), kLight);
    EXPECT_EQ(large.At(19, mid), kLight);
    EXPECT_EQ(large.At(20, mid), kBack);
    // The mark's unit pixel (6, 6) covers device pixels 9-10 of the scaled box (top 6).
    EXPECT_EQ(large.At(9, 6 + 9), kMark);
    EXPECT_EQ(large.At(10, 6 + 10), kMark);
    // The caption grows with the DPI and still starts right of the box.
    auto [top96, bottom96] = RowsWith(normal, kFore, 0);
    auto [top144, bottom144] = RowsWith(large, kFore, 0);
    ASSERT_GE(top96, 0);
    ASSERT_GE(top144, 0);
    EXPECT_GE((bottom144 - top144) * 10, (bottom96 - top96) * 13);
    EXPECT_EQ(large.Count({0, 0, 27, 30}, kFore), 0) << "the caption starts at unit 19 (pixel 28)";
}

TEST_F(CheckBoxTest, TheFactorysBoxBelongsToItsWindowAndBlendsIn) {
    HWND hwnd = controls::CheckBox(host.hwnd(), 7, "Clear Recycle Bin", {0, 0, 200, 20});
    ASSERT_TRUE(hwnd);
    auto* box = dynamic_cast<CheckBox*>(Wnd::FromHandle(hwnd));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->BackStyle(), 1);
    EXPECT_EQ(vt::WindowText(hwnd), "Clear Recycle Bin");
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
    // The container's background shows around the box.
    Canvas canvas(200, 20);
    vt::PrintClient(hwnd, canvas);
    EXPECT_EQ(canvas.At(15, 2), GetSysColor(COLOR_BTNFACE));
    // The object goes with its window.
    DestroyWindow(hwnd);
    EXPECT_EQ(Wnd::FromHandle(hwnd), nullptr);
}

TEST_F(CheckBoxTest, AScreenReaderReadsAndSetsIt) {
    CheckBox& box = Make("Clear &Cookies");
    box.SetValue(1);
    vt::Accessible accessible(box.hwnd());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible.Name(), "Clear Cookies");
    EXPECT_EQ(accessible.Role(), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_TRUE(accessible.State() & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(accessible.Shortcut(), "Alt+C");
    EXPECT_EQ(accessible.DefaultAction(), "Uncheck");
    // The default action is the user's click: it toggles and raises Click.
    EXPECT_TRUE(accessible.DoDefaultAction());
    vt::Pump();
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(host.Clicks(1), 1);
    EXPECT_FALSE(accessible.State() & STATE_SYSTEM_CHECKED);
    box.SetEnabled(false);
    EXPECT_TRUE(accessible.State() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(accessible.DoDefaultAction());
}

}  // namespace
