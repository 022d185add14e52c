#pragma once
// The registry operations the cleaners and plug-ins use. They report nothing and close every key they
// open; callers decide what to log. Values of type 1 and 3 are stored as the text's code-page bytes,
// one byte per character and no terminating NUL.
#include <windows.h>

#include <optional>
#include <string>

namespace vl {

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

void CreateKey(RegRoot root, const std::string& subkey);
void SetValue(RegRoot root, const std::string& subkey, const std::string& name, const std::string& text, DWORD type);
void DeleteValue(RegRoot root, const std::string& subkey, const std::string& name);
void DeleteAllValues(RegRoot root, const std::string& subkey);
void DeleteAllSubkeys(RegRoot root, const std::string& subkey);
void DeleteKeyTree(RegRoot root, const std::string& subkey);

// Small queries for the cleaners and tests.
bool KeyExists(RegRoot root, const std::string& subkey);
std::optional<std::string> ReadStringValue(RegRoot root, const std::string& subkey, const std::string& name);

}  // namespace vl
