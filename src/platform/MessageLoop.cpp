#include "platform/MessageLoop.h"

namespace vl {

namespace {
std::function<void()> gYieldHook;
std::function<bool(const MSG&)> gFilter;
}  // namespace

void SetMessageFilter(std::function<bool(const MSG&)> filter) { gFilter = std::move(filter); }

bool FilterMessage(const MSG& msg) {
    if (!gFilter) return false;
    auto filter = gFilter;  // the filter may replace itself
    return filter(msg);
}

void SetYieldHook(std::function<void()> hook) { gYieldHook = std::move(hook); }

namespace {
ULONGLONG gLastPump = 0;
}

void YieldBetweenItems() {
    const ULONGLONG now = GetTickCount64();
    // The tick count can stand still for a while; a pump as old as the interval is due.
    if (now - gLastPump >= kYieldIntervalMs) return DoEvents();
    if (gYieldHook) {
        auto hook = gYieldHook;
        hook();
    }
}

void DoEvents() {
    gLastPump = GetTickCount64();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit for the main loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (FilterMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (gYieldHook) {
        auto hook = gYieldHook;  // the hook may replace itself
        hook();
    }
}

}  // namespace vl
