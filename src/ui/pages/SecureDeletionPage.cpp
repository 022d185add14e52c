/*
 * Lays out and runs the secure-deletion page: three option buttons for the deletion level, folder
 * and file erase lists side by side with Add, Remove and Remove all each, and a never-delete list
 * in a band along the bottom. The list boxes only mirror models: a change goes to TheSecureLists
 * or TheKeepList first, then Fill or ShowKeepList rebuilds the box from the model and sets which
 * buttons are enabled. The keep list is also rebuilt each time the page is shown.
 */
#include "ui/pages/SecureDeletionPage.h"

#include "core/KeepList.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "ui/KeepActions.h"
#include "ui/ListActions.h"
#include "platform/Text.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

// Any id but kIdFiles gives the folders list, so callers pass only kIdFiles or kIdDirs.
TextList& ListOf(int listId) {
    return listId == SecureDeletionPage::kIdFiles ? TheSecureLists().files : TheSecureLists().dirs;
}

// -1 stands both for a missing list box and for no selection, which LB_GETCURSEL reports as
// LB_ERR.
int Selected(HWND list) { return list ? static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) : -1; }

}  // namespace

void SecureDeletionPage::CreateControls() {
    const int w = width(), h = height();
    const char* const levels[] = {"Standard Level Security ", "High Level Security ", "Maximum Level Security "};
    controls::Frame(hwnd(), kIdFrameDelLevel, "Deletion Level", {0, 0, w, 104});
    // The first level starts checked; ShowSettings later checks the one the settings hold.
    for (int i = 0; i < 3; ++i)
        controls::OptionButton(hwnd(), kIdDelLevel + i, levels[i], {16, 20 + i * 24, 200, 22}, i == 0);
    controls::Label(hwnd(), kIdLabel3, "This security level will be used for secure eradication of files/histories.",
                    {230, 24, w - 246, 64});

    // The never-touch list takes a band below the two erase lists.
    const int keepHeight = 112, top = 114, half = (w - 10) / 2, groupHeight = h - top - keepHeight - 8,
              listHeight = groupHeight - 70;
    struct Group {
        int frame, list, add, remove, removeAll, x;
        const char* caption;
    } groups[] = {
        {kIdFrameDirs, kIdDirs, kIdAdd, kIdRemove, kIdRemoveAll, 0, "Select Directories to Delete Securely"},
        {kIdFrameFiles, kIdFiles, kIdAddFile, kIdRemoveFile, kIdRemoveAllFiles, half + 10,
         "Select Files to Delete Securely"},
    };
    // With w = 600 and h = 500, half is 295 and groupHeight is 500 - 114 - 112 - 8 = 266, so the
    // files group starts at x = 305, its list is 196 high, and its three buttons are (295 - 40) /
    // 3 = 85 wide at y = 340.
    for (const Group& g : groups) {
        controls::Frame(hwnd(), g.frame, g.caption, {g.x, top, half, groupHeight});
        controls::List(hwnd(), g.list, {g.x + 10, top + 22, half - 20, listHeight});
        const int bw = (half - 40) / 3, by = top + groupHeight - 40;
        controls::PushButton(hwnd(), g.add, "Add", {g.x + 10, by, bw, 28});
        controls::PushButton(hwnd(), g.remove, "Remove", {g.x + 20 + bw, by, bw, 28});
        controls::PushButton(hwnd(), g.removeAll, "Remove all", {g.x + 30 + 2 * bw, by, bw, 28});
    }
    // The keep band takes the last 112 units, 8 below the groups' bottom at h - 120; its list
    // stops 10 units left of a two-by-two grid of buttons.
    const int ky = h - keepHeight, bw = 130;
    controls::Frame(hwnd(), kIdFrameKeep, "Never delete:", {0, ky, w, keepHeight});
    controls::List(hwnd(), kIdKeep, {10, ky + 22, w - 2 * bw - 40, keepHeight - 32});
    const int bx = w - 2 * bw - 20;
    controls::PushButton(hwnd(), kIdKeepAddFile, "Add file...", {bx, ky + 22, bw, 28});
    controls::PushButton(hwnd(), kIdKeepAddDir, "Add folder...", {bx + bw + 10, ky + 22, bw, 28});
    controls::PushButton(hwnd(), kIdKeepAddKey, "Add registry key...", {bx, ky + 58, bw, 28});
    controls::PushButton(hwnd(), kIdKeepRemove, "Remove", {bx + bw + 10, ky + 58, bw, 28});
}

void SecureDeletionPage::ApplyTexts() {
    SetCaptions({{kIdAdd, "KESH_Cmd2"},
                 {kIdAddFile, "KESH_Cmd2"},
                 {kIdRemove, "KESH_Cmd12"},
                 {kIdRemoveFile, "KESH_Cmd12"},
                 {kIdRemoveAll, "KESH_Cmd13"},
                 {kIdRemoveAllFiles, "KESH_Cmd13"},
                 {kIdFrameDelLevel, "KESH_Frm4"},
                 {kIdFrameDirs, "KESH_Frm5"},
                 {kIdFrameFiles, "KESH_Frm6"},
                 {kIdLabel3, "KESH_Lbl3"}});
    SetCaptionRun(kIdDelLevel, 3, "KESH_DelSet");
    const std::pair<int, const char*> captions[] = {{kIdFrameKeep, "KESH_KeepTitle"},
                                                    {kIdKeepAddFile, "KESH_KeepAddFile"},
                                                    {kIdKeepAddDir, "KESH_KeepAddDir"},
                                                    {kIdKeepAddKey, "KESH_KeepAddKey"},
                                                    {kIdKeepRemove, "KESH_KeepRemove"}};
    // Unlike SetCaptions above, an empty translation here leaves the caption set in
    // CreateControls.
    for (const auto& [id, key] : captions) {
        const std::string text = LangText(key);
        if (!text.empty()) controls::SetCaption(control(id), text);
    }
}

void SecureDeletionPage::ShowKeepList() {
    HWND list = control(kIdKeep);
    if (!list) return;
    const TextList& entries = TheKeepList().Entries();
    // The selection is read before the box is emptied so it can be put back; an index past the new
    // end, say 4 with 3 entries left, becomes -1, which clears it. Redraw stays off during the
    // rebuild so the box repaints once.
    int selected = Selected(list);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
    if (selected >= static_cast<int>(entries.size())) selected = -1;
    SendMessageW(list, LB_SETCURSEL, selected, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // Remove acts on the selection, so it is enabled only when one is left.
    EnableWindow(control(kIdKeepRemove), selected >= 0);
}

LRESULT SecureDeletionPage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A nonzero wp means the page is being shown, and another page may have added to the keep list
    // meanwhile; the message still goes on to Page::WndProc so commands and colours keep being
    // routed.
    if (msg == WM_SHOWWINDOW && wp) ShowKeepList();
    return Page::WndProc(msg, wp, lp);
}

void SecureDeletionPage::ShowSettings() {
    const int option = DeletionLevelOption(TheSettings().noOverWrites);
    // The button whose index matches the option derived from the settings is checked and the other
    // two are cleared.
    for (int i = 0; i < 3; ++i) controls::SetChecked(control(kIdDelLevel + i), i == option);
    ShowLists();
}

void SecureDeletionPage::ShowLists() {
    Fill(kIdDirs, kIdRemove, kIdRemoveAll);
    Fill(kIdFiles, kIdRemoveFile, kIdRemoveAllFiles);
    ShowKeepList();
}

void SecureDeletionPage::Fill(int listId, int removeId, int removeAllId) {
    HWND list = control(listId);
    if (!list) return;
    const TextList& entries = ListOf(listId);
    // Same rebuild as ShowKeepList; ButtonsFor decides from the entries and the kept selection
    // whether Remove and Remove all are enabled.
    int selected = Selected(list);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
    if (selected >= static_cast<int>(entries.size())) selected = -1;
    SendMessageW(list, LB_SETCURSEL, selected, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    const ListButtons buttons = ButtonsFor(entries, selected);
    EnableWindow(control(removeId), buttons.remove);
    EnableWindow(control(removeAllId), buttons.removeAll);
}

void SecureDeletionPage::OnCommand(int id, int code) {
    // The keep ids run from kIdKeep to kIdKeepRemove in the enum, so one range test takes them all
    // before the erase lists' handling.
    if (id >= kIdKeep && id <= kIdKeepRemove) {
        if (id == kIdKeep) {
            if (code == LBN_SELCHANGE || code == LBN_SELCANCEL)
                EnableWindow(control(kIdKeepRemove), Selected(control(kIdKeep)) >= 0);
            return;
        }
        if (code != BN_CLICKED) return;
        if (id == kIdKeepAddFile) AddKeepFile();
        if (id == kIdKeepAddDir) AddKeepFolder();
        if (id == kIdKeepAddKey) AddKeepKey();
        // After a removal the selection is cleared so ShowKeepList does not move it onto the entry
        // that took the removed one's place; the list is rebuilt after every click, even one that
        // changed nothing.
        if (id == kIdKeepRemove && RemoveKeepEntry(Selected(control(kIdKeep))))
            SendMessageW(control(kIdKeep), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ShowKeepList();
        return;
    }
    // Only Remove is updated here: a selection change leaves the entries, and so Remove all, as
    // they were.
    if (id == kIdFiles || id == kIdDirs) {
        // lstFiles_Click, lstDirs_Click: Remove follows the selection.
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL)
            EnableWindow(control(id == kIdFiles ? kIdRemoveFile : kIdRemove),
                         ButtonsFor(ListOf(id), Selected(control(id))).remove);
        return;
    }
    if (code != BN_CLICKED) return;
    if (id >= kIdDelLevel && id < kIdDelLevel + 3) {
        // Only a checked button sets the level, to its offset from kIdDelLevel, 0 to 2.
        if (controls::IsChecked(control(id))) SetDeletionLevel(id - kIdDelLevel);
        return;
    }
    // Any id other than the three file buttons is taken as a folder button; ids that are neither
    // reach the default case and return before any rebuild.
    const bool files = id == kIdAddFile || id == kIdRemoveFile || id == kIdRemoveAllFiles;
    const int listId = files ? kIdFiles : kIdDirs;
    TextList& entries = ListOf(listId);
    int selected = Selected(control(listId));
    switch (id) {
        case kIdAddFile:
            AddFileToList(entries, selected);
            break;
        case kIdAdd:
            AddFolderToList(entries, selected);
            break;
        case kIdRemoveFile:
        case kIdRemove:
            RemoveSelected(entries, selected);
            // As for the keep list, Fill then finds no selection rather than one on the next
            // entry.
            if (HWND list = control(listId)) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            break;
        case kIdRemoveAllFiles:
            RemoveAllFiles(entries);
            break;
        case kIdRemoveAll:
            RemoveAllFolders(entries);
            break;
        default:
            return;
    }
    // Only the list that was changed is rebuilt.
    if (files)
        Fill(kIdFiles, kIdRemoveFile, kIdRemoveAllFiles);
    else
        Fill(kIdDirs, kIdRemove, kIdRemoveAll);
}

}  // namespace vl
