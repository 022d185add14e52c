#pragma once
#include <cstdint>

namespace vl {

// Shared by every cleaner of a run. The counters are 64-bit: a run can erase more than 2 GiB.
struct RunState {
    bool abort = false;
    bool running = false;
    int64_t files = 0;
    int64_t bytes = 0;
    int64_t keys = 0;
};

RunState& Run();

}  // namespace vl
