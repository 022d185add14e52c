#pragma once
// The cleaning log: the rows a run reports (task, status). The log list window, the command line's
// standard output and whatever else shows the rows are observers of it.
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct LogRow {
    std::string task;
    std::string status;
    // The row tells of something that was asked and did not happen (an error, a refusal, a skip).
    bool failed = false;
};

class LogObserver {
public:
    virtual ~LogObserver() = default;
    virtual void RowAppended(const LogRow& row) = 0;
    virtual void LogCleared() {}
    // Rows put in before the last ones (a preview's summary rows go before its details), at index `at`; by
    // default they are taken as appended (a console cannot print before what it printed).
    virtual void RowsInserted(size_t at, const std::vector<LogRow>& rows);
};

class CleaningLog {
public:
    void Append(LogRow row);
    // What the cleaners report through: a row that cannot be added is lost, never the run.
    void Add(const std::string& task, const std::string& status) noexcept;
    void AddFailure(const std::string& task, const std::string& status) noexcept;
    void Clear();
    // Puts rows in at position `at` (the end at most).
    void Insert(size_t at, std::vector<LogRow> rows);
    const std::vector<LogRow>& Rows() const { return rows_; }
    // Failed rows appended since the log was made; clearing the rows does not take them back, so a run
    // compares the count before and after.
    size_t FailureCount() const { return failures_; }

    void AddObserver(LogObserver* observer);
    void RemoveObserver(LogObserver* observer);

private:
    std::vector<LogRow> rows_;
    std::vector<LogObserver*> observers_;
    size_t failures_ = 0;
};

// The program's one log, which its window and command line own and hand to each run.
CleaningLog& TheLog();

// Rows of the program's own log, for what happens outside a run (a list file that cannot be read); a cleaner
// writes to the log of the run it is given.
void AddLogRow(const std::string& task, const std::string& status);
void AddFailureRow(const std::string& task, const std::string& status);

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
