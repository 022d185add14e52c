// The log list: a row cut short by its columns can be read whole in a tooltip, reached with the mouse.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <string>

#include "core/CleaningLog.h"
#include "platform/Text.h"
#include "support/ControlHarness.h"
#include "support/RealInput.h"
#include "ui/LogListView.h"

using namespace vl;

namespace {

// A host that hands the list's notifications to it, as the main window does.
class ListHost : public vt::Host {
public:
    LogListView list;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_NOTIFY && list.OnNotify(*reinterpret_cast<const NMHDR*>(lp))) return 0;
        return Host::WndProc(msg, wp, lp);
    }
};

POINT CellCentre(HWND list, int row, int column) {
    RECT cell = {};
    ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell);
    if (column == 0) cell.right = cell.left + ListView_GetColumnWidth(list, 0);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

bool TipShown(const LogListView& list) { return IsWindowVisible(list.TipWindow()) != FALSE; }

}  // namespace

TEST(LogList, ACutRowShowsWholeInATooltipUnderTheMouseAndARowShownWholeShowsNone) {
    InitCommonControls();
    TheLog().Clear();
    const std::string longPath =
        "C:\\Users\\someone\\AppData\\Local\\Google\\Chrome\\User Data\\Profile 3\\Service Worker\\CacheStorage\\"
        "4f0a9c1e2b7d\\index-dir\\the-real-end-of-the-path.tmp";
    const std::string longStatus = "Partly failed: 3 items, 1.50 KB removed; rows that failed: 2 (access is denied)";
    TheLog().Append({"Short task", "done"});
    TheLog().Append({longPath, "would erase"});
    TheLog().Append({"Temporary files", longStatus});

    ListHost host;
    ASSERT_TRUE(host.Make(600, 240));
    ASSERT_TRUE(host.list.Create(host.hwnd(), 100, {0, 0, 600, 240}));
    host.list.Attach();
    ASSERT_EQ(host.list.RowCount(), 3);
    HWND list = host.list.hwnd();
    ASSERT_TRUE(host.list.TipWindow());

    // Cut in the task column, in the status column, or neither; a column wider than the list is cut where the
    // list ends.
    EXPECT_FALSE(host.list.RowIsCut(0));
    EXPECT_TRUE(host.list.RowIsCut(1));
    EXPECT_TRUE(host.list.RowIsCut(2));
    EXPECT_FALSE(host.list.RowIsCut(3)) << "no such row";
    host.list.SetColumnWidths(3000, 100);
    EXPECT_TRUE(host.list.RowIsCut(1)) << "wide enough, but the list shows only its start";
    host.list.SetColumnWidths(300, 267);

    vt::BringToFront(host.hwnd());
    struct Case {
        int row, column;
        std::string whole;  // empty: no tooltip
    } cases[] = {{1, 0, longPath + "\r\nwould erase"},
                 {0, 0, ""},
                 {2, 1, "Temporary files\r\n" + longStatus},
                 {0, 1, ""},
                 {1, 1, longPath + "\r\nwould erase"}};  // any cell of a cut row
    for (const Case& c : cases) {
        vt::MoveTo(list, CellCentre(list, c.row, c.column));
        // The tooltip waits for the mouse to rest (half a second by default).
        const bool shown = vt::PumpUntil([&] { return TipShown(host.list); }, c.whole.empty() ? 1500 : 4000);
        EXPECT_EQ(shown, !c.whole.empty()) << "row " << c.row << " column " << c.column;
        EXPECT_EQ(host.list.TipText(), c.whole) << "row " << c.row;
        // Away from the list, the tip goes.
        vt::MoveTo(host.hwnd(), {-50, -50});
        vt::PumpUntil([&] { return !TipShown(host.list); }, 2000);
    }

    host.list.Detach();
    host.list.Destroy();
    host.Destroy();
    TheLog().Clear();
}
