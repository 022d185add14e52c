#pragma once
// Where today's browsers keep their profiles: Firefox through profiles.ini, the Chromium family through
// its "User Data" folder, all below the user's own application-data folders.
#include <string>
#include <vector>

namespace vl {

enum class Browser { Firefox, Chrome, Edge, Brave, Opera, Vivaldi };
inline constexpr Browser kAllBrowsers[] = {Browser::Firefox, Browser::Chrome, Browser::Edge,
                                           Browser::Brave,   Browser::Opera,  Browser::Vivaldi};
const char* BrowserName(Browser browser);

struct BrowserProfile {
    std::string name;         // as rows show it: the profile folder's name ("abcd.default-release", "Profile 1")
    std::string dataFolder;   // history, cookies, passwords (Firefox's roaming half)
    std::string cacheFolder;  // caches (Firefox's local half; Opera's Local folder); may equal dataFolder
};

struct BrowserInstall {
    Browser browser = Browser::Firefox;
    std::vector<BrowserProfile> profiles;
    // Caches the browser keeps for all its profiles (the Chromium family's shader caches).
    std::vector<std::string> sharedCacheFolders;
    // Profile paths that lead outside the browser's own folders: never touched, each told in a row.
    std::vector<std::string> refused;
};

// The user's application-data folders (roaming and local) in which the browsers live.
struct AppDataFolders {
    std::string roaming;
    std::string local;
};
AppDataFolders UserAppDataFolders();

// The browser's profiles below these folders; no profile when the browser keeps no folder there.
BrowserInstall FindBrowserProfiles(Browser browser, const AppDataFolders& folders);

// Exposed for tests: the [Profile*] entries of a profiles.ini text as (path, is relative).
struct IniProfile {
    std::string path;
    bool relative = true;
};
std::vector<IniProfile> ParseProfilesIni(const std::string& text);
// The profile folder names a Chromium "Local State" file lists (profile.info_cache); empty when unreadable.
std::vector<std::string> LocalStateProfiles(const std::string& json);

}  // namespace vl
