#include "platform/AppPaths.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

static std::wstring ModulePath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string ExeFolder() {
    std::wstring p = ModulePath();
    size_t slash = p.find_last_of(L"\\/");
    return Narrow(slash == std::wstring::npos ? std::wstring() : p.substr(0, slash));
}

std::string ExeBaseName() {
    std::wstring p = ModulePath();
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) name.resize(name.size() - 4);
    return Narrow(name);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

}  // namespace vl
