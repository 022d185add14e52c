#include "browsers/ProfileRemoval.h"

#include <sqlite3.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::string Join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

void Count(const std::string& path, ProfileTally& tally, uint64_t size) {
    ++tally.files;
    tally.bytes += static_cast<int64_t>(size);
    Run().files += 1;
    Run().bytes += static_cast<int64_t>(size);
}

// Deletes one existing entry that is a file; rows for a failure.
void DeleteOne(const std::string& path, uint64_t size, ProfileTally& tally) {
    RemovalSink& sink = TheRemovals();
    // Named by a preview already: the clean would find it gone.
    if (sink.Gone(path)) return;
    if (DWORD error = sink.Remove(RemovalKind::File, path, static_cast<int64_t>(size),
                                  [&]() -> unsigned long { return DeleteFileForced(path); })) {
        if (IsMissingError(error)) return;
        ++tally.failed;
        AddFailureRow(path, error == kErrorLinkKept ? "Left alone: a link" : SystemErrorText(error));
        return;
    }
    Count(path, tally, size);
}

// True when something was left inside (a link), so the folder stays too.
bool EmptyTree(const std::string& folder, ProfileTally& tally) {
    std::vector<DirEntry> entries;
    (void)ListFolder(folder, entries);
    bool left = false;
    for (const DirEntry& e : entries) {
        if (Run().Stopping()) return true;
        const std::string path = Join(folder, Narrow(e.name));
        if (e.IsFolder()) {
            bool link = (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (!link) (void)IsFolderLink(ApiPath(path), link);
            if (link) {
                AddLogRow(path, "Left alone: a link");
                left = true;
                continue;
            }
            // A folder that keeps something cannot go; a preview knows that without trying.
            if (EmptyTree(path, tally)) {
                left = true;
                continue;
            }
            if (TheRemovals().Gone(path)) continue;
            const DWORD error = TheRemovals().Remove(RemovalKind::Folder, path, 0, [&]() -> unsigned long {
                return RemoveDirectoryW(ApiPath(path).c_str()) ? 0 : GetLastError();
            });
            if (error) {
                if (error == ERROR_DIR_NOT_EMPTY) left = true;
                // A folder that kept a file already has that file's row.
                if (error != ERROR_DIR_NOT_EMPTY && !IsMissingError(error)) {
                    ++tally.failed;
                    AddFailureRow(path, SystemErrorText(error));
                }
            }
        } else {
            const int failed = tally.failed;
            DeleteOne(path, e.size, tally);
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

// The preview's copy of the database at `path`; null with `why` (and `notADatabase`, `busy`) when the file
// cannot be read. A database with a write-ahead log or a journal beside it (its browser is running, or was not
// closed) is read through SQLite, read-only, which sees the log's rows and waits for a writer as the clean does;
// any other is read as plain bytes, so not even SQLite's shared-memory file appears beside it.
Database* PreviewCopy(const std::string& path, std::string& why, bool& notADatabase, bool& busy) {
    const std::string key = ToUpperAscii(path);
    auto found = PreviewCopies().find(key);
    if (found != PreviewCopies().end()) return found->second.get();
    auto copy = std::make_unique<Database>();
    if (!copy->Open(":memory:", DbOpen::ReadWrite, why)) return nullptr;
    DWORD error = 0;
    // A log or journal beside it: rows not in the file yet, or a transaction under way that SQLite must see.
    if (QueryAttributes(ApiPath(path + "-wal"), &error) || QueryAttributes(ApiPath(path + "-journal"), &error)) {
        Database file;
        if (!file.Open(path, DbOpen::ReadOnly, why)) {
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
            busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
            why = sqlite3_errstr(rc);
            return nullptr;
        }
    } else {
        auto bytes = ReadWholeFile(path, &error);
        if (!bytes) {
            busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
            why = SystemErrorText(error);
            return nullptr;
        }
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
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::string name = path + suffix;
        DWORD error = 0;
        auto attrs = QueryAttributes(ApiPath(name), &error);
        if (attrs && !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteOne(name, (uint64_t(attrs->nFileSizeHigh) << 32) | attrs->nFileSizeLow, tally);
        if (!database) break;
    }
}

void EmptyProfileFolder(const std::string& folder, ProfileTally& tally) {
    DWORD error = 0;
    auto attrs = QueryAttributes(ApiPath(folder), &error);
    if (!attrs || !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    bool link = (attrs->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!link) (void)IsFolderLink(ApiPath(folder), link);
    if (link) {
        ++tally.failed;
        AddFailureRow(folder, "Skipped: a link to another folder");
        return;
    }
    EmptyTree(folder, tally);
}

bool CleanDatabase(const std::string& path, const DatabaseWork& work, ProfileTally& tally) {
    DWORD error = 0;
    auto attrs = QueryAttributes(ApiPath(path), &error);
    if (!attrs || (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    // SQLite would write through a link to whatever it names.
    bool link = (attrs->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!link) (void)IsFolderLink(ApiPath(path), link);
    if (link) {
        ++tally.failed;
        AddFailureRow(path, "Skipped: a link to another file");
        return false;
    }
    std::string why;
    auto fail = [&](const std::string& status) {
        ++tally.failed;
        AddFailureRow(path, status);
    };
    if (Previewing()) {
        bool notADatabase = false, busy = false;
        Database* copy = PreviewCopy(path, why, notADatabase, busy);
        if (!copy) {
            if (notADatabase) {
                AddLogRow(path, "Left as it was: " + why);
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
        if (entries > 0) (void)TheRemovals().RemoveEntries(path, entries, nullptr);
        tally.entries += entries;
        return true;
    }
    Database db;
    if (!db.Open(path, DbOpen::ReadWrite, why)) {
        // A file of that name that is no database is not the browser's: nothing to clean in it.
        if (db.NotADatabase()) {
            AddLogRow(path, "Left as it was: " + why);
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
        ok = (entries > 0 ? TheRemovals().RemoveEntries(path, entries, commit) : commit()) == 0;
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

bool ReadProfileDatabase(const std::string& path, const std::function<bool(Database&)>& read) {
    if (Previewing()) {
        auto found = PreviewCopies().find(ToUpperAscii(path));
        if (found != PreviewCopies().end()) return read(*found->second);
    }
    Database db;
    std::string error;
    return db.Open(path, DbOpen::ReadOnly, error) && read(db);
}

void ForgetPreviewCopies() { PreviewCopies().clear(); }

}  // namespace vl
