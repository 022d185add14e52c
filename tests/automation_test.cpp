// The scheduler, the hot keys, the hide and panic commands, log-off, shut-down and the tray, driven on the
// real main window inside the test process. Log-off, shut-down, minimizing every window and the task
// list go to a recording session; the key state comes from the keys a test holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "automation/HotKeys.h"
#include "automation/Scheduler.h"
#include "automation/SessionCommands.h"
#include "core/CleaningLog.h"
#include "core/DebugLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/StartupInfo.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/ControlHarness.h"
#include "support/RecordingSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/MessageBox.h"
#include "ui/TrayIcon.h"

using namespace vl;

namespace {

using Calls = std::vector<std::string>;

// Dialogs that can act while a question is open (as a timer or a click would, before the answer).
class Prompts : public vt::ScriptedDialogs {
public:
    // The action runs at most once, on the next question and before that question's answer is
    // taken. A test that needs it on another question must arm it again.
    std::function<void()> whileAsking;
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        // It is moved out and cleared before it runs, so a question asked from inside the action
        // finds nothing armed and cannot run it a second time.
        if (auto act = std::move(whileAsking)) {
            whileAsking = nullptr;
            act();
        }
        // The scripted answer is taken only after the action has run, so the action sees the
        // question still open.
        return ScriptedDialogs::Ask(text, caption, flags);
    }
};

// Builds local time in seconds for a day and clock time in one fixed month, so the cases need only
// those four numbers; At(14, 9, 0, 35) is 35 seconds past 9:00 on the 14th.
int64_t At(int day, int hour, int minute, int second) { return LocalSecondsOf(2026, 12, day, hour, minute, second); }

// Drives the real main window against a fresh settings store, an empty debug log, a recording
// session and held keys. The cleaning is replaced by `steps`, so a run only counts.
class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the stored values and the in-memory RunState, Settings and SchedulerTimer are
        // reset, so a test sees only the settings it stores itself before calling Start().
        vt::ResetSettingsStore();
        vt::StoreAllCleanItemsOff();
        // Deleting the file makes DebugEntries count only the entries written during this test.
        DeleteFileW(Widen(DebugLogPath()).c_str());
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        TheSchedulerTimer() = SchedulerTimer{};
        // Every run in the test goes through `steps` instead of the real cleaning until TearDown
        // unhooks it.
        SetRunStepsForTesting(&steps);
    }
    void TearDown() override {
        // The window is destroyed, and its remaining messages pumped, before the run steps are
        // unhooked. Anything the window still handles then finds `steps` and the fixture-capturing
        // action in place.
        window.reset();
        vt::PumpMessages();
        SetRunStepsForTesting(nullptr);
        // Clears any faked clock so that a later test reads real time.
        SetSchedulerClockForTesting(nullptr);
    }
    // Stored settings must be written before this is called, since the window is created here and
    // reads them then.
    void Start() {
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        // Pumps messages so that work posted while the window was being created is done before the
        // test acts.
        vt::PumpMessages();
        // The older family, where the task list can hide a program.
        TheStartupInfo().windowsVersionName = "Microsoft Windows 98";
    }
    HWND Hwnd() const { return window->hwnd(); }
    // SendMessageW calls the window procedure synchronously. Each helper therefore returns only
    // after the window has handled the timer, command or tray event, including any question it
    // asked and its scripted answer.
    void SchedulerTick() { SendMessageW(Hwnd(), WM_TIMER, MainWindow::kTimerScheduler, 0); }
    void HotKeyTick() { SendMessageW(Hwnd(), WM_TIMER, MainWindow::kTimerHotKeys, 0); }
    void Command(int id) { SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The mouse message travels in lParam, as it does in a tray callback.
    void Tray(UINT mouseMessage) { SendMessageW(Hwnd(), kTrayCallbackMessage, 1, mouseMessage); }
    // Counts the confirmation questions by exact text, so other messages shown in between are not
    // counted.
    int Questions() const { return Count(ConfirmationQuestion()); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& m : prompts.shown) n += m.text == text;
        return n;
    }
    // Reads debug.txt back and counts the entries under one procedure name. Tests compare counts
    // before and after an action, so only new entries matter.
    int DebugEntries(const std::string& procedure) const {
        int n = 0;
        for (const auto& e : vt::ReadDebugEntries(DebugLogPath())) n += e.procedure == procedure;
        return n;
    }

    int runs = 0;
    // The one step always runs and only increments `runs`. Tests swap its action to look at state
    // from inside a run.
    std::vector<RunStep> steps = {{"Counted", Gate::Always, nullptr, [this](Cleaning&) { ++runs; }}};
    Prompts prompts;
    vt::RecordingSession session;
    vt::HeldKeys keys;
    std::unique_ptr<MainWindow> window;
};

// ---- The scheduler's decision ---------------------------------------------------------------------

TEST(SchedulerTickDue, HourAndMinutesModesCountTicks) {
    // firstDueTick is the 1-based tick that first comes out due. Ticks are 65 s apart, so the
    // modes count ticks rather than elapsed time. Hour mode "1" is due on tick 60, 3,900 s in, and
    // its ScheduleMin of 10 plays no part; minutes mode with ScheduleMin 5 is due on tick 5.
    struct Case {
        const char *hour, *minutes, *min;
        int firstDueTick;  // 0: never within 200 ticks
    } cases[] = {
        {"1", "0", "10", 60}, {"0", "1", "1", 1}, {"0", "1", "5", 5},
        {"0", "1", "60", 60}, {"0", "0", "1", 0}, {"2", "0", "1", 0},  // only the text "1" chooses a mode
    };
    // Each case gets its own Settings and a fresh SchedulerTimer, so no tick count carries over
    // from the previous case.
    for (const Case& c : cases) {
        Settings s;
        s.Set(kScheduling, "ScheduleHour", c.hour);
        s.Set(kScheduling, "ScheduleMinutes", c.minutes);
        s.Set(kScheduling, "ScheduleMin", c.min);
        SchedulerTimer t;
        int first = 0;
        // The loop stops at the first due tick. 200 is well past the largest expected count of 60,
        // so a result of 0 means the mode never fires.
        for (int tick = 1; tick <= 200 && !first; ++tick)
            if (SchedulerTickDue(s, t, At(14, 12, 0, 0) + tick * 65)) first = tick;
        EXPECT_EQ(first, c.firstDueTick) << c.hour << "/" << c.minutes << "/" << c.min;
        if (first) EXPECT_EQ(t.ticks, 0) << "reset by the run";
    }
    // N = 1 is due on every tick; the counter stays at the top of its 16 bits in a mode that never resets it.
    Settings every;
    // With ScheduleMin 1, each tick is due and resets the counter, so the counter never builds up.
    every.Set(kScheduling, "ScheduleMinutes", "1");
    every.Set(kScheduling, "ScheduleMin", "1");
    SchedulerTimer t;
    for (int tick = 1; tick <= 5; ++tick) EXPECT_TRUE(SchedulerTickDue(every, t, At(14, 12, 0, 0) + tick));
    Settings none;
    // In a mode that never resets the counter, the first tick takes it from 32766 to 32767 and the
    // second leaves it there instead of letting it wrap.
    t.ticks = 32766;
    SchedulerTickDue(none, t, At(14, 12, 0, 0));
    SchedulerTickDue(none, t, At(14, 12, 0, 0));
    EXPECT_EQ(t.ticks, 32767);
}

TEST(SchedulerTickDue, DailyRunsOnceWhenThePickedTimeHasBeenReached) {
    Settings s;
    // ScheduleDay "1" selects the once-a-day mode, with ScheduledTime as the picked time.
    s.Set(kScheduling, "ScheduleDay", "1");
    s.Set(kScheduling, "ScheduledTime", "9:00 AM");
    struct Tick {
        int day, hour, minute, second;
        bool due;
        const char* why;
    } ticks[] = {
        {14, 8, 59, 30, false, "before the picked time"},
        {14, 9, 0, 35, true, "the first tick after 9:00"},
        {14, 9, 0, 59, false, "a second tick in the picked minute"},
        {14, 9, 2, 5, false, "later that day"},
        {15, 8, 59, 50, false, "next day, before"},
        {15, 9, 1, 5, true, "no tick fell in 9:00: the next one runs"},
        {15, 9, 2, 10, false, "and only once"},
        {15, 8, 55, 0, false, "the clock set back"},
        {15, 9, 0, 40, false, "the picked time passed again on a day that had its run"},
        {18, 7, 0, 0, true, "away for days: one run for the last 9:00 passed"},
        {18, 9, 0, 1, true, "that day's own 9:00"},
        {18, 21, 0, 0, false, "evening"},
        {19, 0, 0, 30, false, "past midnight"},
        {19, 9, 0, 0, true, "exactly at the picked time"},
    };
    SchedulerTimer t;
    // lastCheck stands for the previous tick. By the table, a tick is due when a picked 9:00 lies
    // after the previous tick and at or before this one, and that 9:00's day has not yet had its
    // run.
    t.lastCheck = At(14, 8, 58, 25);  // scheduling started
    // All rows share one timer and run in order, each tick seeing the time of the one before. The
    // table is therefore a sequence, not a set of independent cases.
    for (const Tick& k : ticks)
        EXPECT_EQ(SchedulerTickDue(s, t, At(k.day, k.hour, k.minute, k.second)), k.due) << k.why;

    // Scheduling switched on after the day's picked time: nothing that day, the next day at 9:00.
    SchedulerTimer late;
    // The start comes after that day's 9:00, so the tick at 9:01:35 crosses no picked time. The
    // next day's tick at 9:00:20 does cross one.
    late.lastCheck = At(20, 9, 0, 30);
    EXPECT_FALSE(SchedulerTickDue(s, late, At(20, 9, 1, 35)));
    EXPECT_TRUE(SchedulerTickDue(s, late, At(21, 9, 0, 20)));
    // A 24-hour time and a picked time that cannot be read.
    s.Set(kScheduling, "ScheduledTime", "21:05");
    SchedulerTimer evening;
    evening.lastCheck = At(20, 21, 4, 30);
    EXPECT_TRUE(SchedulerTickDue(s, evening, At(20, 21, 5, 35)));
    s.Set(kScheduling, "ScheduledTime", "soon");
    SchedulerTimer never;
    never.lastCheck = At(20, 0, 0, 0);
    // Twenty-three hourly ticks across the whole day, and none of them is due when the time cannot
    // be read.
    for (int hour = 1; hour < 24; ++hour) EXPECT_FALSE(SchedulerTickDue(s, never, At(20, hour, 0, 0)));
}

// ---- The scheduler on the window ------------------------------------------------------------------

TEST_F(AutomationTest, EveryMinuteModeAsksOnTheFirstTickAndRunsOnYes) {
    // Storing NoSchedule as "1" is what leaves the timer enabled at start. The test without it
    // finds the timer off.
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "1");
    Start();
    // The settings read armed it at 20 s; the options page's load put it at 65,535 ms.
    EXPECT_TRUE(TheSchedulerTimer().enabled);
    EXPECT_EQ(TheSchedulerTimer().intervalMs, 65535u);

    // Starts true, so the check that the timer was off during the run can pass only if the action
    // really ran.
    bool enabledDuringRun = true;
    steps[0].action = [&](Cleaning&) {
        ++runs;
        enabledDuringRun = TheSchedulerTimer().enabled;
    };
    prompts.answers = {IDYES};
    SchedulerTick();
    EXPECT_EQ(Questions(), 1);
    // Two messages were shown: the question first, then the message that ends a successful run.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].flags & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    // rfind(..., 0) can only match at position 0, so this is a prefix check on the end message.
    EXPECT_EQ(prompts.shown[1].text.rfind(kSuccessMessage, 0), 0u);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(enabledDuringRun) << "off during the run";
    EXPECT_TRUE(TheSchedulerTimer().enabled) << "on again after it";
    // A run started from a tick sets the tick counter back to zero.
    EXPECT_EQ(TheSchedulerTimer().ticks, 0);
    // The start button's run as the user sees it: the log page and its last row.
    EXPECT_TRUE(window->pageVisible(MainPage::kIndex));
    EXPECT_EQ(window->logList().CellText(window->logList().RowCount() - 1, 0), "Finished");

    // No: nothing runs, and the next tick asks again.
    prompts.answers = {IDNO};
    SchedulerTick();
    EXPECT_EQ(Questions(), 2);
    EXPECT_EQ(runs, 1);

    // A tick while the question is open asks nothing more, whoever asked it.
    prompts.whileAsking = [&] { SchedulerTick(); };
    prompts.answers = {IDNO};
    SchedulerTick();
    EXPECT_EQ(Questions(), 3);
    // The same guard holds for the start button's own question, so the scheduler and the start
    // button share it.
    prompts.whileAsking = [&] { SchedulerTick(); };
    prompts.answers = {IDNO};
    Command(MainWindow::kIdStart);
    EXPECT_EQ(Questions(), 4);
    EXPECT_EQ(runs, 1);

    // Scheduling cleared on the options page: a tick that still comes does nothing.
    SendMessageW(window->control(OptionsPage::kIdScheduling), BM_CLICK, 0, 0);
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    SchedulerTick();
    EXPECT_EQ(Questions(), 4);
}

TEST_F(AutomationTest, TheWindowTimerFollowsTheScheduler) {
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "1");
    Start();
    // Every question is answered No, so no run starts, and the question count measures ticks
    // alone.
    prompts.fallback = IDNO;
    // Pumps messages until either `ms` milliseconds have passed or the question count reaches
    // `questions`, whichever comes first.
    auto pumpFor = [&](DWORD ms, int questions) {
        const DWORD until = GetTickCount() + ms;
        while (GetTickCount() < until && Questions() < questions) vt::PumpMessages();
    };
    // A short interval, so that the real timer fires within the test.
    EnableSchedulerTimer(150);
    // With a 150 ms interval, the real WM_TIMER should arrive well within the 5 s allowed.
    pumpFor(5000, 1);
    EXPECT_GE(Questions(), 1) << "the window's timer did not tick";
    // Switched off, and on without an interval: it never fires.
    DisableSchedulerTimer();
    // Pumped once after disabling, so that a timer message already queued is used up before the
    // baseline is taken.
    vt::PumpMessages();
    const int asked = Questions();
    pumpFor(600, asked + 1);
    EXPECT_EQ(Questions(), asked);
    // An interval of 0 leaves the timer silent, just as disabling it does.
    EnableSchedulerTimer(0);
    pumpFor(600, asked + 1);
    EXPECT_EQ(Questions(), asked);
}

TEST_F(AutomationTest, ScheduledOffAtStartUpNeverTicksEvenAfterARun) {
    // Without NoSchedule stored, the timer starts off.
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "1");
    Start();
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    SchedulerTick();
    EXPECT_EQ(Questions(), 0);
    prompts.answers = {IDYES};
    Command(MainWindow::kIdStart);
    EXPECT_EQ(runs, 1);
    // A run from the start button does not turn the timer on, unlike the scheduled run above,
    // which turns it on again afterwards.
    EXPECT_FALSE(TheSchedulerTimer().enabled);
}

TEST_F(AutomationTest, DailyModeAcrossATickThatJumpsThePickedMinuteRunsOnce) {
    int64_t now = At(14, 8, 58, 20);
    // The lambda captures `now` by reference, so each assignment in the loop is the time the next
    // tick reads.
    SetSchedulerClockForTesting([&] { return now; });
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleDay", "1");
    vt::StoreSetting(kScheduling, "ScheduledTime", "9:00 AM");
    Start();
    prompts.fallback = IDYES;  // the question, and OK to the end message
    struct Tick {
        int day, hour, minute, second;
        int runsAfter;
    } ticks[] = {
        {14, 8, 59, 25, 0}, {14, 9, 1, 40, 1},  // 9:00 itself had no tick
        {14, 9, 2, 45, 1},  {14, 23, 0, 0, 1}, {15, 8, 59, 55, 1},
        {15, 9, 0, 10, 2},  {15, 9, 0, 59, 2},  // a second tick in the picked minute runs nothing
    };
    // runsAfter is cumulative: each row states the total number of runs so far.
    for (const Tick& k : ticks) {
        now = At(k.day, k.hour, k.minute, k.second);
        SchedulerTick();
        EXPECT_EQ(runs, k.runsAfter) << k.day << " " << k.hour << ":" << k.minute << ":" << k.second;
    }
    // Only the two due ticks asked the question; ticks that were not due asked nothing.
    EXPECT_EQ(Questions(), 2);
}

// ---- Hot keys -------------------------------------------------------------------------------------

TEST_F(AutomationTest, HotKeysShowAndHideTheProgramOncePerPress) {
    Start();
    // The tip is compared with its padding, so a tip of any other length fails.
    EXPECT_EQ(window->tray().tip(), L"Velloran" + std::wstring(56, L' '));
    constexpr int kCtrl = VK_CONTROL, kAlt = VK_MENU;
    // `held` are keys that are down during the tick. `tapped` are keys pressed since the last poll
    // but no longer down. The remaining fields give the expected visibility, tray icon and session
    // calls.
    struct Case {
        const char* name;
        bool startHidden;
        std::set<int> held, tapped;
        bool visible, tray;
        Calls calls;
    } cases[] = {
        {"none", false, {}, {}, true, true, {}},
        {"none, hidden", true, {}, {}, false, true, {}},
        {"U", true, {kCtrl, kAlt, 'U'}, {}, true, true, {"task list show"}},
        {"U while shown: the icon added again is still there",
         false,
         {kCtrl, kAlt, 'U'},
         {},
         true,
         true,
         {"task list show"}},
        {"H", false, {kCtrl, kAlt, 'H'}, {}, false, false, {"task list hide"}},
        {"both: U wins", true, {kCtrl, kAlt, 'U', 'H'}, {}, true, true, {"task list show"}},
        {"Ctrl+Alt", false, {kCtrl, kAlt}, {}, true, true, {}},
        {"Ctrl+H", false, {kCtrl, 'H'}, {}, true, true, {}},
        {"Alt+U", true, {kAlt, 'U'}, {}, false, true, {}},
        {"H alone", false, {'H'}, {}, true, true, {}},
        {"tapped, not held", false, {}, {kCtrl, kAlt, 'H'}, true, true, {}},
    };
    for (const Case& c : cases) {
        keys.held.clear();
        keys.tapped.clear();
        // A tick with no keys down ends any press left over from the previous case. A press acts
        // only once, so without this the next case's press would not count as new.
        HotKeyTick();
        window->BringBack();
        if (c.startHidden) ShowWindow(Hwnd(), SW_HIDE);
        vt::PumpMessages();
        session.calls.clear();
        const int entries = DebugEntries("HotKeyTimer_Timer");

        keys.held = c.held;
        keys.tapped = c.tapped;
        HotKeyTick();
        vt::PumpMessages();
        EXPECT_EQ(IsWindowVisible(Hwnd()) != FALSE, c.visible) << c.name;
        EXPECT_EQ(window->tray().added(), c.tray) << c.name;
        EXPECT_EQ(session.calls, c.calls) << c.name;
        // Ctrl+Alt+H minimizes the window as well as hiding it.
        if (c.name == std::string("H")) EXPECT_TRUE(IsIconic(Hwnd()));
        // A window that was open and stays shown must also not be left minimized.
        if (c.visible && !c.startHidden) EXPECT_FALSE(IsIconic(Hwnd())) << c.name;
        // One entry in debug.txt when a key acted, none on the ticks that did nothing.
        EXPECT_EQ(DebugEntries("HotKeyTimer_Timer") - entries, c.calls.empty() ? 0 : 1) << c.name;
    }

    // Held down for many ticks: one action, one entry. Pressed again: again, even with nothing to hide.
    keys.held.clear();
    keys.tapped.clear();
    HotKeyTick();
    window->BringBack();
    session.calls.clear();
    const int entries = DebugEntries("HotKeyTimer_Timer");
    keys.held = {kCtrl, kAlt, 'H'};
    for (int i = 0; i < 30; ++i) HotKeyTick();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_EQ(session.calls, Calls({"task list hide"}));
    EXPECT_EQ(DebugEntries("HotKeyTimer_Timer") - entries, 1);
    // Released for one tick and pressed again, the keys act again, even though the window is
    // already hidden.
    keys.held.clear();
    HotKeyTick();
    keys.held = {kCtrl, kAlt, 'H'};
    HotKeyTick();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_FALSE(window->tray().added());
    EXPECT_EQ(session.calls, Calls({"task list hide", "task list hide"}));
    // The real timer polls too: Ctrl+Alt+U alone brings the program back.
    keys.held = {kCtrl, kAlt, 'U'};
    // Only the real timer is pumped here, for up to 3 s, with no tick sent by hand.
    const DWORD until = GetTickCount() + 3000;
    while (GetTickCount() < until && !IsWindowVisible(Hwnd())) vt::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    EXPECT_TRUE(window->tray().added());

    // On the NT family the task list is left alone.
    keys.held.clear();
    HotKeyTick();
    // The XP name falls in the NT family by TaskListHidingApplies below. The window still hides,
    // but the session gets no task-list call.
    TheStartupInfo().windowsVersionName = "Microsoft Windows XP";
    session.calls.clear();
    keys.held = {kCtrl, kAlt, 'H'};
    HotKeyTick();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_TRUE(session.calls.empty());
}

TEST(TaskListHiding, OnlyOutsideTheNtFamily) {
    struct Case {
        const char* name;
        bool applies;
    } cases[] = {{"Microsoft Windows XP", false},
                 {"Microsoft Windows 2000", false},
                 {"Microsoft Windows NT 4.0", false},
                 {"Microsoft Windows 98", true},
                 {"Microsoft Windows Millennium Edition", true},
                 {"", true}};
    // By these cases, the NT 4.0, 2000 and XP names are exempt. The 98 and Millennium names, and
    // an empty name, apply.
    for (const Case& c : cases) EXPECT_EQ(TaskListHidingApplies(c.name), c.applies) << c.name;
}

// ---- Commands -------------------------------------------------------------------------------------

TEST_F(AutomationTest, LogOffAndShutDownAskFirstThenUseTheForcedFlags) {
    Start();
    // `nt` is the family the recording session reports, and `answer` is the scripted reply.
    // Minimizing all windows asks nothing, log-off records the same call on both families, and
    // shut-down records "privilege" first only on NT. No or Cancel records nothing.
    struct Case {
        int id;
        bool nt;
        int answer;
        Calls calls;
        const char* question;  // "" for none
    } cases[] = {
        {MainWindow::kMnuMinimizeWindows, true, 0, {"minimize all"}, ""},
        {MainWindow::kMnuRCMinAllWind, true, 0, {"minimize all"}, ""},
        {MainWindow::kMnuLogoff, true, IDYES, {"exit 4"}, "KESH_LogoffAsk"},
        {MainWindow::kMnuRCLogoff, false, IDYES, {"exit 4"}, "KESH_LogoffAsk"},
        {MainWindow::kMnuLogoff, true, IDNO, {}, "KESH_LogoffAsk"},
        {MainWindow::kMnuShutDown, true, IDYES, {"privilege", "exit 5"}, "KESH_ShutdownAsk"},
        {MainWindow::kMnuRCShutDown, true, IDYES, {"privilege", "exit 5"}, "KESH_ShutdownAsk"},
        {MainWindow::kMnuShutDown, false, IDYES, {"exit 5"}, "KESH_ShutdownAsk"},
        {MainWindow::kMnuRCShutDown, true, IDNO, {}, "KESH_ShutdownAsk"},
        {MainWindow::kMnuRCShutDown, true, IDCANCEL, {}, "KESH_ShutdownAsk"},
    };
    for (const Case& c : cases) {
        session.calls.clear();
        session.nt = c.nt;
        prompts.shown.clear();
        prompts.answers = {c.answer};
        Command(c.id);
        EXPECT_EQ(session.calls, c.calls) << c.id;
        // `*c.question` is false only for the empty string, the cases that expect no question.
        if (*c.question) {
            ASSERT_EQ(prompts.shown.size(), 1u) << c.id;
            EXPECT_EQ(prompts.shown[0].text, LangText(c.question));
            EXPECT_NE(prompts.shown[0].text.find("without asking"), std::string::npos);
            EXPECT_EQ(prompts.shown[0].flags & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
            // MB_DEFMASK isolates the default-button bits; the question must default to its second
            // button, No.
            EXPECT_EQ(prompts.shown[0].flags & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2)) << "No by default";
        } else {
            EXPECT_TRUE(prompts.shown.empty()) << c.id;
        }
        // The session only records calls, so the window survives every command, and the cases can
        // run one after another.
        EXPECT_TRUE(window->alive());
    }
}

// Runs `act` and, should the hide notice come up meanwhile, reads it and presses its OK.
struct Notice {
    bool shown = false;
    std::string caption, message;
};
// `seen` is static because a SetTimer callback captures nothing. act() runs synchronously, and the
// thread timer fires from whatever message loop runs inside it, including the notice box's own
// loop. The timer is killed and `seen` cleared before returning, since `seen` points at a local.
Notice WatchNotice(const std::function<void()>& act) {
    static Notice* seen = nullptr;
    Notice result;
    seen = &result;
    const UINT_PTR driver = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindWindowW(L"VelloranMessBox", nullptr);
        // Once the notice has been read, the flag keeps later ticks from reading it again or
        // posting a second OK while the box closes.
        if (!box || !IsWindowVisible(box) || seen->shown) return;
        seen->shown = true;
        seen->caption = vt::WindowText(box);
        seen->message = vt::WindowText(GetDlgItem(box, MessBox::kIdMessage));
        // Posted rather than sent, so the box's own loop handles the OK and returns to act().
        PostMessageW(box, WM_COMMAND, MessBox::kIdOk, 0);
    });
    act();
    KillTimer(nullptr, driver);
    seen = nullptr;
    return result;
}

TEST_F(AutomationTest, HideAndPanicHideEverythingAndTellHowToComeBackUnlessAskedNotTo) {
    Start();
    struct Case {
        int id;
        // "1" suppresses the notice; "0" or a missing value lets it show.
        const char* noShow;  // "DonotShowMessBox"; nullptr: missing
        bool notice;
        Calls calls;
    } cases[] = {
        {MainWindow::kMnuHideOmbrix, nullptr, true, {"task list hide"}},
        {MainWindow::kMnuHideOmbrix, "0", true, {"task list hide"}},
        {MainWindow::kMnuHideOmbrix, "1", false, {"task list hide"}},
        {MainWindow::kMnuPanic, "1", false, {"minimize all", "task list hide"}},
        {MainWindow::kMnuRCPanic, "0", true, {"minimize all", "task list hide"}},
    };
    for (const Case& c : cases) {
        window->BringBack();
        vt::PumpMessages();
        ASSERT_TRUE(IsWindowVisible(Hwnd()));
        if (c.noShow)
            vt::StoreSetting(kStartup, "DonotShowMessBox", c.noShow);
        else
            (void)vt::DropValue(HKEY_CURRENT_USER, SettingsStoreKey() + "\\" + kStartup, "DonotShowMessBox");
        session.calls.clear();
        Notice notice = WatchNotice([&] { Command(c.id); });
        EXPECT_EQ(notice.shown, c.notice) << c.id << " " << (c.noShow ? c.noShow : "missing");
        if (notice.shown) {
            EXPECT_EQ(notice.caption, LangText("KESH_HKInfo"));
            // The message is the program name joined to KESH_SMode, followed by a line break and
            // KESH_PB.
            EXPECT_EQ(notice.message, "Velloran" + LangText("KESH_SMode") + "\r\n" + LangText("KESH_PB"));
        }
        EXPECT_FALSE(IsWindowVisible(Hwnd())) << c.id;
        EXPECT_FALSE(window->tray().added()) << c.id;
        EXPECT_EQ(session.calls, c.calls) << c.id;
        // The notice is the program's own window class, so the scripted dialogs never see it.
        EXPECT_TRUE(prompts.shown.empty()) << "no message box of the system";
    }
    // Ctrl+Alt+U brings it all back.
    session.calls.clear();
    // Ctrl+Alt+U restores the window and the tray icon after either hide command.
    keys.held = {VK_CONTROL, VK_MENU, 'U'};
    HotKeyTick();
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    EXPECT_TRUE(window->tray().added());
    EXPECT_EQ(session.calls, Calls({"task list show"}));
}

// ---- Tray -----------------------------------------------------------------------------------------

// Sends a tray mouse event; true when the tray menu came up (it is closed again at once).
bool TrayMenuShownBy(const std::function<void()>& event) {
    // Static for the same reason as in WatchNotice. The tray menu runs a modal loop inside
    // `event`, where the thread timer fires; EndMenu closes the menu so that `event` can return.
    static bool seen = false;
    seen = false;
    const UINT_PTR driver = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
        // "#32768" is the system's class name for popup menu windows.
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (!menu || !IsWindowVisible(menu)) return;
        seen = true;
        EndMenu();
    });
    event();
    KillTimer(nullptr, driver);
    // Pumps whatever the closed menu left queued, so it does not reach the next step.
    vt::PumpMessages();
    return seen;
}

std::string MenuText(HMENU menu, UINT position) {
    wchar_t buf[128] = {};
    // Reads by position into 128 wide characters; longer text would be cut short.
    GetMenuStringW(menu, position, buf, 128, MF_BYPOSITION);
    return Narrow(buf);
}

TEST_F(AutomationTest, TrayMenuHasItsEntriesInOrderAndTheRightClickRule) {
    Start();
    // The items live in the first submenu of the tray menu resource.
    HMENU tray = GetSubMenu(window->trayMenu(), 0);
    ASSERT_TRUE(tray);
    const struct {
        int id;  // 0: a separator
        const char* key;
    } expected[] = {
        {MainWindow::kMnuOpen, "KESH_mnuOpen"},
        {MainWindow::kMnuRCCleaning, "KESH_mnuRCCleaning"},
        {0, nullptr},
        {MainWindow::kMnuRCPanic, "KESH_mnuRCPanic"},
        {MainWindow::kMnuRCMinAllWind, "KESH_mnuRCMinAllWind"},
        {MainWindow::kMnuRCLogoff, "KESH_mnuRCLogoff"},
        {MainWindow::kMnuRCShutDown, "KESH_mnuRCShutDown"},
        {0, nullptr},
        {0, nullptr},
        {MainWindow::kMnuRCExit, "KESH_mnuRCExit"},
    };
    // The count includes the three separators, so an item added or dropped anywhere fails here
    // before the loop runs.
    ASSERT_EQ(GetMenuItemCount(tray), static_cast<int>(std::size(expected)));
    for (UINT i = 0; i < std::size(expected); ++i) {
        if (!expected[i].id) {
            EXPECT_TRUE(GetMenuState(tray, i, MF_BYPOSITION) & MF_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(GetMenuItemID(tray, i), static_cast<UINT>(expected[i].id)) << i;
        EXPECT_EQ(MenuText(tray, i), LangText(expected[i].key)) << i;
        // Every non-separator entry must be enabled.
        EXPECT_FALSE(GetMenuState(tray, i, MF_BYPOSITION) & MF_GRAYED) << i;
    }
    // The Tools menu's commands are live.
    for (int id : {MainWindow::kMnuPanic, MainWindow::kMnuHideOmbrix, MainWindow::kMnuMinimizeWindows,
                   MainWindow::kMnuLogoff, MainWindow::kMnuShutDown})
        EXPECT_FALSE(GetMenuState(window->toolsMenu(), id, MF_BYCOMMAND) & MF_GRAYED) << id;

    // Open in the normal state: a right click shows no menu.
    ASSERT_TRUE(IsWindowVisible(Hwnd()));
    const int entries = DebugEntries("form mouse move");
    EXPECT_FALSE(TrayMenuShownBy([&] { Tray(WM_RBUTTONUP); }));
    // A right click on the open window still writes one "form mouse move" entry, even though it
    // shows no menu.
    EXPECT_EQ(DebugEntries("form mouse move") - entries, 1);
    // Minimized (hidden behind the icon): the menu.
    ShowWindow(Hwnd(), SW_MINIMIZE);
    vt::PumpMessages();
    // Minimizing leaves the window invisible, with only the tray icon standing for it.
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_TRUE(TrayMenuShownBy([&] { Tray(WM_RBUTTONUP); }));
    // A left click brings the window up in the normal state.
    Tray(WM_LBUTTONUP);
    vt::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    EXPECT_FALSE(IsIconic(Hwnd()));
    // Hidden without being minimized: the menu too (only the open window refuses it).
    ShowWindow(Hwnd(), SW_HIDE);
    EXPECT_TRUE(TrayMenuShownBy([&] { Tray(WM_RBUTTONUP); }));
    // "Open" as a left click.
    Command(MainWindow::kMnuOpen);
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
}

TEST_F(AutomationTest, TheIconAddedTwiceIsStillThereAndGoneOnlyWhenRemoved) {
    // A separate host window, so this icon is independent of the main window's own icon.
    vt::Host host;
    host.Make(100, 100);
    TrayIcon icon;
    icon.Fill(host.hwnd(), LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_TRUE(icon.Add());
    // A second Add of an icon already present still reports success.
    EXPECT_TRUE(icon.Add());
    EXPECT_TRUE(icon.added());
    EXPECT_TRUE(icon.Remove());
    EXPECT_FALSE(icon.added());
    // Removing an icon that is already gone reports failure and leaves the state unchanged.
    EXPECT_FALSE(icon.Remove());
    EXPECT_FALSE(icon.added());
    EXPECT_TRUE(icon.Add());
    EXPECT_TRUE(icon.Remove());
}

// ---- The real session, as far as a test may go ---------------------------------------------------

TEST(RealSession, PrivilegeIsEnabledAndTheTaskbarIsAskedToMinimizeAll) {
    // The real session: these calls act on this process and its token.
    Session& real = TheSession();
    EXPECT_TRUE(real.IsWindowsNT());
    EXPECT_TRUE(real.EnableShutdownPrivilege());
    HANDLE raw = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw));
    UniqueHandle token(raw);
    LUID shutdown = {};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown));
    DWORD size = 0;
    // The first call, with no buffer, only fills in the size the second call needs.
    GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
    std::vector<char> buffer(size);
    ASSERT_TRUE(GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size));
    const auto& held = *reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    bool enabled = false;
    // A LUID has no equality operator, so both parts are compared. If the privilege were listed
    // twice, the last entry would decide.
    for (DWORD i = 0; i < held.PrivilegeCount; ++i)
        if (held.Privileges[i].Luid.LowPart == shutdown.LowPart &&
            held.Privileges[i].Luid.HighPart == shutdown.HighPart)
            enabled = (held.Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    EXPECT_TRUE(enabled);

    // A taskbar of our own, in front of any the system has, hears the command that minimizes every window.
    static std::vector<WPARAM> commands;
    WNDCLASSW cls = {};
    cls.lpszClassName = L"Shell_TrayWnd";
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND) commands.push_back(w);
        return DefWindowProcW(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClassW(&cls));
    HWND taskbar = CreateWindowExW(WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   cls.hInstance, nullptr);
    ASSERT_TRUE(taskbar);
    // Made topmost so that FindWindowW, which searches top-level windows from the front, reaches
    // this window before any taskbar the system has.
    SetWindowPos(taskbar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(FindWindowW(L"Shell_TrayWnd", nullptr), taskbar);
    EXPECT_TRUE(real.MinimizeAllWindows());
    EXPECT_EQ(commands, std::vector<WPARAM>({419}));
    DestroyWindow(taskbar);
}

}  // namespace
