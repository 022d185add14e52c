#pragma once
// The cleaning log: the rows a run reports (task, status). Windows and the command line only mirror it.
#include <functional>
#include <string>
#include <string_view>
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

// A row's text for a one-line form (a console row "task<TAB>status", a report line): control characters
// shown escaped so a row stays one line with one tab. TAB, CR, LF and NUL become \t \r \n \0, the other
// control characters \xHH. A backslash stays single: rows are full of paths, which doubled backslashes
// would garble, and the forms are for reading, not for parsing back.
std::string EscapeRowText(std::string_view text);
// "task<TAB>status" with both texts escaped, ended by CR LF.
std::string ConsoleRowLine(const LogRow& row);

// The status of a completed step: long date, " @ ", long time.
std::string TimeStamp();

}  // namespace vl
