#pragma once
// The saved report of the cleaning log: a heading block of six lines, then "task, status" per row.
#include <string>
#include <vector>

#include "core/CleaningLog.h"

namespace vl {

struct ReportHeader {
    std::string heading;         // line 1
    std::string dateTime;        // line 2: long date, two blanks, long time
    std::string windowsVersion;  // line 4
    std::string userName;        // line 5
};
// The heading block as of now.
ReportHeader CurrentReportHeader();

// Line 7 onward for one row: task and status trimmed and escaped (EscapeRowText), joined by ", " (also when
// the status is empty).
std::string ReportLine(const LogRow& row);
// The whole report as UTF-8 text, every line ended by CR LF.
std::string BuildReportText(const ReportHeader& header, const std::vector<LogRow>& rows);
// The bytes written to disk: the system code page when it holds every character of the text, otherwise
// UTF-8 with a byte-order mark, so no file name in the log turns into question marks.
std::string ReportFileBytes(const std::string& text);

// Writes the cleaning log as the saved-report text file (CR LF, replacing an existing file), yielding
// to the message loop once per row. Returns false when the file cannot be written or is read-only, hidden
// or system (left untouched; the system's error code stays in GetLastError).
bool SaveLogReport(const std::string& path);

}  // namespace vl
