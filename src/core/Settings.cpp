#include "core/Settings.h"

#include <utility>

#include <windows.h>

#include <cstring>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::string gStoreKey = std::string("Software\\") + kAppTitle;

const std::vector<SettingDef> kCatalogue = {
    {kCleanSettings, "RunHistory", "1"},
    {kCleanSettings, "FileFind", "1"},
    {kCleanSettings, "EmailHistory", "0"},
    {kCleanSettings, "Clipboard", "1"},
    {kCleanSettings, "RecBin", "1"},
    {kCleanSettings, "RecentDocs", "1"},
    {kCleanSettings, "TempFiles", "1"},
    {kCleanSettings, "ScanDiscFiles", "1"},
    {kCleanSettings, "DownloadedFiles", "1"},
    {kCleanSettings, "RegistryStreams", "1"},
    {kCleanSettings, "NetHistory", "1"},
    {kCleanSettings, "IEAutoComplete", "1"},
    {kCleanSettings, "IEAutoPass", "1"},
    {kCleanSettings, "IndexDatFiles", "0"},
    {kCleanSettings, "NetCookies", "1"},
    {kCleanSettings, "IETempFiles", "1"},
    {kCleanSettings, "NetVisitedUrls", "1"},
    {kCleanSettings, "NetTypedUrls", "1"},
    {kCleanSettings, "NSCache", "1"},
    {kCleanSettings, "NSCookies", "1"},
    {kCleanSettings, "NSHistory", "1"},
    {kCleanSettings, "NSVisitedUrls", "1"},
    {kCleanSettings, "NSAutoComplete", "1"},
    {kCleanSettings, "NSEmailHistory", "0"},
    {kCleanSettings, "CustomDirs", "0"},
    {kCleanSettings, "NoOverWrites", "0"},
    {kStartup, "LoadStartup", "0"},
    {kStartup, "LoadMin", "0"},
    {kStartup, "Startup", "0"},
    {kStartup, "LastRunTime", "0"},
    {kStartup, "DonotShowMessBox", "0"},
    {kScheduling, "Shutdown", "0"},
    {kScheduling, "NoSchedule", "0"},
    {kScheduling, "ScheduleDay", "0"},
    {kScheduling, "ScheduleHour", "0"},
    {kScheduling, "ScheduleMinutes", "0"},
    {kScheduling, "ScheduleMin", "10"},
    {kScheduling, "ScheduledTime", "9:00 AM"},
    {kHotKeyActions, "Hide", "0"},
    {kHotKeyActions, "PerformCleaning", "0"},
    {kHotKeyActions, "MinimizeWindows", "0"},
    {kHotKeyActions, "Logoff", "0"},
    {kHotKeyActions, "Shutdown", "0"},
    {kBrowserSettings, "MozillaHistory", "1"},
    {kBrowserSettings, "MozillaCache", "1"},
    {kBrowserSettings, "MozillaCookies", "1"},
    {kBrowserSettings, "MozillaPasswords", "0"},
    {kBrowserSettings, "MozillaSearch", "1"},
    {kBrowserSettings, "MozillaForms", "1"},
    {kBrowserSettings, "MozillaDownloads", "1"},
    {kBrowserSettings, "ChromeHistory", "1"},
    {kBrowserSettings, "ChromeCache", "1"},
    {kBrowserSettings, "ChromeCookies", "1"},
    {kBrowserSettings, "ChromeVisitedUrls", "1"},
    {kBrowserSettings, "ChromeThumbnails", "1"},
    {kBrowserSettings, "OperaHistory", "1"},
    {kBrowserSettings, "OperaCache", "1"},
    {kBrowserSettings, "OperaCookies", "1"},
    {kBrowserSettings, "OperaVisitedUrls", "1"},
    {kBrowserSettings, "OperaDownloads", "1"},
    {kBrowserSettings, "FirefoxProfilesHistory", "1"},
    {kBrowserSettings, "FirefoxProfilesCookies", "1"},
    {kBrowserSettings, "FirefoxProfilesCache", "1"},
    {kBrowserSettings, "FirefoxProfilesForms", "1"},
    {kBrowserSettings, "FirefoxProfilesPasswords", "0"},
    {kBrowserSettings, "FirefoxProfilesDownloads", "1"},
    {kBrowserSettings, "FirefoxProfilesSessions", "0"},
    {kBrowserSettings, "FirefoxProfilesThumbnails", "1"},
    {kBrowserSettings, "FirefoxProfilesAddresses", "0"},
    {kBrowserSettings, "ChromeProfilesHistory", "1"},
    {kBrowserSettings, "ChromeProfilesCookies", "1"},
    {kBrowserSettings, "ChromeProfilesCache", "1"},
    {kBrowserSettings, "ChromeProfilesForms", "1"},
    {kBrowserSettings, "ChromeProfilesPasswords", "0"},
    {kBrowserSettings, "ChromeProfilesDownloads", "1"},
    {kBrowserSettings, "ChromeProfilesSessions", "0"},
    {kBrowserSettings, "ChromeProfilesThumbnails", "1"},
    {kBrowserSettings, "ChromeProfilesAddresses", "0"},
    {kBrowserSettings, "EdgeProfilesHistory", "1"},
    {kBrowserSettings, "EdgeProfilesCookies", "1"},
    {kBrowserSettings, "EdgeProfilesCache", "1"},
    {kBrowserSettings, "EdgeProfilesForms", "1"},
    {kBrowserSettings, "EdgeProfilesPasswords", "0"},
    {kBrowserSettings, "EdgeProfilesDownloads", "1"},
    {kBrowserSettings, "EdgeProfilesSessions", "0"},
    {kBrowserSettings, "EdgeProfilesThumbnails", "1"},
    {kBrowserSettings, "EdgeProfilesAddresses", "0"},
    {kBrowserSettings, "OperaProfilesHistory", "1"},
    {kBrowserSettings, "OperaProfilesCookies", "1"},
    {kBrowserSettings, "OperaProfilesCache", "1"},
    {kBrowserSettings, "OperaProfilesForms", "1"},
    {kBrowserSettings, "OperaProfilesPasswords", "0"},
    {kBrowserSettings, "OperaProfilesDownloads", "1"},
    {kBrowserSettings, "OperaProfilesSessions", "0"},
    {kBrowserSettings, "OperaProfilesThumbnails", "1"},
    {kBrowserSettings, "OperaProfilesAddresses", "0"},
};

}  // namespace

const char* const kFirefoxSettingNames[7] = {"MozillaHistory", "MozillaCache", "MozillaCookies",  "MozillaPasswords",
                                             "MozillaSearch",  "MozillaForms", "MozillaDownloads"};
const char* const kChromeSettingNames[5] = {"ChromeHistory", "ChromeCache", "ChromeCookies", "ChromeVisitedUrls",
                                            "ChromeThumbnails"};
const char* const kOperaSettingNames[5] = {"OperaHistory", "OperaCache", "OperaCookies", "OperaVisitedUrls",
                                           "OperaDownloads"};

const char* const kProfileItemSettingNames[4][9] = {
    {"FirefoxProfilesHistory", "FirefoxProfilesCookies", "FirefoxProfilesCache", "FirefoxProfilesForms",
     "FirefoxProfilesPasswords", "FirefoxProfilesDownloads", "FirefoxProfilesSessions", "FirefoxProfilesThumbnails",
     "FirefoxProfilesAddresses"},
    {"ChromeProfilesHistory", "ChromeProfilesCookies", "ChromeProfilesCache", "ChromeProfilesForms",
     "ChromeProfilesPasswords", "ChromeProfilesDownloads", "ChromeProfilesSessions", "ChromeProfilesThumbnails",
     "ChromeProfilesAddresses"},
    {"EdgeProfilesHistory", "EdgeProfilesCookies", "EdgeProfilesCache", "EdgeProfilesForms", "EdgeProfilesPasswords",
     "EdgeProfilesDownloads", "EdgeProfilesSessions", "EdgeProfilesThumbnails", "EdgeProfilesAddresses"},
    {"OperaProfilesHistory", "OperaProfilesCookies", "OperaProfilesCache", "OperaProfilesForms",
     "OperaProfilesPasswords", "OperaProfilesDownloads", "OperaProfilesSessions", "OperaProfilesThumbnails",
     "OperaProfilesAddresses"},
};

const std::vector<SettingDef>& SettingsCatalogue() { return kCatalogue; }

const char* SettingDefault(std::string_view section, std::string_view name) {
    for (const auto& d : kCatalogue)
        if (EqualsNoCase(d.section, section) && EqualsNoCase(d.name, name)) return d.defaultValue;
    return "";
}

Settings::Settings() {
    for (const auto& d : kCatalogue) values_[Key(d.section, d.name)] = d.defaultValue;
}

std::string Settings::Key(std::string_view section, std::string_view name) {
    return ToLowerAscii(section) + "\\" + ToLowerAscii(name);
}

std::string Settings::Get(std::string_view section, std::string_view name) const {
    auto it = values_.find(Key(section, name));
    return it == values_.end() ? SettingDefault(section, name) : it->second;
}

void Settings::Set(std::string_view section, std::string_view name, std::string value) {
    values_[Key(section, name)] = std::move(value);
}

void Settings::MarkUnreadable(std::string_view section, std::string_view name, std::string given) {
    unreadable_[Key(section, name)] = std::move(given);
}

bool Settings::KeepStored(std::string_view section, std::string_view name, std::string_view value) const {
    auto it = unreadable_.find(Key(section, name));
    return it != unreadable_.end() && it->second == value;
}

void Settings::ClearUnreadable(std::string_view section, std::string_view name) {
    unreadable_.erase(Key(section, name));
}

namespace {
Settings* gBoundSettings = nullptr;
}

Settings& TheSettings() {
    static Settings settings;
    return gBoundSettings ? *gBoundSettings : settings;
}

Settings* BindSettings(Settings* settings) { return std::exchange(gBoundSettings, settings); }

std::string SettingsStoreKey() { return gStoreKey; }
void SetSettingsStoreKeyForTesting(const std::string& key) { gStoreKey = key; }

std::string GetSetting(const std::string& section, const std::string& name, const std::string& defaultValue,
                       SettingRead* how) {
    SettingRead ignored;
    SettingRead& result = how ? *how : ignored;
    result = SettingRead::Missing;
    UniqueKey key;
    LSTATUS rc =
        RegOpenKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey + "\\" + section).c_str(), 0, KEY_QUERY_VALUE, key.put());
    if (rc != ERROR_SUCCESS) {
        if (rc != ERROR_FILE_NOT_FOUND && rc != ERROR_PATH_NOT_FOUND) result = SettingRead::Unreadable;
        return defaultValue;
    }
    std::wstring wname = Widen(name);
    DWORD type = 0, size = 0;
    rc = RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return defaultValue;
    result = SettingRead::Unreadable;
    if (rc != ERROR_SUCCESS || size > 64 * 1024) return defaultValue;
    std::vector<BYTE> data(size + 2 * sizeof(wchar_t), 0);
    DWORD bytes = size;
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS ||
        bytes > size)
        return defaultValue;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ: {
            // Up to the first NUL: the string, or a multi-string's first one.
            const wchar_t* w = reinterpret_cast<const wchar_t*>(data.data());
            size_t n = 0, max = bytes / sizeof(wchar_t);
            while (n < max && w[n] != L'\0') ++n;
            result = SettingRead::Value;
            return Narrow(std::wstring_view(w, n));
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
            if (bytes != 4) return defaultValue;
            {
                DWORD v = 0;
                memcpy(&v, data.data(), 4);
                if (type == REG_DWORD_BIG_ENDIAN)
                    v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
                result = SettingRead::Value;
                return std::to_string(v);
            }
        case REG_QWORD:
            if (bytes != 8) return defaultValue;
            {
                uint64_t v = 0;
                memcpy(&v, data.data(), 8);
                result = SettingRead::Value;
                return std::to_string(v);
            }
        default:
            return defaultValue;
    }
}

bool SaveSetting(const std::string& section, const std::string& name, const std::string& value) {
    UniqueKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey + "\\" + section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring w = Widen(value);
    return RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

int DeletionLevelOption(int passes) { return passes == 7 ? 1 : passes == 20 ? 2 : 0; }
int PassesForOption(int option) { return option == 1 ? 7 : option == 2 ? 20 : 0; }

}  // namespace vl
