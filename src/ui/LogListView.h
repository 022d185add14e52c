#pragma once
// The cleaning log list (two columns, task and status): a mirror of TheLog().
#include <windows.h>

#include <string>

#include "ui/Wnd.h"

namespace vl {

class LogListView : public Wnd {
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
    bool attached_ = false;
};

}  // namespace vl
