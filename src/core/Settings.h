#pragma once
// The settings model: one trimmed text per setting, read from and saved to the per-user store
// HKEY_CURRENT_USER\Software\Velloran\<section>. Value names are compared without regard to case.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

inline constexpr const char* kAppTitle = "Velloran";
inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kScheduling = "Scheduling";
inline constexpr const char* kHotKeyActions = "HotKeyActions";
inline constexpr const char* kCleanSettings = "CleanSettings";
// The Firefox, Chrome and Opera boxes, one value per box, remembered like the others.
inline constexpr const char* kBrowserSettings = "BrowserSettings";

struct SettingDef {
    const char* section;
    const char* name;
    const char* defaultValue;
};

// The whole catalogue, in the order the cleaning items are considered.
const std::vector<SettingDef>& SettingsCatalogue();
// The catalogue's default of a setting; "" for one it does not list.
const char* SettingDefault(std::string_view section, std::string_view name);

class Settings {
public:
    Settings();
    // The model's text (trimmed when read); the default when the setting is unknown to the model.
    std::string Get(std::string_view section, std::string_view name) const;
    void Set(std::string_view section, std::string_view name, std::string value);
    std::string Clean(std::string_view name) const { return Get(kCleanSettings, name); }

    // Deletion level: the number of overwrite passes (0, 7 or 20 from the options; any stored number).
    int16_t noOverWrites = 0;
    // The settings of a command-line preview: read and used, never stored, and nothing else the program keeps
    // (the debug log, the first start time, the application rules' ticks) is written for them either.
    bool storesNothing = false;

    // A stored value that could not be read (a type or size that means nothing as a setting) is not
    // written back while the model still holds what its read gave (the default): the store keeps it.
    void MarkUnreadable(std::string_view section, std::string_view name, std::string given);
    bool KeepStored(std::string_view section, std::string_view name, std::string_view value) const;
    void ClearUnreadable(std::string_view section, std::string_view name);

private:
    static std::string Key(std::string_view section, std::string_view name);
    std::map<std::string, std::string> values_;
    std::map<std::string, std::string> unreadable_;  // key -> the text its read gave
};

// The program's one settings, which its window and command line own and hand to each run.
Settings& TheSettings();

// Store access (application "Velloran"). The store is the registry key below, or, when Velloran.ini stands
// beside the program at the first access, that file (a portable program leaves the registry alone): one
// "[Section]" per section and "Name=value" lines. A missing value reads as the default. Values of another type keep
// their meaning: a number (REG_DWORD, REG_QWORD) reads as its decimal text, a multi-string as its first
// string, an expandable string as it stands. Anything else (binary data, an odd size, a key that cannot be
// opened) cannot be read: it gives the default and `how` says so. A failed write is lost alone.
enum class SettingRead { Value, Missing, Unreadable };
std::string GetSetting(const std::string& section, const std::string& name, const std::string& defaultValue,
                       SettingRead* how = nullptr);
bool SaveSetting(const std::string& section, const std::string& name, const std::string& value);
// The store's key below HKEY_CURRENT_USER (tests point it elsewhere).
std::string SettingsStoreKey();
void SetSettingsStoreKeyForTesting(const std::string& key);

inline constexpr const char* kPortableFileName = "Velloran.ini";
// The file the settings live in; "" when they live in the registry.
std::string PortableSettingsFile();
// The store is chosen again at the next access (tests add and remove the file).
void ChooseSettingsStoreForTesting();
// Told once, with the reason, when the settings file cannot be written; the program goes on with what it
// read. By default a message box; the command line prints it.
void SetSettingsWriteFailureNotice(void (*notice)(const std::string& message));

// Writes made while one lives reach the settings file together when the last one ends (one rewrite of the
// file for a whole save); the registry takes each at once.
class SettingsWriteBatch {
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch&) = delete;
    SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
};

// Every value the store holds, by section and name (the registry's value names as they are spelled).
struct SettingName {
    std::string section, name;
};
std::vector<SettingName> StoredSettingNames();
// Every value of one section the store can read, as name and text, in one pass (a section of thousands of
// values costs one walk of the store).
std::vector<std::pair<std::string, std::string>> ReadSettingsSection(const std::string& section);

// Export and import: a settings file holds every setting of the catalogue and every other value of the
// store; importing writes the values that differ from the store's.
struct SettingChange {
    std::string section, name, before, after;
};
// Writes the store's settings to `path` as an INI file; false with the system's reason when it cannot.
bool ExportSettings(const std::string& path, std::string* why = nullptr);
// The changes importing `path` would make; nullopt with the reason when the file cannot be read. Values the
// file holds in a broken form, and names the store cannot hold, are left out (`skipped` counts them).
std::optional<std::vector<SettingChange>> ReadSettingsImport(const std::string& path, std::string* why = nullptr,
                                                             int* skipped = nullptr);
// Writes the changes; the number written.
int ApplySettingChanges(const std::vector<SettingChange>& changes);

// The "BrowserSettings" value of each box of the Firefox, Chrome and Opera pages, by box index.
extern const char* const kFirefoxSettingNames[7];
extern const char* const kChromeSettingNames[5];
extern const char* const kOperaSettingNames[5];
// The boxes of every profile of today's browsers, by panel (Firefox, Chrome, Edge, Opera) and item
// (history, cookies, cache, forms, passwords, downloads, sessions, thumbnails, addresses and cards).
extern const char* const kProfileItemSettingNames[4][9];

// Deletion-level option index for a pass count (7 -> 1, 20 -> 2, anything else -> 0) and back.
int DeletionLevelOption(int passes);
int PassesForOption(int option);

}  // namespace vl
