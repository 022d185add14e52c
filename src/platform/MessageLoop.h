#pragma once
// The one user-interface thread's message loop, as long work sees it: yield to it between items, and a
// look at every message before it is dispatched.
#include <windows.h>

#include <functional>

namespace vl {

// Yields once to the message loop (handles what is queued, then returns).
void DoEvents();
// Long work calls this between items; tests may hook it to act "while the run yields".
void SetYieldHook(std::function<void()> hook);
// While one lives (a loop over thousands of small items: the files of a folder, cache entries), DoEvents
// handles the queue only once kYieldIntervalMs have passed since it last did, so that such a loop does not
// pay a trip to the system per item; the hook still runs at every yield.
inline constexpr unsigned kYieldIntervalMs = 15;
class FrequentYields {
public:
    FrequentYields();
    ~FrequentYields();
    FrequentYields(const FrequentYields&) = delete;
    FrequentYields& operator=(const FrequentYields&) = delete;
};

// A look at every message before it is dispatched, by DoEvents and the main loop; true when the filter
// took it (a key that means the same whichever control has the focus).
void SetMessageFilter(std::function<bool(const MSG&)> filter);
bool FilterMessage(const MSG& msg);

}  // namespace vl
