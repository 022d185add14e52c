#pragma once
// What a cleaner works for, passed to it as a value: the run's settings, its log, whether it goes on, and the
// sink every removal of the run passes. The run builds it; nothing is bound for the cleaners to find.
#include "core/CleaningLog.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"

namespace vl {

struct Cleaning {
    Settings& settings;
    CleaningLog& log;
    RunState& state;
    RemovalSink& removals;

    bool Preview() const { return removals.Preview(); }
    bool Stopping() const { return state.Stopping(); }
};

}  // namespace vl
