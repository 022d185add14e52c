#pragma once
// The settings model: one trimmed text per setting, read from and saved to the per-user store
// HKEY_CURRENT_USER\Software\Velloran\<section>. Value names are compared without regard to case.
#include <cstdint>
#include <map>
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

// The settings in force: a run's own while it is bound (core/RunState.h), else the process's.
Settings& TheSettings();
// Returns the settings bound before; nullptr binds the process's own again.
Settings* BindSettings(Settings* settings);

// Store access (application "Velloran"). A missing value reads as the default. Values of another type keep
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
