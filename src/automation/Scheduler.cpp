#include "automation/Scheduler.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "core/Settings.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::function<void()> gSink;
std::function<int64_t()> gClock;
constexpr int64_t kDay = 86400;
// The counter is a 16-bit number: it stays at its top rather than wrap.
constexpr int kMaxTicks = 32767;
constexpr int kTicksPerHour = 60;

void Tell() {
    if (gSink) gSink();
}

bool IsOne(const Settings& s, const char* name) { return s.Get(kScheduling, name) == "1"; }

}  // namespace

SchedulerTimer& TheSchedulerTimer() {
    static SchedulerTimer timer;
    return timer;
}

void EnableSchedulerTimer(unsigned intervalMs) {
    auto& t = TheSchedulerTimer();
    t.enabled = true;
    t.intervalMs = intervalMs;
    Tell();
}

void DisableSchedulerTimer() {
    TheSchedulerTimer().enabled = false;
    Tell();
}

void SetSchedulerTimerSink(std::function<void()> sink) { gSink = std::move(sink); }

void StartScheduling(unsigned intervalMs) {
    SchedulerTimer& t = TheSchedulerTimer();
    t.ticks = 0;
    t.lastCheck = LocalSeconds();
    EnableSchedulerTimer(intervalMs);
}

int64_t LocalSecondsOf(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000000);
}

int64_t LocalSeconds() {
    if (gClock) return gClock();
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalSecondsOf(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

void SetSchedulerClockForTesting(std::function<int64_t()> clock) { gClock = std::move(clock); }

bool SchedulerTickDue(const Settings& s, SchedulerTimer& t, int64_t now) {
    t.ticks = std::min(t.ticks + 1, kMaxTicks);
    // A timer switched on without a start (or a clock set back) looks for the daily time from now on.
    const int64_t previous = t.lastCheck > 0 && t.lastCheck <= now ? t.lastCheck : now;
    t.lastCheck = now;
    auto due = [&] {
        t.ticks = 0;
        return true;
    };
    if (IsOne(s, "ScheduleHour") && t.ticks >= kTicksPerHour) return due();
    if (IsOne(s, "ScheduleDay")) {
        // Ticks fall about 65.5 s apart, so the picked minute itself may hold none: the run is due at the
        // first tick after the picked time was passed, once for that day.
        int hour = 0, minute = 0;
        if (ParseTimeOfDay(s.Get(kScheduling, "ScheduledTime"), hour, minute)) {
            int64_t picked = (now / kDay) * kDay + hour * 3600 + minute * 60;
            if (picked > now) picked -= kDay;
            if (picked > previous && picked / kDay != t.lastDailyRunDay) {
                t.lastDailyRunDay = picked / kDay;
                return due();
            }
        }
    }
    if (IsOne(s, "ScheduleMinutes") && t.ticks >= NumericValue(s.Get(kScheduling, "ScheduleMin"))) return due();
    return false;
}

bool ParseTimeOfDay(const std::string& text, int& hour, int& minute) {
    size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto number = [&](int& out) {
        size_t start = i;
        out = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 2)
            out = out * 10 + (text[i++] - '0');
        return i > start;
    };
    int h = 0, m = 0, s = 0;
    blanks();
    if (!number(h) || i >= text.size() || text[i++] != ':' || !number(m)) return false;
    if (i < text.size() && text[i] == ':' && (++i, !number(s))) return false;
    blanks();
    std::string suffix;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        suffix += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    blanks();
    if (i != text.size() || m > 59 || s > 59) return false;
    if (suffix.empty()) {
        if (h > 23) return false;
    } else if (suffix == "AM" || suffix == "PM") {
        if (h < 1 || h > 12) return false;
        h = h % 12 + (suffix == "PM" ? 12 : 0);
    } else {
        return false;
    }
    hour = h;
    minute = m;
    return true;
}

std::string TimeOfDayText(int hour, int minute) {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
    return std::to_string(h12) + ":" + mm + (hour < 12 ? " AM" : " PM");
}

}  // namespace vl
