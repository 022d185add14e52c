#pragma once
// The installed plug-ins ("plugins\*.eep" beside the executable), their selection, import and the
// executor that runs the ticked ones in a cleaning run.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vl {

struct Cleaning;

struct PluginRow {
    std::string name;         // the file name without ".eep"
    std::string description;  // "Description" of section "Info"
    // "1" selected, "0" not. Right after loading it holds the file's "Selected" text as it stands
    // (possibly empty or "yes"); every change of the check box sets it from the box.
    std::string status;
    bool checked = false;  // the row's check box: ticked exactly when status is "1"
};

// The rows of the plug-in list in their order. Windows mirror it through the callbacks.
class PluginList {
public:
    const std::vector<PluginRow>& Rows() const { return rows_; }
    size_t Count() const { return rows_.size(); }

    void Reset(std::vector<PluginRow> rows);
    // A check box changed (click, keyboard, select all): the status follows the box.
    void SetChecked(size_t index, bool ticked);
    void SelectAll();
    void DeselectAll();

    std::function<void()> onReset;             // every row replaced
    std::function<void(size_t)> onRowChanged;  // one row's box or status changed

private:
    std::vector<PluginRow> rows_;
};

PluginList& ThePluginList();

// The plugins folder beside the executable (no trailing backslash) and a plug-in's file in it.
std::string PluginsFolder();
std::string PluginFilePath(const std::string& name);

// Rebuilds the list from the plug-in files, sorted by file name without regard to case.
void LoadPlugins();
// Writes each row's check box into its file ("Selected" = "1" or "0"); nothing else is touched.
void SavePluginSettings();
// Runs the ticked plug-ins (status "1") in list order; called once per cleaning run.
void RunSelectedPlugins(const Cleaning& run);

// Asks for a plug-in file and copies it into the plugins folder, replacing one of the same name, then
// reloads the list. Returns false when the import failed (the user has been told) or was cancelled.
bool ImportPlugin(HWND owner);  // the dialog is owned by the active window
// The same for a file already chosen (the page's Import also takes other kinds of files).
bool ImportPluginFile(const std::string& chosen);
// What a plug-in file says it removes: its description and one line per entry, in the order the executor
// runs them ("every key below HKEY_...\key", "files %WIN%\*.log"). `more` counts the lines left out after
// `limit`. An unreadable file gives nothing.
struct PluginContents {
    std::string description;
    std::vector<std::string> removes;
    size_t more = 0;
};
PluginContents ReadPluginContents(const std::string& file, size_t limit = 12);
// The description and the lines as one text (for a tooltip or a question).
std::string PluginContentsText(const PluginContents& contents);

// Opens the page where more plug-ins can be downloaded.
void OpenPluginDownloadPage(HWND owner);
// The address that page lives at; configurable.
std::string PluginDownloadAddress();
void SetPluginDownloadAddress(const std::string& address);

}  // namespace vl
