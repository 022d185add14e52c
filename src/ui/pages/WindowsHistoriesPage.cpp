/*
 * Shows ten check boxes for Windows cleaning items in a frame, with Select All and Deselect all
 * buttons below. The boxes' state goes through boxes_, a BoxArray the constructor ties to the box
 * ids from kIdCleanSettings; showing the settings, a box's click and both buttons are each handed
 * to it along with the page.
 */
#include "ui/pages/WindowsHistoriesPage.h"

#include "core/Settings.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

// Entry i is the caption of box kIdCleanSettings + i and must stay in step with the i-th name in
// the constructor and the language key KESH_Clean followed by i.
const char* const kCaptions[WindowsHistoriesPage::kBoxes] = {
    "Clear Start Menu > Recent Documents List",
    "Clear Start Menu > Run History",
    "Clear Start Menu > Find Files/Folders",
    "Clear Windows Temporary Files",
    "Clear Recycle Bin",
    "Clear Windows Clipboard",
    "Clear Downloaded Program Files",
    "Clear Registry Streams",
    "Clear Scan disk files",
    "Clear Email Histories (Outlook / Netscape)",
};

}  // namespace

WindowsHistoriesPage::WindowsHistoriesPage()
    : Page(kIndex),
      boxes_(BoxArray::ForSettings(kIdCleanSettings, kCleanSettings,
                                   {"RecentDocs", "RunHistory", "FileFind", "TempFiles", "RecBin", "Clipboard",
                                    "DownloadedFiles", "RegistryStreams", "ScanDiscFiles", "EmailHistory"})) {}

void WindowsHistoriesPage::CreateControls() {
    const int w = width(), h = height();
    controls::Frame(hwnd(), kIdFrame1, "", {0, 0, w, h - 44});
    // Rows are 27 units apart, so the tenth box sits at y = 263 and ends at 285, above the frame's
    // bottom at h - 44.
    for (int i = 0; i < kBoxes; ++i)
        controls::CheckBox(hwnd(), kIdCleanSettings + i, kCaptions[i], {16, 20 + i * 27, w - 32, 22});
    controls::PushButton(hwnd(), kIdSelectAll, "&Select All", {0, h - 34, 110, 30});
    controls::PushButton(hwnd(), kIdDeselect, "&Deselect all", {120, h - 34, 110, 30});
}

void WindowsHistoriesPage::ApplyTexts() {
    SetCaptionRun(kIdCleanSettings, kBoxes, "KESH_Clean");
    SetCaptions({{kIdDeselect, "KESH_Cmd6"}, {kIdSelectAll, "KESH_Cmd9"}, {kIdFrame1, "KESH_Frm1"}});
}

void WindowsHistoriesPage::ShowSettings() { boxes_.Show(*this); }

void WindowsHistoriesPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (boxes_.Owns(id)) boxes_.Clicked(*this, id);
    if (id == kIdSelectAll) boxes_.SetAll(*this, true);
    if (id == kIdDeselect) boxes_.SetAll(*this, false);
}

}  // namespace vl
