#pragma once
// Firefox, Opera and Chrome cleaners. Their selections are not persisted: every start selects all.
#include <array>
#include <string>

namespace vl {

// Indexed like the check boxes of the Firefox, Chrome and Opera pages. The pages edit this; the cleaners
// read it at the moment of each item.
struct BrowserSelections {
    std::array<bool, 7> firefox{true, true, true, true, true, true, true};
    std::array<bool, 5> chrome{true, true, true, true, true};
    std::array<bool, 5> opera{true, true, true, true, true};
};
BrowserSelections& TheBrowserSelections();

void ClearFirefoxData();
void ClearOperaData();
void ClearChromeData();

// The same cleaners for a given logon name (the ones above ask the system). A name that cannot stand as
// one folder of a path (empty, ".", "..", holding a separator) makes every selected item a "skipped" row.
void ClearFirefoxDataFor(const std::string& userName);
void ClearOperaDataFor(const std::string& userName);
void ClearChromeDataFor(const std::string& userName);

// The current user's logon name in capitals; "" when the system does not give it.
std::string LogonUserName();

// Name (not path) of the first direct subfolder whose name, split at ".", has "default" as its second
// piece (case-sensitive); "" when the folder is missing or holds none.
std::string FindDefaultProfile(const std::string& folder);

// What a deletion did. Every file that could not be deleted has already got its own row (its path and
// the system's error text).
struct DeleteReport {
    int deleted = 0;
    int failed = 0;
};

// Deletes the files directly inside the folder whose name equals `name` exactly (case-sensitive).
void DeleteNamedFile(const std::string& folder, const std::string& name, DeleteReport* report = nullptr);
// Deletes the files directly inside the folder whose name contains `text`, whatever the case.
void DeleteFilesContaining(const std::string& folder, const std::string& text, DeleteReport* report = nullptr);
// Deletes every file directly inside the folder (read-only ones too); subfolders and links to folders
// stay. True when no file is left in it (a missing folder holds none).
bool DeleteFolderFiles(const std::string& folder, DeleteReport* report = nullptr);

// Shared by the three cleaners.
namespace profile_detail {
bool IsUsableUserName(const std::string& userName);
// "C:\Documents and Settings\<user>\<rest>", trimmed of spaces.
std::string UserFolder(const std::string& userName, const std::string& rest);
// "Deleted", "Not all deleted", or the text of "KESH_NotFound" when nothing matched.
std::string StatusOf(const DeleteReport& report);
// The item's row; a failed one counts as a failure of the run.
void AddItemRow(const std::string& task, const DeleteReport& report);
extern const char* const kSkippedNoUser;
}  // namespace profile_detail

}  // namespace vl
