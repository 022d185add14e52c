#include <algorithm>
#include <string>
#include <vector>

#include "browsers/ProfileBrowsers.h"
#include "core/CleaningLog.h"
#include "core/RunState.h"

namespace vl {

namespace {

using namespace profile_detail;

struct FirefoxItem {
    int box;           // index of the Firefox page's check box
    const char* file;  // exact name in the profile folder; nullptr for the cache
    const char* task;
};

// In the order they are cleaned. Search history and form data live in the same file.
constexpr FirefoxItem kFirefoxItems[] = {
    {0, "places.sqlite", "Mozilla Browsing history"},
    {3, "key3.db", "Mozilla saved password"},
    {4, "formhistory.sqlite", "Mozilla search history"},
    {5, "formhistory.sqlite", "Mozilla saved form data"},
    {6, "downloads.sqlite", "Mozilla download history"},
    {2, "cookies.sqlite", "Mozilla cookies history"},
    {1, nullptr, "Mozilla cache"},
};

// The default profile's folder under a Profiles root, or "" when there is none: a missing profile must
// not leave the root itself (or a "Cache" beside the profiles) to be cleaned instead.
std::string DefaultProfileFolder(const std::string& root) {
    std::string name = FindDefaultProfile(root);
    return name.empty() ? std::string() : root + "\\" + name;
}

}  // namespace

void ClearFirefoxDataFor(const std::string& userName) {
    const BrowserSelections& selected = TheBrowserSelections();
    if (!IsUsableUserName(userName)) {
        for (const auto& item : kFirefoxItems)
            if (selected.firefox[item.box]) AddFailureRow(item.task, kSkippedNoUser);
        return;
    }
    const std::string profile =
        DefaultProfileFolder(UserFolder(userName, "application data\\Mozilla\\Firefox\\Profiles"));
    // Search history and form data share a file: the second item finds it gone because the first deleted it.
    std::vector<std::string> deletedFiles;
    for (const auto& item : kFirefoxItems) {
        if (Run().Stopping()) return;
        if (!selected.firefox[item.box]) continue;
        DeleteReport report;
        if (item.file) {
            // A file an earlier item took is not asked for again (a preview, which leaves it, would name it twice).
            const bool taken =
                std::find(deletedFiles.begin(), deletedFiles.end(), std::string(item.file)) != deletedFiles.end();
            if (taken)
                report.deleted = 1;
            else if (!profile.empty())
                DeleteNamedFile(profile, item.file, &report);
            if (report.deleted) deletedFiles.push_back(item.file);
        } else {
            // The cache lives under the local profile root, which has its own default profile.
            std::string local = DefaultProfileFolder(
                UserFolder(userName, "local settings\\application data\\Mozilla\\Firefox\\Profiles"));
            if (!local.empty()) DeleteFolderFiles(local + "\\Cache", &report);
        }
        AddItemRow(item.task, report);
    }
}

void ClearFirefoxData() { ClearFirefoxDataFor(LogonUserName()); }

}  // namespace vl
