#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Handles.h"
#include "platform/Text.h"
#include "registry/Registry.h"

namespace vt {

std::string ReadFileBytes(const std::string& path) {
    vl::UniqueFileHandle f(CreateFileW(vl::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return {};
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f.get(), buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    vl::UniqueFileHandle f(
        CreateFileW(vl::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    DWORD n = 0;
    return WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(vl::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int GdiObjectCount() {
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(counted);
    // Wine's GDI takes a handle by its table slot alone (a zero upper word), and it has 65,536 slots.
    int live = 0;
    for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++live;
    return live;
}

namespace {
// A drive path in its extended form, which the system takes as it stands.
std::wstring Full(const std::string& path) {
    if (path.size() > 2 && path[1] == ':' && path[2] == '\\') return L"\\\\?\\" + vl::Widen(path);
    return vl::Widen(path);
}
}  // namespace

bool Exists(const std::string& path) { return GetFileAttributesW(Full(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeDirs(const std::string& path) {
    for (size_t pos = path.find('\\', 3);; pos = path.find('\\', pos + 1)) {
        const std::string folder = path.substr(0, pos);
        if (!folder.empty() && folder.back() != ':') CreateDirectoryW(Full(folder).c_str(), nullptr);
        if (pos == std::string::npos || pos + 1 == path.size()) break;
    }
    const DWORD a = GetFileAttributesW(Full(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) ADD_FAILURE() << "cannot make " << path;
}

void MakeFile(const std::string& path, const std::string& bytes, DWORD attributes) {
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 2) MakeDirs(path.substr(0, slash));
    const std::wstring full = Full(path);
    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    vl::UniqueFileHandle f(
        CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD n = 0;
    if (!f || !WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) || n != bytes.size())
        ADD_FAILURE() << "cannot write " << path << ": " << GetLastError();
    f.reset();
    if (attributes && !SetFileAttributesW(full.c_str(), attributes)) ADD_FAILURE() << "cannot mark " << path;
}

void SeedKey(HKEY root, const std::string& key, std::initializer_list<std::pair<const char*, const char*>> values) {
    if (!vl::CreateKey(root, key).Ok()) ADD_FAILURE() << "cannot make " << key;
    for (const auto& [name, data] : values)
        if (!vl::SetValue(root, key, name, data, REG_SZ).Ok()) ADD_FAILURE() << "cannot write " << key << "," << name;
}

bool DropKey(HKEY root, const std::string& key) {
    if (key.empty()) return false;  // never the root itself
    const LSTATUS rc = RegDeleteTreeW(root, vl::Widen(key).c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool DropValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    LSTATUS rc = RegOpenKeyExW(root, vl::Widen(key).c_str(), 0, KEY_SET_VALUE, &opened);
    if (rc == ERROR_FILE_NOT_FOUND) return true;
    if (rc != ERROR_SUCCESS) return false;
    rc = RegDeleteValueW(opened, vl::Widen(name).c_str());
    RegCloseKey(opened);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace vt
