#include "browsers/OlderFirefoxItems.h"

#include <string>

#include "core/CleaningLog.h"
#include "platform/Database.h"
#include "platform/Text.h"

namespace vl {

namespace {

using namespace profile_detail;

enum class What { History, Passwords, Searches, Forms, Downloads, Cookies, Cache };

struct FirefoxItem {
    int box;  // index of the Firefox page's check box
    What what;
    const char* task;
};

// In the order they are cleaned.
constexpr FirefoxItem kFirefoxItems[] = {
    {0, What::History, "Mozilla Browsing history"},   {3, What::Passwords, "Mozilla saved password"},
    {4, What::Searches, "Mozilla search history"},    {5, What::Forms, "Mozilla saved form data"},
    {6, What::Downloads, "Mozilla download history"}, {2, What::Cookies, "Mozilla cookies history"},
    {1, What::Cache, "Mozilla cache"},
};

constexpr const char* kRoamingRest = "Mozilla\\Firefox\\Profiles";

// The search bar's entries and the forms' entries share one table; each item takes its own.
DatabaseWork FormHistory(bool searches) {
    return [searches](Database& db, int64_t& entries, std::string& error) {
        if (!db.HasTable("moz_formhistory")) return true;
        const std::string which = searches ? "fieldname = 'searchbar-history'" : "fieldname IS NOT 'searchbar-history'";
        if (!db.Exec("DELETE FROM moz_formhistory WHERE " + which, &error)) return false;
        entries += db.Changes();
        if (db.HasTable("moz_history_to_sources") &&
            !db.Exec("DELETE FROM moz_history_to_sources WHERE history_id NOT IN (SELECT id FROM moz_formhistory)",
                     &error))
            return false;
        return true;
    };
}

// The default profile below one of the user's application-data folders: its path, or "" (with `state` saying
// why). A missing profile must not leave the root itself (or a "Cache" beside the profiles) to be cleaned.
std::string DefaultProfile(CleaningLog& log, const std::string& base, StartFolder& state) {
    state = CheckFolderBelow(log, base, kRoamingRest);
    if (state != StartFolder::Usable) return {};
    const std::string root = base + "\\" + kRoamingRest;
    const std::string name = FindDefaultProfile(root);
    if (name.empty()) {
        state = StartFolder::Missing;
        return {};
    }
    state = CheckFolderBelow(log, base, std::string(kRoamingRest) + "\\" + Trim(name));
    return state == StartFolder::Usable ? root + "\\" + Trim(name) : std::string();
}

}  // namespace

void ClearFirefoxDataFor(const Cleaning& run, const std::string& userName, const HostKeepTest& keepHost) {
    const BrowserSelections& selected = TheBrowserSelections();
    if (!IsUsableUserName(userName)) {
        for (const auto& item : kFirefoxItems)
            if (selected.firefox[item.box]) run.log.AddFailure(item.task, kSkippedNoUser);
        return;
    }
    bool any = false;
    for (const auto& item : kFirefoxItems) any = any || selected.firefox[item.box];
    if (!any) return;
    // A preview's copies of the databases live as long as this cleaner (or the run that holds it).
    PreviewCopiesScope copies;
    StartFolder state = StartFolder::Missing;
    const std::string profile = DefaultProfile(run.log, UserFolder(userName, "application data"), state);
    const BrowserProfile asProfile{"default", profile, {}};
    for (const auto& item : kFirefoxItems) {
        if (run.Stopping()) return;
        if (!selected.firefox[item.box]) continue;
        ProfileTally tally(run);
        if (item.what == What::Cache) {
            // The cache lives under the local profile root, which has its own default profile.
            StartFolder localState = StartFolder::Missing;
            const std::string local =
                DefaultProfile(run.log, UserFolder(userName, "local settings\\application data"), localState);
            const std::string cache = local + "\\Cache";
            if (localState == StartFolder::Usable) localState = CheckStartFolder(run.log, cache, cache);
            if (localState == StartFolder::Usable) DeleteFolderFiles(cache, tally);
            if (localState == StartFolder::Refused) ++tally.failed;
            AddItemRow(item.task, tally);
            continue;
        }
        if (state == StartFolder::Refused) {
            run.log.AddFailure(item.task, kSkippedLink);
            continue;
        }
        // The named file itself, not one whose name differs only in case.
        const char* file = item.what == What::History   ? "places.sqlite"
                           : item.what == What::Cookies ? "cookies.sqlite"
                           : item.what == What::Searches || item.what == What::Forms ? "formhistory.sqlite"
                                                                                      : nullptr;
        if (!profile.empty() && (!file || FileNamedExactly(profile, file))) {
            switch (item.what) {
                case What::History:
                    // Inside places.sqlite, as the every-profile step does: bookmarks, keywords and their places stay.
                    CleanProfileItem(Browser::Firefox, BrowserItem::History, asProfile, keepHost, false, tally);
                    break;
                case What::Passwords:
                    DeleteNamedFile(profile, "key3.db", tally);
                    break;
                case What::Searches:
                case What::Forms:
                    CleanDatabase(profile + "\\formhistory.sqlite", FormHistory(item.what == What::Searches), tally);
                    break;
                case What::Downloads:
                    // The download list of its own (older versions): nothing else is in it.
                    RemoveProfileFile(profile + "\\downloads.sqlite", tally, true);
                    break;
                case What::Cookies:
                    CleanProfileItem(Browser::Firefox, BrowserItem::Cookies, asProfile, keepHost, false, tally);
                    break;
                case What::Cache:
                    break;
            }
        }
        AddItemRow(item.task, tally);
    }
}

void ClearFirefoxData(const Cleaning& run, const HostKeepTest& keepHost) {
    ClearFirefoxDataFor(run, LogonUserName(), keepHost);
}

}  // namespace vl
