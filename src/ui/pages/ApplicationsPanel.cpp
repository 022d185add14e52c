/*
 * A page that lists every application rule detected on this machine, grouped under bold category
 * headings, with a tick box on each entry that records into the shared rule selection. Create
 * builds the two-column list and shows the bare summary. The list's first paint posts
 * kFillMessage, so the scan runs after the page is visible. Fill groups the detected rules,
 * rebuilds `rows_` and the list items while `updating_` mutes notifications. LVN_ITEMCHANGING
 * refuses boxes on headings and asks before ticking an entry that carries a warning;
 * LVN_ITEMCHANGED stores accepted ticks. The import functions install a rules file or hand the
 * chosen file to plug-in import, then refill the panel.
 */
#include "ui/pages/ApplicationsPanel.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <exception>
#include <map>

#include "core/Language.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "rules/RuleRun.h"
#include "rules/Rules.h"
#include "ui/CommonControls.h"
#include "ui/pages/BoxTips.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

constexpr wchar_t kClassName[] = L"VelloranApplications";
// Posted by the list's first paint to request the single deferred fill.
constexpr UINT kFillMessage = WM_APP + 41;

// Uses the fallback whenever the language has no text for the key.
std::string Text(const char* key, const char* fallback) {
    std::string t = LangText(key);
    return t.empty() ? fallback : t;
}

// The list view keeps the state image index in bits 12 to 15. With check boxes, 0 means no box, 1
// unticked and 2 ticked.
int StateImage(UINT state) { return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12); }

void SetStateImage(HWND list, int index, int image) {
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(image);
    SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

// Puts a comma before every digit that has a multiple of three digits after it. For example,
// 1234567 becomes "1,234,567", while 999 and 0 are unchanged.
std::string Thousands(size_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Case-insensitive suffix test. A string shorter than the suffix is never a match.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && EqualsNoCase(std::string_view(s).substr(s.size() - tail.size()), tail);
}

}  // namespace

ApplicationsPanel::~ApplicationsPanel() { Destroy(); }

// Order matters: first the panel window, then the list as its child, then columns inserted blank
// and named by ApplyTexts. Then the split width is applied, and the summary is shown while
// `filled_` is still false, so it has no counts.
bool ApplicationsPanel::Create(HWND parent, const RECT& rect, int id, HWND summary) {
    InitCommonControlClasses(ICC_LISTVIEW_CLASSES);
    summary_ = summary;
    const Place place = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    // WS_EX_CONTROLPARENT lets dialog-style Tab navigation reach the list inside.
    if (!CreateWnd({kClassName}, WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, "", place, parent, id))
        return false;
    list_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 0,
        place.width, place.height, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!list_) return false;
    // LVS_EX_CHECKBOXES provides state images 1 and 2 that the tick logic reads.
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES,
                 LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    // Only entry rows have a tip. Headings and indexes past `rows_` give an empty string.
    EnableRowTips(list_, [this](int row) {
        return static_cast<size_t>(row) < rows_.size() && !rows_[row].heading ? RuleRowTip(rows_[row].name)
                                                                              : std::string();
    });
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.iSubItem = column;
        wchar_t empty[] = L"";
        c.pszText = empty;
        SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    }
    ApplyTexts();
    FitColumn();
    ShowSummary(0, 0, 0);
    return true;
}

void ApplicationsPanel::ApplyTexts() {
    if (!list_) return;
    // Renames the existing columns only, so it can run again after the language changes.
    const std::string texts[] = {Text("KESH_RuColumn1", "Application"), Text("KESH_RuColumn2", "Warning")};
    for (int column = 0; column < 2; ++column) {
        std::wstring w = Widen(texts[column]);
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT;
        c.pszText = w.data();
        SendMessageW(list_, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    }
}

// Leaves room for a vertical scroll bar and splits the remainder 55/45. For example, 400 pixels
// give 220 and 180; the second column takes the remainder, so the two always add up to the width.
void ApplicationsPanel::FitColumn() {
    RECT client;
    GetClientRect(list_, &client);
    int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    if (width < 0) width = 0;
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, width * 11 / 20);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, width - width * 11 / 20);
}

// With no database loaded and no problems recorded, only the "none" text is shown. Counts are
// added once the list has been filled. For example, 12, 2500 and 3 give "…: 12 detected of 2,500;
// 3 entries not readable".
void ApplicationsPanel::ShowSummary(size_t detected, size_t total, size_t broken) {
    if (!summary_) return;
    const RuleDatabase& db = TheRuleDatabase();
    std::string text = Text("KESH_RuTitle", "Applications (winapp2.ini)");
    if (!db.loaded && db.problems.empty()) {
        text = Text("KESH_RuNone", "No winapp2.ini beside the program.");
    } else if (filled_) {
        text += ": " + Thousands(detected) + Text("KESH_RuCount", " detected of ") + Thousands(total);
        if (broken == 1) text += "; " + Text("KESH_RuCountBroken1", "1 entry not readable (named in the log)");
        if (broken > 1) text += "; " + Thousands(broken) + Text("KESH_RuCountBroken", " entries not readable");
    }
    controls::SetCaption(summary_, text);
}

void ApplicationsPanel::Refill() {
    // Setting `filled_` first means a fill message still queued finds the list filled and does
    // nothing.
    filled_ = true;
    Fill();
}

void ApplicationsPanel::Fill() {
    if (!list_) return;
    // The file's problems go to the log once per reading, whether a run or this list reads it first.
    ReportRuleProblems();
    const RuleDatabase& db = TheRuleDatabase();
    const RuleVariables vars = CurrentRuleVariables();
    // Wait cursor for the scan. It is put back only after the list is rebuilt.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));

    // Categories in alphabetical order, entries by name within them.
    std::map<std::string, std::vector<const Rule*>> groups;
    // Counts detected rules only; the summary's total is every rule in the database.
    size_t detected = 0;
    for (const Rule& rule : db.rules) {
        if (!RuleDetected(rule, vars)) continue;
        ++detected;
        // A std::map orders its keys bytewise, so the categories are re-sorted below without
        // regard to case.
        groups[RuleCategory(rule)].push_back(&rule);
    }
    // Categories and names are compared as wide strings without regard to case.
    std::vector<std::pair<std::string, std::vector<const Rule*>>> ordered(groups.begin(), groups.end());
    auto byName = [](const std::string& a, const std::string& b) {
        return lstrcmpiW(Widen(a).c_str(), Widen(b).c_str()) < 0;
    };
    std::sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) { return byName(a.first, b.first); });
    // Each category becomes a heading row with no name or warning, followed by its entries. An
    // entry shows its display name but is ticked under its rule name.
    rows_.clear();
    for (auto& [category, rules] : ordered) {
        std::sort(rules.begin(), rules.end(), [&](const Rule* a, const Rule* b) { return byName(a->name, b->name); });
        rows_.push_back({true, category, "", ""});
        for (const Rule* r : rules) rows_.push_back({false, RuleDisplayName(*r), r->name, r->warning});
    }

    // While set, the notification handlers ignore the inserts and box changes below, so rebuilding
    // neither asks questions nor writes ticks.
    updating_ = true;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    // Reserves room for all rows before the inserts.
    SendMessageW(list_, LVM_SETITEMCOUNT, rows_.size(), 0);
    const RuleSelection& ticks = TheRuleSelection();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        // Entries are indented three spaces under their heading.
        std::wstring text = Widen(row.heading ? row.text : "   " + row.text);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = text.data();
        const int index = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // An item the list refuses gets no warning text and no box.
        if (index < 0) continue;
        if (!row.warning.empty()) {
            std::wstring warning = Widen(row.warning);
            LVITEMW sub = {};
            sub.iSubItem = 1;
            sub.pszText = warning.data();
            SendMessageW(list_, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&sub));
        }
        // A heading has no box; an entry shows what the user ticked before, and nothing else.
        SetStateImage(list_, index, row.heading ? 0 : ticks.Ticked(row.name) ? 2 : 1);
    }
    // Redrawing resumes and the list is repainted before `updating_` is cleared.
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    updating_ = false;
    SetCursor(previous);
    ShowSummary(detected, db.rules.size(), db.problems.size());
}

// Returns the first entry row with this name, or -1. Headings are skipped, since their names are
// empty.
int ApplicationsPanel::RowOf(const std::string& name) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].heading && rows_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool ApplicationsPanel::IsHeading(int row) const {
    return row >= 0 && static_cast<size_t>(row) < rows_.size() && rows_[row].heading;
}

LRESULT ApplicationsPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            if (list_) {
                // The list fills the whole panel, and the columns are refit to its new width.
                MoveWindow(list_, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
                FitColumn();
            }
            return 0;
        case WM_SETFOCUS:
            // Focus given to the panel passes straight to the list.
            if (list_) SetFocus(list_);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<const NMHDR*>(lp);
            // Only the list's notifications are handled here; all others go to the default
            // handling.
            if (header && header->hwndFrom == list_) return OnNotify(header);
            break;
        }
        case kFillMessage:
            if (!filled_) Refill();
            return 0;
        case WM_NCDESTROY:
            // The list dies with the panel. A null `list_` makes Fill, ApplyTexts and resizing
            // return early.
            list_ = nullptr;
            break;
    }
    return DefaultProc(msg, wp, lp);
}

LRESULT ApplicationsPanel::OnNotify(const NMHDR* header) {
    switch (header->code) {
        // Returning TRUE refuses the change.
        case LVN_ITEMCHANGING: {
            auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if (updating_ || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return FALSE;
            if (static_cast<size_t>(change->iItem) >= rows_.size()) return FALSE;
            const int before = StateImage(change->uOldState), after = StateImage(change->uNewState);
            // Changes that do not touch the state image, such as selection or focus, pass
            // unchecked.
            if (!(change->uNewState & LVIS_STATEIMAGEMASK) && !(change->uOldState & LVIS_STATEIMAGEMASK)) return FALSE;
            const Row& row = rows_[change->iItem];
            // A category heading never takes a box.
            if (row.heading) return after != 0 ? TRUE : FALSE;
            // Only ticking an entry that has a warning asks, with No as the default. Any answer
            // other than Yes refuses, so the box stays unticked. Unticking never asks.
            if (before == 1 && after == 2 && !row.warning.empty()) {
                const std::string question =
                    row.warning + "\r\n\r\n" + Text("KESH_RuWarnAsk", "Tick this entry anyway?");
                const int answer = TheDialogs().Ask(question, row.text + " - " + Text("KESH_RuWarnTitle", "Warning"),
                                                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
                if (answer != IDYES) return TRUE;
            }
            return FALSE;
        }
        case LVN_ITEMCHANGED: {
            auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if (updating_ || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return 0;
            if (static_cast<size_t>(change->iItem) >= rows_.size()) return 0;
            const int before = StateImage(change->uOldState), after = StateImage(change->uNewState);
            // Only a real move between unticked and ticked on an entry is stored. Boxes appearing
            // or disappearing (image 0) are ignored.
            if (before == 0 || after == 0 || before == after || rows_[change->iItem].heading) return 0;
            TheRuleSelection().SetTicked(rows_[change->iItem].name, after == 2);
            return 0;
        }
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
            // Item-level notifications are requested so headings can be drawn bold.
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // The first time the list is seen: fill it (after this paint, so the page shows at once).
                if (!filled_) PostMessageW(hwnd(), kFillMessage, 0, 0);
                return CDRF_NOTIFYITEMDRAW;
            }
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                const size_t i = draw->nmcd.dwItemSpec;
                if (i < rows_.size() && rows_[i].heading) {
                    // The bold font is built once from the list's font, or the default GUI font,
                    // and kept in `bold_` for later paints.
                    if (!bold_) {
                        LOGFONTW lf{};
                        HFONT font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
                        if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
                        GetObjectW(font, sizeof lf, &lf);
                        lf.lfWeight = FW_BOLD;
                        bold_.reset(CreateFontIndirectW(&lf));
                    }
                    SelectObject(draw->nmcd.hdc, bold_.get());
                    // CDRF_NEWFONT tells the list a different font was selected for this item.
                    draw->clrTextBk = RGB(226, 236, 248);
                    return CDRF_NEWFONT;
                }
            }
            return CDRF_DODEFAULT;
        }
    }
    return 0;
}

// Returns true when the database was reloaded. A refusal to replace returns false silently; every
// failure is reported in a dialog and returns false.
bool ImportRuleFile(const std::string& chosen) {
    const std::string target = RuleFilePath();
    auto fail = [](const std::string& text) {
        TheDialogs().Ask(text, Text("KESH_ImpFail", "Import failed"), MB_OK | MB_ICONERROR);
        return false;
    };
    DWORD error = 0;
    // A file larger than kRuleFileLimit is refused with the format message. If its attributes
    // cannot be read, the read below reports the error instead.
    if (auto attrs = QueryAttributes(ApiPath(chosen), &error);
        attrs && ((static_cast<uint64_t>(attrs->nFileSizeHigh) << 32) | attrs->nFileSizeLow) > kRuleFileLimit)
        return fail(Text("KESH_RuImportBad", "The chosen file holds no entry of the winapp2.ini format."));
    auto bytes = ReadWholeFile(chosen, &error);
    // The message shows the path and the system's text for the read error.
    if (!bytes) return fail(chosen + "\r\n" + SystemErrorText(error));
    const RuleDatabase db = ParseRules(*bytes);
    // A file that holds no entry is no database: nothing replaces the one there.
    if (db.rules.empty())
        return fail(Text("KESH_RuImportBad", "The chosen file holds no entry of the winapp2.ini format."));
    // Full paths are compared without regard to case. If either cannot be resolved, the files
    // count as different and the copy goes ahead.
    auto full = ResolveFullPath(chosen);
    auto installed = ResolveFullPath(target);
    if (full && installed && EqualsNoCase(Narrow(*full), Narrow(*installed))) {
        // The installed file itself: read it again, nothing to copy.
        LoadRuleDatabase();
        return true;
    }
    // An existing file is replaced only after a Yes, with No as the default.
    if (FileExists(target) &&
        TheDialogs().Ask(Text("KESH_RuReplace", "A winapp2.ini is already beside the program. Replace it?"), kAppTitle,
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    // The bytes as read, so that what was checked is what is installed.
    if (!WriteWholeFile(target, *bytes)) return fail(target + "\r\n" + SystemErrorText(GetLastError()));
    // The count shown comes from the reloaded database.
    LoadRuleDatabase();
    TheDialogs().Ask(Thousands(TheRuleDatabase().rules.size()) + Text("KESH_RuImported", " entries were installed."),
                     kAppTitle, MB_OK | MB_ICONINFORMATION);
    return true;
}

void ImportPluginOrRules(HWND owner, ApplicationsPanel* panel) {
    const std::string chosen = TheDialogs().OpenFile(Text("KESH_PF", "Velloran plug-ins ") + "(*.eep)|*.eep|" +
                                                         Text("KESH_RuPF", "Application rules ") + "(*.ini)|*.ini",
                                                     OFN_HIDEREADONLY | OFN_EXPLORER);
    // A cancelled dialog yields a blank choice, which does nothing.
    if (Trim(chosen).empty()) return;
    // Anything not ending in .ini goes to plug-in import.
    if (!EndsWithNoCase(Trim(chosen), ".ini")) {
        ImportPluginFile(chosen);
        return;
    }
    bool imported = false;
    // An exception while importing is reported with the path, and the panel is left as it was.
    try {
        imported = ImportRuleFile(chosen);
    } catch (const std::exception& e) {
        // An import that stops half-way says so rather than nothing.
        TheDialogs().Ask(chosen + "\r\n" + e.what(), Text("KESH_ImpFail", "Import failed"), MB_OK | MB_ICONERROR);
        return;
    }
    // Refill also fills a panel that has not been shown yet, and no panel skips this step.
    if (imported && panel) panel->Refill();
}

}  // namespace vl
