#pragma once
#include <cstdint>

namespace vl {

class CleaningLog;
class Settings;

// Shared by every cleaner of a run: whether it goes on. What it removed is counted by its removal sink.
struct RunState {
    bool abort = false;
    // The stop question is open: nothing more is deleted until it is answered.
    bool asking = false;
    bool running = false;
    // The run in progress is a preview: what the program writes beside the cleaning (its debug log) waits too.
    bool previewing = false;
    // The start question is open: a second start (a scheduled tick) asks no second one.
    bool confirming = false;

    // The test every cleaner makes before each item.
    bool Stopping() const { return abort || asking; }
};

// The program's one run state, which its window and command line own and hand to each run: one run at a time.
RunState& Run();

}  // namespace vl
