/*
 * The list is created with LVS_OWNERDATA, so it holds only a row count. Flush sets that count from
 * the log, and OnNotify fills each cell from the log's rows when the list asks for it. While the
 * list is attached, the log's observer calls decide when to flush: an append waits on a timer for
 * at most kRepaintMs, while a clear or an insertion flushes at once and repaints. A tooltip
 * covering the client area is fed by TrackTip on each mouse move and gets its text through
 * TTN_GETDISPINFOW.
 */
#include "ui/LogListView.h"

#include <commctrl.h>

#include <algorithm>

#include "core/CleaningLog.h"
#include "platform/Text.h"

namespace vl {

HWND LogListView::Create(HWND parent, int id, const Place& at) {
    HWND list = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA, at.x, at.y,
        at.width, at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
        nullptr);
    if (!list || !Subclass(list)) return nullptr;
    ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT);
    const int dpi = WindowDpi(list);
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = Scale(300, dpi);
    col.pszText = const_cast<wchar_t*>(L"Task");
    ListView_InsertColumn(hwnd(), 0, &col);
    col.cx = Scale(267, dpi);
    col.pszText = const_cast<wchar_t*>(L"Status");
    ListView_InsertColumn(hwnd(), 1, &col);

    // One tool over the whole list; its text is asked for when it shows and is empty over a row shown whole,
    // so it shows only where there is more to read.
    tip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (tip_) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = list;
        tool.uId = 1;
        // LPSTR_TEXTCALLBACKW makes the tooltip send TTN_GETDISPINFOW to the list each time it
        // shows; WndProc handles it.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        GetClientRect(list, &tool.rect);
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Long paths wrap instead of running off the screen.
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scale(600, dpi));
    }
    return hwnd();
}

bool LogListView::RowIsCut(int row) const {
    // No list, no log, or a row out of range counts as not cut.
    if (!hwnd() || !log_ || row < 0 || static_cast<size_t>(row) >= log_->Rows().size()) return false;
    const LogRow& r = log_->Rows()[static_cast<size_t>(row)];
    RECT client;
    GetClientRect(hwnd(), &client);
    // The list keeps a margin on both sides of a cell's text.
    const int margin = Scale(12, WindowDpi(hwnd()));
    for (int column = 0; column < 2; ++column) {
        const std::wstring text = Widen(column == 0 ? r.task : r.status);
        if (text.empty()) continue;
        RECT cell = {};
        if (!ListView_GetSubItemRect(hwnd(), row, column, LVIR_BOUNDS, &cell)) continue;
        // The first column's bounds are the whole row's; its own width is the column's.
        if (column == 0) cell.right = cell.left + ListView_GetColumnWidth(hwnd(), 0);
        // Only the part of the cell inside the client area counts. A 300-pixel task column
        // starting at 0 in a 250-pixel-wide client shows 250, so a text 260 wide plus a 12-pixel
        // margin (272) is cut.
        const int shown = std::min(cell.right, client.right) - std::max(cell.left, client.left);
        const int needed = ListView_GetStringWidth(hwnd(), text.c_str()) + margin;
        if (needed > shown) return true;
    }
    return false;
}

std::string LogListView::TipText() const { return Narrow(tipText_); }

void LogListView::TrackTip(LPARAM at) {
    if (!tip_) return;
    // The tooltip does not see the list's mouse input by itself, so each move is relayed to it as
    // a message.
    MSG msg = {hwnd(), WM_MOUSEMOVE, 0, at, GetMessageTime(), {}};
    LVHITTESTINFO hit = {};
    hit.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    int row = ListView_SubItemHitTest(hwnd(), &hit);
    // Only a hit on a row's item counts; a point below the last row counts as no row.
    if (!(hit.flags & LVHT_ONITEM)) row = -1;
    if (row != tipRow_) {
        // Another row: the shown tip goes, and the next one asks for its own text.
        tipRow_ = row;
        SendMessageW(tip_, TTM_POP, 0, 0);
    }
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

namespace {
constexpr UINT_PTR kFlushTimer = 1;
}

void LogListView::Attach() {
    if (!hwnd()) return;
    // Detaching first keeps the list from observing the log twice when Attach is called again.
    Detach();
    log_ = &TheLog();
    log_->AddObserver(this);
    Flush();
}

void LogListView::Detach() {
    if (!log_) return;
    log_->RemoveObserver(this);
    log_ = nullptr;
    // With log_ null, Flush sets the count to zero, so a detached list shows no rows.
    if (hwnd()) Flush();
}

void LogListView::Flush() const {
    if (!hwnd()) return;
    if (timer_) KillTimer(hwnd(), kFlushTimer);
    timer_ = false;
    shown_ = GetTickCount64();
    const int count = log_ ? static_cast<int>(log_->Rows().size()) : 0;
    // An unchanged count needs no update; LogCleared and RowsInserted repaint for changes that the
    // count does not show.
    if (count == ListView_GetItemCount(hwnd())) return;
    // LVSICF_NOSCROLL keeps the count change from scrolling the list; EnsureVisible then brings
    // the newest row into view.
    ListView_SetItemCountEx(hwnd(), count, LVSICF_NOSCROLL);
    if (count > 0) ListView_EnsureVisible(hwnd(), count - 1, FALSE);
}

void LogListView::RowAppended(const LogRow&) {
    if (!hwnd() || timer_) return;
    // Example: after a flush at 1000 ms, an append at 1020 ms sets a 30 ms timer, and appends made
    // before it fires return above. An append at 1060 ms flushes at once.
    const ULONGLONG since = GetTickCount64() - shown_;
    if (since >= kRepaintMs) return Flush();
    timer_ = SetTimer(hwnd(), kFlushTimer, static_cast<UINT>(kRepaintMs - since), nullptr) != 0;
    // When no timer can be set, the rows are taken in right away.
    if (!timer_) Flush();
}

void LogListView::LogCleared() {
    Flush();
    // Flush only changes the count; the redraw drops texts the list drew from rows the log no
    // longer has.
    InvalidateRect(hwnd(), nullptr, TRUE);
}

// Rows shown already moved down: the list is redrawn from the log.
void LogListView::RowsInserted(size_t, const std::vector<LogRow>&) {
    Flush();
    if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

bool LogListView::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != hwnd() || header.code != LVN_GETDISPINFOW) return false;
    auto& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
    // Returns true for every LVN_GETDISPINFOW from this list, even when there is no buffer to
    // fill.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return true;
    // The text starts empty, so a row outside the log shows blank; lstrcpynW below cuts a longer
    // text to cchTextMax, terminator included.
    item.pszText[0] = L'\0';
    if (!log_ || item.iItem < 0 || static_cast<size_t>(item.iItem) >= log_->Rows().size()) return true;
    const LogRow& row = log_->Rows()[static_cast<size_t>(item.iItem)];
    const std::wstring text = Widen(item.iSubItem == 0 ? row.task : row.status);
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
    return true;
}

LRESULT LogListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kFlushTimer) {
        Flush();
        return 0;
    }
    if (msg == WM_MOUSEMOVE) TrackTip(lp);
    if (msg == WM_NOTIFY && tip_ && reinterpret_cast<const NMHDR*>(lp)->hwndFrom == tip_) {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lp);
        if (header.code == TTN_GETDISPINFOW) {
            auto& info = *reinterpret_cast<NMTTDISPINFOW*>(lp);
            // tipText_ is a member because the tooltip reads lpszText after this handler returns;
            // an empty text keeps the tip hidden.
            tipText_.clear();
            if (RowIsCut(tipRow_)) {
                const LogRow& r = log_->Rows()[static_cast<size_t>(tipRow_)];
                tipText_ = Widen(r.task) + (r.status.empty() ? L"" : L"\r\n" + Widen(r.status));
            }
            info.lpszText = tipText_.data();
            info.szText[0] = L'\0';
            info.hinst = nullptr;
            return 0;
        }
    }
    if (msg == WM_SIZE && tip_) {
        // The tool covers the list as it is now.
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd();
        tool.uId = 1;
        GetClientRect(hwnd(), &tool.rect);
        // Without this, the tool would keep the client rectangle it had at creation and would miss
        // a list that has grown.
        SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // A list that is gone mirrors nothing.
    if (msg == WM_DESTROY) {
        // The tooltip is owned by the list and goes first; Detach stops log notifications to a
        // window that is being destroyed.
        if (tip_) DestroyWindow(tip_);
        tip_ = nullptr;
        Detach();
        if (timer_) KillTimer(hwnd(), kFlushTimer);
        timer_ = false;
    }
    return DefaultProc(msg, wp, lp);
}

void LogListView::SetColumnHeaders(const std::string& task, const std::string& status) {
    std::wstring wtask = Widen(task), wstatus = Widen(status);
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT;
    col.pszText = wtask.data();
    ListView_SetColumn(hwnd(), 0, &col);
    col.pszText = wstatus.data();
    ListView_SetColumn(hwnd(), 1, &col);
}

void LogListView::SetColumnWidths(int taskPixels, int statusPixels) {
    ListView_SetColumnWidth(hwnd(), 0, taskPixels);
    ListView_SetColumnWidth(hwnd(), 1, statusPixels);
}

void LogListView::MakeHeaderFlat() {
    HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd(), LVM_GETHEADER, 0, 0));
    if (!header) return;
    LONG_PTR style = GetWindowLongPtrW(header, GWL_STYLE);
    SetWindowLongPtrW(header, GWL_STYLE, style ^ HDS_BUTTONS);
}

int LogListView::RowCount() const {
    if (!hwnd()) return 0;
    // Flushing first keeps a pending timer from making the count lag behind the log.
    Flush();
    return ListView_GetItemCount(hwnd());
}

std::string LogListView::CellText(int row, int column) const {
    wchar_t buf[1024] = {};
    // Text longer than 1023 characters comes back cut.
    ListView_GetItemText(hwnd(), row, column, buf, 1024);
    return Narrow(buf);
}

}  // namespace vl
