/*
 * Answers whether cleaning must leave a path or registry key alone, using the user's keep entries.
 * Entries are kept as raw text, and Resolve turns them into upper-cased full paths (plus the final
 * path a link leads to) and full key names. Every query calls EnsureResolved before it looks. The
 * Keeps queries ask whether an item is kept itself or lies below a kept folder or key. The Holds
 * queries ask whether a folder or key has a kept entry below it, so it must not be removed whole.
 * A single list serves the program and is stored in Keep.dat beside the executable.
 */
#include "core/KeepList.h"

#include <windows.h>

#include <optional>

#include "core/Language.h"
#include "platform/AppPaths.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

struct RootAlias {
    const char* alias;
    const char* name;
};
const RootAlias kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
    {"HKCR", "HKEY_CLASSES_ROOT"},
    {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},
    {"HKCU", "HKEY_CURRENT_USER"},
    {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
    {"HKLM", "HKEY_LOCAL_MACHINE"},
    {"HKEY_USERS", "HKEY_USERS"},
    {"HKU", "HKEY_USERS"},
    {"HKEY_CURRENT_CONFIG", "HKEY_CURRENT_CONFIG"},
    {"HKCC", "HKEY_CURRENT_CONFIG"},
};

// "HKCU\Software\X\" -> "HKEY_CURRENT_USER\Software\X"; "" when the text starts with no root.
std::string FullKeyText(const std::string& entry) {
    std::string text = Trim(entry);
    const size_t slash = text.find('\\');
    // The root is the text before the first backslash, upper-cased, so "hkcu\x" matches. "HKCUX\x"
    // matches no alias and gives "".
    const std::string root = ToUpperAscii(slash == std::string::npos ? text : text.substr(0, slash));
    for (const RootAlias& r : kRoots) {
        if (root != r.alias) continue;
        std::string rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
        while (!rest.empty() && rest.back() == '\\') rest.pop_back();
        // A whole root is no key a user keeps from cleaning, and would keep every key of it.
        if (Trim(rest).empty()) return {};
        return std::string(r.name) + "\\" + rest;
    }
    return {};
}

// The first call asks for the buffer size, terminator included, and the second fills the buffer. A
// result larger than the buffer means the variables changed between the calls. Any failure falls
// back to the trimmed text, and variables that are not set are left as written.
std::string Expanded(const std::string& text) {
    const std::wstring w = Widen(Trim(text));
    if (w.find(L'%') == std::wstring::npos) return Trim(text);
    DWORD n = ExpandEnvironmentStringsW(w.c_str(), nullptr, 0);
    if (n == 0) return Trim(text);
    std::wstring out(n, L'\0');
    n = ExpandEnvironmentStringsW(w.c_str(), out.data(), n);
    if (n == 0 || n > out.size()) return Trim(text);
    out.resize(n - 1);
    return Narrow(out);
}

std::wstring Upper(std::wstring w) {
    // CharUpperBuffW uses the system's case mapping, so case is ignored in comparisons, including
    // for letters outside ASCII.
    if (!w.empty()) CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    return w;
}

std::wstring WithoutBackslash(std::wstring w) {
    while (w.size() > 3 && (w.back() == L'\\' || w.back() == L'/')) w.pop_back();
    return w;
}

// A full path resolved as Windows resolves it (".." and "." gone), in the form the list compares.
std::optional<std::wstring> Canon(const std::string& path) {
    if (HasWildcard(path)) return std::nullopt;
    auto full = ResolveFullPath(path);
    if (!full) return std::nullopt;
    return Upper(WithoutBackslash(*full));
}

bool Below(const std::wstring& path, const std::wstring& folder) {
    // "C:\A\B" is below "C:\A", but "C:\AB" is not. A folder ending in a backslash, such as a
    // drive root, needs no separator after it.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path[folder.size()] == L'\\' || folder.back() == L'\\');
}

bool BelowKey(const std::string& key, const std::string& entry, bool value) {
    if (key.size() <= entry.size() || key.compare(0, entry.size(), entry) != 0) return false;
    const char next = key[entry.size()];
    // With `value` set, a value row "KEY,name" counts as below the entry KEY. Without it, only
    // subkeys do.
    return next == '\\' || (value && next == ',');
}

}  // namespace

KeepEntryKind KindOfKeepEntry(const std::string& entry) {
    const std::string text = Trim(entry);
    // Keys are tested before paths, so a key entry is never expanded or resolved as a path.
    if (text.empty()) return KeepEntryKind::Invalid;
    if (!FullKeyText(text).empty()) return KeepEntryKind::Key;
    const std::string path = Expanded(text);
    if (HasControlCharacter(path) || HasWildcard(path) || !ResolveFullPath(path)) return KeepEntryKind::Invalid;
    // A whole drive would keep everything on it, so it is refused.
    if (IsRootPath(*ResolveFullPath(path))) return KeepEntryKind::Invalid;
    // Only a trailing slash decides between folder and file here; Resolve also looks at the disk.
    return path.back() == '\\' || path.back() == '/' ? KeepEntryKind::Folder : KeepEntryKind::File;
}

// The derived lists and the link cache are rebuilt from scratch, and the generation counter is
// bumped. Invalid entries are dropped without a word.
void KeepList::Resolve() {
    paths_.clear();
    keys_.clear();
    finals_.clear();
    resolved_ = true;
    ++generation_;
    for (const std::string& entry : entries_) {
        const KeepEntryKind kind = KindOfKeepEntry(entry);
        if (kind == KeepEntryKind::Invalid) continue;
        if (kind == KeepEntryKind::Key) {
            // Stored upper-cased to match KeepsKey and HoldsKey, which upper-case the key they are
            // asked about.
            keys_.push_back(ToUpperSystem(FullKeyText(entry)));
            continue;
        }
        const std::string path = Expanded(entry);
        auto canon = Canon(path);
        if (!canon) continue;
        // An existing folder written without its backslash is still a folder: the safe reading.
        auto attrs = QueryAttributes(ExtendedPath(*ResolveFullPath(path)));
        const bool folder =
            kind == KeepEntryKind::Folder || (attrs && (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY));
        paths_.push_back({*canon, folder});
        // What the entry leads to (a link, a path through a link) is kept as well: a cleaner may reach it by
        // either name.
        UniqueFileHandle entryHandle(CreateFileW(ExtendedPath(*ResolveFullPath(path)).c_str(), FILE_READ_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        std::wstring final;
        // A final path that differs from the entry's own is added as a second form with the same
        // folder flag, so a link is matched by either name.
        if (entryHandle && FinalPathOf(entryHandle.get(), final) == 0 && !final.empty()) {
            const std::wstring f = Upper(WithoutBackslash(final));
            if (f != *canon) paths_.push_back({f, folder});
        }
    }
}

bool KeepList::HasPaths() {
    EnsureResolved();
    return !paths_.empty();
}

bool KeepList::HasKeys() {
    EnsureResolved();
    return !keys_.empty();
}

bool KeepList::MatchesPath(const std::wstring& canon) const {
    for (const PathEntry& e : paths_)
        if (canon == e.form || (e.folder && Below(canon, e.form))) return true;
    return false;
}

bool KeepList::HoldsCanon(const std::wstring& canon) const {
    // This needs an entry strictly below the folder. The folder itself being kept is for KeepsPath
    // to answer.
    for (const PathEntry& e : paths_)
        if (Below(e.form, canon)) return true;
    return false;
}

// The cache holds up to 32 folders and drops the oldest when full. A failed lookup is cached as
// empty so it is not retried. The returned reference is only good until the next call, which may
// erase from the cache or grow it.
const std::wstring& KeepList::FinalFolder(const std::wstring& folder) {
    for (const auto& [given, final] : finals_)
        if (given == folder) return final;
    // A walk goes folder by folder: the last few are all it asks again.
    if (finals_.size() >= 32) finals_.erase(finals_.begin());
    std::wstring final;
    if (FolderFinalPath(folder, final) != 0) final.clear();
    finals_.emplace_back(folder, final.empty() ? std::wstring() : Upper(WithoutBackslash(final)));
    return finals_.back().second;
}

bool KeepList::KeepsPath(const std::string& path) {
    EnsureResolved();
    if (paths_.empty()) return false;
    auto canon = Canon(path);
    if (!canon) return false;
    if (MatchesPath(*canon)) return true;
    // Reached through a link on the way (the compatibility folders, a link the user made): judged by where
    // its folder leads. One handle per folder, not per file.
    const size_t cut = canon->find_last_of(L'\\');
    // A backslash in the first two characters, as at the start of a UNC name, leaves no folder to
    // follow.
    if (cut == std::wstring::npos || cut < 2) return false;
    const std::wstring& final = FinalFolder(canon->substr(0, cut));
    if (final.empty()) return false;
    // A drive's root comes back with its backslash, which the name's own would double.
    const std::wstring viaFinal =
        (final.back() == L'\\' ? final.substr(0, final.size() - 1) : final) + canon->substr(cut);
    // When the folder leads to itself, the same text has already failed MatchesPath above.
    return viaFinal != *canon && MatchesPath(viaFinal);
}

bool KeepList::HoldsPath(const std::string& folder) {
    EnsureResolved();
    if (paths_.empty()) return false;
    auto canon = Canon(folder);
    if (!canon) return false;
    if (HoldsCanon(*canon)) return true;
    // The folder is also judged by where it leads, in case kept entries were written under the
    // link's target.
    const std::wstring& final = FinalFolder(*canon);
    return !final.empty() && final != *canon && HoldsCanon(final);
}

// An exact match, or any key below a kept key, is kept. `value` lets a "KEY,name" value row of a
// kept key count as well.
bool KeepList::KeepsKey(const std::string& key, bool value) {
    EnsureResolved();
    if (keys_.empty()) return false;
    const std::string k = ToUpperSystem(key);
    for (const std::string& e : keys_)
        if (k == e || BelowKey(k, e, value)) return true;
    return false;
}

bool KeepList::HoldsKey(const std::string& key) {
    EnsureResolved();
    if (keys_.empty()) return false;
    std::string k = ToUpperSystem(key);
    while (!k.empty() && k.back() == '\\') k.pop_back();
    for (const std::string& e : keys_)
        if (BelowKey(e, k, false)) return true;
    return false;
}

KeepList& TheKeepList() {
    static KeepList list;
    return list;
}

std::string KeepListPath() { return JoinPath(ExeFolder(), "Keep.dat"); }

ListRead LoadKeepList() {
    KeepList& list = TheKeepList();
    const ListRead read = LoadListFile(list.Entries(), KeepListPath());
    // Changed is called whatever the read returned, so the next query resolves the entries as they
    // now stand.
    list.Changed();
    return read;
}

bool SaveKeepList() { return SaveListFile(TheKeepList().Entries(), KeepListPath()); }

bool AddKeepEntry(const std::string& entry) {
    const KeepEntryKind kind = KindOfKeepEntry(entry);
    if (kind == KeepEntryKind::Invalid) return false;
    // Key entries are stored in their full-root form. Paths are stored trimmed but unexpanded, so
    // "%TEMP%\x" stays portable in the file.
    const std::string text = kind == KeepEntryKind::Key ? FullKeyText(entry) : Trim(entry);
    KeepList& list = TheKeepList();
    // A duplicate is refused, and the list is left unchanged.
    if (ListContains(list.Entries(), text)) return false;
    list.Entries().push_back(text);
    list.Changed();
    return true;
}

// Turns a log row back into an entry that can be kept. A key row gives its key without the value
// name, and a path row gives its path without the status word the clean appended. Text that is
// neither gives "".
std::string KeepEntryFromRow(const std::string& row) {
    std::string task = Trim(row);
    if (task.empty()) return {};
    if (!FullKeyText(task).empty()) {
        // A value's row is "KEY,name": the key is what can be kept.
        const size_t comma = task.find(',');
        if (comma != std::string::npos) task = task.substr(0, comma);
        return FullKeyText(task);
    }
    if (!IsFullPath(task)) return {};
    // A clean's rows add a word to the path ("C:\x\a.tmp erased").
    for (const char* key : {"KESH_Stat7", "KESH_Stat8", "KESH_Stat4"}) {
        const std::string word = LangText(key);
        if (!word.empty() && task.size() > word.size() &&
            task.compare(task.size() - word.size(), word.size(), word) == 0) {
            task = Trim(task.substr(0, task.size() - word.size()));
            break;
        }
    }
    // An existing folder is returned with a backslash, so KindOfKeepEntry reads it as a folder;
    // anything else is returned as a file path.
    auto attrs = QueryAttributes(ApiPath(task));
    if (attrs && (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return AddBackslash(task);
    return task;
}

}  // namespace vl
