/*
 * Maps box control ids to language keys and shows those texts as tooltips. The table is built once
 * from rows of consecutive ids, each key a prefix plus the box's index, and BoxTipKey searches it.
 * AttachBoxTips makes one tooltip per page, adds every descendant control that has a key, and
 * leaves the text to be asked for; a subclass on the tooltip answers each request from the
 * language table at that moment. EnableRowTips instead subclasses a list view and moves one tool
 * over the row under the pointer, its text from the caller's function; RuleRowTip builds such a
 * text from a rule's file and registry keys.
 */
#include "ui/pages/BoxTips.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browsers/ProfileCleaners.h"
#include "core/Language.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "rules/Rules.h"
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
    // Static, so the c_str() pointers handed out in each BoxTip stay valid after BuildTable
    // returns.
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
    // Indices are gathered instead of pointers: keys may reallocate while it grows, so c_str() is
    // read only at the end, once every key is in place.
    std::vector<std::pair<int, size_t>> ids;
    for (const BoxRow& row : rows)
        for (int i = 0; i < row.count; ++i) {
            ids.emplace_back(row.first + i, keys.size());
            // For example the row {kIdDelLevel, 3, "KESH_TipLevel"} gives KESH_TipLevel0 to
            // KESH_TipLevel2 for ids kIdDelLevel to kIdDelLevel + 2; the four profile rows share
            // one prefix, so item i has the same key on every panel.
            keys.push_back(row.prefix + std::to_string(i));
        }
    // The scheduling option stands alone, and its key has no index.
    ids.emplace_back(OptionsPage::kIdScheduling, keys.size());
    keys.push_back("KESH_TipSched");
    std::vector<BoxTip> table;
    for (const auto& [id, key] : ids) table.push_back({id, keys[key].c_str()});
    return table;
}

// Two calls to the converter: the first measures the bytes needed, the second writes them; a
// failed measure gives an empty string.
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
            // Other notifications go on to the default handling.
            if (header->code != TTN_GETDISPINFOW && header->code != TTN_GETDISPINFOA) break;
            // The tools are added with TTF_IDISHWND, so idFrom is the control's handle, and its
            // control id leads to the key.
            const char* key = BoxTipKey(GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
            // Static, so the pointer put in lpszText still points at live text after the handler
            // returns; each request overwrites the last one.
            static std::wstring wide;
            static std::string narrow;
            wide = key ? Widen(LangText(key)) : std::wstring();
            if (header->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
                info->lpszText = wide.data();
                info->hinst = nullptr;
            } else {
                // An ANSI request gets the same text converted to the system code page.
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

// EnumChildWindows calls this for each descendant of the page; a control without a key is skipped,
// and TRUE is returned in every case so the walk goes on.
BOOL CALLBACK AddTool(HWND control, LPARAM param) {
    auto* attach = reinterpret_cast<Attach*>(param);
    if (!BoxTipKey(GetDlgCtrlID(control))) return TRUE;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    // TTF_SUBCLASS lets the tooltip watch the control's mouse itself, and with hwnd set to the
    // tooltip, the callback text request comes back to TipProc.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = attach->tip;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    if (SendMessageW(attach->tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) ++attach->count;
    return TRUE;
}

constexpr UINT_PTR kRowTipsId = 0x7149;

struct RowTips {
    HWND tip;
    std::function<std::string(int)> text;
    int row;  // the row whose text the tool holds, -1 for none
};

LRESULT CALLBACK RowTipProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data) {
    auto* state = reinterpret_cast<RowTips*>(data);
    if (msg == WM_MOUSEMOVE) {
        LVHITTESTINFO hit = {};
        hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The row under the pointer, or -1 where there is none.
        const int row = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // Only a change of row does anything; moving within one row leaves the tip as it is.
        if (row != state->row) {
            state->row = row;
            // Hides any tip still showing for the row just left.
            SendMessageW(state->tip, TTM_POP, 0, 0);
            TTTOOLINFOW tool = {};
            tool.cbSize = sizeof tool;
            tool.hwnd = list;
            tool.uId = 1;
            // LVM_GETITEMRECT reads the kind of rectangle from its left field, so LVIR_BOUNDS asks
            // for the whole row.
            RECT bounds = {LVIR_BOUNDS};
            // Off any row, or when the rectangle cannot be read, the tool's rectangle is left
            // empty.
            if (row >= 0 && SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)))
                tool.rect = bounds;
            SendMessageW(state->tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
            std::wstring text = row >= 0 ? Widen(state->text(row)) : std::wstring();
            tool.lpszText = text.data();
            SendMessageW(state->tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    } else if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(list, RowTipProc, id);
        // The state EnableRowTips allocated is freed as the list goes away.
        delete state;
    }
    return DefSubclassProc(list, msg, wp, lp);
}

}  // namespace

std::span<const BoxTip> BoxTips() {
    // Built on the first call only; every later call returns the same table.
    static const std::vector<BoxTip> table = BuildTable();
    return table;
}

// A linear search; nullptr when no box has this id.
const char* BoxTipKey(int id) {
    for (const BoxTip& tip : BoxTips())
        if (tip.id == id) return tip.key;
    return nullptr;
}

void AttachBoxTips(HWND page) {
    if (!page) return;
    // Owned by the main window, so it goes with it; one tooltip serves all of a page's boxes.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(page, GA_ROOT),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    // When the tooltip cannot be made, the page simply has no tips.
    if (!tip) return;
    SetWindowSubclass(tip, TipProc, 1, 0);
    Attach attach = {tip, 0};
    EnumChildWindows(page, AddTool, reinterpret_cast<LPARAM>(&attach));
    // A page with no described control keeps no tooltip window.
    if (attach.count == 0) {
        DestroyWindow(tip);
        return;
    }
    // A sentence wraps at a readable width, and stays long enough to be read.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, MulDiv(360, WindowDpi(page), 96));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

void EnableRowTips(HWND list, std::function<std::string(int row)> text) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(list, GA_ROOT),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) return;
    // One tool whose place is the row under the pointer: leaving the row ends its tip, and the next row's
    // text is in place before the tooltip hears of the move.
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = list;
    tool.uId = 1;
    // The tool starts with an empty text; RowTipProc puts each row's text in as the pointer moves.
    wchar_t none[] = L"";
    tool.lpszText = none;
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        DestroyWindow(tip);
        return;
    }
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, MulDiv(420, WindowDpi(list), 96));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    // Lives until RowTipProc sees WM_NCDESTROY on the list and deletes it.
    auto* state = new RowTips{tip, std::move(text), -1};
    SetWindowSubclass(list, RowTipProc, kRowTipsId, reinterpret_cast<DWORD_PTR>(state));
}

std::string PluginRowTip(const std::string& pluginName) {
    return PluginContentsText(ReadPluginContents(PluginFilePath(pluginName)));
}

std::string RuleRowTip(const std::string& ruleName) {
    // The loop does not stop at a match, so with duplicate names the last rule wins.
    const Rule* rule = nullptr;
    for (const Rule& r : TheRuleDatabase().rules)
        if (r.name == ruleName) rule = &r;
    if (!rule) return {};
    // At most 12 lines are listed and the rest are counted: 15 keys give 12 lines and a closing
    // "... 3" line.
    constexpr size_t kLimit = 12;
    std::vector<std::string> lines;
    size_t more = 0;
    auto add = [&](std::string line) {
        if (lines.size() < kLimit)
            lines.push_back(std::move(line));
        else
            ++more;
    };
    for (const FileKey& key : rule->fileKeys) {
        std::string patterns;
        // Patterns are joined with ";", e.g. *.log and *.tmp give *.log;*.tmp.
        for (const std::string& p : key.patterns) patterns += (patterns.empty() ? "" : ";") + p;
        // A file key reads as folder\patterns, with a note for Recurse and another for any other
        // flag but None.
        add(LangText("KESH_TipFiles") + " " + key.folder + "\\" + patterns +
            (key.flag == FileKeyFlag::None      ? std::string()
             : key.flag == FileKeyFlag::Recurse ? " " + LangText("KESH_TipBelow")
                                                : " " + LangText("KESH_TipSelf")));
    }
    for (const RegKey& key : rule->regKeys)
        add(key.hasValue ? LangText("KESH_TipValue") + " " + key.value + " (" + key.key + ")" : key.key);
    // A warning, when present, leads on a line of its own; a rule without any key shows it
    // followed by the "none" text.
    std::string text = rule->warning.empty() ? std::string() : rule->warning + "\r\n";
    if (lines.empty()) return text + LangText("KESH_TipRuleNone");
    text += LangText("KESH_TipRemoves");
    for (const std::string& line : lines) text += "\r\n  " + line;
    if (more) text += "\r\n  ... " + std::to_string(more) + " " + LangText("KESH_TipMore");
    return text;
}

}  // namespace vl
