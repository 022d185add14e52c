#include "browsers/ProfileRemoval.h"

#include <sqlite3.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::string Join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

int gScopeDepth = 0;

// What a preview has named, by the final path of its folder and its name: the older items reach the profiles
// through the compatibility links, the every-profile step directly.
std::set<std::string>& PreviewNamed() {
    static std::set<std::string> named;
    return named;
}

// The key a preview names a file of `folderIdentity` by (IdentityOf the folder).
std::string NamedKey(const std::string& folderIdentity, const std::string& path) {
    return folderIdentity + "\\" + ToUpperAscii(path.substr(path.find_last_of('\\') + 1));
}

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Deletes one existing entry that is a file; rows for a failure. `folderIdentity`: IdentityOf its folder, in a
// preview (empty: found here).
void DeleteOne(const std::string& path, uint64_t size, ProfileTally& tally, const std::string& folderIdentity = {}) {
    RemovalSink& sink = tally.run.removals;
    // Named by a preview already: the clean would find it gone.
    if (sink.Gone(path)) return;
    if (sink.Preview() &&
        !PreviewNamed().insert(NamedKey(folderIdentity.empty() ? IdentityOf(FolderOf(path)) : folderIdentity, path))
             .second)
        return;
    if (DWORD error = sink.Remove(RemovalKind::File, path, static_cast<int64_t>(size),
                                  [&]() -> unsigned long { return DeleteFileForced(path); })) {
        if (error == kKeptByList) ++tally.keptByList;
        if (IsMissingError(error) || error == kKeptByList) return;
        ++tally.failed;
        tally.run.log.AddFailure(path, error == kErrorLinkKept ? "Left alone: a link" : SystemErrorText(error));
        return;
    }
}

// True when something was left inside (a link), so the folder stays too.
bool EmptyTree(const std::string& folder, ProfileTally& tally) {
    const Cleaning& run = tally.run;
    std::vector<DirEntry> entries;
    if (const DWORD error = ListFolder(folder, entries); error && !IsMissingError(error)) {
        ++tally.failed;
        run.log.AddFailure(folder, SystemErrorText(error));
        return true;
    }
    const std::string identity = run.Preview() ? IdentityOf(folder) : std::string();
    bool left = false;
    for (const DirEntry& e : entries) {
        if (run.Stopping()) return true;
        const std::string path = Join(folder, Narrow(e.name));
        if (e.IsFolder()) {
            bool link = (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (!link) (void)IsFolderLink(ApiPath(path), link);
            if (link) {
                run.log.Add(path, "Left alone: a link");
                left = true;
                continue;
            }
            // A folder that keeps something cannot go; a preview knows that without trying.
            if (EmptyTree(path, tally)) {
                left = true;
                continue;
            }
            if (run.removals.Gone(path)) continue;
            const DWORD error = run.removals.Remove(RemovalKind::Folder, path, 0, [&]() -> unsigned long {
                return RemoveDirectoryW(ApiPath(path).c_str()) ? 0 : GetLastError();
            });
            if (error) {
                if (error == ERROR_DIR_NOT_EMPTY || error == kKeptByList) left = true;
                if (error == kKeptByList) ++tally.keptByList;
                // A folder that kept a file already has that file's row.
                if (error != ERROR_DIR_NOT_EMPTY && error != kKeptByList && !IsMissingError(error)) {
                    ++tally.failed;
                    run.log.AddFailure(path, SystemErrorText(error));
                }
            }
        } else {
            const int failed = tally.failed;
            DeleteOne(path, e.size, tally, identity);
            if (tally.failed != failed) left = true;
        }
    }
    DoEvents();
    return left;
}

// A preview changes no database: it runs the clean's work on a copy in memory of each one, and keeps the copy
// for the rest of the run, so a later item (or what is read after one) sees what the clean would have left.
std::map<std::string, std::unique_ptr<Database>>& PreviewCopies() {
    static std::map<std::string, std::unique_ptr<Database>> copies;
    return copies;
}

// The side files SQLite opens beside a database: rollback journal, write-ahead log, its shared memory.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

// The database and every side file beside it (super-journals "-mj..." too), the database first.
std::vector<std::string> DatabaseAndSideFiles(const std::string& path) {
    std::vector<std::string> names = {path};
    for (const char* suffix : kSideSuffixes) names.push_back(path + suffix);
    std::vector<DirEntry> superJournals;
    const size_t cut = path.find_last_of('\\');
    if (cut != std::string::npos && ListPattern(ApiPath(path + "-mj*"), superJournals) == 0)
        for (const DirEntry& e : superJournals) names.push_back(path.substr(0, cut + 1) + Narrow(e.name));
    return names;
}

// Why the database at `path` must be left as it was, or "". SQLite writes, truncates and deletes its side
// files as it finds them: through a link that reaches a file outside the profile, and into a file that has a
// second name elsewhere. So the database and each side file must be a plain file with one name.
std::string SideFileProblem(const std::string& path) {
    for (const std::string& name : DatabaseAndSideFiles(path)) {
        EntryShape shape;
        const DWORD error = ShapeOf(ApiPath(name), shape);
        if (IsMissingError(error)) continue;
        const std::string shown = name == path ? "the database" : "\"" + name.substr(name.find_last_of('\\') + 1) + "\"";
        if (error) return "Left as it was: " + shown + ": " + SystemErrorText(error);
        if (shape.link) return "Left as it was: " + shown + " is a link";
        if (shape.folder) return "Left as it was: " + shown + " is a folder";
        if (shape.names > 1) return "Left as it was: " + shown + " has more than one name";
    }
    return {};
}

// A folder of the preview's own for copies of a database and its log or journal; removed with them.
class ScratchFolder {
public:
    ScratchFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
        if (n == 0 || n > MAX_PATH) return;
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string candidate = Narrow(temp) + "velloran-preview-" + std::to_string(GetCurrentProcessId()) + "-" +
                                    std::to_string(++counter);
            if (CreateDirectoryW(ApiPath(candidate).c_str(), nullptr)) path_ = candidate;
        }
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::vector<DirEntry> entries;
        (void)ListFolder(path_, entries);
        for (const DirEntry& e : entries) DeleteFileW(ApiPath(path_ + "\\" + Narrow(e.name)).c_str());
        RemoveDirectoryW(ApiPath(path_).c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Whether a writer holds the database now, as SQLite's own locks say: in rollback mode the reserved byte of the
// database file, in write-ahead mode the writer's byte of the shared memory. Only tried, never held, and no
// file is written: the preview meets a busy database where the clean would, without opening it through SQLite.
bool HeldByAWriter(const std::string& path) {
    constexpr DWORD kReservedByte = 0x40000001;  // rollback journal mode
    constexpr DWORD kWalWriteLock = 120;         // write-ahead mode, in the shared memory
    const bool wal = QueryAttributes(ApiPath(path + "-shm")).has_value();
    UniqueFileHandle file(CreateFileW(ApiPath(wal ? path + "-shm" : path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    OVERLAPPED at{};
    at.Offset = wal ? kWalWriteLock : kReservedByte;
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
    UnlockFileEx(file.get(), 0, 1, 0, &at);
    return false;
}

// The preview's copy of the database at `path`; null with `why` (and `notADatabase`, `busy`) when the file
// cannot be read. Nothing beside the browser's file is opened by SQLite, so no side file appears or changes
// there. A database with a write-ahead log or a journal beside it (its browser is running, or was not closed)
// is copied with them into a folder of the preview's own and read there through SQLite, which takes the
// log's rows and rolls a leftover journal back as the clean's own open would; any other is read as plain bytes.
Database* PreviewCopy(const std::string& path, std::string& why, bool& notADatabase, bool& busy) {
    const std::string key = IdentityOf(path);
    auto found = PreviewCopies().find(key);
    if (found != PreviewCopies().end()) return found->second.get();
    // A writer at work: the clean would wait for it as long as its open does, then leave the file.
    for (int waited = 0; HeldByAWriter(path); waited += 50) {
        if (waited >= kDatabaseBusyMs) {
            busy = true;
            why = "database is locked";
            return nullptr;
        }
        Sleep(50);
    }
    auto copy = std::make_unique<Database>();
    if (!copy->Open(":memory:", DbOpen::ReadWrite, why)) return nullptr;
    DWORD error = 0;
    auto readBytes = [&](const std::string& file) {
        auto bytes = ReadWholeFile(file, &error);
        if (!bytes) {
            busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
            why = SystemErrorText(error);
        }
        return bytes;
    };
    const bool wal = QueryAttributes(ApiPath(path + "-wal"), &error).has_value();
    const bool journal = QueryAttributes(ApiPath(path + "-journal"), &error).has_value();
    if (wal || journal) {
        ScratchFolder scratch;
        if (scratch.path().empty()) {
            why = "no folder for a copy";
            return nullptr;
        }
        const std::string name = path.substr(path.find_last_of('\\') + 1);
        const std::string copied = scratch.path() + "\\" + name;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            if (*suffix && !(std::string(suffix) == "-wal" ? wal : journal)) continue;
            auto bytes = readBytes(path + suffix);
            if (!bytes) {
                // Gone between the look and the read: the log was checkpointed or the journal finished.
                if (*suffix && IsMissingError(error)) continue;
                return nullptr;
            }
            if (!WriteWholeFile(copied + suffix, *bytes)) {
                why = "the copy could not be written";
                return nullptr;
            }
        }
        Database file;
        if (!file.Open(copied, DbOpen::ReadWrite, why)) {
            notADatabase = file.NotADatabase();
            busy = file.LastWasBusy();
            return nullptr;
        }
        sqlite3_backup* backup = sqlite3_backup_init(copy->get(), "main", file.get(), "main");
        if (!backup) {
            why = sqlite3_errmsg(copy->get());
            return nullptr;
        }
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            notADatabase = (rc & 0xff) == SQLITE_NOTADB;
            why = sqlite3_errstr(rc);
            return nullptr;
        }
    } else {
        auto bytes = readBytes(path);
        if (!bytes) return nullptr;
        // A copy in memory keeps no log: the header's write-ahead mark (versions 2) reads as rollback (1).
        if (bytes->size() >= 100 && bytes->compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 &&
            (*bytes)[18] == 2 && (*bytes)[19] == 2)
            (*bytes)[18] = (*bytes)[19] = 1;
        const auto size = static_cast<sqlite3_int64>(bytes->size());
        auto* data = static_cast<unsigned char*>(sqlite3_malloc64(bytes->size() ? bytes->size() : 1));
        if (!data) {
            why = "out of memory";
            return nullptr;
        }
        if (size) memcpy(data, bytes->data(), bytes->size());
        const int rc = sqlite3_deserialize(copy->get(), "main", data, size, size,
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(copy->get());
            return nullptr;
        }
        if (!copy->Exec("SELECT count(*) FROM sqlite_master", &why)) {
            notADatabase = (sqlite3_errcode(copy->get()) & 0xff) == SQLITE_NOTADB;
            return nullptr;
        }
    }
    Database* db = copy.get();
    PreviewCopies()[key] = std::move(copy);
    return db;
}

}  // namespace

void RemoveProfileFile(const std::string& path, ProfileTally& tally, bool database) {
    const std::vector<std::string> names = database ? DatabaseAndSideFiles(path) : std::vector<std::string>{path};
    for (const std::string& name : names) {
        DWORD error = 0;
        auto attrs = QueryAttributes(ApiPath(name), &error);
        if (attrs && !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteOne(name, (uint64_t(attrs->nFileSizeHigh) << 32) | attrs->nFileSizeLow, tally);
    }
}

void RemoveFilesIn(const std::string& folder, const std::function<bool(const std::string& name)>& matches,
                   ProfileTally& tally) {
    const Cleaning& run = tally.run;
    switch (CheckStartFolder(run.log, folder, folder)) {
        case StartFolder::Missing:
            return;
        case StartFolder::Refused:
            ++tally.failed;
            return;
        case StartFolder::Usable:
            break;
    }
    // The listing is taken first, so the deletions do not disturb it.
    std::vector<DirEntry> entries;
    if (const DWORD error = ListFolder(folder, entries); error && !IsMissingError(error)) {
        ++tally.failed;
        run.log.AddFailure(folder, SystemErrorText(error));
        return;
    }
    const std::string identity = run.Preview() ? IdentityOf(folder) : std::string();
    for (const DirEntry& e : entries) {
        if (run.Stopping()) return;
        const std::string name = Narrow(e.name);
        if (e.IsFolder() || !matches(name)) continue;
        DeleteOne(folder + "\\" + name, e.size, tally, identity);
    }
}

void EmptyProfileFolder(const std::string& folder, ProfileTally& tally) {
    switch (CheckStartFolder(tally.run.log, folder, folder)) {
        case StartFolder::Missing:
            return;
        case StartFolder::Refused:
            ++tally.failed;
            return;
        case StartFolder::Usable:
            EmptyTree(folder, tally);
            return;
    }
}

bool CleanDatabase(const std::string& path, const DatabaseWork& work, ProfileTally& tally) {
    const Cleaning& run = tally.run;
    DWORD error = 0;
    auto attrs = QueryAttributes(ApiPath(path), &error);
    if (!attrs || (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    // A database on the never-touch list is not opened at all.
    if (run.removals.Keeps(RemovalKind::DatabaseEntries, path)) {
        run.removals.TellKept(RemovalKind::DatabaseEntries, path);
        ++tally.keptByList;
        return true;
    }
    // A preview judges the side files as the clean does, though it opens none of them.
    const std::string problem = SideFileProblem(path);
    if (!problem.empty()) {
        ++tally.failed;
        run.log.AddFailure(path, problem);
        return false;
    }
    std::string why;
    auto fail = [&](const std::string& status) {
        ++tally.failed;
        run.log.AddFailure(path, status);
    };
    if (run.Preview()) {
        bool notADatabase = false, busy = false;
        Database* copy = PreviewCopy(path, why, notADatabase, busy);
        if (!copy) {
            if (notADatabase) {
                run.log.Add(path, "Left as it was: " + why);
                return true;
            }
            fail(busy ? kLockedStatus : "Left as it was: " + why);
            return false;
        }
        int64_t entries = 0;
        bool ok = copy->Exec("BEGIN", &why);
        if (ok) {
            try {
                ok = work(*copy, entries, why);
            } catch (const std::exception& e) {
                why = e.what();
                ok = false;
            }
            ok = ok && copy->Exec("COMMIT", &why);
            if (!ok) (void)copy->Exec("ROLLBACK");
        }
        if (!ok) {
            fail("Left as it was: " + why);
            return false;
        }
        if (entries > 0) (void)run.removals.RemoveEntries(path, entries, nullptr);
        tally.entries += entries;
        return true;
    }
    Database db;
    if (!db.Open(path, DbOpen::ReadWrite, why)) {
        // A file of that name that is no database is not the browser's: nothing to clean in it.
        if (db.NotADatabase()) {
            run.log.Add(path, "Left as it was: " + why);
            return true;
        }
        fail(db.LastWasBusy() ? kLockedStatus : "Left as it was: " + why);
        return false;
    }
    // Deleted rows are overwritten with zeros, not left readable in free pages.
    (void)db.Exec("PRAGMA secure_delete = ON");
    if (!db.Exec("BEGIN IMMEDIATE", &why)) {
        fail(db.LastWasBusy() ? kLockedStatus : "Left as it was: " + why);
        return false;
    }
    int64_t entries = 0;
    bool ok = false;
    try {
        ok = work(db, entries, why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (ok) {
        // The rows are gone when the transaction is committed.
        auto commit = [&]() -> unsigned long { return db.Exec("COMMIT", &why) ? 0 : 1; };
        ok = (entries > 0 ? run.removals.RemoveEntries(path, entries, commit) : commit()) == 0;
    }
    if (!ok) {
        const bool busy = db.LastWasBusy();
        (void)db.Exec("ROLLBACK");
        fail(busy ? kLockedStatus : "Left as it was: " + why);
        return false;
    }
    tally.entries += entries;
    return true;
}

bool ReadProfileDatabase(const Cleaning& run, const std::string& path, const std::function<bool(Database&)>& read) {
    if (!SideFileProblem(path).empty()) return false;
    if (run.Preview()) {
        // Read from the preview's copy (made now when there is none): nothing is opened beside the file.
        std::string why;
        bool notADatabase = false, busy = false;
        Database* copy = PreviewCopy(path, why, notADatabase, busy);
        return copy && read(*copy);
    }
    Database db;
    std::string error;
    return db.Open(path, DbOpen::ReadOnly, error) && read(db);
}

void ForgetPreviewCopies() {
    if (gScopeDepth > 0) return;
    PreviewCopies().clear();
    PreviewNamed().clear();
}

PreviewCopiesScope::PreviewCopiesScope() {
    ForgetPreviewCopies();
    ++gScopeDepth;
}

PreviewCopiesScope::~PreviewCopiesScope() {
    --gScopeDepth;
    ForgetPreviewCopies();
}

std::string DatabaseSideFileProblem(const std::string& path) { return SideFileProblem(path); }

std::string KeptCookiesText(int64_t kept) {
    if (kept <= 0) return {};
    std::string text = LangText(kept == 1 ? "KESH_CookieKeptOne" : "KESH_CookiesKept");
    if (text.empty()) text = "Kept: %1 cookies on the cookie keep list";
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(kept));
    return text;
}

std::string NothingRemovedText(const ProfileTally& t) {
    // What a keep list spared is kept, not missing.
    if (t.keptCookies) return KeptCookiesText(t.keptCookies);
    if (t.keptByList) {
        std::string kept = LangText("KESH_KeepRow");
        return kept.empty() ? std::string("Kept: on the never-touch list") : kept;
    }
    return LangText("KESH_NotFound");
}

std::string TallyStatus(const ProfileTally& t) {
    if (t.failed) return "Not all removed";
    if (!t.Any()) return NothingRemovedText(t);
    std::string status = "Removed";
    const int64_t files = t.Files();
    if (files) status += " " + std::to_string(files) + (files == 1 ? " file" : " files");
    if (files && t.entries) status += " and";
    if (t.entries) status += " " + std::to_string(t.entries) + (t.entries == 1 ? " entry" : " entries");
    if (t.keptCookies) status += "; " + KeptCookiesText(t.keptCookies);
    return status;
}

void AddTallyRow(const std::string& task, const ProfileTally& t) {
    if (t.failed)
        t.run.log.AddFailure(task, TallyStatus(t));
    else if (t.keptCookies && t.run.Preview())
        t.run.log.Add(task, KeptCookiesText(t.keptCookies));  // a preview tells what stays as the clean will
    else
        t.run.removals.Done(task, TallyStatus(t));  // a preview has a row for each thing that would go
}

}  // namespace vl
