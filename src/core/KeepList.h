#pragma once
// The never-touch list ("Keep.dat" beside the program, one entry a line): files, folders (ending in "\", the
// folder and everything below it) and registry keys with their root (the key, its values and everything
// below it) that no cleaner, plug-in or rule may remove. The removal sink asks it before every removal.
#include <string>
#include <vector>

#include "core/ListFiles.h"

namespace vl {

enum class KeepEntryKind { Invalid, File, Folder, Key };

// What an entry names, by its text: a key when it starts with a registry root ("HKEY_CURRENT_USER\...",
// "HKCU\..."), a folder when it ends in "\", a file when it is a full path (after expanding %VARIABLES%).
KeepEntryKind KindOfKeepEntry(const std::string& entry);

class KeepList {
public:
    // The entries as stored and shown; call Changed() after editing them.
    TextList& Entries() { return entries_; }
    const TextList& Entries() const { return entries_; }
    void Changed() { resolved_ = false; }
    // Takes the entries as they stand now: variables expanded, ".." and links resolved. A run does this at its
    // start, so a folder made since the list was read is judged by where it leads.
    void Resolve();

    // Counts the resolutions, so a caller's remembered answers know when they are stale.
    unsigned Generation() const { return generation_; }
    bool HasPaths();
    bool HasKeys();
    // `path` (a full path, as a cleaner names it) is on the list, or inside a folder on it.
    bool KeepsPath(const std::string& path);
    // Something on the list lies inside the folder `folder` (so it cannot go whole).
    bool HoldsPath(const std::string& folder);
    // `key` ("HKEY_CURRENT_USER\Software\X") is on the list or below a key on it; with `value`, a value
    // "KEY,name" is of such a key.
    bool KeepsKey(const std::string& key, bool value = false);
    // A key on the list lies below `key`.
    bool HoldsKey(const std::string& key);

private:
    struct PathEntry {
        std::wstring form;  // upper case, no trailing backslash
        bool folder = false;
    };
    void EnsureResolved() {
        if (!resolved_) Resolve();
    }
    bool MatchesPath(const std::wstring& canon) const;
    bool HoldsCanon(const std::wstring& canon) const;
    // Where `folder` (resolved, upper case) leads, upper case; cached, as a walk asks for one folder often.
    const std::wstring& FinalFolder(const std::wstring& folder);

    TextList entries_;
    bool resolved_ = false;
    unsigned generation_ = 0;
    std::vector<PathEntry> paths_;
    std::vector<std::string> keys_;                              // upper case, full root names, no trailing backslash
    std::vector<std::pair<std::wstring, std::wstring>> finals_;  // folder (as given, upper) -> final (upper)
};

KeepList& TheKeepList();

// "Keep.dat" in the program's folder.
std::string KeepListPath();
// Reads the list file (a missing file: an empty list; an unreadable one: a row, and it is not saved over).
ListRead LoadKeepList();
bool SaveKeepList();
// Adds an entry unless it is blank, names nothing the list can hold, or is listed already; a key's root is
// written in full. True when it was added.
bool AddKeepEntry(const std::string& entry);

// A log row's task as a never-touch entry: the path or key it names, without the status words a row adds
// ("C:\x\a.tmp erased" -> "C:\x\a.tmp"; "HKEY_CURRENT_USER\X,value" -> "HKEY_CURRENT_USER\X"). "" when the row
// names no file, folder or key.
std::string KeepEntryFromRow(const std::string& task);

}  // namespace vl
