#pragma once
// What browsers installed today keep in every profile: Firefox (profiles.ini) and the Chromium family
// (Chrome, Edge, Brave, Opera, Vivaldi). History and cookies are removed inside their databases, so
// bookmarks and the cookies of kept hosts stay and the browser still opens its files.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "browsers/ProfileFinder.h"
#include "browsers/ProfileRemoval.h"

namespace vl {

enum class BrowserItem { History, Cookies, Cache, FormData, Passwords, Downloads, Sessions, Thumbnails, AddressesCards };
inline constexpr int kBrowserItemCount = 9;
// The rows' words for each item, in the order above.
const char* BrowserItemText(BrowserItem item);

// The browser page's panels that hold these boxes; Brave and Vivaldi follow Chrome's panel.
enum class ItemPanel { Firefox, Chrome, Edge, Opera };
inline constexpr int kItemPanelCount = 4;
ItemPanel PanelOf(Browser browser);

struct ProfileItemSelections {
    // Indexed [panel][item]. Passwords, session files and addresses and cards start unticked.
    std::array<std::array<bool, kBrowserItemCount>, kItemPanelCount> boxes{};
    ProfileItemSelections();
    bool& at(ItemPanel panel, BrowserItem item) { return boxes[int(panel)][int(item)]; }
    bool at(ItemPanel panel, BrowserItem item) const { return boxes[int(panel)][int(item)]; }
    bool any() const {
        for (const auto& panel : boxes)
            for (bool ticked : panel)
                if (ticked) return true;
        return false;
    }
};
ProfileItemSelections& TheProfileItemSelections();

// True when the cookies of this host (as the browser stores it, maybe with a leading ".") are kept.
using HostKeepTest = std::function<bool(const std::string& host)>;

// The run step: every selected item in every profile of every browser found below the user's folders.
void ClearBrowserProfiles(const Cleaning& run, const HostKeepTest& keepHost);
void ClearBrowserProfilesIn(const Cleaning& run, const AppDataFolders& folders, const HostKeepTest& keepHost);

// One item in one profile, as this step cleans it; the older items reuse it for the same data. `historyToo`:
// the history item of the same profile ran before this one.
void CleanProfileItem(Browser browser, BrowserItem item, const BrowserProfile& profile, const HostKeepTest& keepHost,
                      bool historyToo, ProfileTally& tally);

// A Chromium "History" database cleaned inside of its visits and pages (downloads stay).
bool CleanChromiumHistory(const std::string& path, ProfileTally& tally);

// The hosts that have cookies in any profile, without a leading "." and in small letters, each once.
std::vector<std::string> BrowserCookieHosts(const AppDataFolders& folders);
std::vector<std::string> BrowserCookieHosts();

}  // namespace vl
