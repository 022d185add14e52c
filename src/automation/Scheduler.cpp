#include "automation/Scheduler.h"

namespace vl {

SchedulerTimer& TheSchedulerTimer() {
    static SchedulerTimer timer;
    return timer;
}

void EnableSchedulerTimer(unsigned intervalMs) {
    auto& t = TheSchedulerTimer();
    t.enabled = true;
    t.intervalMs = intervalMs;
}

void DisableSchedulerTimer() { TheSchedulerTimer().enabled = false; }

}  // namespace vl
