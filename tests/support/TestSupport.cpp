#include "support/TestSupport.h"

#include <windows.h>

#include "platform/Handles.h"
#include "platform/Text.h"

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

}  // namespace vt
