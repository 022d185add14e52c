#include "registry/Registry.h"

#include <shlwapi.h>

#include <vector>

#include "core/CleaningLog.h"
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

// Key and value names go to the system whole, whatever the code page can hold.
std::wstring W(const std::string& s) { return Widen(s); }

// Nothing there is nothing to do.
bool Missing(LONG error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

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

namespace {
std::string KeyText(RegRoot root, const std::string& subkey) {
    const std::string name = RegistryRootName(root);
    return name.empty() ? subkey : name + "\\" + subkey;
}

RegStatus Failed(LONG error, std::string what) { return {error, std::move(what)}; }
}  // namespace

RegStatus CreateKey(RegRoot root, const std::string& subkey) {
    UniqueKey key;
    const LONG e =
        RegCreateKeyExW(root, W(subkey).c_str(), 0, nullptr, 0, kKeyModifyAccess, nullptr, key.put(), nullptr);
    return e ? Failed(e, KeyText(root, subkey)) : RegStatus{};
}

RegStatus SetValue(RegRoot root, const std::string& subkey, const std::string& name, const std::string& text,
                   DWORD type) {
    UniqueKey key;
    const std::wstring sub = W(subkey);
    LONG e = RegOpenKeyExW(root, sub.c_str(), 0, kKeyModifyAccess, key.put());
    if (e) e = RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, kKeyModifyAccess, nullptr, key.put(), nullptr);
    if (e) return Failed(e, KeyText(root, subkey));
    const std::string what = KeyText(root, subkey) + "," + name;
    if (type != REG_SZ && type != REG_BINARY) return Failed(ERROR_INVALID_PARAMETER, what);
    // A string is stored as the wide text (the system adds the terminator); binary data as the text's code-page
    // bytes, one per character, as the stored format has it.
    const std::wstring wide = Widen(text);
    const std::string bytes = type == REG_BINARY ? ToAcp(text) : std::string();
    const BYTE* data =
        type == REG_SZ ? reinterpret_cast<const BYTE*>(wide.data()) : reinterpret_cast<const BYTE*>(bytes.data());
    const DWORD size = static_cast<DWORD>(type == REG_SZ ? wide.size() * sizeof(wchar_t) : bytes.size());
    e = RegSetValueExW(key.get(), W(name).c_str(), 0, type, data, size);
    return e ? Failed(e, what) : RegStatus{};
}

namespace {

bool ValueExists(HKEY key, const std::string& name) {
    return RegQueryValueExW(key, W(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The names below an open key, taken before anything is deleted: each is tried once. The error of an
// enumeration that ended before its last name, else 0.
LONG ValueNames(HKEY key, std::vector<std::wstring>& names) {
    // A value name may hold up to 16383 characters: a shorter buffer would end the walk at a long name.
    std::vector<wchar_t> name(16384);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(name.size());
        const LONG e = RegEnumValueW(key, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        if (e == ERROR_NO_MORE_ITEMS) return 0;
        if (e) return e;
        names.emplace_back(name.data(), len);
    }
}

LONG SubkeyNames(HKEY key, std::vector<std::wstring>& names) {
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD len = 256;
        FILETIME written;
        const LONG e = RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, &written);
        if (e == ERROR_NO_MORE_ITEMS) return 0;
        if (e) return e;
        names.emplace_back(name, len);
    }
}

bool HasSubkeys(HKEY parent, const std::wstring& child) {
    UniqueKey key;
    if (RegOpenKeyExW(parent, child.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    return RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys > 0;
}

std::wstring TrimWide(const std::wstring& s) {
    const size_t a = s.find_first_not_of(L' ');
    if (a == std::wstring::npos) return {};
    return s.substr(a, s.find_last_not_of(L' ') - a + 1);
}

}  // namespace

// Every deletion goes through the run's removal sink, which in a preview only records it. Only what is there
// is handed to it, so a preview lists exactly what the clean removes.
RegStatus DeleteValue(RemovalSink& removals, RegRoot root, const std::string& subkey, const std::string& name) {
    UniqueKey key;
    const std::string path = KeyText(root, subkey);
    const LONG e = RegOpenKeyExW(root, W(subkey).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put());
    if (Missing(e)) return {};
    if (e) return Failed(e, path);
    if (!ValueExists(key.get(), name)) return {};
    const std::wstring wname = W(name);
    const unsigned long error = removals.Remove(
        RemovalKind::RegistryValue, path + "," + name, 0,
        [&]() -> unsigned long { return static_cast<unsigned long>(RegDeleteValueW(key.get(), wname.c_str())); });
    return error && error != kKeptByList ? Failed(static_cast<LONG>(error), path + "," + name) : RegStatus{};
}

RegStatus DeleteAllValues(RemovalSink& removals, RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return {};
    UniqueKey key;
    const std::string path = KeyText(root, subkey);
    // A key on the never-touch list keeps all its values: one row for them.
    if (removals.Keeps(RemovalKind::RegistryValue, path)) {
        removals.TellKept(RemovalKind::RegistryKey, path);
        return {};
    }
    LONG e = RegOpenKeyExW(root, W(subkey).c_str(), 0, kKeyModifyAccess, key.put());
    if (Missing(e)) return {};
    if (e) return Failed(e, path);
    std::vector<std::wstring> names;
    RegStatus status;
    if ((e = ValueNames(key.get(), names))) status = Failed(e, path);
    for (const std::wstring& name : names) {
        if (removals.Stopping()) break;
        const std::string what = path + "," + Narrow(name);
        const unsigned long error = removals.Remove(RemovalKind::RegistryValue, what, 0, [&]() -> unsigned long {
            return static_cast<unsigned long>(RegDeleteValueW(key.get(), name.c_str()));
        });
        if (error && error != kKeptByList && status.Ok()) status = Failed(static_cast<LONG>(error), what);
    }
    return status;
}

// Subkeys go one by one with the plain key deletion, which refuses a subkey that has subkeys of its own: the
// walk stops there, as it always has, and says so. A preview stops where the clean would.
RegStatus DeleteAllSubkeys(RemovalSink& removals, RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return {};
    UniqueKey key;
    const std::string path = KeyText(root, subkey);
    LONG e = RegOpenKeyExW(root, W(subkey).c_str(), 0, kKeyReadAccess, key.put());
    if (Missing(e)) return {};
    if (e) return Failed(e, path);
    std::vector<std::wstring> names;
    if ((e = SubkeyNames(key.get(), names))) return Failed(e, path);
    if (removals.Keeps(RemovalKind::RegistryValue, path)) {
        removals.TellKept(RemovalKind::RegistryKey, path);
        return {};
    }
    for (const std::wstring& name : names) {
        if (removals.Stopping()) break;
        const std::wstring child = TrimWide(name);
        const std::string what = path + "\\" + Narrow(child);
        // A kept subkey stays with its row, and the walk goes on past it.
        if (removals.Keeps(RemovalKind::RegistryKey, what)) {
            removals.TellKept(RemovalKind::RegistryKey, what);
            continue;
        }
        if (removals.Preview() && HasSubkeys(key.get(), child)) return Failed(ERROR_ACCESS_DENIED, what);
        if (const unsigned long error = removals.Remove(RemovalKind::RegistryKey, what, 0, [&]() -> unsigned long {
                return static_cast<unsigned long>(RegDeleteKeyW(key.get(), child.c_str()));
            });
            error && error != kKeptByList)
            return Failed(static_cast<LONG>(error), what);
    }
    return {};
}

// A key that holds a key on the never-touch list is emptied around it: its values and every other subkey go,
// the kept key and the keys on the way to it stay.
RegStatus EmptyAroundKept(RemovalSink& removals, RegRoot root, const std::string& subkey) {
    removals.TellKept(RemovalKind::RegistryKey, KeyText(root, subkey));
    RegStatus status = DeleteAllValues(removals, root, subkey);
    UniqueKey key;
    if (RegOpenKeyExW(root, W(subkey).c_str(), 0, kKeyReadAccess, key.put()) != ERROR_SUCCESS) return status;
    std::vector<std::wstring> names;
    if (const LONG e = SubkeyNames(key.get(), names); e && status.Ok()) status = Failed(e, KeyText(root, subkey));
    for (const std::wstring& name : names) {
        if (removals.Stopping()) break;
        const RegStatus child = DeleteKeyTree(removals, root, subkey + "\\" + Narrow(name));
        if (!child.Ok() && status.Ok()) status = child;
    }
    return status;
}

RegStatus DeleteKeyTree(RemovalSink& removals, RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return {};
    const std::string path = KeyText(root, subkey);
    const std::wstring wsub = W(subkey);
    {
        // Only what is there is handed to the sink, so a preview lists exactly what the clean removes.
        UniqueKey key;
        if (Missing(RegOpenKeyExW(root, wsub.c_str(), 0, KEY_READ, key.put()))) return {};
    }
    KeepList& keep = TheKeepList();
    if (keep.HasKeys() && !keep.KeepsKey(path) && keep.HoldsKey(path)) return EmptyAroundKept(removals, root, subkey);
    const unsigned long error = removals.Remove(RemovalKind::RegistryKey, path, 0, [&]() -> unsigned long {
        return static_cast<unsigned long>(SHDeleteKeyW(root, wsub.c_str()));
    });
    // A key the never-touch list keeps has its row already: it stayed as asked.
    if (error == kKeptByList) return {};
    return error && !Missing(static_cast<LONG>(error)) ? Failed(static_cast<LONG>(error), path) : RegStatus{};
}

void EmptyAndDeleteKey(RemovalSink& removals, RegRoot root, const std::string& subkey) {
    const RegStatus values = DeleteAllValues(removals, root, subkey);
    // A value that would not go is gone with its key all the same.
    CleaningLog& log = removals.Log();
    if (!AddRegistryFailureRow(log, DeleteKeyTree(removals, root, subkey)) && !values.Ok() && KeyExists(root, subkey))
        AddRegistryFailureRow(log, values);
}

bool AddRegistryFailureRow(CleaningLog& log, const RegStatus& status) {
    if (status.Ok()) return false;
    log.AddFailure(status.what, SystemErrorText(static_cast<unsigned long>(status.error)));
    return true;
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
