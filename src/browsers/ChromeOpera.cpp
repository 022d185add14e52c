#include <string>

#include "browsers/ProfileBrowsers.h"
#include "core/CleaningLog.h"
#include "core/RunState.h"

namespace vl {

namespace {

using namespace profile_detail;

enum class Match { Exact, Containing, WholeFolder };

struct ProfileItem {
    int box;  // index of the page's check box
    Match match;
    const char* name;  // the file name, or the text a name must contain
    const char* task;
};

// In the order they are cleaned.
// clang-format off
constexpr ProfileItem kOperaItems[] = {
    {0, Match::Exact, "global.dat", "Opera browser history"},
    {1, Match::WholeFolder, nullptr, "Opera Cache files"},
    {2, Match::Exact, "cookies4.dat", "Opera Cookies"},
    {3, Match::Exact, "vlink4.dat", "Opera visited URL"},
    {4, Match::Exact, "download.dat", "Opera download history"},
};

constexpr ProfileItem kChromeItems[] = {
    {0, Match::Containing, "History", "Chrome browser history"},
    {2, Match::Exact, "Cookies", "Chrome cookies"},
    {4, Match::Exact, "Thumbnails", "Chrome Thumbnail"},
    {3, Match::Exact, "Visited Links", "Chrome Visited URL"},
    {1, Match::WholeFolder, nullptr, "Chrome Cache files"},
};
// clang-format on

template <size_t N>
void ClearProfile(const std::string& userName, const ProfileItem (&items)[N], const bool* selected,
                  const char* profileRest, const char* cacheRest) {
    if (!IsUsableUserName(userName)) {
        for (const auto& item : items)
            if (selected[item.box]) AddFailureRow(item.task, kSkippedNoUser);
        return;
    }
    const std::string profile = UserFolder(userName, profileRest);
    for (const auto& item : items) {
        if (Run().Stopping()) return;
        if (!selected[item.box]) continue;
        DeleteReport report;
        switch (item.match) {
            case Match::Exact:
                DeleteNamedFile(profile, item.name, &report);
                break;
            case Match::Containing:
                DeleteFilesContaining(profile, item.name, &report);
                break;
            case Match::WholeFolder:
                DeleteFolderFiles(UserFolder(userName, cacheRest), &report);
                break;
        }
        AddItemRow(item.task, report);
    }
}

}  // namespace

void ClearOperaDataFor(const std::string& userName) {
    ClearProfile(userName, kOperaItems, TheBrowserSelections().opera.data(), "application data\\Opera\\Opera\\profile",
                 "local settings\\application data\\Opera\\Opera\\profile\\cache4");
}

void ClearChromeDataFor(const std::string& userName) {
    ClearProfile(userName, kChromeItems, TheBrowserSelections().chrome.data(),
                 "local settings\\application data\\Google\\Chrome\\User Data\\Default",
                 "local settings\\application data\\Google\\Chrome\\User Data\\Default\\Cache");
}

void ClearOperaData() { ClearOperaDataFor(LogonUserName()); }
void ClearChromeData() { ClearChromeDataFor(LogonUserName()); }

}  // namespace vl
