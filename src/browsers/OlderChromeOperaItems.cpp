#include "browsers/OlderChromeOperaItems.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

using namespace profile_detail;

enum class What {
    NamedFile,     // the file of exactly that name
    NamedDatabase, // the same, with its journal, log and shared memory
    ChromeHistory, // every file whose name holds "History"; the history database cleaned inside
    Cookies,       // the cookie database cleaned inside, kept hosts spared
    OperaCookies,  // Opera's own cookie file
    Cache,         // every file directly in the cache folder
};

struct ProfileItem {
    int box;  // index of the page's check box
    What what;
    const char* name;  // the file name, or the text a name must contain
    const char* task;
};

// In the order they are cleaned.
// clang-format off
constexpr ProfileItem kOperaItems[] = {
    {0, What::NamedFile, "global.dat", "Opera browser history"},
    {1, What::Cache, nullptr, "Opera Cache files"},
    {2, What::OperaCookies, "cookies4.dat", "Opera Cookies"},
    {3, What::NamedFile, "vlink4.dat", "Opera visited URL"},
    {4, What::NamedFile, "download.dat", "Opera download history"},
};

constexpr ProfileItem kChromeItems[] = {
    {0, What::ChromeHistory, "History", "Chrome browser history"},
    {2, What::Cookies, "Cookies", "Chrome cookies"},
    {4, What::NamedDatabase, "Thumbnails", "Chrome Thumbnail"},
    {3, What::NamedFile, "Visited Links", "Chrome Visited URL"},
    {1, What::Cache, nullptr, "Chrome Cache files"},
};
// clang-format on

struct Folders {
    const char* profileBase;  // the application-data folder the profile lies below
    const char* profileRest;
    const char* cacheBase;
    const char* cacheRest;
};

const Folders kOperaFolders = {"application data", "Opera\\Opera\\profile", "local settings\\application data",
                               "Opera\\Opera\\profile\\cache4"};
const Folders kChromeFolders = {"local settings\\application data", "Google\\Chrome\\User Data\\Default",
                                "local settings\\application data", "Google\\Chrome\\User Data\\Default\\Cache"};

// A side file of a database ("History-journal"): it goes with its database or stays with it, never alone,
// or the database would lose the transaction it holds.
bool IsSideFile(const std::string& name) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (name.size() > strlen(suffix) && EqualsNoCase(name.substr(name.size() - strlen(suffix)), suffix))
            return true;
    return FindNoCase(name, "-mj") != std::string::npos;
}

// Chrome's history item: the "History" database is cleaned inside (downloads, which the every-profile step
// keeps apart, stay); every other file whose name holds "History" goes whole, with its side files.
void CleanChromeHistoryFiles(const std::string& profile, ProfileTally& tally) {
    std::vector<DirEntry> entries;
    (void)ListFolder(profile, entries);
    for (const DirEntry& e : entries) {
        const std::string name = Narrow(e.name);
        if (e.IsFolder() || FindNoCase(name, "History") == std::string::npos || IsSideFile(name)) continue;
        if (name == "History")
            CleanChromiumHistory(profile + "\\History", tally);
        else
            RemoveProfileFile(profile + "\\" + name, tally, true);
    }
}

template <size_t N>
void ClearProfile(const Cleaning& run, const std::string& userName, const ProfileItem (&items)[N], const bool* selected,
                  const Folders& folders, const HostKeepTest& keepHost, bool keepsAnyCookie) {
    if (!IsUsableUserName(userName)) {
        for (const auto& item : items)
            if (selected[item.box]) run.log.AddFailure(item.task, kSkippedNoUser);
        return;
    }
    bool any = false;
    for (const auto& item : items) any = any || selected[item.box];
    if (!any) return;
    // A preview's copies of the databases live as long as this cleaner (or the run that holds it).
    PreviewCopiesScope copies;
    const std::string profileBase = UserFolder(userName, folders.profileBase);
    const std::string profile = profileBase + "\\" + folders.profileRest;
    const StartFolder state = CheckFolderBelow(run.log, profileBase, folders.profileRest);
    for (const auto& item : items) {
        if (run.Stopping()) return;
        if (!selected[item.box]) continue;
        ProfileTally tally(run);
        if (item.what == What::Cache) {
            const std::string cacheBase = UserFolder(userName, folders.cacheBase);
            const StartFolder cacheState = CheckFolderBelow(run.log, cacheBase, folders.cacheRest);
            if (cacheState == StartFolder::Usable) DeleteFolderFiles(cacheBase + "\\" + folders.cacheRest, tally);
            if (cacheState == StartFolder::Refused) ++tally.failed;
            AddItemRow(item.task, tally);
            continue;
        }
        if (state == StartFolder::Refused) {
            run.log.AddFailure(item.task, kSkippedLink);
            continue;
        }
        if (state == StartFolder::Usable) {
            const std::string path = profile + "\\" + item.name;
            switch (item.what) {
                case What::NamedFile:
                    DeleteNamedFile(profile, item.name, tally);
                    break;
                case What::NamedDatabase:
                    if (FileNamedExactly(profile, item.name)) RemoveProfileFile(path, tally, true);
                    break;
                case What::ChromeHistory:
                    CleanChromeHistoryFiles(profile, tally);
                    break;
                case What::Cookies:
                    if (FileNamedExactly(profile, item.name))
                        CleanProfileItem(Browser::Chrome, BrowserItem::Cookies, {"Default", profile, {}}, keepHost,
                                         false, tally);
                    break;
                case What::OperaCookies:
                    // A file of its own format, which cannot be cleaned one site at a time: while the keep list
                    // keeps any site it stays whole.
                    if (keepsAnyCookie && FileNamedExactly(profile, item.name)) {
                        run.log.Add(path, "Left as it was: the keep list keeps sites, and this file cannot be "
                                          "cleaned one site at a time");
                        break;
                    }
                    DeleteNamedFile(profile, item.name, tally);
                    break;
                case What::Cache:
                    break;
            }
        }
        AddItemRow(item.task, tally);
    }
}

}  // namespace

void ClearOperaDataFor(const Cleaning& run, const std::string& userName, bool keepsAnyCookie) {
    ClearProfile(run, userName, kOperaItems, TheBrowserSelections().opera.data(), kOperaFolders, {}, keepsAnyCookie);
}

void ClearChromeDataFor(const Cleaning& run, const std::string& userName, const HostKeepTest& keepHost) {
    ClearProfile(run, userName, kChromeItems, TheBrowserSelections().chrome.data(), kChromeFolders, keepHost, false);
}

void ClearOperaData(const Cleaning& run, bool keepsAnyCookie) {
    ClearOperaDataFor(run, LogonUserName(), keepsAnyCookie);
}
void ClearChromeData(const Cleaning& run, const HostKeepTest& keepHost) {
    ClearChromeDataFor(run, LogonUserName(), keepHost);
}

}  // namespace vl
