#pragma once
// The cleaning log list (two columns, task and status): a mirror of TheLog().
#include <windows.h>

#include <string>

namespace vl {

class LogListView {
  public:
    ~LogListView() { Detach(); }
    HWND Create(HWND parent, int id, int x, int y, int width, int height);
    // Starts mirroring the log (shows the rows it already holds).
    void Attach();
    void Detach();
    HWND hwnd() const { return hwnd_; }

    void SetColumnHeaders(const std::string& task, const std::string& status);
    void SetColumnWidths(int taskPixels, int statusPixels);
    // Switches the header's button style off, so clicking a column does nothing.
    void MakeHeaderFlat();
    int RowCount() const;
    std::string CellText(int row, int column) const;

  private:
    void AppendRow(const std::string& task, const std::string& status);
    HWND hwnd_ = nullptr;
    bool attached_ = false;
};

}  // namespace vl
