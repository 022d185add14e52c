/*
 * Loads the executable's own square icon at the given size or the system's large-icon size, else
 * the stock application icon.
 */
#include "ui/AppIcon.h"

namespace vl {

HICON LoadAppIcon(int size) {
    const int cx = size ? size : GetSystemMetrics(SM_CXICON);
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VELLORAN), IMAGE_ICON, cx, cx, LR_SHARED));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace vl
