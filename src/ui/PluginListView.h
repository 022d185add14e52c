#pragma once
// The plug-in list window: a report-view list with a check box per row that mirrors ThePluginList().
// Its host places it (Move) and forwards nothing: the view is a small container window that receives
// its list's notifications itself.
#include <windows.h>

#include <cstddef>

#include "ui/Wnd.h"

namespace vl {

// The three list-view procedures over a list's window handle.
void EnableListCheckBoxes(HWND list);
bool IsItemChecked(HWND list, int index);
void SetItemChecked(HWND list, int index, bool ticked);

class PluginListView : public Wnd {
public:
    ~PluginListView() override;

    // Creates the view as a child of parent and shows the current rows.
    bool Create(HWND parent, const RECT& rect, int id = 0);
    void Move(const RECT& rect);
    // Column headers from the language table (re-applied with the other texts).
    void ApplyTexts();

    HWND Window() const { return hwnd(); }
    HWND List() const { return list_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    LRESULT OnNotify(const NMHDR* header);
    void Rebuild();
    void UpdateRow(size_t index);
    void FitColumns();

    HWND list_ = nullptr;
    bool updating_ = false;  // our own changes to the boxes are not the user's
};

}  // namespace vl
