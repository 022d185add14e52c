#pragma once
// The older Firefox, Opera and Chrome items: fixed folders below "C:\Documents and Settings\<user>", which
// Windows leads to today's profile folders through its compatibility links. What they share with the
// every-profile step they do the same way: history and cookies go inside their databases, so bookmarks and
// the cookies of kept hosts stay. This is what the older items share: their boxes, the logon name and the
// removals; the cleaners are in OlderFirefoxItems.h and OlderChromeOperaItems.h.
#include <array>
#include <string>

#include "browsers/ProfileCleaners.h"
#include "browsers/ProfileRemoval.h"
#include "core/Cleaning.h"
#include "core/Removal.h"

namespace vl {

// Indexed like the check boxes of the Firefox, Chrome and Opera pages. The pages edit this; the cleaners
// read it at the moment of each item. Saved passwords start unticked: they cannot be had back.
struct BrowserSelections {
    std::array<bool, 7> firefox{true, true, true, false, true, true, true};
    std::array<bool, 5> chrome{true, true, true, true, true};
    std::array<bool, 5> opera{true, true, true, true, true};
};
BrowserSelections& TheBrowserSelections();

// The current user's logon name in capitals; "" when the system does not give it.
std::string LogonUserName();

// Name (not path) of the first direct subfolder whose name, split at ".", has "default" as its second
// piece (case-sensitive); "" when the folder is missing or holds none.
std::string FindDefaultProfile(const std::string& folder);

// Deletes the files directly inside the folder whose name equals `name` exactly (case-sensitive).
void DeleteNamedFile(const std::string& folder, const std::string& name, ProfileTally& tally);
// Deletes the files directly inside the folder whose name contains `text`, whatever the case.
void DeleteFilesContaining(const std::string& folder, const std::string& text, ProfileTally& tally);
// Deletes every file directly inside the folder (read-only ones too); subfolders and links to folders
// stay. True when no file is left in it (a missing folder holds none).
bool DeleteFolderFiles(const std::string& folder, ProfileTally& tally);

// Shared by the three cleaners.
namespace profile_detail {
bool IsUsableUserName(const std::string& userName);
// "C:\Documents and Settings\<user>\<rest>", trimmed of spaces.
std::string UserFolder(const std::string& userName, const std::string& rest);
// Whether the folder `rest` below `base` (the user's application-data folder as the compatibility links
// reach it) may be cleaned: every folder on the way below `base` is a plain folder, none a link. A refusal
// has its row in `log`.
StartFolder CheckFolderBelow(CleaningLog& log, const std::string& base, const std::string& rest);
// A file of exactly this name directly in the folder (names compare with case; the file system does not).
bool FileNamedExactly(const std::string& folder, const std::string& name);
// "Deleted", "Not all deleted", or the text of "KESH_NotFound" when nothing was found.
std::string StatusOf(const ProfileTally& tally);
// The item's row; a failed one counts as a failure of the run.
void AddItemRow(const std::string& task, const ProfileTally& tally);
extern const char* const kSkippedNoUser;
extern const char* const kSkippedLink;
}  // namespace profile_detail

}  // namespace vl
