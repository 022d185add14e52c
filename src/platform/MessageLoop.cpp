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
int gFrequentYields = 0;
}  // namespace

FrequentYields::FrequentYields() { ++gFrequentYields; }
FrequentYields::~FrequentYields() { --gFrequentYields; }

void DoEvents() {
    const ULONGLONG now = GetTickCount64();
    if (gFrequentYields > 0 && now - gLastPump < kYieldIntervalMs) {
        if (gYieldHook) {
            auto hook = gYieldHook;  // the hook may replace itself
            hook();
        }
        return;
    }
    gLastPump = now;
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
