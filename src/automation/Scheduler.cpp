#include "automation/Scheduler.h"

#include <cctype>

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
