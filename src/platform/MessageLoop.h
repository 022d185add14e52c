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
// For loops over many small items (files of a folder, cache entries): the same yield, except that the queue
// is handled only once kYieldIntervalMs have passed since it last was, so that a loop of thousands of
// items does not pay a trip to the system per item. The hook runs every time.
inline constexpr unsigned kYieldIntervalMs = 15;
void YieldBetweenItems();

// A look at every message before it is dispatched, by DoEvents and the main loop; true when the filter
// took it (a key that means the same whichever control has the focus).
void SetMessageFilter(std::function<bool(const MSG&)> filter);
bool FilterMessage(const MSG& msg);

}  // namespace vl
