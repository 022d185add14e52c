#include "ui/LogListView.h"

#include <commctrl.h>

#include "core/CleaningLog.h"
#include "platform/Text.h"

namespace vl {

HWND LogListView::Create(HWND parent, int id, const Place& at) {
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                at.x, at.y, at.width, at.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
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
    return hwnd();
}

void LogListView::Attach() {
    if (!hwnd()) return;
    ListView_DeleteAllItems(hwnd());
    Detach();
    log_ = &TheLog();
    for (const LogRow& row : log_->Rows()) AppendRow(row.task, row.status);
    log_->AddObserver(this);
}

void LogListView::Detach() {
    if (!log_) return;
    log_->RemoveObserver(this);
    log_ = nullptr;
}

void LogListView::LogCleared() {
    ListView_DeleteAllItems(hwnd());
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT LogListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A list that is gone mirrors nothing.
    if (msg == WM_DESTROY) Detach();
    return DefaultProc(msg, wp, lp);
}

void LogListView::AppendRow(const std::string& task, const std::string& status) {
    std::wstring wtask = Widen(task), wstatus = Widen(status);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(hwnd());
    item.pszText = wtask.data();
    int index = ListView_InsertItem(hwnd(), &item);
    if (index < 0) return;
    ListView_SetItemText(hwnd(), index, 1, wstatus.data());
    ListView_EnsureVisible(hwnd(), index, FALSE);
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

int LogListView::RowCount() const { return hwnd() ? ListView_GetItemCount(hwnd()) : 0; }

std::string LogListView::CellText(int row, int column) const {
    wchar_t buf[1024] = {};
    ListView_GetItemText(hwnd(), row, column, buf, 1024);
    return Narrow(buf);
}

}  // namespace vl
