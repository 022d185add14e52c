/*
 * Every removal passes through a sink of this file's class. It first asks the never-touch list
 * and, if the thing is kept, writes a kept row instead. In a preview it names each path or key
 * once, with a status row; in a clean it runs the caller's callback. Each removal that went, or
 * would go, is added to the run totals, to its kind's totals and to the tally of the open item.
 * The file also formats sizes and tallies, and judges a cleaner's start folder.
 */
#include "core/Removal.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/CleaningLog.h"
#include "core/KeepList.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {
// Kinds with no case of their own (File, Folder, Link, registry, cache and the rest) share the
// delete text, and Clipboard and RecycleBin share the empty text.
const char* StatusKey(RemovalKind kind) {
    switch (kind) {
        case RemovalKind::ErasedFile:
            return "KESH_PvErase";
        case RemovalKind::BlankedFile:
            return "KESH_PvBlank";
        case RemovalKind::Clipboard:
        case RemovalKind::RecycleBin:
            return "KESH_PvEmpty";
        case RemovalKind::Process:
            return "KESH_PvClose";
        case RemovalKind::Program:  // the autocomplete companion, which clears what its row names
            return "KESH_PvClear";
        default:
            return "KESH_PvDelete";
    }
}

// Makes "c:\x\" and "C:\X" the same key; the loop keeps at least one character, so a lone "\"
// stays as it is.
std::string NameKey(const std::string& what) {
    std::string key = ToUpperAscii(what);
    while (key.size() > 1 && key.back() == '\\') key.pop_back();
    return key;
}
}  // namespace

// Checks the exact key first, then a value's key, then each ancestor ending before a backslash:
// "C:\A\B.TXT" tries "C:" and then "C:\A".
bool RemovalSink::Gone(const std::string& what) const {
    if (!preview_ || named_.empty()) return false;
    const std::string key = NameKey(what);
    if (named_.count(key)) return true;
    // A value "KEY,name" goes with its key.
    const size_t comma = key.rfind(',');
    // The comma counts as a value separator only when no backslash follows it, so a comma in an
    // earlier folder name is not taken for one.
    if (comma != std::string::npos && key.find('\\', comma) == std::string::npos && named_.count(key.substr(0, comma)))
        return true;
    for (size_t i = key.find('\\'); i != std::string::npos; i = key.find('\\', i + 1))
        if (named_.count(key.substr(0, i))) return true;
    return false;
}

CleaningLog& RemovalSink::Log() const { return *log_; }
bool RemovalSink::Stopping() const { return state_->Stopping(); }
void RemovalSink::Done(const std::string& task, const std::string& status) const {
    if (!preview_) Log().Add(task, status);
}

// Negative sizes count as 0; the item tally grows only between BeginItem and EndItem.
void RemovalSink::Counted(RemovalKind kind, int64_t bytes) {
    if (bytes < 0) bytes = 0;
    count_ += 1;
    bytes_ += bytes;
    kinds_[static_cast<int>(kind)].count += 1;
    kinds_[static_cast<int>(kind)].bytes += bytes;
    if (open_) {
        items_.back().count += 1;
        items_.back().bytes += bytes;
    }
}

namespace {
bool IsPathKind(RemovalKind kind) {
    switch (kind) {
        case RemovalKind::ErasedFile:
        case RemovalKind::File:
        case RemovalKind::BlankedFile:
        case RemovalKind::Folder:
        case RemovalKind::Link:
        case RemovalKind::DatabaseEntries:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Only a clear answer is remembered, keyed by list generation, a kind letter and the text. A
// repeat ask for the same removal skips the list, while a new Resolve or another kind asks it
// again.
bool RemovalSink::Keeps(RemovalKind kind, const std::string& what) {
    KeepList& list = TheKeepList();
    if (IsPathKind(kind)) {
        if (!list.HasPaths()) return false;
        // For generation 3 and a Folder (kind 3, letter 'D') the key reads "3D" followed by the
        // path.
        const std::string key = std::to_string(list.Generation()) + char('A' + static_cast<int>(kind)) + what;
        if (key == lastClear_) return false;
        const bool kept = list.KeepsPath(what) || (kind == RemovalKind::Folder && list.HoldsPath(what));
        if (!kept) lastClear_ = key;
        return kept;
    }
    if (kind == RemovalKind::RegistryKey || kind == RemovalKind::RegistryValue) {
        if (!list.HasKeys()) return false;
        if (kind == RemovalKind::RegistryValue) return list.KeepsKey(what, true);
        // A key stays when it is listed, lies below a listed key or holds one; a value only when
        // its key is kept.
        return list.KeepsKey(what) || list.HoldsKey(what);
    }
    return false;
}

// Counted in kept_ only, never in the removal totals or the item tally.
void RemovalSink::TellKept(RemovalKind kind, const std::string& what) {
    kept_ += 1;
    // A folder or key that is not on the list itself stays for what it holds.
    const bool itself = IsPathKind(kind) ? TheKeepList().KeepsPath(what)
                                         : TheKeepList().KeepsKey(what, kind == RemovalKind::RegistryValue);
    // The texts are fetched at the first kept row and never again, so a later language change
    // leaves these rows as they were.
    static const std::string onList = [] {
        std::string t = LangText("KESH_KeepRow");
        return t.empty() ? std::string("Kept: on the never-touch list") : t;
    }();
    static const std::string holds = [] {
        std::string t = LangText("KESH_KeepHolds");
        return t.empty() ? std::string("Kept: holds something on the never-touch list") : t;
    }();
    Log().Add(what, itself ? onList : holds);
}

// The keep check comes before the preview test, so a kept thing gets a kept row in a preview too.
// A missing callback counts as success.
unsigned long RemovalSink::Remove(RemovalKind kind, const std::string& what, int64_t bytes,
                                  const std::function<unsigned long()>& remove) {
    if (Keeps(kind, what)) {
        TellKept(kind, what);
        return kKeptByList;
    }
    if (preview_) {
        handled_ += 1;
        // Named by an earlier item: the clean would find it gone.
        if (Gone(what)) return 0;
        named_.insert(NameKey(what));
        Log().Add(what, PreviewStatus(kind));
        Counted(kind, bytes);
        return 0;
    }
    const unsigned long error = remove ? remove() : 0;
    if (error == 0) {
        handled_ += 1;
        Counted(kind, bytes);
    }
    return error;
}

// Unlike Remove, this never consults or fills named_, so each item that cleans the same database
// gets its own row. The entry word stays English whatever the language.
unsigned long RemovalSink::RemoveEntries(const std::string& database, int64_t entries,
                                         const std::function<unsigned long()>& remove) {
    if (Keeps(RemovalKind::DatabaseEntries, database)) {
        TellKept(RemovalKind::DatabaseEntries, database);
        return kKeptByList;
    }
    if (preview_) {
        handled_ += 1;
        Log().Add(database, PreviewStatus(RemovalKind::DatabaseEntries) + " " + std::to_string(entries) +
                                (entries == 1 ? " entry" : " entries"));
        // Zero bytes, since the database file keeps its size.
        Counted(RemovalKind::DatabaseEntries, 0);
        return 0;
    }
    const unsigned long error = remove ? remove() : 0;
    if (error == 0) {
        handled_ += 1;
        Counted(RemovalKind::DatabaseEntries, 0);
    }
    return error;
}

// Maps false to code 1 and true (or no callback) to 0.
bool RemovalSink::RemoveIf(RemovalKind kind, const std::string& what, int64_t bytes,
                           const std::function<bool()>& remove) {
    // Any non-zero code stands for "did not happen".
    return Remove(kind, what, bytes, [&]() -> unsigned long { return remove && !remove() ? 1 : 0; }) == 0;
}

// Each call starts a new tally, even for a name begun before.
void RemovalSink::BeginItem(const std::string& item) {
    items_.push_back({item, 0, 0});
    open_ = true;
}

// Returns a copy of the latest tally, or an empty one if no item was ever begun.
RemovalTally RemovalSink::EndItem() {
    open_ = false;
    return items_.empty() ? RemovalTally{} : items_.back();
}


std::string PreviewStatus(RemovalKind kind) {
    // Asked once per kind: a preview of thousands of files should not ask the language library as often.
    static std::string cache[static_cast<int>(RemovalKind::DatabaseEntries) + 1];
    // Sized by DatabaseEntries, the last enumerator, so each kind has a slot.
    static bool filled[static_cast<int>(RemovalKind::DatabaseEntries) + 1] = {};
    const int i = static_cast<int>(kind);
    if (!filled[i]) {
        cache[i] = LangText(StatusKey(kind));
        // Only ErasedFile falls back to "would erase"; every other kind falls back to "would
        // delete".
        if (cache[i].empty()) cache[i] = kind == RemovalKind::ErasedFile ? "would erase" : "would delete";
        filled[i] = true;
    }
    return cache[i];
}

std::string BytesText(int64_t bytes) {
    if (bytes <= 0) return "0 Bytes";
    if (bytes == 1) return "1 Byte";
    if (bytes < 1024) return std::to_string(bytes) + " Bytes";
    // Three significant figures in the largest unit that keeps the figure below 1000 once rounded, so
    // 1023.6 KB reads "1.00 MB" rather than "1024 KB"; a figure under 1 keeps two decimals ("0.98 MB").
    static const char* const kUnits[] = {" KB", " MB", " GB", " TB"};
    double value = bytes / 1024.0;
    size_t unit = 0;
    // 1048000 bytes is 1023.44 KB; that rounds to 1000 or more, so it becomes 0.99945 MB. Rounded
    // to two places that is 1.00, below 10, so it prints "1.00 MB". The loop stops at TB.
    while (unit + 1 < std::size(kUnits) && std::round(value) >= 1000) {
        value /= 1024.0;
        ++unit;
    }
    char buf[64];
    // The thresholds test the rounded figure: 9.996 KB rounds to 10.00, fails the first test and
    // prints "10.0".
    if (std::round(value * 100) / 100 < 10)
        snprintf(buf, sizeof buf, "%.2f", value);
    else if (std::round(value * 10) / 10 < 100)
        snprintf(buf, sizeof buf, "%.1f", value);
    else
        snprintf(buf, sizeof buf, "%.0f", value);
    return buf + std::string(kUnits[unit]);
}

std::string TallyText(int64_t count, int64_t bytes) {
    std::string items = LangText(count == 1 ? "KESH_PvItem" : "KESH_PvItems");
    // The fallback carries its own spaces and comma, because the byte text is appended directly.
    if (items.empty()) items = count == 1 ? " item, " : " items, ";
    return std::to_string(count) + items + BytesText(bytes);
}

// A missing path or a non-folder gives Missing with no row. Any other error, or a start folder
// that is itself a link, gives Refused with a failure row.
StartFolder CheckStartFolder(CleaningLog& log, const std::string& folder, const std::string& display) {
    EntryShape shape;
    const DWORD error = ShapeOf(ApiPath(folder), shape);
    if (IsMissingError(error)) return StartFolder::Missing;
    if (error) {
        log.AddFailure(display, SystemErrorText(error));
        return StartFolder::Refused;
    }
    if (!shape.folder) return StartFolder::Missing;
    if (shape.link) {
        log.AddFailure(display, LangText("KESH_SDLinkKept"));
        return StartFolder::Refused;
    }
    return StartFolder::Usable;
}


}  // namespace vl
