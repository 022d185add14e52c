// The executor: runs the ticked plug-ins of the list in a cleaning run.
//
// A plug-in is "<name>.eep" in the plugins folder, an INI file whose one section [Info] holds
//   Description=...            shown in the list
//   Selected=1                 ticked ("1" only; anything else is unticked)
//   DelRegKeyList<n>=ROOT\key  every subkey of the key goes; the key and its values stay
//   DelRegValueList<n>=ROOT\key every value of the key goes; the key and its subkeys stay
//   DelRegValue<n>=ROOT\key,name  the value "name" and "name1" to "name49" go ("Default" without a name)
//   DelFile<n>=path\pattern    matching files are erased securely; %APPDATA% (local application data),
//                              %USERNAME% and %WIN% (the Windows folder) are replaced, in any letter case
// ROOT is one of the seven HKEY_... names, in capitals. Each list is read from 1 up to its first gap, and
// the lists always run in the order above.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "engine/GuardedFolders.h"
#include "engine/SecureDelete.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "plugins/Ini.h"
#include "plugins/PluginPaths.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr int kMaxListEntries = 32767;
constexpr int kNumberedValueCopies = 49;
constexpr char kSection[] = "Info";

// An entry left alone gets a row that says why.
void Skip(const Cleaning& run, const std::string& entry, const char* reasonKey) {
    run.log.Add(entry, LangText(reasonKey));
}

// The value of a list's entry n. A value longer than the format holds is not the one the file shows once cut
// (a parent key, a wider pattern): it gets a row, and comes back as `skip` so the list goes on past it.
struct ListValue {
    std::string text;
    bool skip = false;
};
ListValue ReadEntry(const Cleaning& run, const clsIni& ini, const std::string& key) {
    ListValue v;
    bool overLong = false;
    v.text = ini.GetIniSetting(kSection, key, &overLong);
    if (overLong) {
        run.log.AddFailure(key + "=" + v.text + "...", LangText("KESH_PSkipLong"));
        v.skip = true;
    }
    return v;
}

// The root and subkey of a registry entry, or a reason to leave it alone.
struct RegistryEntry {
    bool skip = false;
    RegRoot root = nullptr;  // nullptr for a root name that is not one of the seven: counted, deletes nothing
    std::string subkey;
};

RegistryEntry ParseEntry(const Cleaning& run, const std::string& entry, const std::string& subkeyPart) {
    RegistryEntry out;
    out.root = ParseRegistryRoot(entry).root;
    out.subkey = subkeyPart;
    // An empty subkey would make the operation act on the whole root.
    if (out.root && Trim(out.subkey).find_first_not_of('\\') == std::string::npos) {
        Skip(run, entry, "KESH_PSkipRoot");
        out.skip = true;
    }
    return out;
}

using KeyOperation = RegStatus (*)(RemovalSink&, RegRoot, const std::string&);

// DelRegKeyList and DelRegValueList: one registry operation per key; each entry counts 1.
void RunKeyList(const Cleaning& run, const clsIni& ini, const char* word, KeyOperation operation) {
    for (int n = 1; n <= kMaxListEntries; ++n) {
        const ListValue value = ReadEntry(run, ini, word + std::to_string(n));
        const std::string& entry = value.text;
        if (entry.empty() || run.Stopping()) break;
        size_t slash = entry.find('\\');
        if (value.skip) {
            // Told by ReadEntry.
        } else if (slash == std::string::npos) {
            Skip(run, entry, "KESH_PSkipReg");
        } else {
            RegistryEntry key = ParseEntry(run, entry, entry.substr(slash + 1));
            if (!key.skip && key.root) AddRegistryFailureRow(run.log, operation(run.removals, key.root, key.subkey));
        }
        DoEvents();
    }
}

// DelRegValue: "root\subkey,name" deletes name and name1 to name49; each entry counts 1.
void RunValueList(const Cleaning& run, const clsIni& ini) {
    for (int n = 1; n <= kMaxListEntries; ++n) {
        const ListValue value = ReadEntry(run, ini, "DelRegValue" + std::to_string(n));
        const std::string& entry = value.text;
        if (entry.empty() || run.Stopping()) break;
        size_t slash = entry.find('\\');
        if (value.skip || slash == std::string::npos) {
            if (!value.skip) Skip(run, entry, "KESH_PSkipReg");
            DoEvents();
            continue;
        }
        std::string rest = entry.substr(slash + 1);
        size_t comma = entry.find(',');
        std::string name = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
        if (name.empty()) name = "Default";  // a value literally named Default, not the key's unnamed value
        size_t restComma = rest.find(',');
        RegistryEntry key = ParseEntry(run, entry, restComma == std::string::npos ? rest : rest.substr(0, restComma));
        if (!key.skip) {
            if (key.root) AddRegistryFailureRow(run.log, DeleteValue(run.removals, key.root, key.subkey, name));
            if (key.root) {
                for (int k = 1; k <= kNumberedValueCopies; ++k) {
                    AddRegistryFailureRow(run.log,
                                          DeleteValue(run.removals, key.root, key.subkey, name + std::to_string(k)));
                    if (run.Stopping()) break;
                    DoEvents();
                }
            }
        }
        DoEvents();
    }
}

// DelFile: placeholders expanded, the path checked, then every matching file erased securely.
void RunFileList(const Cleaning& run, const clsIni& ini) {
    for (int n = 1; n <= kMaxListEntries; ++n) {
        const ListValue value = ReadEntry(run, ini, "DelFile" + std::to_string(n));
        const std::string& entry = value.text;
        if (entry.empty() || run.Stopping()) break;
        if (value.skip) {
            DoEvents();
            continue;
        }
        const StartupInfo& info = TheStartupInfo();
        PluginPath path = ExpandPluginFileEntry(entry, info.localAppData, info.userName, info.windowsFolder);
        if (path.problem) {
            Skip(run, entry, path.problem);
        } else if (InsideWindowsFolder(path.path.substr(0, path.path.find_last_of('\\') + 1))) {
            // System files are never a plug-in's to erase; the Windows folder's Temp is.
            Skip(run, entry, "KESH_PSkipWindows");
        } else {
            ErasePattern(run, path.path);
        }
        DoEvents();
    }
}

// The INI reader cuts a value at a NUL and knows nothing of other control characters, so a line holding
// one would name a shorter key or path than the file shows (a parent key, another folder). Such a file is
// not run at all. UTF-16 files (with their byte-order mark) are judged by their characters.
bool HoldsControlCharacter(const std::string& bytes) {
    std::wstring text;
    const bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    if (le || be) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            text.push_back(static_cast<wchar_t>(le ? (b << 8 | a) : (a << 8 | b)));
        }
    } else {
        text.assign(bytes.begin(), bytes.end());
    }
    for (wchar_t c : text)
        if ((c < 0x20 && c != L'\t' && c != L'\r' && c != L'\n') || c == 0x7F) return true;
    return false;
}

void RunPlugin(const Cleaning& run, const std::string& name) {
    clsIni ini;
    ini.SetIniPath(PluginFilePath(name));
    if (auto bytes = ReadWholeFile(PluginFilePath(name)); bytes && HoldsControlCharacter(*bytes)) {
        run.log.Add(LangText("KESH_Obj22") + Trim(name), LangText("KESH_PSkipControl"));
        return;
    }
    // A step that fails is abandoned; the next one still runs and the plug-in still gets its row, which
    // claims completion only when none of its rows failed.
    const std::string task = LangText("KESH_Obj22") + Trim(name);
    const ItemRows item(run);
    const std::function<void()> steps[] = {
        [&] { RunKeyList(run, ini, "DelRegKeyList", DeleteAllSubkeys); },
        [&] { RunKeyList(run, ini, "DelRegValueList", DeleteAllValues); },
        [&] { RunValueList(run, ini); },
        [&] { RunFileList(run, ini); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            // Told, and counted against the plug-in: its row no longer claims completion.
            run.log.AddFailure(task, LangText("KESH_Stat3") + " (" + e.what() + ")");
        }
    }
    if (run.Stopping())
        run.log.Add(task, LangText("KESH_Stat2"));
    else
        item.Close(task, task, "Completed : " + TimeStamp());
}

}  // namespace

void RunSelectedPlugins(const Cleaning& run) {
    if (run.Stopping()) return;
    const size_t count = ThePluginList().Count();
    for (size_t i = 0; i < count; ++i) {
        // A yield may rebuild the list (the window was activated): take the row as it is now.
        const std::vector<PluginRow>& rows = ThePluginList().Rows();
        if (i >= rows.size()) break;
        PluginRow row = rows[i];
        if (row.status == "1") RunPlugin(run, row.name);
        if (run.Stopping()) break;
        DoEvents();
    }
}

}  // namespace vl
