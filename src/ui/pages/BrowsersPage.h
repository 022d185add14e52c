#pragma once
// Page 2, the browser (Internet) histories: a column of browser labels and their panels stacked in one
// place; a click on a label brings its panel to the front. Below the boxes of their own, the Firefox,
// Chrome, Opera and Edge panels hold the boxes for every profile of today's browsers.
#include <array>
#include <vector>

#include "ui/pages/BoxArray.h"
#include "ui/pages/Page.h"

namespace vl {

class BrowsersPage : public Page {
public:
    static constexpr int kIndex = 2;
    // The browsers in the order of their labels.
    static constexpr int kIE = 0, kMozilla = 1, kChrome = 2, kOpera = 3, kBrowserCount = 4;
    // Edge's label and panel come after the first four; its controls have ids of their own below.
    static constexpr int kEdge = 4, kPanelCount = 5;
    enum : int {
        kIdCookiesCust = FirstId(kIndex),                 // opens the cookie manager
        kIdLabelFirst,                                    // lblIE, lblMozilla, lblChrome, lblOpera
        kIdIconFirst = kIdLabelFirst + kBrowserCount,     // imgIE, imgMozilla, imgChrome, imgOpera
        kIdPanelFirst = kIdIconFirst + kBrowserCount,     // Frame2, Frame4, Frame5, Frame6
        kIdHeadingFirst = kIdPanelFirst + kBrowserCount,  // the panels' heading labels
        kIdHeadingIconFirst = kIdHeadingFirst + kBrowserCount,
        kIdSeparatorFirst = kIdHeadingIconFirst + kBrowserCount,
        kIdIESelectAll = kIdSeparatorFirst + kBrowserCount + 1,
        kIdIEDeselectAll,
        kIdMozillaSelectAll,
        kIdMozillaDeSelectAll,
        kIdChromeSelectAll,
        kIdChromeDeSelectAll,
        kIdOperaSelectAll,
        kIdOperaDeSelectAll,
        kIdIESettings,                              // chkIESettings 0 .. 7
        kIdMozillaSettings = kIdIESettings + 8,     // chkMozillaSettings 0 .. 6
        kIdChromeSetting = kIdMozillaSettings + 7,  // chkChromeSetting 0 .. 4
        kIdOperaSettings = kIdChromeSetting + 5,    // CheckBox1 0 .. 4
        kIdEdgeLabel = kIdOperaSettings + 5,
        kIdEdgeIcon,
        kIdEdgePanel,
        kIdEdgeHeading,
        kIdEdgeHeadingIcon,
        kIdEdgeSeparator,
        kIdEdgeSelectAll,
        kIdEdgeDeselectAll,
        // The every-profile boxes: 9 per panel, in the order Firefox, Chrome, Edge, Opera.
        kIdProfileItemsFirst,
        kIdProfileItemsEnd = kIdProfileItemsFirst + 4 * 9,
        // The cookie manager's button on the Mozilla, Chrome, Opera and Edge panels (IE's is kIdCookiesCust).
        kIdPanelCookiesFirst = kIdProfileItemsEnd,
        // The headings over the older items (Mozilla, Chrome, Opera) and over the every-profile items (by
        // ItemPanel).
        kIdOlderHeadingFirst = kIdPanelCookiesFirst + 4,
        kIdProfileHeadingFirst = kIdOlderHeadingFirst + 3,
        kIdBrowsersPageEnd = kIdProfileHeadingFirst + 4,
    };
    static_assert(kIdBrowsersPageEnd <= FirstId(kIndex) + kIdSpan, "the page's ids run into the next page's");
    // Every-profile box `item` of a panel (ItemPanel order: Firefox, Chrome, Edge, Opera).
    static constexpr int ProfileItemId(int itemPanel, int item) { return kIdProfileItemsFirst + itemPanel * 9 + item; }
    // Ids of a browser's label, panel and the rest, for any of the five.
    static int LabelId(int browser) { return browser == kEdge ? kIdEdgeLabel : kIdLabelFirst + browser; }
    static int IconId(int browser) { return browser == kEdge ? kIdEdgeIcon : kIdIconFirst + browser; }
    static int PanelId(int browser) { return browser == kEdge ? kIdEdgePanel : kIdPanelFirst + browser; }
    // The button that opens the cookie manager on a browser's panel.
    static int CookiesId(int browser) {
        return browser == kIE ? kIdCookiesCust : kIdPanelCookiesFirst + (browser == kEdge ? 3 : browser - 1);
    }

    BrowsersPage();

    void ApplyTexts() override;
    void ShowSettings() override;
    void OnCommand(int id, int code) override;
    void OnPointerOver(HWND over) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;

    // The panel in front of the stack.
    int FrontPanel() const;
    // The next panel in the labels' order (`step` 1) or the one before (-1) to the front, as Ctrl+PgDn and
    // Ctrl+PgUp show them. A focus the switch hid goes to the new panel's label.
    void CyclePanels(int step);
    // The browser label under the pointer, or -1.
    int HoveredLabel() const { return hovered_; }

protected:
    void CreateControls() override;

private:
    void BringToFront(int browser);
    void SetHovered(int browser);
    const BoxArray* BoxesOf(int id) const;

    std::array<HWND, kPanelCount> panels_{};
    std::array<BoxArray, kBrowserCount> boxes_;
    // The every-profile boxes of each panel, by ItemPanel.
    std::vector<BoxArray> itemBoxes_;
    int hovered_ = -1;
};

}  // namespace vl
