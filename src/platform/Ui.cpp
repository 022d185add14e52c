#include "platform/Ui.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

namespace {
class MessageBoxPrompter : public Prompter {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override {
        return MessageBoxW(GetActiveWindow(), Widen(text).c_str(), Widen(caption).c_str(), flags);
    }
};
MessageBoxPrompter gMessageBox;
Prompter* gPrompter = &gMessageBox;
std::function<void()> gYieldHook;
std::function<bool(const MSG&)> gFilter;
}  // namespace

void SetMessageFilter(std::function<bool(const MSG&)> filter) { gFilter = std::move(filter); }

bool FilterMessage(const MSG& msg) {
    if (!gFilter) return false;
    auto filter = gFilter;  // the filter may replace itself
    return filter(msg);
}

Prompter& Prompts() { return *gPrompter; }
void SetPrompter(Prompter* prompter) { gPrompter = prompter ? prompter : &gMessageBox; }

void SetYieldHook(std::function<void()> hook) { gYieldHook = std::move(hook); }

void DoEvents() {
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
