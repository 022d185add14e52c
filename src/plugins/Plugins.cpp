#include "plugins/Plugins.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>

#include "core/Language.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"
#include "plugins/Ini.h"

namespace vl {

namespace {

constexpr char kPluginExtension[] = ".eep";

// --- list model ---

bool EndsWithPluginExtension(const std::wstring& name) {
    return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".eep") == 0;
}

std::string gDownloadAddress = "https://www.velloran.com/download.htm";

// True when both names reach the same file (another spelling, a short name, a hard link).
bool SameFile(const std::string& a, const std::string& b) {
    auto open = [](const std::string& path) {
        return UniqueFileHandle(CreateFileW(Widen(path).c_str(), 0,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    };
    UniqueFileHandle fa = open(a), fb = open(b);
    if (fa && fb) {
        BY_HANDLE_FILE_INFORMATION ia, ib;
        if (GetFileInformationByHandle(fa.get(), &ia) && GetFileInformationByHandle(fb.get(), &ib))
            return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
                   ia.nFileIndexLow == ib.nFileIndexLow;
    }
    return EqualsNoCase(Narrow(AbsolutePath(a)), Narrow(AbsolutePath(b)));
}

void ShowImportFailure() {
    TheDialogs().Ask(LangText("KESH_ImpERR") + kAppTitle + LangText("KESH_ImpERR2"), LangText("KESH_ImpFail"),
                     MB_OK | MB_ICONERROR);
}

}  // namespace

void PluginList::Reset(std::vector<PluginRow> rows) {
    rows_ = std::move(rows);
    if (onReset) onReset();
}

void PluginList::SetChecked(size_t index, bool ticked) {
    if (index >= rows_.size()) return;
    PluginRow& row = rows_[index];
    std::string status(1, ticked ? '1' : '0');
    if (row.checked == ticked && row.status == status) return;
    row.checked = ticked;
    row.status = std::move(status);
    if (onRowChanged) onRowChanged(index);
}

void PluginList::SelectAll() {
    for (size_t i = 0; i < rows_.size(); ++i) SetChecked(i, true);
}

void PluginList::DeselectAll() {
    for (size_t i = 0; i < rows_.size(); ++i) SetChecked(i, false);
}

PluginList& ThePluginList() {
    static PluginList list;
    return list;
}

std::string PluginsFolder() { return JoinPath(ExeFolder(), "plugins"); }

std::string PluginFilePath(const std::string& name) { return JoinPath(PluginsFolder(), name + kPluginExtension); }

void LoadPlugins() {
    // The files as a file list shows them: plain, read-only and archived ones, not hidden or system ones.
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(Widen(JoinPath(PluginsFolder(), "*.eep")).c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                continue;
            // "*.eep" also matches longer extensions through their short names.
            if (!EndsWithPluginExtension(found.cFileName)) continue;
            files.emplace_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    std::sort(files.begin(), files.end(), [](const std::wstring& a, const std::wstring& b) {
        int c = lstrcmpiW(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });

    std::vector<PluginRow> rows;
    rows.reserve(files.size());
    clsIni ini;
    for (const std::wstring& file : files) {
        PluginRow row;
        row.name = Narrow(std::wstring_view(file).substr(0, file.size() - 4));
        ini.SetIniPath(PluginFilePath(row.name));
        row.status = ini.GetIniSetting("Info", "Selected");
        row.description = ini.GetIniSetting("Info", "Description");
        row.checked = row.status == "1";
        rows.push_back(std::move(row));
    }
    ThePluginList().Reset(std::move(rows));
}

void SavePluginSettings() {
    clsIni ini;
    for (const PluginRow& row : ThePluginList().Rows()) {
        ini.SetIniPath(PluginFilePath(row.name));
        ini.SaveIniSetting("Info", "Selected", row.checked ? "1" : "0");
    }
}

bool ImportPlugin(HWND) {
    std::string chosen;
    try {
        chosen = TheDialogs().OpenFile(LangText("KESH_PF") + "(*.eep)|*.eep", OFN_HIDEREADONLY | OFN_EXPLORER);
    } catch (const std::exception&) {
        ShowImportFailure();
        return false;
    }
    if (Trim(chosen).empty()) return false;
    return ImportPluginFile(chosen);
}

bool ImportPluginFile(const std::string& chosen) {
    try {
        size_t slash = chosen.find_last_of("\\/");
        std::string leaf = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        std::string target = JoinPath(PluginsFolder(), leaf);
        EnsureFolder(PluginsFolder());
        // Copying a file onto itself would truncate it on some systems: refuse before touching it.
        if (Trim(leaf).empty() || SameFile(chosen, target) || !FileExists(chosen)) {
            ShowImportFailure();
            return false;
        }
        // What the plug-in would remove is shown before anything is added.
        const std::string name = Trim(leaf).size() >= 4 ? Trim(leaf).substr(0, Trim(leaf).size() - 4) : Trim(leaf);
        const PluginContents contents = ReadPluginContents(chosen);
        std::string shown = PluginContentsText(contents);
        if (contents.removes.empty()) shown += (shown.empty() ? "" : "\r\n") + LangText("KESH_PImportNothing");
        if (TheDialogs().Ask(name + "\r\n" + shown + "\r\n\r\n" + LangText("KESH_PImportAsk"),
                             LangText("KESH_PImportTitle"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        if (!CopyFileW(Widen(chosen).c_str(), Widen(target).c_str(), FALSE)) {
            ShowImportFailure();
            return false;
        }
        // It runs only once the user has ticked it on the list.
        clsIni installed;
        installed.SetIniPath(target);
        installed.SaveIniSetting("Info", "Selected", "0");
        // Ticks changed since the last save live only in the list: the reload must not drop them. The
        // imported plug-in is a new file and shows what that file says.
        const std::vector<PluginRow> before = ThePluginList().Rows();
        const std::string file = Trim(leaf);
        const std::string imported = file.size() >= 4 ? file.substr(0, file.size() - 4) : file;
        LoadPlugins();
        std::vector<PluginRow> rows = ThePluginList().Rows();
        bool carried = false;
        for (PluginRow& row : rows) {
            if (EqualsNoCase(row.name, imported)) continue;
            for (const PluginRow& old : before) {
                if (!EqualsNoCase(old.name, row.name)) continue;
                carried |= row.status != old.status || row.checked != old.checked;
                row.status = old.status;
                row.checked = old.checked;
                break;
            }
        }
        if (carried) ThePluginList().Reset(std::move(rows));
        return true;
    } catch (const std::exception&) {
        // A file that cannot be read or copied (a path too long, a disk error): the list stays as it was.
        ShowImportFailure();
        return false;
    }
}

PluginContents ReadPluginContents(const std::string& file, size_t limit) {
    PluginContents contents;
    clsIni ini;
    ini.SetIniPath(file);
    contents.description = ini.GetIniSetting("Info", "Description");
    struct List {
        const char* word;
        const char* lead;  // the words before the entry
    } lists[] = {{"DelRegKeyList", "KESH_TipSubkeys"},
                 {"DelRegValueList", "KESH_TipValues"},
                 {"DelRegValue", "KESH_TipValue"},
                 {"DelFile", "KESH_TipFiles"}};
    for (const List& list : lists) {
        // As the executor reads them: from 1 up to the first gap.
        for (int n = 1; n <= 32767; ++n) {
            const std::string entry = ini.GetIniSetting("Info", list.word + std::to_string(n));
            if (entry.empty()) break;
            if (contents.removes.size() >= limit) {
                ++contents.more;
                continue;
            }
            std::string line = LangText(list.lead) + " ";
            const size_t comma = entry.find(',');
            if (std::string(list.word) == "DelRegValue" && comma != std::string::npos)
                line += entry.substr(comma + 1) + " (" + entry.substr(0, comma) + ")";
            else
                line += entry;
            contents.removes.push_back(line);
        }
    }
    return contents;
}

std::string PluginContentsText(const PluginContents& contents) {
    std::string text = contents.description;
    if (contents.removes.empty()) return text;
    if (!text.empty()) text += "\r\n";
    text += LangText("KESH_TipRemoves");
    for (const std::string& line : contents.removes) text += "\r\n  " + line;
    if (contents.more) text += "\r\n  ... " + std::to_string(contents.more) + " " + LangText("KESH_TipMore");
    return text;
}

void OpenPluginDownloadPage(HWND) { TheDialogs().OpenAddress(gDownloadAddress); }

std::string PluginDownloadAddress() { return gDownloadAddress; }
void SetPluginDownloadAddress(const std::string& address) { gDownloadAddress = address; }

}  // namespace vl
