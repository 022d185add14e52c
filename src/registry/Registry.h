#pragma once
// The registry operations the cleaners and plug-ins use. They write no rows and close every key they open;
// the changing ones return their outcome and callers decide what to log. Key, value names and strings go through
// the wide API whole. Values of type 3 are stored as the text's code-page bytes, one byte per character, and no
// terminating NUL.
#include <windows.h>

#include <optional>
#include <string>

namespace vl {

class CleaningLog;
class RemovalSink;

using RegRoot = HKEY;  // one of the predefined roots, or nullptr for none

constexpr DWORD kKeyModifyAccess = 0x2003F;
constexpr DWORD kKeyReadAccess = 0x20019;

struct ParsedRegistryPath {
    RegRoot root = nullptr;  // nullptr: no root
    std::string subkey;      // everything after the first backslash
};

// "HKEY_CURRENT_USER\Software\X" -> root and "Software\X". The root name is compared exactly,
// letter case included, after trimming blanks; a path without a backslash gives no root.
ParsedRegistryPath ParseRegistryRoot(const std::string& path);
// The name of a predefined root ("HKEY_CURRENT_USER"), "" for anything else.
std::string RegistryRootName(RegRoot root);

// The outcome of a changing call: the system's code of the first call that failed, and the key (or
// "key,value") it was about. A key or value that is not there leaves nothing to do and is no failure.
struct [[nodiscard]] RegStatus {
    LONG error = ERROR_SUCCESS;
    std::string what;
    bool Ok() const { return error == ERROR_SUCCESS; }
};

RegStatus CreateKey(RegRoot root, const std::string& subkey);
// Types other than 1 and 3 create the key and write nothing (ERROR_INVALID_PARAMETER).
RegStatus SetValue(RegRoot root, const std::string& subkey, const std::string& name, const std::string& text,
                   DWORD type);
// The deleting calls hand each key and value to the run's removal sink (which counts it, keeps what the
// never-touch list keeps, and in a preview only names it), and the walks stop when the run does.
RegStatus DeleteValue(RemovalSink& removals, RegRoot root, const std::string& subkey, const std::string& name);
// Every value is tried once; the first failure is returned.
RegStatus DeleteAllValues(RemovalSink& removals, RegRoot root, const std::string& subkey);
// Stops at the first subkey that cannot be deleted (one with subkeys of its own) and returns that failure.
RegStatus DeleteAllSubkeys(RemovalSink& removals, RegRoot root, const std::string& subkey);
RegStatus DeleteKeyTree(RemovalSink& removals, RegRoot root, const std::string& subkey);

// The failure row a cleaner writes for a failed call (task: the key or value, status: the system's text);
// nothing for a call that went. True when it wrote one.
bool AddRegistryFailureRow(CleaningLog& log, const RegStatus& status);

// Empties a key value by value (so an abort leaves a trace of how far it got), then deletes it with all below it;
// the failure row is the deletion's, or the values' when the key is still there without one.
void EmptyAndDeleteKey(RemovalSink& removals, RegRoot root, const std::string& subkey);

// Small queries for the cleaners and tests.
bool KeyExists(RegRoot root, const std::string& subkey);
std::optional<std::string> ReadStringValue(RegRoot root, const std::string& subkey, const std::string& name);

}  // namespace vl
