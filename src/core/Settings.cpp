/*
 * Holds the settings catalogue with its defaults, the in-memory Settings model, and access to the
 * per-user store, which is either a registry key or an INI file beside the program. Portable()
 * makes that choice once, at the first access: GetSetting, SaveSetting and the listing functions
 * then go to the file or to the registry. The file is kept parsed in memory. Refresh reads it
 * again only when its write time or size has changed. Inside a SettingsWriteBatch, file writes
 * wait in memory and are flushed once when the last batch ends. A failed flush rolls the memory
 * copy back and shows a notice, only once per store choice. Export and import are built on these
 * same reads and writes.
 */
#include "core/Settings.h"

#include <utility>

#include <windows.h>

#include <cstring>

#include "core/IniFile.h"
#include "core/Language.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

// Each registry path below is this key, then a backslash, then the section name. Tests can point
// it elsewhere through SetSettingsStoreKeyForTesting.
std::string gStoreKey = std::string("Software\\") + kAppTitle;

// Each known setting with its default text. The Settings constructor seeds the model from it,
// SettingDefault searches it, export writes it first in this order, and import takes its spelling
// of names.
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
    {kCleanSettings, "IEAutoPass", "0"},  // saved passwords would have to be typed again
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
    {kStartup, "Language", "en"},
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

// Box index to value name. Each name also appears in the catalogue, so SettingDefault finds a
// default for it rather than "".
const char* const kFirefoxSettingNames[7] = {"MozillaHistory", "MozillaCache", "MozillaCookies",  "MozillaPasswords",
                                             "MozillaSearch",  "MozillaForms", "MozillaDownloads"};
const char* const kChromeSettingNames[5] = {"ChromeHistory", "ChromeCache", "ChromeCookies", "ChromeVisitedUrls",
                                            "ChromeThumbnails"};
const char* const kOperaSettingNames[5] = {"OperaHistory", "OperaCache", "OperaCookies", "OperaVisitedUrls",
                                           "OperaDownloads"};

// Rows are panels and columns are items, matching the order given in the header. Every name is
// also a catalogue entry.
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

// A reference to the static catalogue, valid for the whole life of the program.
const std::vector<SettingDef>& SettingsCatalogue() { return kCatalogue; }

// A linear scan that ignores case in both parts, so ("cleansettings", "RECBIN") returns "1". A
// pair that is not listed returns "".
const char* SettingDefault(std::string_view section, std::string_view name) {
    for (const auto& d : kCatalogue)
        if (EqualsNoCase(d.section, section) && EqualsNoCase(d.name, name)) return d.defaultValue;
    return "";
}

Settings::Settings() {
    // Seeding every catalogue setting means Get finds an entry for each of them before anything is
    // read. Only names outside the catalogue fall through to SettingDefault.
    for (const auto& d : kCatalogue) values_[Key(d.section, d.name)] = d.defaultValue;
}

std::string Settings::Key(std::string_view section, std::string_view name) {
    // Both parts are lower-cased, so "CleanSettings"/"RecBin" and "cleansettings"/"RECBIN" both
    // become "cleansettings\recbin". This is what makes the model's lookups ignore case.
    return ToLowerAscii(section) + "\\" + ToLowerAscii(name);
}

std::string Settings::Get(std::string_view section, std::string_view name) const {
    auto it = values_.find(Key(section, name));
    // A name the model never held gives the catalogue default, which is "" for an unlisted name.
    return it == values_.end() ? SettingDefault(section, name) : it->second;
}

void Settings::Set(std::string_view section, std::string_view name, std::string value) {
    // Changes only the model. Nothing reaches the store until SaveSetting is called.
    values_[Key(section, name)] = std::move(value);
}

void Settings::MarkUnreadable(std::string_view section, std::string_view name, std::string given) {
    // Stores the text the failed read gave, under the same lower-cased key as values_.
    unreadable_[Key(section, name)] = std::move(given);
}

bool Settings::KeepStored(std::string_view section, std::string_view name, std::string_view value) const {
    auto it = unreadable_.find(Key(section, name));
    // True only while the value about to be saved equals the recorded text. For example, with "1"
    // recorded, saving "1" keeps the stored value, but saving "0" writes it.
    return it != unreadable_.end() && it->second == value;
}

void Settings::ClearUnreadable(std::string_view section, std::string_view name) {
    // Once cleared, the next save of this setting writes normally.
    unreadable_.erase(Key(section, name));
}

Settings& TheSettings() {
    // Built on the first call, with C++11's thread-safe static initialisation, and kept until
    // exit.
    static Settings settings;
    return settings;
}

std::string SettingsStoreKey() { return gStoreKey; }
// Only the registry store reads this key, and later calls see the new one.
void SetSettingsStoreKeyForTesting(const std::string& key) { gStoreKey = key; }

namespace {

// ---- The registry store --------------------------------------------------------------------------

// A registry value as a setting's text: a string up to its first NUL (a multi-string's first string), a
// number in decimal; nullopt for anything else (binary data, an odd size).
std::optional<std::string> RegistryText(DWORD type, const BYTE* data, DWORD bytes) {
    // String types are read only up to `bytes`, whether or not a NUL comes first. For example, 10
    // bytes holding "abc\0\0" give "abc", and an odd last byte is dropped.
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ: {
            const wchar_t* w = reinterpret_cast<const wchar_t*>(data);
            size_t n = 0, max = bytes / sizeof(wchar_t);
            while (n < max && w[n] != L'\0') ++n;
            return Narrow(std::wstring_view(w, n));
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN: {
            // A number whose size is not exactly 4 bytes cannot be read as a setting.
            if (bytes != 4) return std::nullopt;
            DWORD v = 0;
            memcpy(&v, data, 4);
            // Swaps the byte order after a little-endian copy. Bytes 00 00 01 00 copy as
            // 0x00010000 and swap to 0x100, which gives "256".
            if (type == REG_DWORD_BIG_ENDIAN) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
            return std::to_string(v);
        }
        case REG_QWORD: {
            if (bytes != 8) return std::nullopt;
            uint64_t v = 0;
            memcpy(&v, data, 8);
            return std::to_string(v);
        }
        default:
            return std::nullopt;
    }
}

std::string RegistryGet(const std::string& section, const std::string& name, const std::string& defaultValue,
                        SettingRead& result) {
    result = SettingRead::Missing;
    UniqueKey key;
    LSTATUS rc =
        RegOpenKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey + "\\" + section).c_str(), 0, KEY_QUERY_VALUE, key.put());
    if (rc != ERROR_SUCCESS) {
        // A section key that does not exist is simply missing. Any other open failure, such as
        // access denied, makes the value unreadable.
        if (rc != ERROR_FILE_NOT_FOUND && rc != ERROR_PATH_NOT_FOUND) result = SettingRead::Unreadable;
        return defaultValue;
    }
    std::wstring wname = Widen(name);
    DWORD type = 0, size = 0;
    // The first query, with no buffer, learns only the type and size.
    rc = RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return defaultValue;
    result = SettingRead::Unreadable;
    // Values over 64 KiB are refused as unreadable before a buffer is allocated for them.
    if (rc != ERROR_SUCCESS || size > 64 * 1024) return defaultValue;
    std::vector<BYTE> data(size + 2 * sizeof(wchar_t), 0);
    // The second call is limited to the size just learned. If the value grew in between, it fails
    // with ERROR_MORE_DATA and the read counts as Unreadable.
    DWORD bytes = size;
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS ||
        bytes > size)
        return defaultValue;
    auto text = RegistryText(type, data.data(), bytes);
    if (!text) return defaultValue;
    result = SettingRead::Value;
    return *text;
}

// Creates the section key and any missing parents under HKEY_CURRENT_USER. It always stores
// REG_SZ, so a value first held as a DWORD becomes a string when saved.
bool RegistrySave(const std::string& section, const std::string& name, const std::string& value) {
    UniqueKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey + "\\" + section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring w = Widen(value);
    // The byte count includes the terminating wide NUL.
    return RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Names longer than the 256-character buffer give ERROR_MORE_DATA and are skipped, while the loop
// goes on to the next index. The loop ends at ERROR_NO_MORE_ITEMS or at any other error.
std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        LSTATUS rc = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

// Lists each value name of each section subkey. A section that cannot be opened is skipped, and an
// unreadable or missing root gives an empty list.
std::vector<SettingName> RegistryNames() {
    std::vector<SettingName> names;
    UniqueKey root;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey).c_str(), 0, KEY_READ, root.put()) != ERROR_SUCCESS)
        return names;
    for (const std::wstring& section : SubkeyNames(root.get())) {
        UniqueKey key;
        if (RegOpenKeyExW(root.get(), section.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) continue;
        for (DWORD i = 0;; ++i) {
            // The buffer is large enough for the longest value name the registry allows.
            std::vector<wchar_t> name(16384);
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumValueW(key.get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // A length of 0 is the key's unnamed default value, which is no setting.
            if (length > 0) names.push_back({Narrow(section), Narrow(std::wstring_view(name.data(), length))});
        }
    }
    return names;
}

// ---- The portable store: Velloran.ini beside the program -------------------------------------------

void MessageBoxNotice(const std::string& message) {
    // The default failure notice: a modal box with only an OK button.
    TheDialogs().Ask(message, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

// Writes `bytes` to `path` through a file beside it that then takes its place, so a failed or cut write
// never leaves half a file; a read-only file is not replaced.
bool ReplaceFileWith(const std::string& path, const std::string& bytes, DWORD& error) {
    const std::wstring target = ApiPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A read-only file or a directory is refused before anything is written, and this is reported
    // as ERROR_ACCESS_DENIED.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    // CREATE_ALWAYS truncates any ".new" file left over from an earlier attempt.
    const std::wstring temp = ApiPath(path + ".new");
    {
        UniqueFileHandle f(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f) {
            error = GetLastError();
            // A folder that takes no new file may still hold a file that can be written: write it in place.
            if (attributes == INVALID_FILE_ATTRIBUTES) return false;
            // TRUNCATE_EXISTING empties the target before it is written.
            UniqueFileHandle in(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!in) return false;
            DWORD written = 0;
            if (!WriteFile(in.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                written != bytes.size() || !FlushFileBuffers(in.get())) {
                error = GetLastError();
                return false;
            }
            return true;
        }
        DWORD written = 0;
        if (!WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(f.get())) {
            error = GetLastError();
            // The handle is opened with no sharing, so it is closed before DeleteFileW removes the
            // temporary file.
            f.reset();
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    // With write-through, the call returns only after the rename has been flushed to disk.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

// Cached state of the file store. `stamp` and `size` tell Refresh whether someone else changed the
// file. `batches` counts the live SettingsWriteBatch objects. `readError` is the first failure's
// code, and it is shown if a later save is refused.
struct PortableStore {
    bool chosen = false;
    std::string path;  // "" : the registry
    IniFile ini;
    bool readFailed = false;
    FILETIME stamp = {};
    uint64_t size = 0;
    bool haveStamp = false;
    int batches = 0;
    bool pending = false;  // changes made inside a batch, not yet written
    IniFile committed;     // the file as it was before them
    bool lastFlushFailed = false;
    DWORD readError = 0;
    bool failureTold = false;
    void (*notice)(const std::string&) = MessageBoxNotice;
};

// The file counts only if it exists and is not a directory, and the choice sticks until
// ChooseSettingsStoreForTesting. On a new choice the cache is cleared so the next Refresh reads
// the file anew. The batch count, notice and flush result carry over.
PortableStore& Portable() {
    static PortableStore store;
    if (!store.chosen) {
        store.chosen = true;
        const std::string path = JoinPath(ExeFolder(), kPortableFileName);
        const DWORD attributes = GetFileAttributesW(ApiPath(path).c_str());
        store.path = (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) ? path : "";
        store.ini = IniFile{};
        store.haveStamp = false;
        store.readFailed = false;
        store.pending = false;
        store.failureTold = false;
    }
    return store;
}

// The file as it is now: read again when someone else changed it since (an editor, another copy of the
// program). While changes wait for their batch, what is held is newer than the file.
void Refresh(PortableStore& store) {
    // Reading the file now would replace the batch's unwritten changes with the older contents on
    // disk.
    if (store.pending) return;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(ApiPath(store.path).c_str(), GetFileExInfoStandard, &data)) {
        // Gone or unreachable: the program goes on with what it read.
        if (!store.haveStamp) store.readFailed = true;
        return;
    }
    const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // The same write time and size count as unchanged, so no read is made.
    if (store.haveStamp && CompareFileTime(&data.ftLastWriteTime, &store.stamp) == 0 && size == store.size) return;
    // No settings file is this large; reading it whole would only cost memory.
    constexpr uint64_t kLargest = 16u << 20;
    DWORD error = ERROR_FILE_TOO_LARGE;
    auto bytes = size <= kLargest ? ReadWholeFile(store.path, &error) : std::nullopt;
    if (!bytes) {
        // Once a read has succeeded, later failures keep the old contents and readFailed stays
        // false.
        if (!store.haveStamp) {
            store.readFailed = true;
            store.readError = error;
        }
        return;
    }
    // The stamp is recorded only after a successful read, so a failed read is retried on the next
    // access.
    store.ini = IniFile::Parse(*bytes);
    store.readFailed = false;
    store.stamp = data.ftLastWriteTime;
    store.size = size;
    store.haveStamp = true;
}

void TellFailure(PortableStore& store, DWORD error) {
    // Shown once per store choice, because Portable() resets failureTold when it chooses again.
    if (store.failureTold) return;
    store.failureTold = true;
    std::string text = LangText("KESH_IniWriteFail");
    // A fallback for when the language text is empty.
    if (text.empty()) text = "The settings file could not be written; changes to the settings are not kept:";
    store.notice(text + "\r\n" + store.path + "\r\n" + SystemErrorText(error));
}

// Writes the whole cached file. On success it records the new stamp and size, so the next Refresh
// does not read back its own write.
bool Flush(PortableStore& store) {
    DWORD error = 0;
    store.lastFlushFailed = false;
    if (ReplaceFileWith(store.path, store.ini.Bytes(), error)) {
        store.pending = false;
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (GetFileAttributesExW(ApiPath(store.path).c_str(), GetFileExInfoStandard, &data)) {
            store.stamp = data.ftLastWriteTime;
            store.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
            store.haveStamp = true;
        }
        return true;
    }
    // What could not be written is dropped: the program goes on with what it read.
    store.lastFlushFailed = true;
    // For example, a batch sets A and then B and the flush fails: the cache returns to the copy
    // taken before A. A single save outside a batch is not pending, so PortableSave restores that
    // copy itself.
    if (store.pending) store.ini = store.committed;
    store.pending = false;
    TellFailure(store, error);
    return false;
}

// Unreadable when the file was never read or the parser marked the entry broken. Missing when
// there is no entry. In both cases the caller's default is returned.
std::string PortableGet(PortableStore& store, const std::string& section, const std::string& name,
                        const std::string& defaultValue, SettingRead& result) {
    Refresh(store);
    if (store.readFailed) {
        result = SettingRead::Unreadable;
        return defaultValue;
    }
    auto entry = store.ini.Find(section, name);
    if (!entry) {
        result = SettingRead::Missing;
        return defaultValue;
    }
    if (!entry->readable) {
        result = SettingRead::Unreadable;
        return defaultValue;
    }
    result = SettingRead::Value;
    return entry->value;
}

bool PortableSave(PortableStore& store, const std::string& section, const std::string& name,
                  const std::string& value) {
    Refresh(store);
    // A file that could not be read is not overwritten with defaults.
    if (store.readFailed) {
        TellFailure(store, store.readError);
        return false;
    }
    // An unchanged value returns true without rewriting the file.
    if (auto entry = store.ini.Find(section, name); entry && entry->readable && entry->value == value) return true;
    IniFile before = store.ini;
    // A false from IniFile::Set leaves the cache as it was.
    if (!store.ini.Set(section, name, value)) return false;
    if (store.batches > 0) {
        // The copy is taken at the batch's first change only, so a rollback returns to the state
        // before the whole batch.
        if (!store.pending) store.committed = before;
        store.pending = true;
        return true;
    }
    if (Flush(store)) return true;
    // Outside a batch nothing is pending, so Flush restored nothing: the cache is put back here.
    store.ini = before;
    return false;
}

// A section the store can hold: the registry would take a backslash as a key below it.
bool HoldableSection(const std::string& section) {
    // Square brackets and control characters are refused as well, and so is an empty section.
    return !section.empty() && section.find_first_of("\\[]") == std::string::npos && !HasControlCharacter(section);
}

}  // namespace

// Calling this makes the store choice if no access has made it yet.
std::string PortableSettingsFile() { return Portable().path; }

// Only `chosen` is cleared: the next access checks for the file again and resets the cache.
void ChooseSettingsStoreForTesting() { Portable().chosen = false; }

void SetSettingsWriteFailureNotice(void (*notice)(const std::string& message)) {
    // Passing null restores the message box.
    Portable().notice = notice ? notice : MessageBoxNotice;
}

// Batches nest: only the count is kept.
SettingsWriteBatch::SettingsWriteBatch() { ++Portable().batches; }

SettingsWriteBatch::~SettingsWriteBatch() {
    PortableStore& store = Portable();
    // Registry writes never set `pending`, so this flush happens only for the file store.
    if (--store.batches == 0 && store.pending && !store.path.empty()) Flush(store);
}

std::string GetSetting(const std::string& section, const std::string& name, const std::string& defaultValue,
                       SettingRead* how) {
    SettingRead ignored;
    // `how` is optional, and a null pointer discards the result.
    SettingRead& result = how ? *how : ignored;
    PortableStore& store = Portable();
    if (!store.path.empty()) return PortableGet(store, section, name, defaultValue, result);
    return RegistryGet(section, name, defaultValue, result);
}

bool SaveSetting(const std::string& section, const std::string& name, const std::string& value) {
    PortableStore& store = Portable();
    // In registry mode each call writes at once, whether or not a batch is open.
    if (!store.path.empty()) return PortableSave(store, section, name, value);
    return RegistrySave(section, name, value);
}

std::vector<SettingName> StoredSettingNames() {
    PortableStore& store = Portable();
    // From the file, every entry is listed, including broken ones, with names as the file spells
    // them.
    if (store.path.empty()) return RegistryNames();
    Refresh(store);
    std::vector<SettingName> names;
    for (const IniFile::Entry& e : store.ini.Entries()) names.push_back({e.section, e.name});
    return names;
}

std::vector<std::pair<std::string, std::string>> ReadSettingsSection(const std::string& section) {
    std::vector<std::pair<std::string, std::string>> values;
    PortableStore& store = Portable();
    if (!store.path.empty()) {
        Refresh(store);
        for (const IniFile::Entry& e : store.ini.Entries())
            if (e.readable && EqualsNoCase(e.section, section)) values.emplace_back(e.name, e.value);
        return values;
    }
    // One open and one walk, however many values the key holds.
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Widen(gStoreKey + "\\" + section).c_str(), 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return values;
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(4096 + 2 * sizeof(wchar_t));
    for (DWORD i = 0;; ++i) {
        // Values over 4096 bytes give ERROR_MORE_DATA and are skipped.
        DWORD nameLength = static_cast<DWORD>(name.size()), type = 0, size = 4096;
        LSTATUS rc = RegEnumValueW(key.get(), i, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA) continue;  // larger than any setting
        if (rc != ERROR_SUCCESS) break;
        // A name length of 0 is the unnamed default value.
        if (nameLength == 0) continue;
        // Zeroes whatever a longer earlier value left in the buffer past the bytes just read.
        std::fill(data.begin() + size, data.end(), 0);
        if (auto text = RegistryText(type, data.data(), size))
            values.emplace_back(Narrow(std::wstring_view(name.data(), nameLength)), *text);
    }
    return values;
}

bool ExportSettings(const std::string& path, std::string* why) {
    // The export starts from a single comment line, so it can be used as the portable file.
    IniFile out = IniFile::Parse("; Velloran settings. Beside Velloran.exe as Velloran.ini, it holds the program's "
                                 "settings instead of the registry.\r\n");
    auto add = [&](const std::string& section, const std::string& name, const std::string& defaultValue) {
        // A pair already added is not read again, so a catalogue setting is not written twice by
        // the second loop.
        if (out.Find(section, name)) return;
        SettingRead how;
        std::string value = GetSetting(section, name, defaultValue, &how);
        // A value the store cannot read is no setting to carry elsewhere.
        if (how != SettingRead::Unreadable) out.Set(section, name, value);
    };
    // The catalogue comes first, in its own order. A setting missing from the store is written
    // with its default.
    for (const SettingDef& d : kCatalogue) add(d.section, d.name, d.defaultValue);
    for (const SettingName& n : StoredSettingNames())
        if (HoldableSection(n.section)) add(n.section, n.name, SettingDefault(n.section, n.name));
    DWORD error = 0;
    // The same replace-by-rename write as the settings file. On failure, `why` gets the system's
    // text.
    if (ReplaceFileWith(path, out.Bytes(), error)) return true;
    if (why) *why = SystemErrorText(error);
    return false;
}

std::optional<std::vector<SettingChange>> ReadSettingsImport(const std::string& path, std::string* why,
                                                             int* skipped) {
    // `skip` is reset even when the file cannot be read.
    int ignored = 0;
    int& skip = skipped ? *skipped : ignored;
    skip = 0;
    DWORD error = 0;
    auto bytes = ReadWholeFile(path, &error);
    if (!bytes) {
        if (why) *why = SystemErrorText(error);
        return std::nullopt;
    }
    const IniFile ini = IniFile::Parse(*bytes);
    std::vector<SettingChange> changes;
    std::map<std::string, bool> seen;
    for (IniFile::Entry& e : ini.Entries()) {
        // Broken lines, sections the store cannot hold and names with control characters are
        // counted and left out.
        if (!e.readable || !HoldableSection(e.section) || HasControlCharacter(e.name)) {
            ++skip;
            continue;
        }
        // The catalogue's spelling, so a name written in other letters does not become a second value.
        for (const SettingDef& d : kCatalogue)
            if (EqualsNoCase(d.section, e.section) && EqualsNoCase(d.name, e.name)) {
                e.section = d.section;
                e.name = d.name;
            }
        const std::string key = ToLowerAscii(e.section) + "\\" + ToLowerAscii(e.name);
        // The lookup inserts false first, so the first line of a name is taken and later lines are
        // ignored.
        if (seen[key]) continue;  // the first of two lines with one name counts, as when it is read
        seen[key] = true;
        // An unreadable stored value shows here as its catalogue default.
        std::string before = GetSetting(e.section, e.name, SettingDefault(e.section, e.name));
        // Only real differences become changes. For example, stored "1" and imported "0" give
        // {CleanSettings, RecBin, "1", "0"}.
        if (before != e.value) changes.push_back({e.section, e.name, before, e.value});
    }
    return changes;
}

int ApplySettingChanges(const std::vector<SettingChange>& changes) {
    int written = 0;
    {
        // The batch ends at the closing brace, so the file is flushed before the check below.
        SettingsWriteBatch batch;
        for (const SettingChange& c : changes)
            if (SaveSetting(c.section, c.name, c.after)) ++written;
    }
    // A batch that could not reach the file wrote nothing.
    if (!Portable().path.empty() && Portable().lastFlushFailed) return 0;
    return written;
}

// 7 maps to 1, 20 maps to 2, and any other count, such as 3, maps to 0.
int DeletionLevelOption(int passes) { return passes == 7 ? 1 : passes == 20 ? 2 : 0; }
// Unknown options map to 0 passes. A round trip is exact only for 0, 7 and 20.
int PassesForOption(int option) { return option == 1 ? 7 : option == 2 ? 20 : 0; }

}  // namespace vl
