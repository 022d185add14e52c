#include "browsers/ProfileFinder.h"

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"

namespace vl {

namespace {

struct ChromiumLayout {
    Browser browser;
    bool roamingData;  // the profile data lives below the roaming folder (Opera), the caches below the local one
    const char* root;  // below the application-data folder
    bool rootIsProfile;
};

constexpr ChromiumLayout kChromiumLayouts[] = {
    {Browser::Chrome, false, "Google\\Chrome\\User Data", false},
    {Browser::Edge, false, "Microsoft\\Edge\\User Data", false},
    {Browser::Brave, false, "BraveSoftware\\Brave-Browser\\User Data", false},
    {Browser::Opera, true, "Opera Software\\Opera Stable", true},
    {Browser::Vivaldi, false, "Vivaldi\\User Data", false},
};

// Caches below "User Data" shared by every profile.
constexpr const char* kSharedCaches[] = {"GrShaderCache", "ShaderCache", "GraphiteDawnCache"};

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

bool FolderThere(const std::string& path) {
    auto attrs = QueryAttributes(ApiPath(path));
    return attrs && (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether `candidate` lies strictly inside `root` as the system reaches both (".." steps and links on the way
// resolved): a profile path may say anything, the folders touched stay the browser's own.
bool Inside(const std::string& candidate, const std::string& root) {
    const std::string c = Lower(NormalizedFolderPath(candidate)), r = Lower(NormalizedFolderPath(root));
    if (c.empty() || r.empty()) return false;
    return c.size() > r.size() && c.compare(0, r.size(), r) == 0;
}

enum class Placement { Inside, Missing, Outside };

Placement Place(const std::string& candidate, const std::string& root) {
    if (candidate.empty() || HasControlCharacter(candidate)) return Placement::Outside;
    if (!FolderThere(candidate)) {
        // A path that cannot even be resolved is refused; a plain missing folder is nothing to clean.
        return IsFullPath(candidate) ? Placement::Missing : Placement::Outside;
    }
    // A profile folder that is itself a link leads somewhere else, wherever that is.
    bool link = false;
    if (IsFolderLink(ApiPath(candidate), link) != 0 || link) return Placement::Outside;
    return Inside(candidate, root) ? Placement::Inside : Placement::Outside;
}

// Whether a folder on the way from `base` down to `base\rest` is a link: a browser folder that leads
// elsewhere is refused as a whole, as a profile folder that is one is.
bool LinkOnTheWay(const std::string& base, const std::string& rest) {
    std::string folder = base;
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\\', start), rest.size());
        folder += (folder.empty() || folder.back() == '\\' ? "" : "\\") + rest.substr(start, end - start);
        bool link = false;
        if (IsFolderLink(ApiPath(folder), link) == 0 && link) return true;
        start = end + 1;
    }
    return false;
}

std::string ToBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string LastPart(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    size_t at = p.find_last_of("\\/");
    return at == std::string::npos ? p : p.substr(at + 1);
}

void AddProfile(BrowserInstall& install, BrowserProfile profile) {
    for (const auto& p : install.profiles)
        if (EqualsNoCase(NormalizedFolderPath(p.dataFolder), NormalizedFolderPath(profile.dataFolder))) return;
    install.profiles.push_back(std::move(profile));
}

BrowserInstall FindFirefox(const AppDataFolders& folders) {
    BrowserInstall install;
    install.browser = Browser::Firefox;
    if (folders.roaming.empty()) return install;
    const std::string root = Join(folders.roaming, "Mozilla\\Firefox");
    std::string localRoot = folders.local.empty() ? std::string() : Join(folders.local, "Mozilla\\Firefox");
    if (!FolderThere(root)) return install;
    if (LinkOnTheWay(folders.roaming, "Mozilla\\Firefox")) {
        install.refused.push_back(root);
        return install;
    }
    if (!localRoot.empty() && FolderThere(localRoot) && LinkOnTheWay(folders.local, "Mozilla\\Firefox")) {
        install.refused.push_back(localRoot);
        localRoot.clear();
    }

    std::vector<IniProfile> listed;
    if (auto ini = ReadWholeFile(Join(root, "profiles.ini"))) {
        listed = ParseProfilesIni(*ini);
    } else {
        // Without profiles.ini every folder under Profiles is a profile.
        std::vector<DirEntry> entries;
        (void)ListFolder(Join(root, "Profiles"), entries);
        for (const auto& e : entries)
            if (e.IsFolder()) listed.push_back({"Profiles\\" + Narrow(e.name), true});
    }
    for (const IniProfile& entry : listed) {
        const std::string given = ToBackslashes(entry.path);
        std::string data, relative;
        if (entry.relative && !IsFullPath(given) && !given.empty() && given[0] != '\\') {
            data = Join(root, given);
            relative = given;
        } else {
            data = given;
        }
        switch (Place(data, root)) {
            case Placement::Missing:
                continue;
            case Placement::Outside:
                install.refused.push_back(entry.path);
                continue;
            case Placement::Inside:
                break;
        }
        if (relative.empty()) {
            // An absolute path inside the Firefox folder: its local half sits at the same place below the
            // local Firefox folder.
            const std::string n = NormalizedFolderPath(data), r = NormalizedFolderPath(root);
            relative = n.substr(r.size());
            while (!relative.empty() && relative.back() == '\\') relative.pop_back();
        }
        std::string cache;
        if (!localRoot.empty()) {
            cache = Join(localRoot, relative);
            // The local half is the browser's own only where it lies inside the local Firefox folder.
            if (FolderThere(cache) && !Inside(cache, localRoot)) {
                install.refused.push_back(cache);
                cache.clear();
            }
        }
        AddProfile(install, {LastPart(data), data, cache});
    }
    return install;
}

bool IsProfileNName(const std::string& name) {
    if (name.size() < 9 || name.compare(0, 8, "Profile ") != 0) return false;
    return std::all_of(name.begin() + 8, name.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)); });
}

BrowserInstall FindChromium(const ChromiumLayout& layout, const AppDataFolders& folders) {
    BrowserInstall install;
    install.browser = layout.browser;
    const std::string& dataBase = layout.roamingData ? folders.roaming : folders.local;
    if (dataBase.empty() || folders.local.empty()) return install;
    const std::string root = Join(dataBase, layout.root);
    std::string cacheRoot = Join(folders.local, layout.root);
    if (!FolderThere(root)) return install;
    // "User Data" (or Opera's own folder, which is the profile) leading elsewhere is refused whole, and so is
    // the local twin that holds the caches.
    if (LinkOnTheWay(dataBase, layout.root)) {
        install.refused.push_back(root);
        return install;
    }
    if (!EqualsNoCase(cacheRoot, root) && FolderThere(cacheRoot) && LinkOnTheWay(folders.local, layout.root)) {
        install.refused.push_back(cacheRoot);
        cacheRoot.clear();
    }

    std::vector<std::string> names;
    if (layout.rootIsProfile) names.push_back("");
    names.push_back("Default");
    std::vector<DirEntry> entries;
    (void)ListFolder(root, entries);
    for (const auto& e : entries)
        if (e.IsFolder() && IsProfileNName(Narrow(e.name))) names.push_back(Narrow(e.name));
    if (auto state = ReadWholeFile(Join(root, "Local State")))
        for (const std::string& name : LocalStateProfiles(*state)) names.push_back(name);

    for (const std::string& name : names) {
        if (name.empty()) {
            // The folder itself holds the profile (Opera).
            AddProfile(install, {LastPart(root), root, FolderThere(cacheRoot) ? cacheRoot : std::string()});
            continue;
        }
        const std::string data = Join(root, ToBackslashes(name));
        // A name from Local State is one folder below User Data: anything else is refused unseen.
        const bool plainName = name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
        Placement at = plainName ? Place(data, root) : Placement::Outside;
        if (at == Placement::Missing) continue;
        if (at == Placement::Outside) {
            install.refused.push_back(plainName ? data : name);
            continue;
        }
        std::string cache = cacheRoot.empty() ? std::string() : Join(cacheRoot, name);
        if (cache.empty() || !FolderThere(cache))
            cache.clear();
        else if (!Inside(cache, cacheRoot)) {
            install.refused.push_back(cache);
            cache.clear();
        }
        AddProfile(install, {name, data, cache});
    }
    for (const char* shared : cacheRoot.empty() ? std::vector<const char*>{}
                                                 : std::vector<const char*>(std::begin(kSharedCaches),
                                                                            std::end(kSharedCaches))) {
        const std::string folder = Join(cacheRoot, shared);
        if (Place(folder, cacheRoot) == Placement::Inside) install.sharedCacheFolders.push_back(folder);
    }
    return install;
}

}  // namespace

const char* BrowserName(Browser browser) {
    switch (browser) {
        case Browser::Firefox:
            return "Firefox";
        case Browser::Chrome:
            return "Chrome";
        case Browser::Edge:
            return "Edge";
        case Browser::Brave:
            return "Brave";
        case Browser::Opera:
            return "Opera";
        case Browser::Vivaldi:
            return "Vivaldi";
    }
    return "";
}

AppDataFolders UserAppDataFolders() {
    return {SpecialFolderPath(CSIDL_APPDATA), SpecialFolderPath(CSIDL_LOCAL_APPDATA)};
}

BrowserInstall FindBrowserProfiles(Browser browser, const AppDataFolders& folders) {
    if (browser == Browser::Firefox) return FindFirefox(folders);
    for (const auto& layout : kChromiumLayouts)
        if (layout.browser == browser) return FindChromium(layout, folders);
    return {};
}

std::vector<IniProfile> ParseProfilesIni(const std::string& text) {
    std::vector<IniProfile> profiles;
    bool inProfile = false;
    IniProfile current;
    bool hasPath = false;
    auto finish = [&] {
        if (inProfile && hasPath) profiles.push_back(current);
        current = {};
        hasPath = false;
    };
    size_t pos = 0;
    // A UTF-8 byte order mark is not part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = Trim(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            finish();
            size_t close = line.find(']');
            std::string section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            inProfile = Lower(section).rfind("profile", 0) == 0;
            continue;
        }
        if (!inProfile) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Lower(Trim(line.substr(0, eq))), value = Trim(line.substr(eq + 1));
        if (key == "path") {
            current.path = value;
            hasPath = !value.empty();
        } else if (key == "isrelative") {
            current.relative = value != "0";
        }
    }
    finish();
    return profiles;
}

std::vector<std::string> LocalStateProfiles(const std::string& json) {
    std::vector<std::string> names;
    Database scratch;
    std::string error;
    if (!scratch.Open(":memory:", DbOpen::ReadWrite, error)) return names;
    (void)scratch.Query("SELECT key FROM json_each(?1, '$.profile.info_cache') WHERE json_valid(?1)", {json},
                        [&](const std::vector<std::string>& row) {
                            if (!row[0].empty()) names.push_back(row[0]);
                        });
    return names;
}

}  // namespace vl
