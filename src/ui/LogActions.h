#pragma once
// The log page's two buttons: clear the log, save it as a report.
#include <optional>
#include <string>

namespace vl {

// "Text files (*.txt)|*.txt" from the language text.
std::string ReportFilterText();

// cmdClearLog: with rows in the log, asks and on Yes removes them all.
void ClearLogWithConfirmation();
// cmdSaveLog: with rows in the log, asks for a file name and writes the report there; then confirms,
// or says that the file could not be written.
void SaveLogWithDialog();

}  // namespace vl
