#pragma once
// The open-file dialog and the folder picker, behind an interface tests replace (a dialog waits for a person).
#include <string>

namespace vl {

class PathPicker {
public:
    virtual ~PathPicker() = default;
    // The file the user chose, as the dialog returns it; "" when cancelled. `filter` is in the
    // "text|pattern|text|pattern" form; `flags` are the OFN_* bits.
    virtual std::string PickFile(const std::string& filter, unsigned flags) = 0;
    // The file-system folder the user chose; "" when cancelled or when the choice has no path.
    virtual std::string PickFolder(const std::string& title) = 0;
};

// The picker in force; the real dialogs until someone installs another.
PathPicker& Pickers();
void SetPicker(PathPicker* picker);  // nullptr restores the real one

}  // namespace vl
