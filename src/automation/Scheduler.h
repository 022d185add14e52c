#pragma once
#include <string>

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

// The daily time as `ScheduledTime` holds it: "9:00 AM". Reading also takes 24-hour text ("21:05") and
// seconds ("9:00:00 AM"); false for anything else.
bool ParseTimeOfDay(const std::string& text, int& hour, int& minute);
std::string TimeOfDayText(int hour, int minute);

}  // namespace vl
