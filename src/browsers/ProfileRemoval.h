#pragma once
// Every removal the profile cleaners of today's browsers make goes through these three calls: a file, the
// contents of a folder, rows inside a database.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Cleaning.h"
#include "core/Removal.h"
#include "platform/Database.h"

namespace vl {

// What one item removed in one profile, for the run it works for. The files are the run's removal sink's,
// counted since the item began; the rows deleted inside databases are counted here, as the sink counts a
// database once whatever its rows. Each failure has already got a row of its own.
struct ProfileTally {
    explicit ProfileTally(const Cleaning& run)
        : run(run), filesBefore_(run.removals.KindCount(RemovalKind::File)) {}
    int64_t Files() const { return run.removals.KindCount(RemovalKind::File) - filesBefore_; }
    bool Any() const { return Files() || entries; }

    // The run the item's removals and rows go to.
    const Cleaning& run;

    int64_t entries = 0;  // rows deleted inside databases
    int failed = 0;
    int64_t keptCookies = 0;  // cookies the cookie manager's keep list spared
    int64_t keptByList = 0;   // files, folders and databases the never-touch list kept (each has its row)

private:
    int64_t filesBefore_;
};

// Deletes one file (read-only too); a missing file is nothing, a link is removed itself or left, never
// followed. A database file takes its journal, WAL and shared-memory files with it.
void RemoveProfileFile(const std::string& path, ProfileTally& tally, bool database = false);

// Deletes the files directly inside `folder` whose names `matches` accepts; subfolders stay. The folder
// itself being a link is refused with a row.
void RemoveFilesIn(const std::string& folder, const std::function<bool(const std::string& name)>& matches,
                   ProfileTally& tally);

// Deletes everything inside `folder` and keeps the folder itself. Links inside are never entered; the
// folder itself being a link is refused with a row.
void EmptyProfileFolder(const std::string& folder, ProfileTally& tally);

// Runs `work` inside one transaction on the database at `path`: it returns false (with `error`) to have
// everything undone, and adds the rows it deleted to `entries`. Deleted rows are overwritten in the file.
// A missing file is nothing; a database that stays locked, is not a database, or fails leaves the file as it
// was, with a row.
using DatabaseWork = std::function<bool(Database& db, int64_t& entries, std::string& error)>;
// True unless it failed (a missing file is no failure).
bool CleanDatabase(const std::string& path, const DatabaseWork& work, ProfileTally& tally);

// In a preview no database is written: the work runs on a copy in memory of the file (opened read-only), which
// the rest of the run goes on with; each database the work would change gets one row "would delete N entries".
// Either way a database whose rows go counts as one removal of 0 bytes: the file stays, and its size with it.

// Why the database at `path` must be left as it was, or "" when it may be opened: it and every side file SQLite
// opens beside it (journal, write-ahead log, shared memory, super-journals) must be a plain file with one name.
std::string DatabaseSideFileProblem(const std::string& path);

// Hands `read` the database at `path` as the run has left it so far (in a preview, its copy); false when the
// file cannot be opened or `read` says so.
bool ReadProfileDatabase(const Cleaning& run, const std::string& path, const std::function<bool(Database&)>& read);
// Drops a preview's copies; each run through the profiles starts from the files.
void ForgetPreviewCopies();
// The preview's copies, and what it has named, live as long as the outermost scope: a run holds one, so the
// older items and the every-profile step see one copy of each database (found by its final path) and name
// each file once, whatever path reached it.
class PreviewCopiesScope {
public:
    PreviewCopiesScope();
    ~PreviewCopiesScope();
    PreviewCopiesScope(const PreviewCopiesScope&) = delete;
    PreviewCopiesScope& operator=(const PreviewCopiesScope&) = delete;
};

// An item's status from its tally ("Removed 2 files and 5 entries", "Not all removed", "Not found"), and
// its row: a failure row when anything of it failed.
std::string TallyStatus(const ProfileTally& tally);
// "Kept: 3 cookies on the cookie keep list" (empty when none was kept); a status of its own, or the end of one.
std::string KeptCookiesText(int64_t kept);
// The status of an item that removed nothing: what kept its things, else "Not found".
std::string NothingRemovedText(const ProfileTally& tally);
void AddTallyRow(const std::string& task, const ProfileTally& tally);

// Status texts of the rows.
inline constexpr const char* kLockedStatus = "In use by the browser: left as it was";

}  // namespace vl
