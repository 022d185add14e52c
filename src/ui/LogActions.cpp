#include "ui/LogActions.h"

#include <windows.h>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/Report.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"

namespace vl {

namespace {
// Where a name the dialog gave lands: a bare name is written beside the working folder.
std::string FullPath(const std::string& name) {
    const std::wstring wide = Widen(name);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return name;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return name;
    full.resize(got);
    return Narrow(full);
}
}  // namespace

std::string ReportFilterText() { return LangText("KESH_TXTF") + "(*.txt)|*.txt"; }

void ClearLogWithConfirmation() {
    if (TheLog().Rows().empty()) return;
    if (TheDialogs().Ask(LangText("KESH_ClearLogC"), LangText("KESH_Confirm"), MB_YESNO) == IDYES) TheLog().Clear();
}

std::string WithReportExtension(const std::string& name) {
    const size_t part = name.find_last_of("\\/:");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (part == std::string::npos || dot > part) && dot + 1 < name.size()) return name;
    // No extension, or only a trailing dot (which the system drops): a text report gets ".txt".
    std::string base = name;
    while (!base.empty() && (base.back() == '.' || base.back() == ' ')) base.pop_back();
    return base + ".txt";
}

void SaveLogWithDialog() {
    if (TheLog().Rows().empty()) return;
    std::optional<std::string> chosen = TheDialogs().SaveFile(ReportFilterText());
    if (!chosen || Trim(*chosen).empty()) return;
    const std::optional<std::string> name = WithReportExtension(*chosen);
    if (SaveLogReport(*name)) {
        // The user is told where the file went: the dialog may have added ".txt" or been given a bare name.
        std::string text = LangText("KESH_LRepTo");
        if (text.empty()) text = "Report saved to %1";
        const size_t at = text.find("%1");
        if (at != std::string::npos) text.replace(at, 2, FullPath(*name));
        TheDialogs().Ask(text, LangText("KESH_LRep7"), MB_OK | MB_ICONINFORMATION);
    } else {
        // Saying "saved" for a report that is not on disk would mislead the user.
        DWORD error = GetLastError();
        TheDialogs().Ask(LangText("KESH_LRepFail") + "\r\n" + *name + "\r\n" + SystemErrorText(error), kAppTitle,
                         MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace vl
