#pragma once
// The application rules on the plug-ins page: the entries of winapp2.ini found on this computer, grouped under
// their categories, each with a box. Nothing is ticked until the user ticks it; an entry with a warning shows
// it and asks first. The boxes are TheRuleSelection().
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Handles.h"
#include "ui/Wnd.h"

namespace vl {

class ApplicationsPanel : public Wnd {
public:
    ~ApplicationsPanel() override;

    // `summary` is the label that tells how many entries were found; it is kept up to date.
    bool Create(HWND parent, const RECT& rect, int id, HWND summary);
    // Reads the database's detected entries into the list again (after an import). The first fill waits until
    // the list is first seen: detecting thousands of entries is no cost to the window's opening.
    void Refill();
    void ApplyTexts();

    HWND List() const { return list_; }
    // The list's row of an entry, -1 when it is not listed; and whether the row is a category heading.
    int RowOf(const std::string& name) const;
    bool IsHeading(int row) const;
    bool filled() const { return filled_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Row {
        bool heading = false;
        std::string text;  // the category, or the entry's name
        std::string name;  // the entry's header (its identity)
        std::string warning;
    };
    LRESULT OnNotify(const NMHDR* header);
    void Fill();
    void FitColumn();
    void ShowSummary(size_t detected, size_t total, size_t broken);

    HWND list_ = nullptr;
    HWND summary_ = nullptr;
    UniqueGdi bold_;  // the headings' font, made from the list's own
    std::vector<Row> rows_;
    bool filled_ = false;
    bool updating_ = false;
};

// Import on the plug-ins page: a plug-in file ("*.eep") into the plugins folder, or a file of the winapp2.ini
// format beside the program as winapp2.ini (asking before it replaces one). `panel` is refilled after a
// rules import; it may be null.
void ImportPluginOrRules(HWND owner, ApplicationsPanel* panel);
// The rules part alone, for a file already chosen. True when the file was installed.
bool ImportRuleFile(const std::string& chosen);

}  // namespace vl
