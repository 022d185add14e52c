#include "registry/Registry.h"

#include <shlwapi.h>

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

void DeleteValue(RegRoot root, const std::string& subkey, const std::string& name) {
    UniqueKey key;
    if (RegOpenKeyA(root, A(subkey).c_str(), key.put()) != ERROR_SUCCESS) return;
    RegDeleteValueA(key.get(), A(name).c_str());
}

void DeleteAllValues(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    UniqueKey key;
    LONG status = RegOpenKeyExA(root, A(subkey).c_str(), 0, kKeyModifyAccess, key.put());
    char name[256];
    while (status == ERROR_SUCCESS && !Run().Stopping()) {
        DWORD len = 255;
        status = RegEnumValueA(key.get(), 0, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
        status = RegDeleteValueA(key.get(), std::string(name, len).c_str());
    }
}

void DeleteAllSubkeys(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    UniqueKey key;
    LONG status = RegOpenKeyExA(root, A(subkey).c_str(), 0, kKeyReadAccess, key.put());
    char name[256], cls[256];
    while (status == ERROR_SUCCESS && !Run().Stopping()) {
        DWORD len = 255, clsLen = 255;
        FILETIME written;
        status = RegEnumKeyExA(key.get(), 0, name, &len, nullptr, cls, &clsLen, &written);
        if (status != ERROR_SUCCESS) break;
        std::string child = Trim(std::string(name, len));
        status = RegDeleteKeyA(key.get(), child.c_str());
    }
}

void DeleteKeyTree(RegRoot root, const std::string& subkey) {
    if (NamesWholeRoot(subkey)) return;
    SHDeleteKeyA(root, A(subkey).c_str());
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
