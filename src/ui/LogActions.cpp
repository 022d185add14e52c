#include "ui/LogActions.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/Report.h"
#include "platform/Text.h"
#include "platform/Ui.h"

namespace vl {

namespace {

class CommonSaveDialog : public SaveFileDialog {
public:
    std::optional<std::string> AskFileName(const std::string& filter) override {
        // "description|pattern" -> "description\0pattern\0\0"
        std::wstring filterW = Widen(filter);
        for (wchar_t& c : filterW)
            if (c == L'|') c = L'\0';
        filterW.append(2, L'\0');
        std::vector<wchar_t> name(32768, L'\0');
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        ofn.lpstrFilter = filterW.c_str();
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        // The dialog must not move the current folder: the cleaners refuse to empty it.
        ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
        if (!GetSaveFileNameW(&ofn)) return std::nullopt;
        return Narrow(name.data());
    }
};

CommonSaveDialog gCommonDialog;
SaveFileDialog* gDialog = &gCommonDialog;

}  // namespace

SaveFileDialog& SaveDialog() { return *gDialog; }
void SetSaveDialog(SaveFileDialog* dialog) { gDialog = dialog ? dialog : &gCommonDialog; }

std::string ReportFilterText() { return LangText("KESH_TXTF") + "(*.txt)|*.txt"; }

void ClearLogWithConfirmation() {
    if (TheLog().Rows().empty()) return;
    if (Prompts().Show(LangText("KESH_ClearLogC"), LangText("KESH_Confirm"), MB_YESNO) == IDYES) TheLog().Clear();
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
    std::optional<std::string> chosen = SaveDialog().AskFileName(ReportFilterText());
    if (!chosen || Trim(*chosen).empty()) return;
    const std::optional<std::string> name = WithReportExtension(*chosen);
    if (SaveLogReport(*name)) {
        Prompts().Show(LangText("KESH_LRep6"), LangText("KESH_LRep7"), MB_OK | MB_ICONINFORMATION);
    } else {
        // Saying "saved" for a report that is not on disk would mislead the user.
        DWORD error = GetLastError();
        Prompts().Show(LangText("KESH_LRepFail") + "\r\n" + *name + "\r\n" + SystemErrorText(error), kAppTitle,
                       MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace vl
