/*
 * Builds the browsers page: a column of browser labels on the left and, on the right, one stacked
 * panel per browser holding its boxes, an every-profile group and select, deselect and cookie
 * buttons. Clicking a label brings its panel to the front and hides the others, so one panel is
 * visible at a time. The boxes live in BoxArrays: Internet Explorer's bound to settings,
 * Mozilla's, Chrome's and Opera's to the browser selections, and each every-profile group to the
 * profile item selections. OnCommand hands box clicks to their array and the select buttons to
 * SetAll on a panel's boxes and its profile items.
 */
#include "ui/pages/BrowsersPage.h"

#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/CookiesWindow.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

// N gives the count, and the accessor is called on every read and write, so the array is reached
// afresh each time rather than held.
template <size_t N>
BoxArray SelectionBoxes(int first, std::array<bool, N>& (*selections)()) {
    return BoxArray(
        first, static_cast<int>(N), [selections](int i) { return selections()[i]; },
        [selections](int i, bool on) { selections()[i] = on; });
}

std::array<bool, 7>& Firefox() { return TheBrowserSelections().firefox; }
std::array<bool, 5>& Chrome() { return TheBrowserSelections().chrome; }
std::array<bool, 5>& Opera() { return TheBrowserSelections().opera; }

struct PanelDesign {
    const char* label;
    const char* heading;
    BrowserMark mark;
    std::vector<const char*> boxes;
    int firstBox, selectAll, deselectAll;
};

// Indexed by panel number, in the same order as boxes_, since OnCommand uses one index b for both;
// Edge has no boxes and firstBox 0, so its panel gets only the heading, the profile group and the
// buttons.
const PanelDesign& Design(int browser) {
    static const PanelDesign designs[BrowsersPage::kPanelCount] = {
        {"  IE Histories",
         "   Internet Explorer Histories",
         BrowserMark::InternetExplorer,
         {"Clear Internet Explorer History", "Clear Cache (Temporary Internet Files)", "Clear Cookies",
          "Clear Visited URL", "Clear Typed URL", "Clear Locked Index.dat Files", "Clear AutoComplete Forms Data",
          "Clear AutoComplete Passwords"},
         BrowsersPage::kIdIESettings,
         BrowsersPage::kIdIESelectAll,
         BrowsersPage::kIdIEDeselectAll},
        {"  Mozilla Histories",
         "   Mozilla Histories",
         BrowserMark::Mozilla,
         {"Clear Mozilla History", "Clear Cache (Temporary Files)", "Clear Cookies", "Clear Saved Password",
          "Clear Search History", "Clear Auto Complete Forms Data", "Clear Download History"},
         BrowsersPage::kIdMozillaSettings,
         BrowsersPage::kIdMozillaSelectAll,
         BrowsersPage::kIdMozillaDeSelectAll},
        {" Chrome Histories",
         "   Google Chrome Histories",
         BrowserMark::Chrome,
         {"Clear History", "Clear Cache (Temporary Files)", "Clear Cookies", "Clear Visited URL", "Clear Thumbnail"},
         BrowsersPage::kIdChromeSetting,
         BrowsersPage::kIdChromeSelectAll,
         BrowsersPage::kIdChromeDeSelectAll},
        {"  Opera Histories",
         "   Opera Histories",
         BrowserMark::Opera,
         {"Clear Opera History", "Clear Cache (Temporary Files)", "Clear Cookies", "Clear Visited URL",
          "Clear Download History"},
         BrowsersPage::kIdOperaSettings,
         BrowsersPage::kIdOperaSelectAll,
         BrowsersPage::kIdOperaDeSelectAll},
        {"  Edge Histories",
         "   Microsoft Edge Histories",
         BrowserMark::Edge,
         {},
         0,
         BrowsersPage::kIdEdgeSelectAll,
         BrowsersPage::kIdEdgeDeselectAll},
    };
    return designs[browser];
}

// A language text, or the English one where the table has none.
std::string Text(const char* key, const char* english) {
    // An empty text counts as missing.
    std::string text = LangText(key);
    return text.empty() ? english : text;
}

// The panel that holds a browser's every-profile boxes.
ItemPanel ItemPanelOf(int browser) {
    // Every caller skips Internet Explorer, which has no every-profile group, so the default
    // serves Chrome.
    switch (browser) {
        case BrowsersPage::kMozilla:
            return ItemPanel::Firefox;
        case BrowsersPage::kEdge:
            return ItemPanel::Edge;
        case BrowsersPage::kOpera:
            return ItemPanel::Opera;
        default:
            return ItemPanel::Chrome;
    }
}

const char* ProfileItemsHeading(int browser) {
    switch (browser) {
        case BrowsersPage::kMozilla:
            return "Every Firefox profile:";
        case BrowsersPage::kChrome:
            return "Every profile of Chrome, Brave and Vivaldi:";
        case BrowsersPage::kEdge:
            return "Every Edge profile:";
        default:
            return "Every Opera profile:";
    }
}

// One caption per browser item; the array's size ties it to kBrowserItemCount.
constexpr const char* kProfileItemCaptions[kBrowserItemCount] = {"History",
                                                                  "Cookies",
                                                                  "Cache (also code and GPU caches)",
                                                                  "Saved form data",
                                                                  "Saved passwords",
                                                                  "Download history",
                                                                  "Session files (closes open tabs)",
                                                                  "Thumbnails and top sites",
                                                                  "Saved addresses and cards"};

// Rows of boxes 24 units apart, so the older items and the every-profile ones fit above the buttons.
constexpr int kBoxPitch = 24;

// Box i of item panel p has the id ProfileItemId(p, i) and stands for BrowserItem(i).
BoxArray ProfileItemBoxes(ItemPanel panel) {
    return BoxArray(
        BrowsersPage::ProfileItemId(int(panel), 0), kBrowserItemCount,
        [panel](int i) { return TheProfileItemSelections().at(panel, BrowserItem(i)); },
        [panel](int i, bool on) { TheProfileItemSelections().at(panel, BrowserItem(i)) = on; });
}

}  // namespace

// The four arrays go in panel order, Internet Explorer, Mozilla, Chrome, Opera, because OnCommand
// reaches them as boxes_[b].
BrowsersPage::BrowsersPage()
    : Page(kIndex),
      boxes_{BoxArray::ForSettings(kIdIESettings, kCleanSettings,
                                   {"NetHistory", "IETempFiles", "NetCookies", "NetVisitedUrls", "NetTypedUrls",
                                    "IndexDatFiles", "IEAutoComplete", "IEAutoPass"}),
             SelectionBoxes(kIdMozillaSettings, Firefox), SelectionBoxes(kIdChromeSetting, Chrome),
             SelectionBoxes(kIdOperaSettings, Opera)} {
    // One array per item panel in ItemPanel order, so itemBoxes_[int(panel)] is that panel's
    // group.
    for (int p = 0; p < kItemPanelCount; ++p) itemBoxes_.push_back(ProfileItemBoxes(ItemPanel(p)));
}

void BrowsersPage::CreateControls() {
    const int h = height();
    // labelWidth leaves room beside each label for its icon and a gap.
    const int left = TwipsToUnits(2070), labelWidth = left - 8 - kBrowserMarkSize, rowHeight = 34;
    for (int b = 0; b < kPanelCount; ++b) {
        // Labels stand 42 units apart: row b starts at 4 + 42 b, e.g. the third at 88.
        const int y = 4 + b * (rowHeight + 8);
        controls::Link(hwnd(), LabelId(b), Design(b).label, {0, y, labelWidth, rowHeight});
        HWND icon = controls::ImageButton(
            hwnd(), IconId(b), "", BrowserImage(Design(b).mark),
            {labelWidth + 4, y + (rowHeight - kBrowserMarkSize) / 2, kBrowserMarkSize, kBrowserMarkSize});
        // The icon appears only while its label is hovered.
        ShowWindow(icon, SW_HIDE);
        controls::Separator(hwnd(), b == kEdge ? kIdEdgeSeparator : kIdSeparatorFirst + b,
                            {0, y + rowHeight + 4, left - 8, 2});
    }

    // Stacked in this order, each on top of the one before: Opera ends in front.
    const Place at = {left, 0, width() - left, h};
    // Each panel in turn goes to HWND_TOP, so this list sets the stacking, with Opera last and in
    // front.
    for (int b : {kEdge, kMozilla, kChrome, kIE, kOpera}) {
        const PanelDesign& d = Design(b);
        HWND panel = AddPanel(hwnd(), PanelId(b), at).hwnd();
        panels_[b] = panel;
        SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        controls::ImageButton(panel, b == kEdge ? kIdEdgeHeadingIcon : kIdHeadingIconFirst + b, "",
                              BrowserImage(d.mark), {8, 6, kBrowserMarkSize, kBrowserMarkSize});
        controls::Label(panel, b == kEdge ? kIdEdgeHeading : kIdHeadingFirst + b, d.heading,
                        {8 + kBrowserMarkSize, 8, at.width - 40, 20});
        // The older items of Mozilla, Chrome and Opera stand apart under a heading of their own.
        const bool older = b != kIE && !d.boxes.empty();
        if (older)
            controls::Label(panel, kIdOlderHeadingFirst + b - 1, Text("KESH_BrOlder", "Older versions (before 2018):"),
                            {16, 32, at.width - 32, 18});
        // Internet Explorer's boxes in one column; the older items, like the every-profile ones, in two.
        const int first = older ? 52 : 36, count = static_cast<int>(d.boxes.size()), column = (at.width - 32) / 2,
                  rows = older ? (count + 1) / 2 : count;
        for (int i = 0; i < count; ++i)
            controls::CheckBox(
                panel, d.firstBox + i, d.boxes[i],
                {16 + (i / rows) * column, first + (i % rows) * kBoxPitch, older ? column - 4 : at.width - 32, 22});
        if (b != kIE) {
            // The every-profile boxes, in two columns below the panel's own.
            const int top = first + rows * kBoxPitch + 6;
            controls::Label(panel, kIdProfileHeadingFirst + int(ItemPanelOf(b)), ProfileItemsHeading(b),
                            {16, top, at.width - 32, 18});
            const int panelIndex = int(ItemPanelOf(b));
            for (int i = 0; i < kBrowserItemCount; ++i)
                controls::CheckBox(panel, ProfileItemId(panelIndex, i), kProfileItemCaptions[i],
                                   {16 + (i / 5) * column, top + 20 + (i % 5) * 24, column - 4, 22});
        }
        controls::PushButton(panel, d.selectAll, "&Select All", {16, h - 36, 110, 30});
        controls::PushButton(panel, d.deselectAll, "&Deselect all", {136, h - 36, 110, 30});
        // Every panel with a cookie box opens the cookie manager, whose keep list all browsers' cookies follow.
        controls::PushButton(panel, CookiesId(b), b == kIE ? "Cookies..." : Text("KESH_Cmd5", "Cookies..."),
                             {256, h - 36, 110, 30});
    }
    // Leaves Opera's panel in front with every other panel hidden.
    BringToFront(kOpera);
}

void BrowsersPage::ApplyTexts() {
    // Only Internet Explorer's panel takes its captions from the table; the others keep their designed ones.
    SetCaptionRun(kIdIESettings, 8, "KESH_IESet");
    SetCaptions({{kIdCookiesCust, "KESH_Cmd5"},
                 {kIdIEDeselectAll, "KESH_Cmd6"},
                 {kIdIESelectAll, "KESH_Cmd9"},
                 {kIdPanelFirst + kIE, "KESH_Frm2"}});
    // The cookie buttons and the older items' headings the other panels have.
    for (int b : {kEdge, kMozilla, kChrome, kOpera}) {
        SetCaptions({{CookiesId(b), "KESH_Cmd5"}});
        // Only the panels with older boxes have that heading; Edge has neither.
        if (b != kEdge && !Design(b).boxes.empty()) SetCaptions({{kIdOlderHeadingFirst + b - 1, "KESH_BrOlder"}});
    }
}

void BrowsersPage::ShowSettings() {
    for (const BoxArray& boxes : boxes_) boxes.Show(*this);
    for (const BoxArray& boxes : itemBoxes_) boxes.Show(*this);
}

// The panel arrays are searched before the profile groups; nullptr when the id belongs to no box.
const BoxArray* BrowsersPage::BoxesOf(int id) const {
    for (const BoxArray& boxes : boxes_)
        if (boxes.Owns(id)) return &boxes;
    for (const BoxArray& boxes : itemBoxes_)
        if (boxes.Owns(id)) return &boxes;
    return nullptr;
}

void BrowsersPage::OnCommand(int id, int code) {
    // The labels are static links, so only STN_CLICKED acts on them.
    if ((id >= kIdLabelFirst && id < kIdLabelFirst + kBrowserCount) || id == kIdEdgeLabel) {
        if (code == STN_CLICKED) BringToFront(id == kIdEdgeLabel ? kEdge : id - kIdLabelFirst);
        return;
    }
    if (code != BN_CLICKED) return;
    if (const BoxArray* boxes = BoxesOf(id)) {
        boxes->Clicked(*this, id);
        return;
    }
    for (int b = 0; b < kPanelCount; ++b) {
        const PanelDesign& d = Design(b);
        if (id != d.selectAll && id != d.deselectAll) continue;
        const bool on = id == d.selectAll;
        // Edge, past kBrowserCount, has no panel array, so its buttons set its profile items
        // alone; the hwnd() check stops the second SetAll if the window closed while the first
        // yielded.
        if (b < kBrowserCount) boxes_[b].SetAll(*this, on);
        if (b != kIE && hwnd()) itemBoxes_[int(ItemPanelOf(b))].SetAll(*this, on);
        return;
    }
    for (int b = 0; b < kPanelCount; ++b)
        if (id == CookiesId(b)) ShowCookieManager(GetAncestor(hwnd(), GA_ROOT));
}

void BrowsersPage::BringToFront(int browser) {
    HWND panel = panels_[browser];
    if (!panel) return;
    // SWP_SHOWWINDOW shows the panel again if an earlier call hid it.
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The panels behind are hidden, so that Tab reaches the boxes of the one in front only.
    for (HWND other : panels_)
        if (other && other != panel) ShowWindow(other, SW_HIDE);
    RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void BrowsersPage::CyclePanels(int step) {
    // The double modulo keeps negative steps in range: front 0 with step -1 gives ((-1) % 5 + 5) %
    // 5 = 4.
    const int next = ((FrontPanel() + step) % kPanelCount + kPanelCount) % kPanelCount;
    BringToFront(next);
    HWND focus = GetFocus();
    // Focus moves to the new label only when it is nowhere usable, e.g. on a box of the panel just
    // hidden.
    if (!focus || focus == hwnd() || !IsWindowVisible(focus)) SetFocus(control(LabelId(next)));
}

int BrowsersPage::FrontPanel() const {
    // Children come top first in the z order, so the first panel met is the front one; Opera when
    // none is found.
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        for (int b = 0; b < kPanelCount; ++b)
            if (child == panels_[b]) return b;
    return kOpera;
}

void BrowsersPage::OnPointerOver(HWND over) {
    for (int b = 0; b < kPanelCount; ++b) {
        if (over == control(LabelId(b))) {
            SetHovered(b);
            return;
        }
    }
    // Over the page itself or one of its panels: every label back to normal.
    if (over == hwnd()) {
        SetHovered(-1);
        return;
    }
    for (HWND panel : panels_)
        if (over == panel) SetHovered(-1);
}

void BrowsersPage::SetHovered(int browser) {
    // Nothing changes when the hover stays; otherwise the old label's icon is hidden, the new
    // one's shown, and both labels repainted.
    if (hovered_ == browser) return;
    const int previous = hovered_;
    hovered_ = browser;
    for (int b : {previous, browser}) {
        if (b < 0) continue;
        ShowWindow(control(IconId(b)), b == browser ? SW_SHOW : SW_HIDE);
        InvalidateRect(control(LabelId(b)), nullptr, TRUE);
    }
}

HBRUSH BrowsersPage::ControlColor(HDC dc, HWND ctl) {
    const int id = GetDlgCtrlID(ctl);
    if ((id >= kIdLabelFirst && id < kIdLabelFirst + kBrowserCount) || id == kIdEdgeLabel) {
        // The hovered label is drawn white on the highlight colour, the others black on white.
        const bool hot = (id == kIdEdgeLabel ? kEdge : id - kIdLabelFirst) == hovered_;
        SetTextColor(dc, hot ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SetBkColor(dc, hot ? kHighlightColor : RGB(255, 255, 255));
        return SolidBrush(hot ? kHighlightColor : RGB(255, 255, 255));
    }
    if ((id >= kIdHeadingFirst && id < kIdHeadingFirst + kBrowserCount) || id == kIdEdgeHeading) {
        SetTextColor(dc, kHeadingColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}

}  // namespace vl
