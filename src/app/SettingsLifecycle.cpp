#include "app/SettingsLifecycle.h"

#include <windows.h>

#include <array>
#include <functional>

#include "automation/Scheduler.h"
#include "browsers/ProfileBrowsers.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"

namespace vl {

namespace {

const char* const kHotKeyNames[] = {"Hide", "PerformCleaning", "MinimizeWindows", "Logoff", "Shutdown"};

// Reads one value into the model, trimmed, with its catalogue default.
void ReadInto(const char* section, const char* name) {
    TheSettings().Set(section, name, Trim(GetSetting(section, name, SettingDefault(section, name))));
}

void Write(const char* section, const char* name) { SaveSetting(section, name, TheSettings().Get(section, name)); }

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
}

}  // namespace

void ReadAllSettings() {
    Settings& s = TheSettings();
    ReadInto(kStartup, "LoadMin");
    ReadInto(kStartup, "LoadStartup");
    ReadInto(kStartup, "Startup");
    ReadInto(kScheduling, "Shutdown");
    for (const char* name : kHotKeyNames) ReadInto(kHotKeyActions, name);
    for (const char* name :
         {"RecentDocs", "RunHistory", "NetHistory", "NetVisitedUrls", "NetTypedUrls", "IEAutoComplete", "IEAutopass",
          "NetCookies", "IETempFiles", "EmailHistory", "FileFind", "RecBin", "RegistryStreams", "DownloadedFiles",
          "ScanDiscFiles", "TempFiles", "Clipboard", "CustomDirs"})
        ReadInto(kCleanSettings, name);
    std::string passes = Trim(GetSetting(kCleanSettings, "NoOverWrites", "0"));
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
    std::string last = GetSetting(kStartup, "LastRunTime", "0");
    if (last == "0") {
        last = LocalNowText(DateForm::None);
        SaveSetting(kStartup, "LastRunTime", last);
    }
    s.Set(kStartup, "LastRunTime", last);
    EnableSchedulerTimer(20000);
    TheSchedulerTimer().ticks = 0;
}

void LoadEraseSettings() {
    // The boxes and the deletion-level option show the model directly.
    EnsureFolder(PluginsFolder());
    LoadPlugins();
    SecureLists& lists = TheSecureLists();
    lists.files.clear();
    lists.dirs.clear();
    LoadListFile(lists.files, ListPath("files.dat"));
    LoadListFile(lists.dirs, ListPath("dirs.dat"));
}

void LoadGeneralSettings() {
    Settings& s = TheSettings();
    if (s.Get(kScheduling, "NoSchedule") == "1" &&
        (s.Get(kScheduling, "ScheduleDay") == "1" || s.Get(kScheduling, "ScheduleHour") == "1" ||
         s.Get(kScheduling, "ScheduleMinutes") == "1"))
        EnableSchedulerTimer(TheSchedulerTimer().intervalMs);
}

void SaveEraseSettings() {
    Settings& s = TheSettings();
    for (const char* name :
         {"RecentDocs", "RunHistory", "NetHistory", "IEAutoComplete", "IEAutoPass", "IETempFiles", "NetCookies",
          "NetVisitedUrls", "NetTypedUrls", "EmailHistory", "FileFind", "RecBin", "TempFiles", "RegistryStreams",
          "DownloadedFiles", "ScanDiscFiles", "Clipboard", "CustomDirs"})
        Write(kCleanSettings, name);
    SaveSetting(kCleanSettings, "NoOverWrites", std::to_string(s.noOverWrites));
    for (const char* name :
         {"IndexDatFiles", "NSCookies", "NSHistory", "NSCache", "NSAutoComplete", "NSVisitedUrls", "NSEmailHistory"})
        Write(kCleanSettings, name);
    ForEachBrowserBox([](bool& selected, const char* name) {
        TheSettings().Set(kBrowserSettings, name, selected ? "1" : "0");
        Write(kBrowserSettings, name);
    });
    SaveListFile(TheSecureLists().files, ListPath("files.dat"));
    SaveListFile(TheSecureLists().dirs, ListPath("dirs.dat"));
}

void SaveGeneralSettings() {
    Write(kStartup, "LoadStartup");
    RegisterAutoStart();
    Write(kStartup, "LoadMin");
    Write(kStartup, "Startup");
    Write(kScheduling, "Shutdown");
    for (const char* name : kHotKeyNames) Write(kHotKeyActions, name);
    for (const char* name :
         {"NoSchedule", "ScheduleHour", "ScheduleDay", "ScheduleMinutes", "ScheduleMin", "ScheduledTime"})
        Write(kScheduling, name);
}

void SaveAllSettings() {
    try {
        SavePluginSettings();
    } catch (...) {
    }
    try {
        SaveEraseSettings();
    } catch (...) {
    }
    try {
        SaveGeneralSettings();
    } catch (...) {
    }
}

std::string AutoStartValueName() {
    return std::string(kAppTitle) + " - " + std::to_string(VELLORAN_VERSION_MAJOR) + "." +
           std::to_string(VELLORAN_VERSION_MINOR);
}

void RegisterAutoStart() {
    if (TheSettings().Get(kStartup, "LoadStartup") != "1") {
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName());
        return;
    }
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName(), JoinPath(ExeFolder(), ExeBaseName()) + ".exe m",
             REG_SZ);
}

}  // namespace vl
