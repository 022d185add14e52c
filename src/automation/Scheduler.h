#pragma once
// The scheduler: a window timer that counts ticks and starts a cleaning run every hour, every N ticks or
// once a day at a chosen time. The state and the tick's decision live here; the main window's timer
// follows the state and asks for the run.
#include <cstdint>
#include <functional>
#include <string>

namespace vl {

class Settings;

struct SchedulerTimer {
    bool enabled = false;
    unsigned intervalMs = 0;  // 0: no interval, the timer never fires
    int ticks = 0;            // a 16-bit count, reset when scheduling starts and at every scheduled run
    // "Daily at": the local time of the previous tick (or of the start of scheduling) and the day whose
    // picked time has had its run (local seconds and days, see LocalSeconds); 0 for none yet.
    int64_t lastCheck = 0;
    int64_t lastDailyRunDay = -1;
};
SchedulerTimer& TheSchedulerTimer();
// Switching the timer on or off, or changing its interval, tells the sink (the main window's timer).
void EnableSchedulerTimer(unsigned intervalMs);
void DisableSchedulerTimer();
void SetSchedulerTimerSink(std::function<void()> sink);
// Scheduling switched on (the box, the settings read): the timer at `intervalMs`, the counter at 0,
// and a daily time is looked for from now on.
void StartScheduling(unsigned intervalMs);

// The local clock as seconds since 1601 (days are seconds / 86400); tests set their own.
int64_t LocalSeconds();
void SetSchedulerClockForTesting(std::function<int64_t()> clock);  // nullptr: the real clock
int64_t LocalSecondsOf(int year, int month, int day, int hour, int minute, int second);

// One tick: counts it and says whether a run is due in the mode the settings choose ("every hour" after
// 60 ticks; "daily at" once the picked time of day has been reached since the previous tick, at most
// once a day; every N minutes after N ticks). The counter is reset when a run is due.
bool SchedulerTickDue(const Settings& settings, SchedulerTimer& timer, int64_t now);

// The daily time as `ScheduledTime` holds it: "9:00 AM". Reading also takes 24-hour text ("21:05") and
// seconds ("9:00:00 AM"); false for anything else.
bool ParseTimeOfDay(const std::string& text, int& hour, int& minute);
std::string TimeOfDayText(int hour, int minute);

}  // namespace vl
