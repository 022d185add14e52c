#pragma once
// Puts real entries into Wine's URL cache and reads back what is left, through WinINet directly (not
// through the program's own walk), so a cleaner test sees the cache as the system does.
#include <string>
#include <vector>

namespace vt {

struct PlantedEntry {
    std::string name;
    std::string localFile;  // "" when the entry has none
};

// A content entry (temporary internet file) with `content` in its local file.
PlantedEntry AddContentEntry(const std::string& url, const std::string& extension, const std::string& content);
// A cookie entry whose local file is `fileName` in the user's cookie folder (as the system names them,
// "user@host[1].txt"); an empty fileName lets WinINet choose the file, as Wine does for its own cookies.
PlantedEntry AddCookieEntry(const std::string& name, const std::string& fileName, const std::string& content);
// A cookie entry without a local file.
PlantedEntry AddCookieWithoutFile(const std::string& name);
// A history entry ("Visited: user@address"), with a local file when `content` is not empty.
PlantedEntry AddVisitedEntry(const std::string& name, const std::string& content = "");

// Names of every entry the cache lists for the pattern (nullptr: all).
std::vector<std::string> CacheEntryNames(const wchar_t* pattern);
bool CacheHas(const std::string& name);
// Local file of an entry; "" when it has none or is gone.
std::string CacheLocalFile(const std::string& name);
// Deletes every entry of every container.
void EmptyUrlCache();

std::string CookieFolder();

}  // namespace vt
