/*
 * Tests the run driver: the real step table, RunCleaning's gating, order, stops, failures and
 * counts, the confirmation and stop questions, the observer's calls, the scheduler timer and the
 * summary texts. kExpectedSteps has two jobs: it is the expected shape of the program's RunSteps
 * table, and the fixture builds recording steps from it with the same names, gates and settings.
 * Each recording step appends its name to calls_ and then calls the optional onStep hook. Through
 * that hook a test can stop the run, throw, add log rows or count removals from inside a step.
 * Each run goes through a RunContext bound to the fixture's own settings, log and state.
 */
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <stdexcept>

#include "app/RunDriver.h"
#include "automation/Scheduler.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "registry/Registry.h"
#include "support/ScriptedDialogs.h"

using namespace vl;

namespace {

// The steps as the run must consider them: the 25 of old, then the application rules.
const struct {
    const char* name;
    // How the driver decides whether the step runs; the tests below show what the Number, Text and
    // Always gates do.
    Gate gate;
    // The value name under kCleanSettings that gates the step, or null where the gate reads no
    // setting; SelectAllCleanItems skips the null ones.
    const char* setting;
} kExpectedSteps[] = {
    {"ClearRunHistory", Gate::Number, "RunHistory"},
    {"ClearFindHistory", Gate::Number, "FileFind"},
    {"ClearOutlookDeletedItems", Gate::Number, "EmailHistory"},
    {"ClearClipboard", Gate::Number, "Clipboard"},
    {"EmptyRecycleBin", Gate::Number, "RecBin"},
    {"ClearRecentDocs", Gate::Number, "RecentDocs"},
    {"ClearTempFiles", Gate::Number, "TempFiles"},
    {"ClearScanDiskFiles", Gate::Text, "ScanDiscFiles"},
    {"ClearDownloadedPrograms", Gate::Text, "DownloadedFiles"},
    {"ClearStreamHistory", Gate::Text, "RegistryStreams"},
    {"ClearIEHistory", Gate::Number, "NetHistory"},
    {"ClearIEAutoComplete", Gate::Number, "IEAutoComplete"},
    {"ClearIntelliForms", Gate::Number, "IEAutoPass"},
    {"BlankIndexDatFiles", Gate::Number, "IndexDatFiles"},
    {"ClearIECookies", Gate::Number, "NetCookies"},
    {"ClearIETempFiles", Gate::Number, "IETempFiles"},
    {"ClearIEVisitedFiles", Gate::Number, "NetVisitedUrls"},
    {"ClearTypedUrls", Gate::Number, "NetTypedUrls"},
    {"CloseAllBrowsers", Gate::Always, nullptr},
    {"ClearFirefoxData", Gate::Always, nullptr},
    {"ClearOperaData", Gate::Always, nullptr},
    {"ClearChromeData", Gate::Always, nullptr},
    {"ClearBrowserProfiles", Gate::Always, nullptr},
    {"EraseFolderList", Gate::AbortOnly, nullptr},
    {"EraseFileList", Gate::AbortOnly, nullptr},
    {"RunSelectedPlugins", Gate::Always, nullptr},
    {"RunSelectedRules", Gate::Always, nullptr},
};

// Each test runs over a context of its own: its settings, log and run state start fresh.
class RunDriver : public ::testing::Test {
protected:
    // Deletes the program's whole key under HKEY_CURRENT_USER, so the registry checks in the
    // confirmation tests see only what that run saved.
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Velloran");
        // Starts from a stopped scheduler timer, so a test that reads the timer afterwards sees
        // only what the run did to it.
        DisableSchedulerTimer();
        // The context's steps point at the recording steps, so RunCleaning runs these instead of
        // the real cleaners.
        context.steps = &steps_;
        // Recording stand-ins for the real cleaners, with the real names, gates and order.
        for (const auto& e : kExpectedSteps) {
            std::string name = e.name;
            // The lambda captures this to reach calls_ and onStep, and keeps its own copy of the
            // name to record.
            steps_.push_back({e.name, e.gate, e.setting, [this, name](Cleaning& run) {
                                  // The call is recorded before the hook, so a step whose hook
                                  // throws or sets abort still counts as called. For example,
                                  // ClearTempFiles appears in the stop test's list.
                                  calls_.push_back(name);
                                  // Empty unless a test sets it, so by default a step only records
                                  // itself.
                                  if (onStep) onStep(name, run);
                              }});
        }
    }

    // "1" selects every gated step and "0" deselects them all; steps with no setting are
    // untouched.
    void SelectAllCleanItems(const char* value) {
        for (const auto& e : kExpectedSteps)
            if (e.setting) settings.Set(kCleanSettings, e.setting, value);
    }
    // Runs the fixture's context directly, with no confirmation question.
    RunSummary Clean() { return RunCleaning(context); }
    // True once the step's recording lambda has run since calls_ was last cleared.
    bool Called(const std::string& name) const { return std::find(calls_.begin(), calls_.end(), name) != calls_.end(); }

    // Declared before context, which holds a pointer to it.
    std::vector<RunStep> steps_;
    std::vector<std::string> calls_;
    std::function<void(const std::string&, Cleaning&)> onStep;
    vt::ScriptedDialogs prompts_;
    Settings settings;
    CleaningLog log;
    RunState state;
    // Declared after settings, log and state so that it is built from objects that already exist.
    // Another test checks that the cleaners reach these very objects.
    RunContext context{settings, log, state};
};

}  // namespace

// Compares the program's real table with kExpectedSteps entry by entry: the count, the names, the
// gates and the setting names.
TEST(RunSteps, TheRealTableHasEveryStepInOrderWithItsGate) {
    const auto& steps = RunSteps();
    ASSERT_EQ(steps.size(), std::size(kExpectedSteps));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_STREQ(steps[i].name, kExpectedSteps[i].name) << "step " << i + 1;
        EXPECT_EQ(steps[i].gate, kExpectedSteps[i].gate) << "step " << i + 1;
        // A null setting is compared as an empty string, so a null on either side fails only
        // against a non-empty name.
        EXPECT_STREQ(steps[i].setting ? steps[i].setting : "",
                     kExpectedSteps[i].setting ? kExpectedSteps[i].setting : "")
            << "step " << i + 1;
    }
}

// With every item selected, each recording step runs once, in table order, and the run ends with a
// "Finished" row carrying the run's account.
TEST_F(RunDriver, EverythingSelectedRunsAllStepsInOrderThenFinishes) {
    SelectAllCleanItems("1");
    const RunSummary summary = Clean();
    ASSERT_TRUE(summary.ran);
    ASSERT_EQ(calls_.size(), std::size(kExpectedSteps));
    for (size_t i = 0; i < calls_.size(); ++i) EXPECT_EQ(calls_[i], kExpectedSteps[i].name);
    ASSERT_FALSE(log.Rows().empty());
    EXPECT_EQ(log.Rows().back().task, "Finished");
    // The last row is the run's account.
    EXPECT_EQ(log.Rows().back().status, RunAccountText(summary));
    // rfind with position 0 is a starts-with test; only the prefix is fixed because the elapsed
    // time after "0:0:" varies.
    EXPECT_EQ(RunAccountText(summary).rfind("Removed: 0 files and folders (0 Bytes), 0 registry keys and values, 0 cache "
                                            "entries; 0 kept, 0 failed; 0:0:",
                                            0),
              0u)
        << RunAccountText(summary);
    EXPECT_FALSE(summary.aborted);
    EXPECT_FALSE(summary.anyFailed);
    EXPECT_FALSE(state.running);
    // The driver shows nothing itself; the caller's message is the success text.
    EXPECT_TRUE(prompts_.shown.empty());
    EXPECT_EQ(RunEndMessage(summary), "All your privacy related files clear successfully.");
    // RunEndMessage only builds the text; ShowRunEndMessage is what shows it through the scripted
    // dialogs.
    ShowRunEndMessage(summary);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    // The message says the same as the last row, in a sentence.
    EXPECT_EQ(prompts_.shown[0].text, std::string(kSuccessMessage) + "\r\n\r\n" + RunAccountSentence(summary));
    EXPECT_NE(RunAccountSentence(summary).find("removed 0 files and folders (0 Bytes)"), std::string::npos);
    EXPECT_EQ(prompts_.shown[0].caption, "Velloran");
    EXPECT_EQ(prompts_.shown[0].flags, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
}

// The hook runs in ClearFirefoxData, an Always step that runs even with nothing selected. It
// checks that Cleaning carries the context's own state and settings, and that running is set
// during the run.
TEST_F(RunDriver, TheContextsStateLogAndSettingsAreTheOnesTheCleanersReach) {
    SelectAllCleanItems("0");
    TheLog().Append({"process log", "untouched"});
    const size_t processRows = TheLog().Rows().size();
    bool sawOwnState = false, sawOwnSettings = false;
    // An arbitrary marker that only the fixture's settings carry.
    settings.noOverWrites = 7;
    onStep = [&](const std::string& name, Cleaning& run) {
        if (name != "ClearFirefoxData") return;
        sawOwnState = &run.state == &state && state.running;
        sawOwnSettings = &run.settings == &settings && run.settings.noOverWrites == 7;
        run.log.Add("cleaner", "row");
    };
    Clean();
    EXPECT_TRUE(sawOwnState);
    EXPECT_TRUE(sawOwnSettings);
    // The opening row, the hook's "cleaner" row and "Finished".
    ASSERT_EQ(log.Rows().size(), 3u);
    EXPECT_EQ(log.Rows()[1].task, "cleaner");
    EXPECT_EQ(TheLog().Rows().size(), processRows);  // nothing reached the process's log
    EXPECT_NE(&vl::Run(), &state);                   // nothing of the run is bound for the process
    EXPECT_NE(&TheSettings(), &settings);
}

// Runs a clean and then a preview into the same log, then checks that each run opens with exactly
// one row and that the row is not a failure.
TEST_F(RunDriver, EachRunOpensWithOneDatedRowThatIsNeitherAFailureNorCounted) {
    SelectAllCleanItems("0");
    onStep = [](const std::string& name, Cleaning& run) {
        if (name == "ClearFirefoxData") run.log.Add("cleaner", "row");
    };
    const RunSummary clean = Clean();
    context.preview = true;
    const RunSummary preview = RunCleaning(context);
    context.preview = false;

    // clean: opening row, "cleaner", "Finished"; preview: opening row, its summary rows, "cleaner", total,
    // "Finished".
    std::vector<size_t> openings;
    // Collects the rows whose task mentions "started"; the clean's three rows put the preview's
    // opening row at index 3.
    for (size_t i = 0; i < log.Rows().size(); ++i)
        if (log.Rows()[i].task.find("started") != std::string::npos) openings.push_back(i);
    ASSERT_EQ(openings, (std::vector<size_t>{0, 3})) << "one opening row per run, at its start";
    EXPECT_EQ(log.Rows()[0].task, LangText("KESH_LogRunStart"));
    EXPECT_EQ(log.Rows()[3].task, LangText("KESH_LogPreviewStart"));
    EXPECT_EQ(log.Rows()[2].task, "Finished");
    for (size_t at : openings) {
        EXPECT_FALSE(log.Rows()[at].failed);
        // The date and time as the done rows carry them (" @ " between the long date and the time).
        EXPECT_NE(log.Rows()[at].status.find(" @ "), std::string::npos) << log.Rows()[at].status;
        EXPECT_NE(log.Rows()[at].status.find_first_of("0123456789"), std::string::npos);
    }
    // The preview's summary rows follow its opening row, not the clean before it.
    EXPECT_EQ(log.Rows()[4].status.find("0" + LangText("KESH_PvItems")), 0u) << log.Rows()[4].status;
    EXPECT_EQ(log.FailureCount(), 0u);
    for (const RunSummary* s : {&clean, &preview}) {
        EXPECT_EQ(s->failedRows, 0u);
        EXPECT_EQ(s->removed, 0);
        EXPECT_FALSE(s->anyFailed);
    }
}

// With nothing selected, only the Always and AbortOnly steps run, still in table order.
TEST_F(RunDriver, NothingSelectedStillRunsTheUngatedSteps) {
    SelectAllCleanItems("0");
    Clean();
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"CloseAllBrowsers", "ClearFirefoxData", "ClearOperaData", "ClearChromeData",
                                        "ClearBrowserProfiles", "EraseFolderList", "EraseFileList", "RunSelectedPlugins",
                                        "RunSelectedRules"}));
    EXPECT_EQ(log.Rows().back().task, "Finished");
}

// "01" passes a Number gate because its value is 1, but fails a Text gate, which needs exactly
// "1". "2", "x" and "yes" pass neither.
TEST_F(RunDriver, NumberGatesTakeTheNumericValueAndTextGatesTheExactText) {
    SelectAllCleanItems("0");
    struct Case {
        const char* setting;
        const char* value;
        const char* step;
        bool runs;
    } cases[] = {
        {"RecBin", "01", "EmptyRecycleBin", true},
        {"TempFiles", "01", "ClearTempFiles", true},
        {"ScanDiscFiles", "01", "ClearScanDiskFiles", false},
        {"ScanDiscFiles", "1", "ClearScanDiskFiles", true},
        {"DownloadedFiles", "yes", "ClearDownloadedPrograms", false},
        {"RunHistory", "2", "ClearRunHistory", false},
        {"RunHistory", "x", "ClearRunHistory", false},
        {"RegistryStreams", "1", "ClearStreamHistory", true},
    };
    for (const auto& c : cases) {
        // Each case starts from all "0" so only its own setting differs.
        SelectAllCleanItems("0");
        settings.Set(kCleanSettings, c.setting, c.value);
        calls_.clear();
        Clean();
        EXPECT_EQ(Called(c.step), c.runs) << c.setting << "=" << c.value;
    }
}

// The stop is set inside ClearTempFiles. That step finishes, then no later step runs, not even the
// Always ones, and the last row is the stopped status.
TEST_F(RunDriver, AfterAStopNoFurtherStepRunsTheUngatedOnesIncluded) {
    SelectAllCleanItems("1");
    onStep = [&](const std::string& name, Cleaning&) {
        if (name == "ClearTempFiles") state.abort = true;
    };
    const RunSummary summary = Clean();
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"ClearRunHistory", "ClearFindHistory", "ClearOutlookDeletedItems",
                                        "ClearClipboard", "EmptyRecycleBin", "ClearRecentDocs", "ClearTempFiles"}));
    EXPECT_EQ(log.Rows().back().task, LangText("KESH_Stat1"));
    EXPECT_NE(LangText("KESH_Stat1"), "");
    EXPECT_TRUE(summary.aborted);
    EXPECT_EQ(RunEndMessage(summary), LangText("KESH_RunStopped"));
    EXPECT_NE(RunEndMessage(summary), kSuccessMessage);
    EXPECT_FALSE(state.abort);  // cleared at the end of the run
}

// A stop raised inside the AbortOnly folder list skips the file list and every later step.
TEST_F(RunDriver, AStopDuringTheFolderListSkipsEverythingAfterIt) {
    SelectAllCleanItems("0");
    onStep = [&](const std::string& name, Cleaning&) {
        if (name == "EraseFolderList") state.abort = true;
    };
    Clean();
    EXPECT_TRUE(Called("EraseFolderList"));
    EXPECT_FALSE(Called("EraseFileList"));
    EXPECT_FALSE(Called("RunSelectedPlugins"));
}

// Each throwing step becomes one row with the KESH_Stat3 status, and the run carries on through
// the remaining steps. A std::exception's message follows the step's label; a thrown int still
// yields a row naming the step's function.
TEST_F(RunDriver, AFailingCleanerBecomesAFailedRowAndTheRunGoesOn) {
    SelectAllCleanItems("1");
    onStep = [](const std::string& name, Cleaning&) {
        if (name == "ClearClipboard") throw std::runtime_error("clipboard locked");
        if (name == "ClearTypedUrls") throw 42;
    };
    // A step with an item name: its row says that, not the cleaner's function.
    for (RunStep& step : steps_)
        if (std::string(step.name) == "ClearClipboard") step.label = "KESH_Clean5";
    const RunSummary summary = Clean();
    EXPECT_EQ(calls_.size(), std::size(kExpectedSteps));
    std::vector<LogRow> failures;
    for (const auto& r : log.Rows())
        if (r.status == LangText("KESH_Stat3")) failures.push_back(r);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].task, LangText("KESH_Clean5") + ": clipboard locked");
    EXPECT_NE(failures[1].task.find("ClearTypedUrls"), std::string::npos);
    EXPECT_TRUE(failures[0].failed && failures[1].failed);
    EXPECT_EQ(log.Rows().back().task, "Finished");
    // Finished, but not everything was cleaned: no success message.
    EXPECT_FALSE(summary.aborted);
    EXPECT_TRUE(summary.anyFailed);
    EXPECT_EQ(summary.failedRows, 2u);
    // The message says how many rows failed.
    EXPECT_EQ(RunEndMessage(summary), LangText("KESH_RunFailed") + "\r\nRows that failed: 2");
    ShowRunEndMessage(summary);
    ASSERT_FALSE(prompts_.shown.empty());
    EXPECT_EQ(prompts_.shown.back().text, WithRunAccount(RunEndMessage(summary), summary));
    EXPECT_EQ(prompts_.shown.back().flags, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
}

// A stop takes precedence over failures in choosing the text; the "Rows that failed" line is
// appended once rows have failed.
TEST(RunEndMessage, TellsHowManyRowsFailed) {
    RunSummary s;
    s.ran = true;
    EXPECT_EQ(RunEndMessage(s), kSuccessMessage);
    s.aborted = true;
    EXPECT_EQ(RunEndMessage(s), LangText("KESH_RunStopped"));
    s.failedRows = 1;
    s.anyFailed = true;
    EXPECT_EQ(RunEndMessage(s), LangText("KESH_RunStopped") + "\r\nRows that failed: 1");
    s.aborted = false;
    s.failedRows = 12;
    EXPECT_EQ(RunEndMessage(s), LangText("KESH_RunFailed") + "\r\nRows that failed: 12");
}

// Failed rows already in the program's log or the run's log do not make anyFailed true; only a
// failure added during the run does.
TEST_F(RunDriver, FailuresOfEarlierRunsDoNotCountAgainstTheNextOne) {
    SelectAllCleanItems("0");
    AddFailureRow("an earlier run", "failed");  // the program's log, not the run's
    log.Append({"earlier", "failed", true});
    EXPECT_FALSE(Clean().anyFailed);
    onStep = [](const std::string& name, Cleaning& run) {
        if (name == "ClearChromeData") run.log.AddFailure("Chrome cookies", "Not all deleted");
    };
    EXPECT_TRUE(Clean().anyFailed);
}

// From inside a running step, a second run is refused on the same context, on another context
// sharing the same state, and through the confirmation path. The confirmation path is refused
// without asking anything.
TEST_F(RunDriver, ASecondStartWhileARunYieldsIsRefused) {
    SelectAllCleanItems("0");
    bool nestedRan = true, nestedStarted = true;
    onStep = [&](const std::string& name, Cleaning&) {
        if (name == "ClearFirefoxData") {
            // A context of its own but the program's one run state: still refused, one run at a time.
            Settings otherSettings;
            CleaningLog otherLog;
            RunContext other(otherSettings, otherLog, state);
            nestedRan = RunCleaning(context).ran || RunCleaning(other).ran;
            nestedStarted = StartCleaningWithConfirmation(context).ran;
        }
    };
    EXPECT_TRUE(Clean().ran);
    EXPECT_FALSE(nestedRan);
    EXPECT_FALSE(nestedStarted);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ClearFirefoxData"), 1);
    EXPECT_TRUE(prompts_.shown.empty());  // no second question
}

// Each file counts 1.5 GiB, so a run totals 3 GiB (3221225472 bytes), more than a signed 32-bit
// counter holds. The second run must report the same totals, not 6 GiB.
TEST_F(RunDriver, EachRunCountsAfreshIn64Bit) {
    SelectAllCleanItems("0");
    onStep = [](const std::string& name, Cleaning& run) {
        if (name == "EraseFileList") {
            // Past what a signed 32-bit counter holds.
            for (const char* file : {"C:\\a.bin", "C:\\b.bin"})
                (void)run.removals.Remove(RemovalKind::File, file, 3LL * 512 * 1024 * 1024, [] { return 0ul; });
        }
    };
    for (int run = 0; run < 2; ++run) {
        const RunSummary summary = Clean();
        EXPECT_EQ(summary.filesAndFolders, 2) << run;
        EXPECT_EQ(summary.removedBytes, 3LL * 1024 * 1024 * 1024) << run;
        EXPECT_EQ(summary.keysAndValues, 0) << run;
        EXPECT_EQ(BytesText(summary.removedBytes), "3.00 GB") << run;
    }
}

// Answering No runs no step, adds no log row, and saves nothing to the registry; exactly one
// question is shown.
TEST_F(RunDriver, ConfirmationNoChangesNothing) {
    SelectAllCleanItems("1");
    log.Append({"earlier", "row"});
    prompts_.answers = {IDNO};
    EXPECT_FALSE(StartCleaningWithConfirmation(context).ran);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(log.Rows().size(), 1u);
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", "RecBin").has_value());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, ConfirmationQuestion());
    EXPECT_EQ(prompts_.shown[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
}

// Answering Yes saves the context's settings, then calls the observer in the order log page,
// progress on, started, finished, progress off. The second message shown is the end message.
TEST_F(RunDriver, ConfirmationYesSavesShowsTheLogRunsAndTellsTheEnd) {
    SelectAllCleanItems("1");
    struct Recorder : RunObserver {
        std::vector<std::string> seen;
        void RunStarted() override { seen.push_back("started"); }
        void RunFinished(const RunSummary&) override { seen.push_back("finished"); }
        void ShowLogPage() override { seen.push_back("log page"); }
        void StartProgress() override { seen.push_back("progress on"); }
        void StopProgress() override { seen.push_back("progress off"); }
    } ui;
    context.observer = &ui;
    prompts_.answers = {IDYES};
    EXPECT_TRUE(StartCleaningWithConfirmation(context).ran);
    EXPECT_EQ(ui.seen, (std::vector<std::string>{"log page", "progress on", "started", "finished", "progress off"}));
    EXPECT_EQ(calls_.size(), std::size(kExpectedSteps));
    // The context's settings are the ones saved.
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", "RecBin").value_or(""), "1");
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[1].text.rfind(kSuccessMessage, 0), 0u);
    EXPECT_EQ(ConfirmationQuestion(),
              "You are about to clean all your privacy related files.\r\n"
              "Please ensure that all instances of Internet Browsers, Media Player and other applications are "
              "closed.\r\nThis will close all open browser window.\r\nPress Yes to continue?");
}

TEST_F(RunDriver, TheStopQuestionHoldsTheRunAndYesStopsIt) {
    SelectAllCleanItems("0");
    // While the question is open every cleaner's test says stop; No lets the run go on.
    std::vector<bool> stoppingWhileAsked;
    // The questions come to this object, as its shown list is checked; it records whether the run
    // reads as stopping at the moment each question is asked.
    struct Asking : vt::ScriptedDialogs {
        std::vector<bool>* seen;
        const RunState* state;
        int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
            seen->push_back(state->Stopping());
            return vt::ScriptedDialogs::Ask(text, caption, flags);
        }
    } asking;
    asking.seen = &stoppingWhileAsked;
    asking.state = &state;
    // The first click is answered No, so the run goes on; the second is answered Yes, so
    // ClearOperaData finishes and nothing after it runs.
    asking.answers = {IDNO, IDYES};
    onStep = [&](const std::string& name, Cleaning&) {
        if (name == "ClearFirefoxData") AbortButtonClick(state);
        if (name == "ClearOperaData") {
            EXPECT_FALSE(state.Stopping());  // No: the run goes on
            AbortButtonClick(state);
        }
    };
    const RunSummary summary = Clean();
    EXPECT_EQ(stoppingWhileAsked, (std::vector<bool>{true, true}));
    EXPECT_EQ(asking.shown[0].text, LangText("KESH_AbortClean"));
    EXPECT_EQ(asking.shown[0].caption, LangText("KESH_Confirm"));
    EXPECT_TRUE(summary.aborted);
    EXPECT_EQ(calls_, (std::vector<std::string>{"CloseAllBrowsers", "ClearFirefoxData", "ClearOperaData"}));
}

// The timer is off inside every step. After a run with NoSchedule "0" it stays off; after a run
// with NoSchedule "1" it is enabled again.
TEST_F(RunDriver, SchedulerIsOffDuringARunAndReArmedOnlyWhenScheduling) {
    SelectAllCleanItems("0");
    EnableSchedulerTimer(20000);
    bool enabledDuringRun = true;
    onStep = [&](const std::string&, Cleaning&) { enabledDuringRun = TheSchedulerTimer().enabled; };
    settings.Set(kScheduling, "ScheduleHour", "1");
    settings.Set(kScheduling, "NoSchedule", "0");
    Clean();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_FALSE(TheSchedulerTimer().enabled);

    settings.Set(kScheduling, "NoSchedule", "1");
    Clean();
    EXPECT_TRUE(TheSchedulerTimer().enabled);
}

// ElapsedText does not carry minutes into hours: 3600 seconds reads "0:60:0".
TEST(RunSummaryTexts, ElapsedAndBytes) {
    EXPECT_EQ(ElapsedText(75), "0:1:15");
    EXPECT_EQ(ElapsedText(0), "0:0:0");
    EXPECT_EQ(ElapsedText(3600), "0:60:0");
    // Three significant figures, the unit changing where the rounded figure would reach 1000.
    struct Case {
        long long bytes;
        const char* text;
    } cases[] = {{0, "0 Bytes"},
                 {-5, "0 Bytes"},
                 {1, "1 Byte"},
                 {12, "12 Bytes"},
                 {999, "999 Bytes"},
                 {1023, "1023 Bytes"},
                 {1024, "1.00 KB"},
                 {1536, "1.50 KB"},
                 {10234, "9.99 KB"},  // 9.994 KB
                 {10235, "10.0 KB"},  // 9.995 KB rounds up into the next width
                 {95000, "92.8 KB"},
                 {102348, "99.9 KB"},   // 99.949 KB
                 {102349, "100 KB"},    // 99.950 KB
                 {1023487, "999 KB"},   // 999.499 KB
                 {1023488, "0.98 MB"},  // 999.5 KB would read 1000 KB
                 {1024000, "0.98 MB"},
                 {1048575, "1.00 MB"},
                 {1048576, "1.00 MB"},
                 {1572864, "1.50 MB"},
                 {2352000, "2.24 MB"},
                 {1073741823, "1.00 GB"},
                 {1073741824, "1.00 GB"},
                 {1610612736, "1.50 GB"},
                 {5000000000LL, "4.66 GB"},
                 {1099511627776LL, "1.00 TB"},
                 {1099511627776LL * 2048, "2048 TB"}};
    // Streams the byte count with each failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(BytesText(c.bytes), c.text) << c.bytes;
}
