#pragma once

namespace vl {

// The scheduler's timer: its state lives here; the main window's timer follows it.
struct SchedulerTimer {
    bool enabled = false;
    unsigned intervalMs = 20000;
    int ticks = 0;
};
SchedulerTimer& TheSchedulerTimer();
void EnableSchedulerTimer(unsigned intervalMs);
void DisableSchedulerTimer();

}  // namespace vl
