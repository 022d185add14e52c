#include "core/CleaningLog.h"

#include "core/RunState.h"
#include "platform/LocalTime.h"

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

std::string TimeStamp() { return LocalNowText(DateForm::Long, " @ "); }

}  // namespace vl
