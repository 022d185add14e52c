/*
 * Loads the named icon resource at the system's large and small icon sizes and sends each icon
 * with WM_SETICON to the window and, when asked, to the window at the top of its owner chain.
 */
#include "ui/FormIcons.h"

namespace vl {

namespace {

// Follows GW_OWNER links until it reaches a window with no owner; a window that has no owner is
// its own top.
HWND TopOwner(HWND hwnd) {
    HWND top = hwnd;
    while (HWND owner = GetWindow(top, GW_OWNER)) top = owner;
    return top;
}

void SendIcon(HWND hwnd, HWND topOwner, WPARAM which, HICON icon) {
    if (!icon) return;
    if (topOwner) SendMessageW(topOwner, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

void SetFormIcons(HWND hwnd, const wchar_t* name, bool alsoTopOwner, HMODULE module) {
    if (!hwnd || !name) return;
    if (!module) module = GetModuleHandleW(nullptr);
    HWND top = alsoTopOwner ? TopOwner(hwnd) : nullptr;
    // Shared icons belong to the system: nobody destroys them.
    auto load = [&](int cx, int cy) {
        return static_cast<HICON>(
            LoadImageW(module, name, IMAGE_ICON, GetSystemMetrics(cx), GetSystemMetrics(cy), LR_SHARED));
    };
    SendIcon(hwnd, top, ICON_BIG, load(SM_CXICON, SM_CYICON));
    SendIcon(hwnd, top, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

}  // namespace vl
