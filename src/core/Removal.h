#pragma once
// The one door every cleaner's removal passes: a file erased or deleted, a folder or link removed, a
// registry key or value deleted, a URL-cache entry, the history store, the clipboard, the recycle bin, a
// browser closed, the autocomplete companion started. In a clean the removal runs and is counted when it
// happened; in a preview nothing runs: a row says what would go and it is counted the same way. So a
// preview walks exactly the clean's path and its figures are the clean's.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vl {

enum class RemovalKind {
    ErasedFile,   // overwritten by the deletion level, then deleted
    File,         // deleted without overwriting
    BlankedFile,  // overwritten with blanks, kept (the cache index files)
    Folder,
    Link,
    RegistryKey,
    RegistryValue,
    CacheEntry,
    HistoryStore,
    RecentDocs,
    MailItem,
    Clipboard,
    RecycleBin,
    Process,
    Program,
    DatabaseEntries,  // rows deleted inside a database file that stays
};

// What Remove returns for something on the never-touch list: it stays, the sink has written its row, and the
// caller goes on with the rest of its item without a row of its own.
inline constexpr unsigned long kKeptByList = 0x2000004BUL;

// What one cleaning item removed (or would remove).
struct RemovalTally {
    std::string item;  // the item's name as the log shows it
    int64_t count = 0;
    int64_t bytes = 0;
};

class CleaningLog;
struct RunState;

class RemovalSink {
public:
    // The sink of a run: its rows go to the run's log, and the walks it serves ask the run whether to stop.
    RemovalSink(CleaningLog& log, const RunState& state, bool preview = false)
        : preview_(preview), log_(&log), state_(&state) {}

    bool Preview() const { return preview_; }
    CleaningLog& Log() const;
    // The run's stop test: a walk that removes one thing after another asks it before each.
    bool Stopping() const;
    // A row that tells what a clean has done ("... erased", "... cleared"): a preview has said what would go in
    // its own rows and shows none of these.
    void Done(const std::string& task, const std::string& status) const;
    // Sends the rows to another log (an application rule's, which names its entry in each row); returns the
    // one before.
    CleaningLog* RowsTo(CleaningLog* log) { return std::exchange(log_, log); }

    // Clean: runs `remove` (0 or the system's error code) and counts it when it returned 0. Preview: `remove`
    // never runs; a row "<what> | would erase/delete/..." is appended, it is counted, and 0 is returned as if
    // it had gone, so the caller goes on exactly as after a removal.
    unsigned long Remove(RemovalKind kind, const std::string& what, int64_t bytes,
                         const std::function<unsigned long()>& remove);
    // For removals whose outcome is a yes or no.
    bool RemoveIf(RemovalKind kind, const std::string& what, int64_t bytes, const std::function<bool()>& remove);

    // Rows inside a database: one removal of 0 bytes (the file keeps its size), whatever the number of rows.
    // Clean: runs `remove` as Remove does. Preview: `remove` never runs; the row says "would delete N entries".
    // A database may be cleaned by several items, so an earlier row does not stand for a later one.
    unsigned long RemoveEntries(const std::string& database, int64_t entries,
                                const std::function<unsigned long()>& remove);

    // The run names the cleaning item its removals count under; EndItem closes it and returns its tally.
    void BeginItem(const std::string& item);
    RemovalTally EndItem();
    const std::vector<RemovalTally>& Items() const { return items_; }
    int64_t Count() const { return count_; }
    int64_t Bytes() const { return bytes_; }
    // Removals that went or would go, those a preview had named before included.
    int64_t Handled() const { return handled_; }

    // The never-touch list (core/KeepList.h): whether a removal of this kind of `what` would touch something on
    // it (a file, folder or key on it or below a folder or key on it; a folder or key that holds one). Kinds
    // that name no path or key (cache entries, the clipboard, ...) are never kept. Costs nothing while the list
    // holds nothing of that kind.
    bool Keeps(RemovalKind kind, const std::string& what);
    // The row for a kept thing ("Kept: on the never-touch list"), counted as kept, not as removed.
    void TellKept(RemovalKind kind, const std::string& what);
    int64_t Kept() const { return kept_; }
    // What went (would go) by kind: the run's account.
    int64_t KindCount(RemovalKind kind) const { return kinds_[static_cast<int>(kind)].count; }
    int64_t KindBytes(RemovalKind kind) const { return kinds_[static_cast<int>(kind)].bytes; }

    // Preview: whether `what` (a path or key) or a folder or key above it was named already, so it is gone by
    // the time a clean gets there. Always false in a clean, which finds out for itself.
    bool Gone(const std::string& what) const;

private:
    void Counted(RemovalKind kind, int64_t bytes);
    bool preview_;
    CleaningLog* log_;
    const RunState* state_;
    struct KindTally {
        int64_t count = 0, bytes = 0;
    };
    KindTally kinds_[static_cast<int>(RemovalKind::DatabaseEntries) + 1];
    int64_t kept_ = 0;
    // The last path or key found clear of the list: a caller that asked before its removal is not asked again.
    std::string lastClear_;
    // What a preview has named (upper case, no trailing backslash): a clean removes a thing once, and a later
    // item finds it gone, so a preview names it once.
    std::unordered_set<std::string> named_;
    int64_t handled_ = 0;
    bool open_ = false;
    std::vector<RemovalTally> items_;
    int64_t count_ = 0;
    int64_t bytes_ = 0;
};

// Whether a cleaner may walk the folder it starts from. What a link points to was not asked for, so a start
// folder that is a link itself is refused; links on the way to it resolve as Windows resolves them (the
// browsers reach their profiles through the system's compatibility links). Every cleaner that empties or
// walks a folder asks this first. Refused and unreadable folders get a failure row naming `display`.
enum class StartFolder { Usable, Missing, Refused };
StartFolder CheckStartFolder(CleaningLog& log, const std::string& folder, const std::string& display);

// The status a preview row carries for a kind ("would erase", "would delete", ...).
std::string PreviewStatus(RemovalKind kind);
// Every size the program shows: "0 Bytes", "512 Bytes", then three significant figures: "1.50 KB", "92.8 KB",
// "999 KB", "0.98 MB", "2.24 MB", "1.50 GB".
std::string BytesText(int64_t bytes);
// "3 items, 1.50 KB".
std::string TallyText(int64_t count, int64_t bytes);

}  // namespace vl
