/*
 * Builds and runs the main page: an introduction label, the progress strip, the cleaning log list
 * and three buttons along the bottom. A click saves or clears the log, or passes the task of the
 * log row selected in the list to NeverDeleteRow. Notifications go to the log list first; Esc
 * pressed in the list is sent on to the top-level window as a Cancel click.
 */
#include "ui/pages/MainPage.h"

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "ui/controls/Factory.h"
#include "ui/KeepActions.h"
#include "ui/LogActions.h"

namespace vl {

void MainPage::CreateControls() {
    // The log fills the space from intro + 26 down to h - 44, which leaves 8 units above the
    // buttons at h - 36; with h = 400 it spans 78 to 356 and the buttons 364 to 394.
    const int w = width(), h = height(), intro = 52;
    controls::Label(hwnd(), kIdLabel2,
                    "When you surf on Internet, your computer tracks your activity and remembers it. This Velloran "
                    "tool is a powerfull software that protects your internet privacy by removing your Internet "
                    "records and other temporary internet files from your computer.",
                    {0, 0, w, intro});
    controls::Label(hwnd(), kIdLabel4, "Cleaning progress:", {0, intro + 3, 120, 20});
    progress_.Create(hwnd(), kIdProgress, {125, intro, 140, 20});
    log_.Create(hwnd(), kIdLog, {0, intro + 26, w, h - intro - 70});
    controls::PushButton(hwnd(), kIdSaveLog, "Save &Log", {0, h - 36, 110, 30});
    controls::PushButton(hwnd(), kIdClearLog, "Clea&r Log", {120, h - 36, 110, 30});
    controls::PushButton(hwnd(), kIdNeverDelete, "Never delete", {240, h - 36, 110, 30});
    log_.Attach();
}

void MainPage::ApplyTexts() {
    SetCaptions({{kIdClearLog, "KESH_Cmd3"}, {kIdSaveLog, "KESH_Cmd14"}, {kIdLabel2, "KESH_Lbl2"}, {kIdLabel4, "KESH_Lbl4"}});
    log_.SetColumnHeaders(LangText("KESH_lst1"), LangText("KESH_lst2"));
    const std::string never = LangText("KESH_KeepNever");
    // An empty language text keeps the English caption given at creation.
    if (!never.empty()) controls::SetCaption(control(kIdNeverDelete), never);
}

void MainPage::ShowLogButtons(bool show) {
    ShowWindow(control(kIdSaveLog), show ? SW_SHOW : SW_HIDE);
    ShowWindow(control(kIdClearLog), show ? SW_SHOW : SW_HIDE);
    ShowWindow(control(kIdNeverDelete), show ? SW_SHOW : SW_HIDE);
}

void MainPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == kIdSaveLog) SaveLogWithDialog();
    if (id == kIdClearLog) ClearLogWithConfirmation();
    if (id == kIdNeverDelete) {
        // The row selected in the list; none selected: nothing to add.
        const int row =
            static_cast<int>(SendMessageW(log_.hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        // The list's selection and the log's rows are read separately, so an index past the rows
        // adds nothing.
        if (row >= 0 && static_cast<size_t>(row) < TheLog().Rows().size()) NeverDeleteRow(TheLog().Rows()[row].task);
    }
}

LRESULT MainPage::OnNotify(const NMHDR& header) {
    // A notification the list handles goes no further.
    if (log_.OnNotify(header)) return 0;
    // Esc in the log list is the abort key, even while a run yields and no dialog key handling runs.
    if (header.idFrom == static_cast<UINT_PTR>(kIdLog) && header.code == LVN_KEYDOWN &&
        reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE)
        SendMessageW(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

}  // namespace vl
