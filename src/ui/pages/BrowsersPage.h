#pragma once
// Page 2, the browser (Internet) histories: a column of four browser labels and four browser panels
// stacked in one place; a click on a label brings its panel to the front.
#include <array>

#include "ui/pages/BoxArray.h"
#include "ui/pages/Page.h"

namespace vl {

class BrowsersPage : public Page {
public:
    static constexpr int kIndex = 2;
    // The browsers in the order of their labels.
    static constexpr int kIE = 0, kMozilla = 1, kChrome = 2, kOpera = 3, kBrowserCount = 4;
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
    };

    BrowsersPage();

    void ShowSettings() override;
    void OnCommand(int id, int code) override;
    void OnPointerOver(HWND over) override;
    HBRUSH ControlColor(HDC dc, HWND control) override;

    // The panel in front of the stack.
    int FrontPanel() const;
    // The browser label under the pointer, or -1.
    int HoveredLabel() const { return hovered_; }

protected:
    void CreateControls() override;

private:
    void BringToFront(int browser);
    void SetHovered(int browser);
    const BoxArray* BoxesOf(int id) const;

    std::array<HWND, kBrowserCount> panels_{};
    std::array<BoxArray, kBrowserCount> boxes_;
    int hovered_ = -1;
};

}  // namespace vl
