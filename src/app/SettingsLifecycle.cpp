#include "app/SettingsLifecycle.h"

#include <windows.h>

#include <array>
#include <functional>

#include "automation/Scheduler.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/KeepList.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/Folders.h"
#include "platform/Handles.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"
#include "plugins/Plugins.h"
#include "rules/Rules.h"

namespace vl {

namespace {

const char* const kHotKeyNames[] = {"Hide", "PerformCleaning", "MinimizeWindows", "Logoff", "Shutdown"};

// Reads one value, trimmed, with its catalogue default; a value that could not be read is remembered so
// that saving leaves it in the store.
std::string ReadValue(const char* section, const char* name, const std::string& defaultValue) {
    SettingRead how;
    std::string value = Trim(GetSetting(section, name, defaultValue, &how));
    if (how == SettingRead::Unreadable)
        TheSettings().MarkUnreadable(section, name, value);
    else
        TheSettings().ClearUnreadable(section, name);
    return value;
}

void ReadInto(const char* section, const char* name) {
    TheSettings().Set(section, name, ReadValue(section, name, SettingDefault(section, name)));
}

void WriteText(Settings& s, const char* section, const char* name, const std::string& value) {
    if (s.KeepStored(section, name, value)) return;
    if (SaveSetting(section, name, value)) s.ClearUnreadable(section, name);
}

void Write(Settings& s, const char* section, const char* name) { WriteText(s, section, name, s.Get(section, name)); }

std::string ListPath(const char* file) { return JoinPath(ExeFolder(), file); }

// Each Firefox, Chrome and Opera box's selection beside its value name.
template <size_t N>
void ForEachBrowserBox(std::array<bool, N>& selections, const char* const (&names)[N],
                       const std::function<void(bool&, const char*)>& fn) {
    for (size_t i = 0; i < N; ++i) fn(selections[i], names[i]);
}

void ForEachBrowserBox(const std::function<void(bool&, const char*)>& fn) {
    BrowserSelections& s = TheBrowserSelections();
    ForEachBrowserBox(s.firefox, kFirefoxSettingNames, fn);
    ForEachBrowserBox(s.chrome, kChromeSettingNames, fn);
    ForEachBrowserBox(s.opera, kOperaSettingNames, fn);
    ProfileItemSelections& items = TheProfileItemSelections();
    for (int panel = 0; panel < kItemPanelCount; ++panel)
        ForEachBrowserBox(items.boxes[panel], kProfileItemSettingNames[panel], fn);
}

HKEY gMachineRoot = HKEY_LOCAL_MACHINE;
HKEY gUserRoot = HKEY_CURRENT_USER;
bool gAutoStartFailureTold = false;

// The Run entry is written with the wide calls: a program folder outside the code page stays spelled.
bool WriteRunValue(HKEY root, const std::string& name, const std::string& command) {
    UniqueKey key;
    if (RegCreateKeyExW(root, Widen(kRunKey).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::wstring w = Widen(command);
    return RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void DeleteRunValue(HKEY root, const std::string& name) {
    UniqueKey key;
    if (RegOpenKeyExW(root, Widen(kRunKey).c_str(), 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return;
    RegDeleteValueW(key.get(), Widen(name).c_str());
}

}  // namespace

void ReadAllSettings() {
    Settings& s = TheSettings();
    ReadInto(kStartup, "LoadMin");
    ReadInto(kStartup, "LoadStartup");
    ReadInto(kStartup, "Startup");
    ReadInto(kStartup, "Language");
    ReadInto(kScheduling, "Shutdown");
    for (const char* name : kHotKeyNames) ReadInto(kHotKeyActions, name);
    for (const char* name :
         {"RecentDocs", "RunHistory", "NetHistory", "NetVisitedUrls", "NetTypedUrls", "IEAutoComplete", "IEAutopass",
          "NetCookies", "IETempFiles", "EmailHistory", "FileFind", "RecBin", "RegistryStreams", "DownloadedFiles",
          "ScanDiscFiles", "TempFiles", "Clipboard", "CustomDirs"})
        ReadInto(kCleanSettings, name);
    std::string passes = ReadValue(kCleanSettings, "NoOverWrites", "0");
    s.Set(kCleanSettings, "NoOverWrites", passes);
    // A 16-bit integer: a text that is no number, or one out of range, counts as the Standard level.
    int64_t n = NumericValue(passes);
    s.noOverWrites = (n >= -32768 && n <= 32767) ? static_cast<int16_t>(n) : 0;
    for (const char* name :
         {"IndexDatFiles", "NSCache", "NSHistory", "NSCookies", "NSVisitedUrls", "NSAutoComplete", "NSEmailHistory"})
        ReadInto(kCleanSettings, name);
    for (const char* name :
         {"NoSchedule", "ScheduleHour", "ScheduleDay", "ScheduleMinutes", "ScheduleMin", "ScheduledTime"})
        ReadInto(kScheduling, name);
    // A box is ticked by a value whose number is 1, as the other boxes are.
    ForEachBrowserBox([](bool& selected, const char* name) {
        ReadInto(kBrowserSettings, name);
        selected = NumericValue(TheSettings().Get(kBrowserSettings, name)) == 1;
    });

    if (s.Get(kScheduling, "NoSchedule") != "1") {
        DisableSchedulerTimer();
        return;
    }
    SettingRead how;
    std::string last = GetSetting(kStartup, "LastRunTime", "0", &how);
    if (last == "0" && how != SettingRead::Unreadable) {
        last = LocalNowText(DateForm::None);
        // A command-line preview reads the settings and stores nothing.
        if (!s.storesNothing) SaveSetting(kStartup, "LastRunTime", last);
    }
    s.Set(kStartup, "LastRunTime", last);
    StartScheduling(20000);
}

void LoadEraseSettings() {
    // The boxes and the deletion-level option show the model directly.
    EnsureFolder(PluginsFolder());
    LoadPlugins();
    // The application rules beside the program, and which of them are ticked.
    LoadRuleDatabase();
    LoadRuleSettings();
    SecureLists& lists = TheSecureLists();
    lists.files.clear();
    lists.dirs.clear();
    LoadListFile(lists.files, ListPath("files.dat"));
    LoadListFile(lists.dirs, ListPath("dirs.dat"));
    // Saved when the user changes it, never with the other settings: a hand-edited file stays as written.
    LoadKeepList();
}

void LoadGeneralSettings() {
    Settings& s = TheSettings();
    if (s.Get(kScheduling, "NoSchedule") == "1" &&
        (s.Get(kScheduling, "ScheduleDay") == "1" || s.Get(kScheduling, "ScheduleHour") == "1" ||
         s.Get(kScheduling, "ScheduleMinutes") == "1"))
        EnableSchedulerTimer(TheSchedulerTimer().intervalMs);
}

void SaveEraseSettings(Settings& s) {
    for (const char* name :
         {"RecentDocs", "RunHistory", "NetHistory", "IEAutoComplete", "IEAutoPass", "IETempFiles", "NetCookies",
          "NetVisitedUrls", "NetTypedUrls", "EmailHistory", "FileFind", "RecBin", "TempFiles", "RegistryStreams",
          "DownloadedFiles", "ScanDiscFiles", "Clipboard", "CustomDirs"})
        Write(s, kCleanSettings, name);
    WriteText(s, kCleanSettings, "NoOverWrites", std::to_string(s.noOverWrites));
    for (const char* name :
         {"IndexDatFiles", "NSCookies", "NSHistory", "NSCache", "NSAutoComplete", "NSVisitedUrls", "NSEmailHistory"})
        Write(s, kCleanSettings, name);
    ForEachBrowserBox([&s](bool& selected, const char* name) {
        s.Set(kBrowserSettings, name, selected ? "1" : "0");
        Write(s, kBrowserSettings, name);
    });
    SaveListFile(TheSecureLists().files, ListPath("files.dat"));
    SaveListFile(TheSecureLists().dirs, ListPath("dirs.dat"));
}

void SaveGeneralSettings(Settings& s) {
    Write(s, kStartup, "LoadStartup");
    RegisterAutoStart(s);
    Write(s, kStartup, "LoadMin");
    Write(s, kStartup, "Startup");
    Write(s, kStartup, "Language");
    Write(s, kScheduling, "Shutdown");
    for (const char* name : kHotKeyNames) Write(s, kHotKeyActions, name);
    for (const char* name :
         {"NoSchedule", "ScheduleHour", "ScheduleDay", "ScheduleMinutes", "ScheduleMin", "ScheduledTime"})
        Write(s, kScheduling, name);
}

void SaveEachPart(CleaningLog& log, const std::vector<SavePart>& parts) {
    for (const SavePart& part : parts) {
        try {
            part.save();
        } catch (const std::exception& e) {
            log.AddFailure(std::string("Settings (") + part.what + ")", std::string("Not saved: ") + e.what());
        }
    }
}

void SaveAllSettings(Settings& s, CleaningLog& log) {
    SettingsWriteBatch batch;
    SaveEachPart(log, {{"plug-in ticks", [] { SavePluginSettings(); }},
                       {"application rules' ticks", [] { SaveRuleSettings(); }},
                       {"deletion settings", [&] { SaveEraseSettings(s); }},
                       {"general settings", [&] { SaveGeneralSettings(s); }}});
}

std::string AutoStartValueName() {
    return std::string(kAppTitle) + " - " + std::to_string(VELLORAN_VERSION_MAJOR) + "." +
           std::to_string(VELLORAN_VERSION_MINOR);
}

std::string AutoStartCommand() {
    std::string command = "\"";
    command += JoinPath(ExeFolder(), ExeBaseName());
    command += ".exe\" m";
    return command;
}

void SetAutoStartRootsForTesting(HKEY machine, HKEY user) {
    gMachineRoot = machine ? machine : HKEY_LOCAL_MACHINE;
    gUserRoot = user ? user : HKEY_CURRENT_USER;
}

void RegisterAutoStart(const Settings& s) {
    const std::string name = AutoStartValueName();
    if (s.Get(kStartup, "LoadStartup") != "1") {
        DeleteRunValue(gMachineRoot, name);
        DeleteRunValue(gUserRoot, name);
        return;
    }
    const std::string command = AutoStartCommand();
    if (WriteRunValue(gMachineRoot, name, command)) {
        // One entry: a copy left under the user's key from an earlier fallback would start it twice.
        DeleteRunValue(gUserRoot, name);
        gAutoStartFailureTold = false;
        return;
    }
    if (WriteRunValue(gUserRoot, name, command)) {
        gAutoStartFailureTold = false;
        return;
    }
    // Every save runs this; one message per failure is enough.
    if (gAutoStartFailureTold) return;
    gAutoStartFailureTold = true;
    TheDialogs().Ask(LangText("KESH_AutoStartFail"), kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace vl
