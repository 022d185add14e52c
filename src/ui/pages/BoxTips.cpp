#include "ui/pages/BoxTips.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "browsers/CurrentBrowsers.h"
#include "core/Language.h"
#include "platform/Text.h"
#include "ui/Wnd.h"
#include "ui/pages/BrowsersPage.h"
#include "ui/pages/NetscapePage.h"
#include "ui/pages/OptionsPage.h"
#include "ui/pages/SecureDeletionPage.h"
#include "ui/pages/WindowsHistoriesPage.h"

namespace vl {

namespace {

// Rows of boxes with consecutive ids whose keys are `prefix` followed by 0, 1, ...
struct BoxRow {
    int first, count;
    const char* prefix;
};

std::vector<BoxTip> BuildTable() {
    static std::vector<std::string> keys;  // the keys' storage, for the life of the program
    const BoxRow rows[] = {
        {WindowsHistoriesPage::kIdCleanSettings, WindowsHistoriesPage::kBoxes, "KESH_TipWin"},
        {BrowsersPage::kIdIESettings, 8, "KESH_TipIE"},
        {BrowsersPage::kIdMozillaSettings, 7, "KESH_TipMoz"},
        {BrowsersPage::kIdChromeSetting, 5, "KESH_TipChr"},
        {BrowsersPage::kIdOperaSettings, 5, "KESH_TipOpr"},
        {BrowsersPage::ProfileItemId(0, 0), kBrowserItemCount, "KESH_TipProf"},
        {BrowsersPage::ProfileItemId(1, 0), kBrowserItemCount, "KESH_TipProf"},
        {BrowsersPage::ProfileItemId(2, 0), kBrowserItemCount, "KESH_TipProf"},
        {BrowsersPage::ProfileItemId(3, 0), kBrowserItemCount, "KESH_TipProf"},
        {NetscapePage::kIdNetScape, NetscapePage::kBoxes, "KESH_TipNS"},
        {SecureDeletionPage::kIdDelLevel, 3, "KESH_TipLevel"},
        {OptionsPage::kIdStartup, 4, "KESH_TipStart"},
    };
    std::vector<std::pair<int, size_t>> ids;
    for (const BoxRow& row : rows)
        for (int i = 0; i < row.count; ++i) {
            ids.emplace_back(row.first + i, keys.size());
            keys.push_back(row.prefix + std::to_string(i));
        }
    ids.emplace_back(OptionsPage::kIdScheduling, keys.size());
    keys.push_back("KESH_TipSched");
    std::vector<BoxTip> table;
    for (const auto& [id, key] : ids) table.push_back({id, keys[key].c_str()});
    return table;
}

std::string ToCodePage(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

// The tool's text is asked for when it shows: WM_NOTIFY comes to the tooltip itself (the tools name it as
// the window that answers), and the language table answers in the language of the moment.
LRESULT CALLBACK TipProc(HWND tip, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    switch (msg) {
        case WM_NOTIFYFORMAT:
            // Asked when a tool is added: the texts are given in Unicode.
            if (lp == NF_QUERY) return NFR_UNICODE;
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            if (header->code != TTN_GETDISPINFOW && header->code != TTN_GETDISPINFOA) break;
            const char* key = BoxTipKey(GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
            static std::wstring wide;
            static std::string narrow;
            wide = key ? Widen(LangText(key)) : std::wstring();
            if (header->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
                info->lpszText = wide.data();
                info->hinst = nullptr;
            } else {
                narrow = ToCodePage(wide);
                auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
                info->lpszText = narrow.data();
                info->hinst = nullptr;
            }
            return 0;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(tip, TipProc, id);
            break;
    }
    return DefSubclassProc(tip, msg, wp, lp);
}

struct Attach {
    HWND tip;
    int count;
};

BOOL CALLBACK AddTool(HWND control, LPARAM param) {
    auto* attach = reinterpret_cast<Attach*>(param);
    if (!BoxTipKey(GetDlgCtrlID(control))) return TRUE;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = attach->tip;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    if (SendMessageW(attach->tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) ++attach->count;
    return TRUE;
}

}  // namespace

std::span<const BoxTip> BoxTips() {
    static const std::vector<BoxTip> table = BuildTable();
    return table;
}

const char* BoxTipKey(int id) {
    for (const BoxTip& tip : BoxTips())
        if (tip.id == id) return tip.key;
    return nullptr;
}

void AttachBoxTips(HWND page) {
    if (!page) return;
    // Owned by the main window, so it goes with it; one tooltip serves all of a page's boxes.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               GetAncestor(page, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) return;
    SetWindowSubclass(tip, TipProc, 1, 0);
    Attach attach = {tip, 0};
    EnumChildWindows(page, AddTool, reinterpret_cast<LPARAM>(&attach));
    if (attach.count == 0) {
        DestroyWindow(tip);
        return;
    }
    // A sentence wraps at a readable width, and stays long enough to be read.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, MulDiv(360, WindowDpi(page), 96));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

}  // namespace vl
