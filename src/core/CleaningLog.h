#pragma once
// The cleaning log: the rows a run reports (task, status). Windows and the command line only mirror it.
#include <functional>
#include <string>
#include <vector>

namespace vl {

struct LogRow {
    std::string task;
    std::string status;
};

class CleaningLog {
public:
    void Append(LogRow row);
    void Clear();
    const std::vector<LogRow>& Rows() const { return rows_; }

    // Mirrors (the log list window, the command line's standard output).
    std::function<void(const LogRow&)> onAppend;
    std::function<void()> onClear;

private:
    std::vector<LogRow> rows_;
};

CleaningLog& TheLog();

// Every cleaner reports through this.
void AddLogRow(const std::string& task, const std::string& status);

// The status of a completed step: long date, " @ ", long time.
std::string TimeStamp();

}  // namespace vl
