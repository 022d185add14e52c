// frmloading: its size and place, what it paints, and that it never outlives the load for long.
#include "ui/LoadingScreen.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "support/ControlHarness.h"
#include "support/TestSupport.h"
#include "ui/controls/DrawnControl.h"

using namespace vl;

namespace {

constexpr COLORREF kPanel = RGB(33, 130, 209);
constexpr COLORREF kShadow = RGB(128, 128, 128);

int Px(int twips) { return MulDiv(twips, SystemDpi(), 1440); }

TEST(LoadingScreen, ShowsItsPanelTitleShadowLineAndStripCentred) {
    LoadingScreen screen;
    screen.Show();
    ASSERT_TRUE(screen.hwnd());
    HWND first = screen.hwnd();
    screen.Show();
    EXPECT_EQ(screen.hwnd(), first) << "one loading screen at a time";
    EXPECT_TRUE(IsWindowVisible(screen.hwnd()));

    RECT client, window;
    GetClientRect(screen.hwnd(), &client);
    GetWindowRect(screen.hwnd(), &window);
    EXPECT_EQ(client.right, Px(LoadingScreen::kWidthTwips));
    EXPECT_EQ(client.bottom, Px(LoadingScreen::kHeightTwips));
    const int width = window.right - window.left, height = window.bottom - window.top;
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);

    vt::Canvas canvas(client.right, client.bottom);
    SendMessageW(screen.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(canvas.At(2, 2), kPanel);
    EXPECT_EQ(canvas.At(client.right - 3, client.bottom - 3), kPanel);
    const COLORREF title = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The separating line runs across.
    EXPECT_GT(canvas.Count({0, Px(1380), client.right, Px(1380) + 1}, title), client.right / 2);
    // The title, with its grey shadow 45 twips to the left and below.
    const RECT titleArea = {0, Px(1560) - 10, client.right, client.bottom};
    EXPECT_GT(canvas.Count(titleArea, title), 100);
    EXPECT_GT(canvas.Count(titleArea, kShadow), 50);
    // The shadow lies 45 twips left of and below the title: what shows of it is to the lower left.
    auto centre = [&](COLORREF colour) {
        double x = 0, y = 0;
        int n = 0;
        for (int py = titleArea.top; py < titleArea.bottom; ++py)
            for (int px = 0; px < client.right; ++px)
                if (canvas.At(px, py) == colour) {
                    x += px;
                    y += py;
                    ++n;
                }
        return std::make_pair(n ? x / n : 0, n ? y / n : 0);
    };
    const auto [titleX, titleY] = centre(title);
    const auto [shadowX, shadowY] = centre(kShadow);
    EXPECT_LT(shadowX, titleX);
    EXPECT_GT(shadowY, titleY);

    // The progress strip sits where its twips say and moves while the load yields.
    const ProgressStrip& strip = screen.strip();
    ASSERT_TRUE(strip.hwnd());
    EXPECT_EQ(GetParent(strip.hwnd()), screen.hwnd());
    RECT r;
    GetWindowRect(strip.hwnd(), &r);
    MapWindowPoints(nullptr, screen.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, Px(165));
    EXPECT_EQ(r.top, Px(810));
    EXPECT_EQ(r.right - r.left, Px(3300));
    EXPECT_EQ(r.bottom - r.top, Px(420));
    const int start = strip.position();
    EXPECT_TRUE(vt::PumpUntil([&] { return strip.position() != start; }, 2000));

    screen.Unload();
    EXPECT_FALSE(IsWindow(first));
}

TEST(LoadingScreen, ClosesItselfWhenTheLoadForgetsTo) {
    LoadingScreen screen;
    screen.Show();
    ASSERT_TRUE(screen.hwnd());
    const DWORD start = GetTickCount();
    ASSERT_TRUE(vt::PumpUntil([&] { return !screen.alive(); }, LoadingScreen::kCloseAfterMs + 3000));
    EXPECT_GE(GetTickCount() - start, LoadingScreen::kCloseAfterMs - 100) << "not before its time";
    screen.Unload();  // closing it again is harmless
}

TEST(LoadingScreen, RepaintingHoldsNoFurtherGdiObjectsAndItsFontsGoWithIt) {
    // Shows a loading screen, paints it `paints` times and closes it; the count after the first paint.
    auto showPaintAndClose = [](int paints) {
        LoadingScreen screen;
        screen.Show();
        EXPECT_TRUE(screen.hwnd());
        auto paint = [&] {
            RedrawWindow(screen.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        };
        paint();
        const int shown = vt::GdiObjectCount();
        for (int i = 1; i < paints; ++i) paint();
        EXPECT_EQ(vt::GdiObjectCount(), shown) << "after " << paints << " paints";
        screen.Unload();
        vt::Pump();
        return shown;
    };
    showPaintAndClose(1);  // what the first window of the process makes and keeps (class icons, cursors)
    const int before = vt::GdiObjectCount();
    showPaintAndClose(200);
    EXPECT_EQ(vt::GdiObjectCount(), before) << "the title and text fonts are deleted with the screen";
}

}  // namespace
