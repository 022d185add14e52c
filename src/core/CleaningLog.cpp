/*
 * Holds the rows of a cleaning log and a count of its failed rows, and tells each observer about
 * every append, insert and clear. Observers are called from a copy of their list, so one that adds
 * or removes observers while it is being told does not disturb the loop. Add and AddFailure are
 * the noexcept entry points the cleaners use, and both go through Append. The program's single log
 * and run state are function-local statics, made on first use and shared by every caller.
 * EscapeRowText and ConsoleRowLine turn a row into one console line.
 */
#include "core/CleaningLog.h"

#include <algorithm>

#include "core/RunState.h"
#include "platform/LocalTime.h"

namespace vl {

// The program's single run state, made on the first call; DebugLog checks its `previewing` flag
// through this.
RunState& Run() {
    static RunState state;
    return state;
}

std::string EscapeRowText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be signed, so bytes from 0x80 up would compare as negative. The
        // unsigned copy keeps them above 0x7F, so UTF-8 text passes through unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                // Other control bytes become four characters from their two nibbles: byte 0x1B
                // gives "\x", then hex[1] and hex[11], which is "\x1B".
                if (u < 0x20 || u == 0x7F) {
                    const char* hex = "0123456789ABCDEF";
                    out += "\\x";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string ConsoleRowLine(const LogRow& row) {
    return EscapeRowText(row.task) + "\t" + EscapeRowText(row.status) + "\r\n";
}

void CleaningLog::Append(LogRow row) {
    // The failure count only ever grows. Clear leaves it as it is, which is how ItemRows can
    // measure one item by taking a difference.
    if (row.failed) ++failures_;
    rows_.push_back(std::move(row));
    // An observer may remove itself while it is told.
    for (LogObserver* observer : std::vector<LogObserver*>(observers_)) observer->RowAppended(rows_.back());
}

void LogObserver::RowsInserted(size_t, const std::vector<LogRow>& rows) {
    for (const LogRow& row : rows) RowAppended(row);
}

void CleaningLog::Insert(size_t at, std::vector<LogRow> rows) {
    if (rows.empty()) return;
    // An index past the end appends; for example, at 10 on a log of 4 rows inserts at 4. The
    // clamped index is the one observers are told.
    at = std::min(at, rows_.size());
    for (const LogRow& row : rows)
        if (row.failed) ++failures_;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
    for (LogObserver* observer : std::vector<LogObserver*>(observers_)) observer->RowsInserted(at, rows);
}

void CleaningLog::Clear() {
    rows_.clear();
    // failures_ is not reset, so FailureCount still includes rows that have been cleared.
    for (LogObserver* observer : std::vector<LogObserver*>(observers_)) observer->LogCleared();
}

void CleaningLog::AddObserver(LogObserver* observer) {
    // Null is ignored, and an observer that is already registered is not added twice, so it is
    // told once per row.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CleaningLog::RemoveObserver(LogObserver* observer) {
    // Removing an observer that was never added changes nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

CleaningLog& TheLog() {
    static CleaningLog log;
    return log;
}

void CleaningLog::Add(const std::string& task, const std::string& status) noexcept {
    try {
        Append({task, status, false});
    } catch (...) {
        // A row that cannot be added is lost, never the run.
    }
}

void CleaningLog::AddFailure(const std::string& task, const std::string& status) noexcept {
    try {
        Append({task, status, true});
    } catch (...) {
    }
}

// These helpers always write to the program's log through the noexcept Add path, not to a run's
// own log.
void AddLogRow(const std::string& task, const std::string& status) { TheLog().Add(task, status); }
void AddFailureRow(const std::string& task, const std::string& status) { TheLog().AddFailure(task, status); }

std::string TimeStamp() { return LocalNowText(DateForm::Long, " @ "); }

}  // namespace vl
