#pragma once
// The log page's two buttons: clear the log, save it as a report.
#include <optional>
#include <string>

namespace vl {

// "Text files (*.txt)|*.txt" from the language text.
std::string ReportFilterText();

// The report's file name: the chosen name, with ".txt" added when its last part has no extension.
std::string WithReportExtension(const std::string& name);

// cmdClearLog: with rows in the log, asks and on Yes removes them all.
void ClearLogWithConfirmation();
// cmdSaveLog: with rows in the log, asks for a file name and writes the report there (".txt" added to a
// name without extension); then confirms, or says that the file could not be written (a read-only file
// among the reasons: it is never replaced).
void SaveLogWithDialog();

}  // namespace vl
