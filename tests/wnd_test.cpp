// The window base and the page base: what every window of the program relies on. A window sees its
// messages from WM_NCCREATE on, an exception in a handler stops at the message boundary, and a page
// hears its controls wherever they sit in its panels.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/DebugLog.h"
#include "platform/Text.h"
#include "support/AppHarness.h"
#include "ui/controls/Factory.h"
#include "ui/pages/Page.h"
#include "ui/Wnd.h"

using namespace vl;

namespace {

constexpr UINT kThrowStd = WM_APP + 10;
constexpr UINT kThrowOther = WM_APP + 11;
constexpr UINT kAnswer = WM_APP + 12;

class Recorder : public Wnd {
public:
    HWND Make(HWND parent, bool failInCreate = false) {
        failInCreate_ = failInCreate;
        return CreateWnd({L"VelloranTestRecorder"}, 0, WS_CHILD | WS_VISIBLE, "recorder", {0, 0, 50, 50}, parent, 7);
    }
    bool AttachTo(HWND control) { return Subclass(control); }

    std::vector<UINT> seen;
    bool hadHandleAtNcCreate = false;
    int finalMessages = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        seen.push_back(msg);
        if (msg == WM_NCCREATE) hadHandleAtNcCreate = hwnd() != nullptr;
        if (msg == WM_CREATE && failInCreate_) throw std::runtime_error("no controls");
        if (msg == kThrowStd) throw std::runtime_error("boom");
        if (msg == kThrowOther) throw 42;
        if (msg == kAnswer) return 1234;
        return DefaultProc(msg, wp, lp);
    }
    void OnFinalMessage() override { ++finalMessages; }

private:
    bool failInCreate_ = false;
};

class WndTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileW(Widen(DebugLogPath()).c_str());
        host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(host);
    }
    void TearDown() override { DestroyWindow(host); }
    HWND host = nullptr;
};

TEST_F(WndTest, SeesEveryMessageFromNcCreateToNcDestroy) {
    Recorder r;
    HWND hwnd = r.Make(host);
    ASSERT_TRUE(hwnd);
    ASSERT_FALSE(r.seen.empty());
    EXPECT_EQ(r.seen.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_TRUE(r.hadHandleAtNcCreate);
    EXPECT_EQ(GetDlgCtrlID(hwnd), 7);
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 1234);

    // A second window of the same class registers nothing again and works alike.
    Recorder second;
    ASSERT_TRUE(second.Make(host));
    EXPECT_EQ(SendMessageW(second.hwnd(), kAnswer, 0, 0), 1234);

    DestroyWindow(hwnd);
    EXPECT_EQ(r.seen.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_FALSE(r.alive());
    EXPECT_EQ(r.finalMessages, 1);
    // The object outlives its window without harm, and the window goes with an object that goes first.
    {
        Recorder shortLived;
        ASSERT_TRUE(shortLived.Make(host));
        second.Destroy();
        EXPECT_FALSE(second.alive());
    }
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
}

TEST_F(WndTest, AnExceptionStopsAtTheMessageBoundaryAndIsLogged) {
    Recorder r;
    HWND hwnd = r.Make(host);
    ASSERT_TRUE(hwnd);
    // The default answer, the window lives on, and each failure has its entry.
    EXPECT_EQ(SendMessageW(hwnd, kThrowStd, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, kThrowOther, 0, 0), 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 1234);
    auto entries = vt::ReadDebugEntries(DebugLogPath());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].module, "VelloranTestRecorder");
    EXPECT_NE(entries[0].message.find("boom"), std::string::npos) << entries[0].message;
    EXPECT_NE(entries[1].message.find("error occured.. "), std::string::npos) << entries[1].message;

    // A window whose making throws is not made, and the object is left as it was.
    Recorder broken;
    EXPECT_EQ(broken.Make(host, true), nullptr);
    EXPECT_FALSE(broken.alive());
    EXPECT_EQ(GetDlgItem(host, 7), hwnd);
}

TEST_F(WndTest, ASubclassedStandardControlKeepsItsOwnBehaviour) {
    HWND list = controls::List(host, 9, {0, 0, 100, 100});
    ASSERT_TRUE(list);
    {
        Recorder r;
        ASSERT_TRUE(r.AttachTo(list));
        EXPECT_EQ(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"entry")), 0);
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessageW(list, kAnswer, 0, 0), 1234);
        EXPECT_NE(std::find(r.seen.begin(), r.seen.end(), static_cast<UINT>(LB_ADDSTRING)), r.seen.end());
    }
    // The object went first: it took its window with it.
    EXPECT_FALSE(IsWindow(list));
}

// A page with a panel inside a panel; it records what its controls tell it.
class TestPage : public Page {
public:
    static constexpr int kIndex = 4;
    enum : int { kIdOuter = FirstId(kIndex), kIdInner, kIdBox, kIdOption, kIdButton, kIdFrame, kIdLabel, kIdList };
    TestPage() : Page(kIndex) {}

    std::vector<std::pair<int, int>> commands;

    void OnCommand(int id, int code) override { commands.emplace_back(id, code); }

protected:
    void CreateControls() override {
        Panel& outer = AddPanel(hwnd(), kIdOuter, {0, 0, 300, 200});
        Panel& inner = AddPanel(outer.hwnd(), kIdInner, {10, 10, 280, 180});
        controls::CheckBox(inner.hwnd(), kIdBox, "Clear Cookies", {0, 0, 200, 20});
        controls::OptionButton(inner.hwnd(), kIdOption, "High Level Security ", {0, 24, 200, 20}, true);
        controls::PushButton(hwnd(), kIdButton, "&Select All", {0, 60, 100, 24});
        controls::Frame(outer.hwnd(), kIdFrame, "Deletion Level", {0, 100, 200, 60});
        controls::Label(hwnd(), kIdLabel, "Select Scheduling options for autocleanup.", {0, 170, 200, 20});
        controls::List(inner.hwnd(), kIdList, {0, 90, 100, 80});
    }
};

TEST_F(WndTest, APageHearsItsControlsInNestedPanelsWithTheirCodes) {
    TestPage page;
    ASSERT_TRUE(page.Create(host, 55, {0, 0, 320, 240}));
    EXPECT_FALSE(IsWindowVisible(page.hwnd())) << "a page starts hidden";
    ShowWindow(page.hwnd(), SW_SHOW);

    // Every control is found by its id, however deep, and shows its caption as its window text.
    struct Case {
        int id;
        const char* caption;
    } cases[] = {{TestPage::kIdBox, "Clear Cookies"},
                 {TestPage::kIdOption, "High Level Security "},
                 {TestPage::kIdButton, "&Select All"},
                 {TestPage::kIdFrame, "Deletion Level"},
                 {TestPage::kIdLabel, "Select Scheduling options for autocleanup."},
                 {TestPage::kIdList, ""}};
    for (const Case& c : cases) {
        HWND control = page.control(c.id);
        ASSERT_TRUE(control) << c.id;
        wchar_t text[128] = {};
        GetWindowTextW(control, text, 128);
        EXPECT_EQ(Narrow(text), c.caption) << c.id;
    }
    EXPECT_EQ(page.control(0), nullptr);
    EXPECT_EQ(page.control(TestPage::kIdList + 50), nullptr);
    EXPECT_TRUE(page.Owns(TestPage::kIdList));
    EXPECT_FALSE(page.Owns(Page::FirstId(TestPage::kIndex + 1)));

    // A click on the box two panels down reaches the page with its notification code; the box answers
    // BM_GETCHECK.
    HWND box = page.control(TestPage::kIdBox);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(page.control(TestPage::kIdOption), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(page.control(TestPage::kIdOption), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(page.control(TestPage::kIdButton), BM_CLICK, 0, 0);
    const std::vector<std::pair<int, int>> expected = {
        {TestPage::kIdBox, BN_CLICKED}, {TestPage::kIdOption, BN_CLICKED}, {TestPage::kIdButton, BN_CLICKED}};
    EXPECT_EQ(page.commands, expected);

    // A list's own codes come through unchanged.
    page.commands.clear();
    HWND list = page.control(TestPage::kIdList);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(TestPage::kIdList, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(page.commands, (std::vector<std::pair<int, int>>{{TestPage::kIdList, LBN_DBLCLK}}));
}

TEST_F(WndTest, ScalingChildrenScalesEachEdgeSoNeighboursStillTouch) {
    // Three controls laid out in units: two side by side, touching at x 7, and one below them.
    const Place units[] = {{0, 0, 7, 5}, {7, 0, 7, 5}, {3, 5, 11, 3}};
    struct Case {
        int dpi;
        RECT expected[3];
    } cases[] = {
        {96, {{0, 0, 7, 5}, {7, 0, 14, 5}, {3, 5, 14, 8}}},
        {144, {{0, 0, 11, 8}, {11, 0, 21, 8}, {5, 8, 21, 12}}},  // 10.5 and 7.5 round up
        {120, {{0, 0, 9, 6}, {9, 0, 18, 6}, {4, 6, 18, 10}}},
    };
    for (const Case& c : cases) {
        HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        for (const Place& at : units)
            CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, at.x, at.y, at.width, at.height, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        ScaleChildren(parent, c.dpi);
        int i = 0;
        // Children are listed first made first.
        for (HWND child = GetWindow(parent, GW_CHILD); child && i < 3; child = GetWindow(child, GW_HWNDNEXT), ++i) {
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
            const RECT& e = c.expected[i];
            EXPECT_TRUE(EqualRect(&r, &e)) << c.dpi << " DPI, control " << i << ": " << r.left << "," << r.top << " "
                                           << r.right << "," << r.bottom;
        }
        EXPECT_EQ(i, 3);
        DestroyWindow(parent);
    }
    EXPECT_EQ(Scale(213, 144), 320);
    EXPECT_EQ(TwipsToUnits(3195), 213);
}

}  // namespace
