#pragma once
// The cleaning log list (two columns, task and status): an observer of the cleaning log.
#include <windows.h>

#include <string>

#include "core/CleaningLog.h"
#include "ui/Wnd.h"

namespace vl {

class LogListView : public Wnd, private LogObserver {
public:
    ~LogListView() override { Detach(); }
    HWND Create(HWND parent, int id, const Place& at);
    // Starts mirroring the log (shows the rows it already holds).
    void Attach();
    void Detach();

    void SetColumnHeaders(const std::string& task, const std::string& status);
    void SetColumnWidths(int taskPixels, int statusPixels);
    // Switches the header's button style off, so clicking a column does nothing.
    void MakeHeaderFlat();
    int RowCount() const;
    std::string CellText(int row, int column) const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void AppendRow(const std::string& task, const std::string& status);
    void RowAppended(const LogRow& row) override { AppendRow(row.task, row.status); }
    void LogCleared() override;
    CleaningLog* log_ = nullptr;  // the log mirrored, while attached
};

}  // namespace vl
