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
    // The start question is open: a second start (a scheduled tick) asks no second one.
    bool confirming = false;

    // The test every cleaner makes before each item.
    bool Stopping() const { return abort || asking; }
};

// The state of the run in progress; the process's own when no run has bound another.
RunState& Run();

// Binds the state, log and settings a run was given, so that the cleaners reach them through Run(),
// AddLogRow and TheSettings(); the previous binding comes back when it ends.
class RunBinding {
public:
    RunBinding(RunState& state, CleaningLog& log, Settings& settings);
    ~RunBinding();
    RunBinding(const RunBinding&) = delete;
    RunBinding& operator=(const RunBinding&) = delete;

private:
    RunState* state_;
    CleaningLog* log_;
    Settings* settings_;
};

}  // namespace vl
