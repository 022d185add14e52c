#pragma once
// The cleaning log list (two columns, task and status): an observer of the cleaning log. The list holds no
// rows of its own: it is a virtual list over the log, which it asks for the texts it draws, and it takes in
// newly appended rows at most every kRepaintMs, so a run of thousands of rows costs the window a few
// repaints a second instead of an insertion and a scroll per row. A row cut short by its columns ("...") shows
// whole, task and status, in a tooltip while the mouse rests on it.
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
    static constexpr unsigned kRepaintMs = 50;
    // Brings the list up to the log's rows now (what a timer does within kRepaintMs of an append).
    void Flush() const;
    // What the list shows, after a Flush.
    int RowCount() const;
    std::string CellText(int row, int column) const;
    // The parent's notifications from the list: the texts it asks for come from the log. True when handled.
    bool OnNotify(const NMHDR& header);
    // Whether a cell of the row shows less than its whole text (the visible part of its column is too narrow).
    bool RowIsCut(int row) const;
    // The row under the mouse's tooltip, its text (task, a line break, status; empty on a row shown whole).
    HWND TipWindow() const { return tip_; }
    std::string TipText() const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void RowAppended(const LogRow& row) override;
    void LogCleared() override;
    void RowsInserted(size_t at, const std::vector<LogRow>& rows) override;
    void TrackTip(LPARAM at);
    CleaningLog* log_ = nullptr;   // the log mirrored, while attached
    HWND tip_ = nullptr;           // the tooltip that shows a cut row whole (destroyed with the list)
    int tipRow_ = -1;              // the row it stands for, -1 for none
    std::wstring tipText_;
    mutable bool timer_ = false;   // a flush is due within kRepaintMs
    mutable ULONGLONG shown_ = 0;  // when the list last took in the log's rows
};

}  // namespace vl
