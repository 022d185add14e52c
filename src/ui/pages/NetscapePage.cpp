/*
 * Shows six check boxes in a frame and ties each one through a BoxArray to a setting under
 * kCleanSettings. Caption i, id kIdNetScape + i and setting name i all mean the same box, so the
 * three lists must keep one order. ShowSettings sets the boxes from the stored values, and a click
 * on a box the array owns is handed to BoxArray::Clicked.
 */
#include "ui/pages/NetscapePage.h"

#include "core/Settings.h"
#include "ui/controls/Factory.h"

namespace vl {

NetscapePage::NetscapePage()
    : Page(kIndex),
      boxes_(BoxArray::ForSettings(
          kIdNetScape, kCleanSettings,
          {"NSCache", "NSCookies", "NSHistory", "NSVisitedUrls", "NSAutoComplete", "NSEmailHistory"})) {}

void NetscapePage::CreateControls() {
    const char* const captions[kBoxes] = {"Clear Cache",
                                          "Clear Cookies",
                                          "Clear History",
                                          "Clear Drop-down address bar",
                                          "Clear AutoComplete Forms",
                                          "Clear Netscape Mail History"};
    const int w = width();
    // The frame is 30 + 6 * 27 = 192 units high; the last box runs from 157 to 179.
    controls::Frame(hwnd(), kIdFrame3, "Netscape histories", {0, 0, w, 30 + kBoxes * 27});
    for (int i = 0; i < kBoxes; ++i)
        controls::CheckBox(hwnd(), kIdNetScape + i, captions[i], {16, 22 + i * 27, w - 32, 22});
}

void NetscapePage::ApplyTexts() {
    SetCaptionRun(kIdNetScape, kBoxes, "KESH_NetSet");
    SetCaptions({{kIdFrame3, "KESH_Frm3"}});
}

void NetscapePage::ShowSettings() { boxes_.Show(*this); }

void NetscapePage::OnCommand(int id, int code) {
    if (code == BN_CLICKED && boxes_.Owns(id)) boxes_.Clicked(*this, id);
}

}  // namespace vl
