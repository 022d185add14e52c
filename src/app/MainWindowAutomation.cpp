// The main window's automation: the scheduler's timer and its tick, the hot keys' poll, the hide and
// panic commands, and the Tools and tray entries that minimize every window, log off or shut down.
#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "automation/HotKeys.h"
#include "automation/Scheduler.h"
#include "automation/SessionCommands.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "platform/Session.h"
#include "ui/MessageBox.h"

namespace vl {

void MainWindow::StartAutomation() {
    // The hot keys are polled from the start; the scheduler's timer follows the scheduler from here on
    // (the settings read arms it, the options page and the runs switch it).
    SetTimer(hwnd(), kTimerHotKeys, kHotKeyPollMs, nullptr);
    SetSchedulerTimerSink([this] { FollowSchedulerTimer(); });
    FollowSchedulerTimer();
}

void MainWindow::StopAutomation() {
    SetSchedulerTimerSink(nullptr);
    if (!hwnd()) return;
    KillTimer(hwnd(), kTimerHotKeys);
    KillTimer(hwnd(), kTimerScheduler);
}

void MainWindow::FollowSchedulerTimer() {
    if (!hwnd()) return;
    const SchedulerTimer& timer = TheSchedulerTimer();
    // A timer without an interval never fires.
    if (timer.enabled && timer.intervalMs > 0)
        SetTimer(hwnd(), kTimerScheduler, timer.intervalMs, nullptr);
    else
        KillTimer(hwnd(), kTimerScheduler);
}

void MainWindow::SchedulerTick() {
    // A tick that comes while the question of an earlier one is still open, or after the timer was
    // switched off, counts for nothing.
    if (inSchedulerTick_ || unloaded_ || !TheSchedulerTimer().enabled) return;
    // A failure goes on to the timer message's end, which logs it; the next tick counts again.
    struct Ticking {
        bool& flag;
        explicit Ticking(bool& f) : flag(f) { flag = true; }
        ~Ticking() { flag = false; }
    } ticking(inSchedulerTick_);
    if (SchedulerTickDue(TheSettings(), TheSchedulerTimer(), LocalSeconds())) {
        RunContext run;
        run.observer = this;
        StartCleaningWithConfirmation(run);
    }
}

void MainWindow::HotKeyTick() {
    if (!loaded_ || unloaded_) return;
    const HotKeyAction action = hotKeys_.Poll(TheKeyState());
    if (action == HotKeyAction::None) return;
    DebugLog("In hotkeyTimer_timer", "HotKeyTimer_Timer", "frmMain");
    if (action == HotKeyAction::BringBack) {
        BringBack();
    } else {
        HideMainWindow(hwnd());
        tray_.Remove();
        HideFromTaskList();
    }
}

void MainWindow::BringBack() {
    RestoreMainWindow(hwnd());
    tray_.Add();
    ShowInTaskList();
}

void MainWindow::HideProgram(bool minimizeAll) {
    if (minimizeAll) MinimizeAllWindows();
    HideFromTaskList();
    tray_.Remove();
    ShowWindow(hwnd(), SW_HIDE);
    ShowHideNotice(hwnd());
}

bool MainWindow::OnAutomationCommand(int id) {
    switch (id) {
        case kMnuPanic:
        case kMnuRCPanic:
            HideProgram(true);
            return true;
        case kMnuHideOmbrix:
            HideProgram(false);
            return true;
        case kMnuMinimizeWindows:
        case kMnuRCMinAllWind:
            MinimizeAllWindows();
            return true;
        case kMnuLogoff:
        case kMnuRCLogoff:
            LogOffUser();
            return true;
        case kMnuShutDown:
        case kMnuRCShutDown:
            ShutDownWindows();
            return true;
    }
    return false;
}

void MainWindow::RunAtSessionEnd() {
    RunContext run;
    run.observer = this;
    RunCleaning(run);
}

}  // namespace vl
