#include "browsers/ProfileRemoval.h"

#include <windows.h>

#include <vector>

#include "core/CleaningLog.h"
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
    if (DWORD error = DeleteFileForced(path)) {
        if (IsMissingError(error)) return;
        ++tally.failed;
        AddFailureRow(path, error == kErrorLinkKept ? "Left alone: a link" : SystemErrorText(error));
        return;
    }
    Count(path, tally, size);
}

void EmptyTree(const std::string& folder, ProfileTally& tally) {
    std::vector<DirEntry> entries;
    (void)ListFolder(folder, entries);
    for (const DirEntry& e : entries) {
        if (Run().Stopping()) return;
        const std::string path = Join(folder, Narrow(e.name));
        if (e.IsFolder()) {
            bool link = (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (!link) (void)IsFolderLink(ApiPath(path), link);
            if (link) {
                AddLogRow(path, "Left alone: a link");
                continue;
            }
            EmptyTree(path, tally);
            if (!RemoveDirectoryW(ApiPath(path).c_str())) {
                DWORD error = GetLastError();
                // A folder that kept a file already has that file's row.
                if (error != ERROR_DIR_NOT_EMPTY && !IsMissingError(error)) {
                    ++tally.failed;
                    AddFailureRow(path, SystemErrorText(error));
                }
            }
        } else {
            DeleteOne(path, e.size, tally);
        }
    }
    DoEvents();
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
    Database db;
    std::string why;
    auto fail = [&](const std::string& status) {
        ++tally.failed;
        AddFailureRow(path, status);
    };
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
    if (ok && !db.Exec("COMMIT", &why)) ok = false;
    if (!ok) {
        const bool busy = db.LastWasBusy();
        (void)db.Exec("ROLLBACK");
        fail(busy ? kLockedStatus : "Left as it was: " + why);
        return false;
    }
    tally.entries += entries;
    return true;
}

}  // namespace vl
