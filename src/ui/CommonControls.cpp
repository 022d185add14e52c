#include "ui/CommonControls.h"

#include <commctrl.h>

namespace vl {

bool InitCommonControlClasses(DWORD classes) {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // The program's manifest makes this the version 6 library, as an import would.
    static const InitFn init = [] {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        return library ? reinterpret_cast<InitFn>(GetProcAddress(library, "InitCommonControlsEx")) : nullptr;
    }();
    if (!init) return false;
    INITCOMMONCONTROLSEX icc = {sizeof icc, classes};
    return init(&icc) != FALSE;
}

}  // namespace vl
