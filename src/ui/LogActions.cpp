#include "ui/LogActions.h"

#include <windows.h>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/Report.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"

namespace vl {

std::string ReportFilterText() { return LangText("KESH_TXTF") + "(*.txt)|*.txt"; }

void ClearLogWithConfirmation() {
    if (TheLog().Rows().empty()) return;
    if (TheDialogs().Ask(LangText("KESH_ClearLogC"), LangText("KESH_Confirm"), MB_YESNO) == IDYES) TheLog().Clear();
}

void SaveLogWithDialog() {
    if (TheLog().Rows().empty()) return;
    std::optional<std::string> name = TheDialogs().SaveFile(ReportFilterText());
    if (!name || Trim(*name).empty()) return;
    if (SaveLogReport(*name)) {
        TheDialogs().Ask(LangText("KESH_LRep6"), LangText("KESH_LRep7"), MB_OK | MB_ICONINFORMATION);
    } else {
        // Saying "saved" for a report that is not on disk would mislead the user.
        DWORD error = GetLastError();
        TheDialogs().Ask(LangText("KESH_LRepFail") + "\r\n" + *name + "\r\n" + SystemErrorText(error), kAppTitle,
                         MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace vl
