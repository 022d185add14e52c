#pragma once
// The plug-in list window: a report-view list with a check box per row that mirrors ThePluginList().
// Its host places it (Move) and forwards nothing: the view is a small container window that receives
// its list's notifications itself.
#include <windows.h>

#include <cstddef>

namespace vl {

// The three list-view procedures over a list's window handle.
void EnableListCheckBoxes(HWND list);
bool IsItemChecked(HWND list, int index);
void SetItemChecked(HWND list, int index, bool ticked);

class PluginListView {
  public:
    PluginListView() = default;
    PluginListView(const PluginListView&) = delete;
    PluginListView& operator=(const PluginListView&) = delete;
    ~PluginListView();

    // Creates the view as a child of parent and shows the current rows.
    bool Create(HWND parent, const RECT& rect, int id = 0);
    void Move(const RECT& rect);
    // Column headers from the language table (re-applied with the other texts).
    void ApplyTexts();

    HWND Window() const { return wnd_; }
    HWND List() const { return list_; }

  private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnNotify(const NMHDR* header);
    void Rebuild();
    void UpdateRow(size_t index);
    void FitColumns();

    HWND wnd_ = nullptr;
    HWND list_ = nullptr;
    bool updating_ = false;  // our own changes to the boxes are not the user's
};

}  // namespace vl
