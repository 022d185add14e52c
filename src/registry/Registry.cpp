#include "registry/Registry.h"

#include <shlwapi.h>

#include <vector>

#include "core/KeepList.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

struct RootName {
    const char* name;
    RegRoot root;
};
const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", HKEY_DYN_DATA},
};

// An empty subkey path names the whole root: no delete operation may ever act on that.
bool NamesWholeRoot(const std::string& subkey) { return Trim(subkey).find_first_not_of('\\') == std::string::npos; }

// Key and value names travel to the system in its code page, as the stored formats expect.
std::string A(const std::string& s) { return ToAcp(s); }

}  // namespace

ParsedRegistryPath ParseRegistryRoot(const std::string& path) {
    ParsedRegistryPath out;
    size_t slash = path.find('\\');
    if (slash == std::string::npos) return out;
    std::string name = Trim(path.substr(0, slash));
    for (const auto& r : kRoots) {
        if (name == r.name) {
            out.root = r.root;
            out.subkey = path.substr(slash + 1);
            break;
        }
    }
    return out;
}

std::string RegistryRootName(RegRoot root) {
    for (const auto& r : kRoots)
        if (r.root == root) return r.name;
    return {};
}

void CreateKey(RegRoot root, const std::string& subkey) {
    UniqueKey key;
    RegCreateKeyA(root, A(subkey).c_str(), key.put());
}

void SetValue(RegRoot root, const std::string& subkey, const std::string& name, const std::string& text, DWORD type) {
    UniqueKey key;
    std::string sub = A(subkey);
    if (RegOpenKeyExA(root, sub.c_str(), 0, kKeyModifyAccess, key.put()) != ERROR_SUCCESS) {
        if (RegCreateKeyA(root, sub.c_str(), key.put()) != ERROR_SUCCESS) return;
    }
    if (type != REG_SZ && type != REG_BINARY) return;
    std::string bytes = A(text);
    RegSetValueExA(key.get(), A(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
}

namespace {

std::string KeyText(RegRoot root, const std::string& subkey) {
    const std::string name = RegistryRootName(root);
    return name.empty() ? subkey : name + "\\" + subkey;
}

bool ValueExists(HKEY key, const std::string& name) {
    return RegQueryValueExA(key, A(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The names below an open key, taken before anything is deleted: each is tried once.
std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD len = 255;
        if (RegEnumValueA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, len);
    }
    return names;
}

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD len = 255;
        FILETIME written;
        if (RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS) break;
        names.emplace_back(name, len);
    }
    return names;
}

bool HasSubkeys(HKEY parent, const std::string& child) {
    UniqueKey key;
    if (RegOpenKeyExA(parent, child.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    return RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys > 0;
}

}  // namespace

// Every deletion goes through the run's removal sink, which in a preview only records it. Only what is there
// is handed to it, so a preview lists exactly what the clean removes.
void DeleteValue(RegRoot root, const std::string& subkey, const std::string& name) {
    UniqueKey key;
    if (RegOpenKeyA(root, A(subkey).c_str(), key.put()) != ERROR_SUCCESS) return;
    if (!ValueExists(key.get(), name)) return;
    (void)TheRemovals().Remove(
        RemovalKind::RegistryValue, KeyText(root, subkey) + "," + name, 0,
        [&]() -> unsigned long { return static_cast<unsigned long>(RegDeleteValueA(key.get(), A(name).c_str())); });
}

void DeleteAllValues(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    UniqueKey key;
    if (RegOpenKeyExA(root, A(subkey).c_str(), 0, kKeyModifyAccess, key.put()) != ERROR_SUCCESS) return;
    const std::string path = KeyText(root, subkey);
    // A key on the never-touch list keeps all its values: one row for them.
    if (TheRemovals().Keeps(RemovalKind::RegistryValue, path))
        return TheRemovals().TellKept(RemovalKind::RegistryKey, path);
    for (const std::string& name : ValueNames(key.get())) {
        if (Run().Stopping()) break;
        (void)TheRemovals().Remove(RemovalKind::RegistryValue, path + "," + FromAcp(name), 0, [&]() -> unsigned long {
            return static_cast<unsigned long>(RegDeleteValueA(key.get(), name.c_str()));
        });
    }
}

// Subkeys go one by one with the plain key deletion, which refuses a subkey that has subkeys of its own: the
// walk stops there, as it always has. A preview stops where the clean would.
void DeleteAllSubkeys(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    UniqueKey key;
    if (RegOpenKeyExA(root, A(subkey).c_str(), 0, kKeyReadAccess, key.put()) != ERROR_SUCCESS) return;
    const std::string path = KeyText(root, subkey);
    RemovalSink& removals = TheRemovals();
    if (removals.Keeps(RemovalKind::RegistryValue, path)) return removals.TellKept(RemovalKind::RegistryKey, path);
    for (const std::string& name : SubkeyNames(key.get())) {
        if (Run().Stopping()) break;
        const std::string child = Trim(name);
        // A kept subkey stays with its row, and the walk goes on past it.
        const std::string childPath = path + "\\" + FromAcp(child);
        if (removals.Keeps(RemovalKind::RegistryKey, childPath)) {
            removals.TellKept(RemovalKind::RegistryKey, childPath);
            continue;
        }
        if (removals.Preview() && HasSubkeys(key.get(), child)) break;
        if (removals.Remove(RemovalKind::RegistryKey, childPath, 0, [&]() -> unsigned long {
                return static_cast<unsigned long>(RegDeleteKeyA(key.get(), child.c_str()));
            }))
            break;
    }
}

// A key that holds a key on the never-touch list is emptied around it: its values and every other subkey go,
// the kept key and the keys on the way to it stay.
void EmptyAroundKept(RegRoot root, const std::string& subkey) {
    TheRemovals().TellKept(RemovalKind::RegistryKey, KeyText(root, subkey));
    DeleteAllValues(root, subkey);
    UniqueKey key;
    if (RegOpenKeyExA(root, A(subkey).c_str(), 0, kKeyReadAccess, key.put()) != ERROR_SUCCESS) return;
    for (const std::string& name : SubkeyNames(key.get())) {
        if (Run().Stopping()) break;
        DeleteKeyTree(root, subkey + "\\" + FromAcp(name));
    }
}

void DeleteKeyTree(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    if (!KeyExists(root, subkey)) return;
    KeepList& keep = TheKeepList();
    if (keep.HasKeys() && !keep.KeepsKey(KeyText(root, subkey)) && keep.HoldsKey(KeyText(root, subkey)))
        return EmptyAroundKept(root, subkey);
    (void)TheRemovals().Remove(RemovalKind::RegistryKey, KeyText(root, subkey), 0, [&]() -> unsigned long {
        return static_cast<unsigned long>(SHDeleteKeyA(root, A(subkey).c_str()));
    });
}

bool KeyExists(RegRoot root, const std::string& subkey) {
    UniqueKey key;
    return RegOpenKeyExW(root, Widen(subkey).c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

std::optional<std::string> ReadStringValue(RegRoot root, const std::string& subkey, const std::string& name) {
    UniqueKey key;
    if (RegOpenKeyExW(root, Widen(subkey).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
    std::wstring wname = Widen(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    buf.resize(bytes / sizeof(wchar_t));
    while (!buf.empty() && buf.back() == L'\0') buf.pop_back();
    return Narrow(buf);
}

}  // namespace vl
