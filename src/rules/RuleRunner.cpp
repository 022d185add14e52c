// The run step of the application rules. Every file goes through the secure deletion every other cleaner uses
// (its passes, its link checks, its rows), every key and value through the run's removal sink, so a preview
// names exactly what a clean removes. The rows of an entry carry its name.
#include <windows.h>
// after windows.h
#include <shlwapi.h>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "rules/RuleRun.h"

namespace vl {

namespace {

std::string Text(const char* key, const char* fallback) {
    std::string t = LangText(key);
    return t.empty() ? fallback : t;
}

// Forwards an entry's rows to the run's log with the entry's name in front.
class EntryRows : public LogObserver {
public:
    EntryRows(CleaningLog& outer, std::string prefix) : outer_(outer), prefix_(std::move(prefix)) {}
    void RowAppended(const LogRow& row) override { outer_.Append({prefix_ + row.task, row.status, row.failed}); }

private:
    CleaningLog& outer_;
    std::string prefix_;
};

std::vector<std::wstring> LoweredParts(const std::string& path) {
    std::vector<std::wstring> parts;
    std::wstring w = Widen(path);
    if (!w.empty()) CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
    size_t from = 0;
    while (from <= w.size()) {
        size_t at = w.find(L'\\', from);
        if (at == std::wstring::npos) at = w.size();
        if (at > from) parts.push_back(w.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

// A 32-bit program's machine-wide keys lie in the 32-bit view: "HKEY_LOCAL_MACHINE\\Software\\X" is also
// "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\X" for this 64-bit program. "" for any other key.
std::string ThirtyTwoBitCopy(const std::string& key) {
    static const std::string kSoftware = "HKEY_LOCAL_MACHINE\\SOFTWARE\\";
    if (key.size() <= kSoftware.size() || !StartsWithNoCase(key, kSoftware)) return {};
    const std::string rest = key.substr(kSoftware.size());
    if (StartsWithNoCase(rest, "WOW6432Node\\") || EqualsNoCase(rest, "WOW6432Node")) return {};
    return key.substr(0, kSoftware.size()) + "WOW6432Node\\" + rest;
}

// What an entry keeps: files by folder and name, keys with all below them.
class Exclusions {
public:
    Exclusions(const Rule& rule, const RuleVariables& vars) {
        for (const ExcludeKey& ex : rule.excludes) {
            if (ex.kind == ExcludeKind::Registry) {
                keys_.push_back(ToUpperSystem(ex.key));
                if (std::string copy = ThirtyTwoBitCopy(ex.key); !copy.empty()) keys_.push_back(ToUpperSystem(copy));
                continue;
            }
            std::vector<std::wstring> patterns;
            for (const std::string& p : ex.patterns) patterns.push_back(Widen(p));
            // A variable without a folder here keeps nothing here either.
            for (const ExpandedPath& p : ExpandRulePath(ex.folder, vars, nullptr)) {
                files_.push_back({LoweredParts(p.path), patterns, ex.kind == ExcludeKind::Path});
                if (p.fromProgramFiles)
                    if (std::string store = VirtualStorePath(p.path, vars); !store.empty())
                        files_.push_back({LoweredParts(store), patterns, ex.kind == ExcludeKind::Path});
            }
        }
    }

    bool KeepsFile(const std::vector<std::wstring>& folder, const std::wstring& name) const {
        for (const FileRule& f : files_) {
            if (f.folder.size() > folder.size() || (!f.below && f.folder.size() != folder.size())) continue;
            bool same = true;
            for (size_t i = 0; i < f.folder.size() && same; ++i) same = RuleWildcardMatch(f.folder[i], folder[i]);
            if (!same) continue;
            if (f.patterns.empty()) return true;
            for (const std::wstring& p : f.patterns)
                if (RuleWildcardMatch(p, name)) return true;
        }
        return false;
    }
    // The key is kept: it, or a key above it, is excluded.
    bool KeepsKey(const std::string& key) const {
        const std::string k = ToUpperSystem(key);
        for (const std::string& kept : keys_)
            if (k == kept || (k.size() > kept.size() && k.compare(0, kept.size(), kept) == 0 && k[kept.size()] == '\\'))
                return true;
        return false;
    }
    // A kept key lies below this one: it may lose its values and other subkeys, not itself.
    bool HoldsKeptKey(const std::string& key) const {
        const std::string k = ToUpperSystem(key);
        for (const std::string& kept : keys_)
            if (kept.size() > k.size() && kept.compare(0, k.size(), k) == 0 && kept[k.size()] == '\\') return true;
        return false;
    }

private:
    struct FileRule {
        std::vector<std::wstring> folder;  // lowered parts, wildcards allowed
        std::vector<std::wstring> patterns;
        bool below;  // PATH: the folder and everything below it
    };
    std::vector<FileRule> files_;
    std::vector<std::string> keys_;
};

bool Matches(const FileKey& fk, const std::wstring& name) {
    for (const std::string& p : fk.patterns)
        if (RuleWildcardMatch(Widen(p), name)) return true;
    return false;
}

// One folder of a FileKey: its matching files, the folders below for RECURSE and REMOVESELF, and with
// REMOVESELF the folder itself once emptied. True when every entry of it went (would go).
bool CleanFolder(const Cleaning& run, const std::string& folder, const std::wstring& path, const FileKey& fk,
                 const Exclusions& kept, bool removeSelf) {
    std::vector<DirEntry> entries;
    if (DWORD e = ListPattern(path + L"*", entries)) {
        if (!IsMissingError(e)) run.log.AddFailure(folder, SystemErrorText(e));
        return false;
    }
    const bool recurse = fk.flag != FileKeyFlag::None;
    const std::vector<std::wstring> parts = LoweredParts(folder);
    RemovalSink& removals = run.removals;
    FrequentYields batched;
    bool emptied = true;
    for (const DirEntry& e : entries) {
        if (run.Stopping()) return false;
        const std::string full = folder + "\\" + Narrow(e.name);
        if (e.IsFolder()) {
            if (!recurse) {
                emptied = false;
            } else if (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // Never entered: what a link leads to is not this program's folder.
                run.log.Add(full, LangText("KESH_SDLinkKept"));
                emptied = false;
            } else {
                emptied = CleanFolder(run, full, path + e.name + L"\\", fk, kept, fk.flag == FileKeyFlag::RemoveSelf) &&
                          fk.flag == FileKeyFlag::RemoveSelf && emptied;
            }
            continue;
        }
        // System files are Windows' own; unmatched and kept files stay.
        if ((e.attributes & FILE_ATTRIBUTE_SYSTEM) || !Matches(fk, e.name) || kept.KeepsFile(parts, e.name)) {
            emptied = false;
            continue;
        }
        // A preview that named the file already (an earlier key of the entry) goes on as the clean would,
        // which no longer finds it.
        if (removals.Gone(full)) continue;
        const int64_t before = removals.Handled();
        SecureDeleteFile(run, full);
        if (removals.Handled() == before) emptied = false;
        DoEvents();
    }
    if (!removeSelf || !emptied || run.Stopping()) return false;
    if (DWORD e = removals.Remove(RemovalKind::Folder, folder, 0, [&]() -> unsigned long {
            return RemoveDirectoryW(path.c_str()) ? 0 : GetLastError();
        })) {
        run.log.AddFailure(folder, SystemErrorText(e));
        return false;
    }
    run.removals.Done(folder + LangText("KESH_Stat7"), TimeStamp());
    return true;
}

// One folder a FileKey names, after its variables and wildcards: refused when guarded or a link itself.
void CleanFileKeyFolder(const Cleaning& run, const std::string& folderText, const FileKey& fk, const Exclusions& kept,
                        const RuleVariables& vars) {
    auto resolved = ResolveFullPath(folderText);
    if (!resolved) return run.log.AddFailure(folderText, LangText("KESH_SDNotFull"));
    const std::string folder = Narrow(*resolved);
    const std::wstring extended = ExtendedPath(*resolved);
    DWORD error = 0;
    auto attrs = QueryAttributes(extended, &error);
    if (!attrs) {
        if (!IsMissingError(error)) run.log.AddFailure(folder, SystemErrorText(error));
        return;
    }
    if (!(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (const char* guard = RuleGuardProblem(folder, vars))
        return run.log.AddFailure(folder, Text(guard, "Skipped: a protected folder"));
    // The same test every cleaner asks of the folder it starts from: a link is not walked.
    if (CheckStartFolder(run.log, folder, folder) != StartFolder::Usable) return;
    if (run.removals.Gone(folder)) return;
    std::wstring path = extended;
    if (path.back() != L'\\') path += L'\\';
    // A folder a variable stands for itself (the temporary folder: the only one the guard lets through) is
    // emptied, never removed: programs expect it to be there.
    bool variableFolder = false;
    for (const auto& [name, folders] : vars.folders)
        for (const std::string& f : folders)
            variableFolder |= IsFullPath(f) && EqualsNoCase(AddBackslash(f), AddBackslash(folder));
    CleanFolder(run, folder, path, fk, kept, fk.flag == FileKeyFlag::RemoveSelf && !variableFolder);
}

void RunFileKey(const Cleaning& run, const FileKey& fk, const Exclusions& kept, const RuleVariables& vars) {
    std::string problem;
    const std::vector<ExpandedPath> paths = ExpandRulePath(fk.folder, vars, &problem);
    if (paths.empty())
        return run.log.AddFailure(
            fk.folder, Text("KESH_RuNoFolder", "Skipped: a variable has no folder on this computer: ") + problem);
    for (const ExpandedPath& p : paths) {
        std::vector<std::string> folders = {p.path};
        if (p.fromProgramFiles)
            if (std::string store = VirtualStorePath(p.path, vars); !store.empty()) folders.push_back(store);
        for (std::string f : folders) {
            // "%SystemDrive%\\" comes out as "C:", which alone would name the drive's current folder.
            if (f.size() == 2 && f[1] == ':') f += '\\';
            if (!IsFullPath(f)) {
                run.log.AddFailure(f, LangText("KESH_SDNotFull"));
                continue;
            }
            for (const std::string& concrete : ExpandFolderWildcards(f)) {
                if (run.Stopping()) return;
                CleanFileKeyFolder(run, concrete, fk, kept, vars);
            }
        }
    }
}

// Registry: the entry's keys and values, the kept keys spared.
struct RegPath {
    HKEY root = nullptr;
    std::wstring subkey;
};

RegPath RegPathOf(const std::string& key) {
    const ParsedRegistryPath parsed = ParseRegistryRoot(key);
    return {parsed.root, Widen(parsed.subkey)};
}

void DeleteKeyExcept(const Cleaning& run, const std::string& key, const Exclusions& kept) {
    if (run.Stopping() || kept.KeepsKey(key)) return;
    const RegPath rp = RegPathOf(key);
    if (!rp.root || rp.subkey.empty()) return;
    UniqueKey handle;
    LSTATUS rc = RegOpenKeyExW(rp.root, rp.subkey.c_str(), 0, KEY_READ, handle.put());
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) return;
    if (rc != ERROR_SUCCESS) return run.log.AddFailure(key, SystemErrorText(rc));
    RemovalSink& removals = run.removals;
    if (!kept.HoldsKeptKey(key)) {
        handle.reset();
        if (DWORD e = removals.Remove(RemovalKind::RegistryKey, key, 0, [&]() -> unsigned long {
                return static_cast<unsigned long>(SHDeleteKeyW(rp.root, rp.subkey.c_str()));
            }))
            run.log.AddFailure(key, SystemErrorText(e));
        return;
    }
    // A kept key below: everything beside it goes, the keys on the way to it stay.
    std::vector<std::wstring> subkeys, values;
    wchar_t name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD len = 16384;
        if (RegEnumKeyExW(handle.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name, len);
    }
    for (DWORD i = 0;; ++i) {
        DWORD len = 16384;
        if (RegEnumValueW(handle.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values.emplace_back(name, len);
    }
    handle.reset();
    for (const std::wstring& sub : subkeys) DeleteKeyExcept(run, key + "\\" + Narrow(sub), kept);
    if (values.empty() || run.Stopping()) return;
    UniqueKey writable;
    if (LSTATUS e = RegOpenKeyExW(rp.root, rp.subkey.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, writable.put()))
        return run.log.AddFailure(key, SystemErrorText(e));
    for (const std::wstring& v : values) {
        const std::string what = key + "," + Narrow(v);
        if (DWORD e = removals.Remove(RemovalKind::RegistryValue, what, 0, [&]() -> unsigned long {
                return static_cast<unsigned long>(RegDeleteValueW(writable.get(), v.c_str()));
            }))
            run.log.AddFailure(what, SystemErrorText(e));
    }
}

void DeleteValueUnlessKept(const Cleaning& run, const RegKey& rk, const Exclusions& kept) {
    if (run.Stopping() || kept.KeepsKey(rk.key)) return;
    const RegPath rp = RegPathOf(rk.key);
    if (!rp.root || rp.subkey.empty()) return;
    UniqueKey handle;
    LSTATUS rc = RegOpenKeyExW(rp.root, rp.subkey.c_str(), 0, KEY_QUERY_VALUE, handle.put());
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) return;
    const std::string what = rk.key + "," + rk.value;
    if (rc != ERROR_SUCCESS) return run.log.AddFailure(what, SystemErrorText(rc));
    const std::wstring value = Widen(rk.value);
    if (RegQueryValueExW(handle.get(), value.c_str(), nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return;
    handle.reset();
    UniqueKey writable;
    if (LSTATUS e = RegOpenKeyExW(rp.root, rp.subkey.c_str(), 0, KEY_SET_VALUE, writable.put()))
        return run.log.AddFailure(what, SystemErrorText(e));
    if (DWORD e = run.removals.Remove(RemovalKind::RegistryValue, what, 0, [&]() -> unsigned long {
            return static_cast<unsigned long>(RegDeleteValueW(writable.get(), value.c_str()));
        }))
        run.log.AddFailure(what, SystemErrorText(e));
}

}  // namespace

void RunRule(const Cleaning& run, const Rule& rule, const RuleVariables& vars) {
    const std::string display = RuleDisplayName(rule);
    CleaningLog& outer = run.log;
    RemovalSink& removals = run.removals;
    const int64_t count = removals.Count(), bytes = removals.Bytes();
    const ItemRows item(run);
    {
        CleaningLog entryLog;
        EntryRows forward(outer, display + ": ");
        entryLog.AddObserver(&forward);
        // The entry's rows name it: its own log, which hands them on to the run's.
        const Cleaning entry{run.settings, entryLog, run.state, run.removals};
        // What the run's sink says of the entry's removals is the entry's too.
        struct SinkRows {
            RemovalSink& sink;
            CleaningLog* before;
            ~SinkRows() { sink.RowsTo(before); }
        } sinkRows{removals, removals.RowsTo(&entryLog)};
        const Exclusions kept(rule, vars);
        for (const FileKey& fk : rule.fileKeys) {
            if (entry.Stopping()) break;
            RunFileKey(entry, fk, kept, vars);
        }
        for (const RegKey& rk : rule.regKeys) {
            RegKey copyOf = rk;
            copyOf.key = ThirtyTwoBitCopy(rk.key);
            const RegKey& copy = copyOf;
            for (const RegKey* k : {&rk, &copy}) {
                if (entry.Stopping() || k->key.empty()) continue;
                if (k->hasValue)
                    DeleteValueUnlessKept(entry, *k, kept);
                else
                    DeleteKeyExcept(entry, k->key, kept);
            }
            DoEvents();
        }
        entryLog.RemoveObserver(&forward);
    }
    const std::string task = Text("KESH_RuEntry", "Application: ") + display;
    if (removals.Preview())
        run.log.Add(task, TallyText(removals.Count() - count, removals.Bytes() - bytes));
    else if (run.Stopping())
        run.log.Add(task, LangText("KESH_Stat2"));
    else
        item.Close(task, task, "Completed : " + TimeStamp());  // "Completed" only when nothing of it failed
}

void RunSelectedRules(const Cleaning& run) {
    if (run.Stopping()) return;
    RuleDatabase& db = TheRuleDatabase();
    if (!db.loaded && db.problems.empty()) LoadRuleDatabase();
    ReportRuleProblems(run.log);
    const RuleSelection& ticks = TheRuleSelection();
    if (ticks.TickedCount() == 0) return;
    const RuleVariables vars = CurrentRuleVariables();
    // The entries a yield may not change under the loop: a copy of the ticked ones.
    std::vector<Rule> ticked;
    for (const Rule& rule : TheRuleDatabase().rules)
        if (ticks.Ticked(rule.name)) ticked.push_back(rule);
    for (const Rule& rule : ticked) {
        if (run.Stopping()) break;
        const std::string task = Text("KESH_RuEntry", "Application: ") + RuleDisplayName(rule);
        if (!RuleDetected(rule, vars)) {
            run.log.Add(task, Text("KESH_RuNotDetected", "Not installed here: nothing to clean"));
            continue;
        }
        try {
            RunRule(run, rule, vars);
        } catch (const std::exception&) {
            // The entry's own failure: the next one runs.
            run.log.AddFailure(task, LangText("KESH_Stat3"));
        }
        DoEvents();
    }
}

}  // namespace vl
