#include "ui/pages/MainPage.h"

#include "core/Language.h"
#include "ui/controls/Factory.h"
#include "ui/LogActions.h"

namespace vl {

void MainPage::CreateControls() {
    const int w = width(), h = height();
    controls::Label(hwnd(), kIdLabel4, "Cleaning progress:", {0, 3, 120, 20});
    progress_.Create(hwnd(), kIdProgress, {125, 0, 140, 20});
    log_.Create(hwnd(), kIdLog, {0, 26, w, h - 70});
    controls::PushButton(hwnd(), kIdSaveLog, "Save &Log", {0, h - 36, 110, 30});
    controls::PushButton(hwnd(), kIdClearLog, "Clea&r Log", {120, h - 36, 110, 30});
    log_.Attach();
}

void MainPage::ApplyTexts() {
    controls::SetCaption(control(kIdClearLog), LangText("KESH_Cmd3"));
    controls::SetCaption(control(kIdSaveLog), LangText("KESH_Cmd14"));
    controls::SetCaption(control(kIdLabel4), LangText("KESH_Lbl4"));
    log_.SetColumnHeaders(LangText("KESH_lst1"), LangText("KESH_lst2"));
}

void MainPage::ShowLogButtons(bool show) {
    ShowWindow(control(kIdSaveLog), show ? SW_SHOW : SW_HIDE);
    ShowWindow(control(kIdClearLog), show ? SW_SHOW : SW_HIDE);
}

void MainPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == kIdSaveLog) SaveLogWithDialog();
    if (id == kIdClearLog) ClearLogWithConfirmation();
}

LRESULT MainPage::OnNotify(const NMHDR& header) {
    // Esc in the log list is the abort key, even while a run yields and no dialog key handling runs.
    if (header.idFrom == static_cast<UINT_PTR>(kIdLog) && header.code == LVN_KEYDOWN &&
        reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE)
        SendMessageW(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

}  // namespace vl
