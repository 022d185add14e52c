#include "browsers/OlderBrowserItems.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "platform/Files.h"
#include "platform/Session.h"
#include "platform/Text.h"

namespace vl {

BrowserSelections& TheBrowserSelections() {
    static BrowserSelections selections;
    return selections;
}

std::string LogonUserName() {
    std::string name;
    if (!ReadLogonName(name)) return {};
    return ToUpperSystem(name);
}

namespace {

// A folder's direct entries; a missing folder has none, and a listing cut short gives what it found.
std::vector<DirEntry> EntriesOf(const std::string& folder) {
    std::vector<DirEntry> entries;
    (void)ListFolder(folder, entries);
    return entries;
}

}  // namespace

std::string FindDefaultProfile(const std::string& folder) {
    for (const auto& entry : EntriesOf(folder)) {
        if (!entry.IsFolder()) continue;
        const std::string name = Narrow(entry.name);
        size_t first = name.find('.');
        if (first == std::string::npos) continue;
        size_t second = name.find('.', first + 1);
        std::string_view piece = std::string_view(name).substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (piece == "default") return name;
    }
    return {};
}

namespace {

// A folder below a drive's root, named in full: a root, a relative path or a "." / ".." step never gets
// its files deleted, whatever text built it.
bool IsFullFolderBelowRoot(const std::string& folder) {
    if (folder.size() < 4 || !isalpha(static_cast<unsigned char>(folder[0])) || folder[1] != ':' || folder[2] != '\\')
        return false;
    size_t start = 3;
    for (;;) {
        size_t end = folder.find_first_of("\\/", start);
        std::string piece = Trim(folder.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (piece.empty() || piece == "." || piece == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void DeleteMatching(const std::string& given, const std::function<bool(const std::string&)>& matches,
                    ProfileTally& tally) {
    std::string folder = given;
    if (folder.size() > 4 && folder.back() == '\\') folder.pop_back();
    if (!IsFullFolderBelowRoot(folder)) {
        tally.run.log.AddFailure(given.empty() ? "(no folder)" : given, "Skipped: not a full folder path");
        return;
    }
    RemoveFilesIn(folder, matches, tally);
}

}  // namespace

void DeleteNamedFile(const std::string& folder, const std::string& name, ProfileTally& tally) {
    DeleteMatching(
        folder, [&](const std::string& file) { return file == name; }, tally);
}

void DeleteFilesContaining(const std::string& folder, const std::string& text, ProfileTally& tally) {
    DeleteMatching(
        folder, [&](const std::string& file) { return FindNoCase(file, text) != std::string::npos; }, tally);
}

bool DeleteFolderFiles(const std::string& folder, ProfileTally& tally) {
    DeleteMatching(
        folder, [](const std::string&) { return true; }, tally);
    for (const auto& entry : EntriesOf(folder))
        if (!entry.IsFolder()) return false;
    return true;
}

namespace profile_detail {

const char* const kSkippedNoUser = "Skipped: the user name is not known";
const char* const kSkippedLink = "Skipped: its folder is a link";

bool IsUsableUserName(const std::string& userName) {
    std::string name = Trim(userName);
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::string UserFolder(const std::string& userName, const std::string& rest) {
    return Trim("C:\\Documents and Settings\\" + userName + "\\" + rest);
}

StartFolder CheckFolderBelow(CleaningLog& log, const std::string& base, const std::string& rest) {
    std::string folder = base;
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\\', start), rest.size());
        folder += "\\" + rest.substr(start, end - start);
        const StartFolder state = CheckStartFolder(log, folder, folder);
        if (state != StartFolder::Usable) return state;
        start = end + 1;
    }
    return StartFolder::Usable;
}

bool FileNamedExactly(const std::string& folder, const std::string& name) {
    for (const DirEntry& e : EntriesOf(folder))
        if (!e.IsFolder() && Narrow(e.name) == name) return true;
    return false;
}

std::string StatusOf(const ProfileTally& tally) {
    if (tally.failed) return "Not all deleted";
    const std::string kept = KeptCookiesText(tally.keptCookies);
    // Nothing to delete is said as such: "Deleted" would claim what did not happen. Cookies the keep list
    // spared are kept, not missing.
    if (!tally.Any()) return NothingRemovedText(tally);
    return kept.empty() ? "Deleted" : "Deleted; " + kept;
}

void AddItemRow(const std::string& task, const ProfileTally& tally) {
    const Cleaning& run = tally.run;
    if (tally.failed)
        run.log.AddFailure(task, StatusOf(tally));
    else if (tally.Any() && tally.keptCookies && run.Preview())
        run.log.Add(task, KeptCookiesText(tally.keptCookies));  // the preview's rows name what would go
    else if (tally.Any())
        run.removals.Done(task, StatusOf(tally));
    else
        run.log.Add(task, StatusOf(tally));
}

}  // namespace profile_detail

}  // namespace vl
