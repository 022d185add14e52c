#include "core/Language.h"

#include <windows.h>

#include "platform/AppPaths.h"
#include "platform/Text.h"

namespace vl {

namespace {
using GetValueForIdFn = short(__stdcall*)(const char* key, char* buffer, short reserved);

// The library is loaded by its full path from the program's folder, so the working directory never
// has to change; it is asked on every lookup, so a changed table shows at once.
GetValueForIdFn LangFunction() {
    static HMODULE module = nullptr;
    static GetValueForIdFn fn = nullptr;
    if (!module) {
        module = LoadLibraryW(Widen(JoinPath(ExeFolder(), "lang.dll")).c_str());
        if (module) fn = reinterpret_cast<GetValueForIdFn>(GetProcAddress(module, "GetValueForID"));
    }
    return fn;
}
}  // namespace

std::string LangText(const std::string& key) {
    GetValueForIdFn fn = LangFunction();
    if (!fn) return {};
    char buffer[256] = {};  // 255 characters for the library, one NUL of our own
    try {
        std::string acpKey = ToAcp(key);
        fn(acpKey.c_str(), buffer, 0);
    } catch (...) {
        return {};
    }
    buffer[255] = '\0';
    return FromAcp(buffer);
}

}  // namespace vl
