// The main window around a run: the buttons and the pointer while it goes, the log page it shows, and
// the end message of a run the window started.
#include "app/MainWindow.h"
#include "app/MainWindowParts.h"
#include "app/RunDriver.h"

namespace vl {

using frame::kHandOverMessage;
using frame::Quietly;

void MainWindow::RunStarted() {
    if (unloaded_ || !hwnd()) return;
    busy_ = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    EnableWindow(control(kIdAbort), TRUE);
    // One run at a time, and the buttons say so.
    EnableWindow(control(kIdStart), FALSE);
    EnableWindow(control(kIdPreview), FALSE);
    mainPage_.ShowLogButtons(false);
    // Esc reaches the abort through the log list while the run yields.
    if (IsWindowVisible(hwnd()) && GetActiveWindow() == hwnd()) SetFocus(mainPage_.log().hwnd());
    // The first cleaner may keep the loop away for a while: the page shows its log (the run's opening row
    // included) and buttons first.
    mainPage_.log().Flush();
    PaintNow();
}

void MainWindow::RunFinished(const RunSummary&) {
    if (unloaded_ || !hwnd()) return;
    busy_ = false;
    // The last rows show as the run ends, not at the list's next catch-up.
    mainPage_.log().Flush();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EnableWindow(control(kIdAbort), FALSE);
    EnableWindow(control(kIdStart), TRUE);
    EnableWindow(control(kIdPreview), TRUE);
    mainPage_.ShowLogButtons(true);
    EnableWindow(hwnd(), TRUE);
    // A run empties the secure-deletion lists as it erases them.
    securePage_.ShowLists();
    // What later starts handed over during the run.
    if (!handOvers_.empty()) PostMessageW(hwnd(), kHandOverMessage, 0, 0);
}

void MainWindow::ShowLogPage() {
    if (unloaded_ || !hwnd()) return;
    // The settings are saved next: the minutes box must hold what is saved.
    Quietly([&] { optionsPage_.CommitMinutes(); });
    // The log page stays up when it is on show already: hiding it first would blank the page area.
    for (Page* page : pages_)
        if (page != &mainPage_ && page->hwnd()) ShowWindow(page->hwnd(), SW_HIDE);
    for (HWND link : links_)
        if (link) EnableWindow(link, TRUE);
    EnableWindow(links_[0], FALSE);
    ShowPage(MainPage::kIndex);
    PaintNow();
}

void MainWindow::StartProgress() {
    if (!unloaded_) mainPage_.progress().Start();
}

void MainWindow::StopProgress() {
    if (!unloaded_) mainPage_.progress().Stop();
}

void MainWindow::RunAndTell() {
    RunContext run;
    run.observer = this;
    RunSummary summary = RunCleaning(run);
    if (summary.ran) ShowRunEndMessage(summary);
}

}  // namespace vl
