#include "core/CleaningLog.h"

#include <windows.h>

#include "core/RunState.h"
#include "platform/Text.h"

namespace vl {

RunState& Run() {
    static RunState state;
    return state;
}

void CleaningLog::Append(LogRow row) {
    rows_.push_back(std::move(row));
    if (onAppend) onAppend(rows_.back());
}

void CleaningLog::Clear() {
    rows_.clear();
    if (onClear) onClear();
}

CleaningLog& TheLog() {
    static CleaningLog log;
    return log;
}

void AddLogRow(const std::string& task, const std::string& status) {
    try {
        TheLog().Append({task, status});
    } catch (...) {
        // A row that cannot be added is lost, never the run.
    }
}

std::string TimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return Narrow(date) + " @ " + Narrow(time);
}

}  // namespace vl
