#include "ui/PluginListView.h"

#include <commctrl.h>

#include "core/Language.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"
#include "ui/CommonControls.h"
#include "ui/pages/BoxTips.h"

namespace vl {

namespace {

constexpr wchar_t kClassName[] = L"VelloranPluginList";
constexpr int kStatusColumn = 2;

// The state image of a row's box: 1 unticked, 2 ticked (0 while a row is being added).
int StateImage(UINT state) { return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12); }

void SetSubItemText(HWND list, int index, int column, const std::string& text) {
    std::wstring w = Widen(text);
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = w.data();
    SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void EnableListCheckBoxes(HWND list) {
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
}

bool IsItemChecked(HWND list, int index) {
    auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
    return StateImage(state) != 1;
}

void SetItemChecked(HWND list, int index, bool ticked) {
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
    SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

PluginListView::~PluginListView() {
    PluginList& model = ThePluginList();
    model.onReset = nullptr;
    model.onRowChanged = nullptr;
    Destroy();
}

bool PluginListView::Create(HWND parent, const RECT& rect, int id) {
    InitCommonControlClasses(ICC_LISTVIEW_CLASSES);
    const Place place = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    if (!CreateWnd({kClassName}, WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, "", place, parent, id))
        return false;
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0,
                            place.width, place.height, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!list_) return false;
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EnableListCheckBoxes(list_);
    EnableRowTips(list_, [](int row) {
        const auto& rows = ThePluginList().Rows();
        return static_cast<size_t>(row) < rows.size() ? PluginRowTip(rows[row].name) : std::string();
    });
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.iSubItem = column;
        wchar_t empty[] = L"";
        c.pszText = empty;
        SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    }
    ApplyTexts();
    FitColumns();

    PluginList& model = ThePluginList();
    model.onReset = [this] { Rebuild(); };
    model.onRowChanged = [this](size_t index) { UpdateRow(index); };
    Rebuild();
    return true;
}

void PluginListView::Move(const RECT& rect) {
    if (hwnd()) MoveWindow(hwnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void PluginListView::ApplyTexts() {
    if (!list_) return;
    const char* keys[] = {"KESH_plug1", "KESH_plug2", "KESH_plug3"};
    const char* designed[] = {"Plugin", "Description", "status"};
    for (int column = 0; column < 3; ++column) {
        std::string text = LangText(keys[column]);
        std::wstring w = Widen(text.empty() ? designed[column] : text);
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT;
        c.pszText = w.data();
        SendMessageW(list_, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    }
}

void PluginListView::FitColumns() {
    RECT client;
    GetClientRect(list_, &client);
    int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    if (width < 0) width = 0;
    // Name and description share the width five to eight; the status column stays hidden.
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, width * 5 / 13);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, width - width * 5 / 13);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, kStatusColumn, 0);
}

void PluginListView::Rebuild() {
    if (!list_) return;
    updating_ = true;
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    const auto& rows = ThePluginList().Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::wstring name = Widen(rows[i].name);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        int index = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (index < 0) continue;
        SetSubItemText(list_, index, 1, rows[i].description);
        SetSubItemText(list_, index, kStatusColumn, rows[i].status);
        SetItemChecked(list_, index, rows[i].checked);
    }
    updating_ = false;
}

void PluginListView::UpdateRow(size_t index) {
    const auto& rows = ThePluginList().Rows();
    if (!list_ || index >= rows.size()) return;
    updating_ = true;
    SetItemChecked(list_, static_cast<int>(index), rows[index].checked);
    SetSubItemText(list_, static_cast<int>(index), kStatusColumn, rows[index].status);
    updating_ = false;
}

LRESULT PluginListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            if (list_) {
                MoveWindow(list_, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
                FitColumns();
            }
            return 0;
        case WM_SETFOCUS:
            if (list_) SetFocus(list_);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<const NMHDR*>(lp);
            if (header && header->hwndFrom == list_) return OnNotify(header);
            break;
        }
        case WM_NCDESTROY:
            list_ = nullptr;
            break;
    }
    return DefaultProc(msg, wp, lp);
}

LRESULT PluginListView::OnNotify(const NMHDR* header) {
    if (header->code == LVN_ITEMCHANGED) {
        // A box toggled by the keyboard or the mouse: the row's status follows it.
        auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if (updating_ || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return 0;
        int before = StateImage(change->uOldState), after = StateImage(change->uNewState);
        if (before == 0 || after == 0 || before == after) return 0;
        updating_ = true;
        ThePluginList().SetChecked(static_cast<size_t>(change->iItem), after == 2);
        updating_ = false;
        return 0;
    }
    if (header->code == NM_CLICK) {
        // Mouse released over the list: the row under the pointer takes its status from its box and
        // becomes the selected row.
        auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
        LVHITTESTINFO hit = {};
        hit.pt = click->ptAction;
        int index = static_cast<int>(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (index < 0) return 0;
        DoEvents();  // lets the click's own toggle of the box take effect first
        if (!list_) return 0;
        bool ticked = IsItemChecked(list_, index);
        updating_ = true;
        ThePluginList().SetChecked(static_cast<size_t>(index), ticked);
        updating_ = false;
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
        return 0;
    }
    return 0;
}

}  // namespace vl
