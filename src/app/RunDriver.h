#pragma once
// The cleaning run: every selected item in a fixed order, behind its setting's gate.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"

namespace vl {

inline constexpr const char* kSuccessMessage = "All your privacy related files clear successfully.";
// The question before a run; it names the browsers that run now and will be closed.
std::string ConfirmationQuestion(const std::vector<std::string>& runningBrowsers = {});

enum class Gate { Number, Text, AbortOnly, Always };

struct RunStep {
    const char* name;  // the cleaner, as it appears in a failure row
    Gate gate;
    const char* setting;  // "CleanSettings" value the gate tests, or nullptr
    std::function<void(Cleaning& run)> action;
    const char* label = nullptr;  // language key of the item's name in a preview's summary rows; else `name`
};

// What a run measured and how it ended.
struct RunSummary {
    bool ran = false;        // false: another run was going on, this one was refused
    bool aborted = false;    // stopped by the user before its end
    bool anyFailed = false;  // some row tells of something asked for that did not happen
    size_t failedRows = 0;   // how many rows did
    int64_t seconds = 0;
    // What went (a preview: what would go), through the removal sink: per step that ran, and in all.
    bool preview = false;
    std::vector<RemovalTally> items;
    int64_t removed = 0, removedBytes = 0;
    // The account of the run by kind, from the same tally: files and folders (links included), registry keys
    // and values, URL-cache entries; things the never-touch list kept; rows that tell of a failure.
    int64_t filesAndFolders = 0, keysAndValues = 0, cacheEntries = 0, kept = 0;
};

// What a window shows around a run; the command line and the start-up and shut-down runs give none.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void RunStarted() {}                    // hourglass, abort enabled, save/clear-log hidden
    virtual void RunFinished(const RunSummary&) {}  // pointer back, abort disabled, buttons shown
    // Only the start handler asks for these.
    virtual void ShowLogPage() {}
    virtual void StartProgress() {}
    virtual void StopProgress() {}
};

// A run as a value: what it reads, where it reports and who watches. By default the process's own
// settings, log and run state; tests give their own.
struct RunContext {
    RunContext();
    RunContext(Settings& settings, CleaningLog& log, RunState& state);
    Settings& settings;
    CleaningLog& log;
    RunState& state;
    RunObserver* observer = nullptr;
    // Record what would be removed instead of removing it: every removal of the run goes through one sink
    // (core/Removal.h), which in a preview appends a row per item and removes nothing.
    bool preview = false;
    // The steps to run; nullptr for the real ones.
    const std::vector<RunStep>* steps = nullptr;
};

// Hands the cookie manager the hosts of the browsers' cookie databases, which it lists beside Internet
// Explorer's cookies. The program does so as it starts.
void ListBrowserCookieHosts();

// The 25 steps in their order (step 3 runs both mail cleaners, step 15 reloads the cookie lists).
const std::vector<RunStep>& RunSteps();
// Tests run the driver over steps of their own wherever a context names none (the window's runs);
// nullptr restores the real ones.
void SetRunStepsForTesting(const std::vector<RunStep>* steps);

// Runs the steps behind their gates and appends the final row. Shows nothing of its own: the caller
// tells the user how it ended (ShowRunEndMessage). A second start while a run yields is refused
// (summary.ran is false).
RunSummary RunCleaning(RunContext& context);
// The start button: asks, saves the settings, shows the log page and the animation, runs, tells how it
// ended. Returns the summary (ran is false when the question was not answered Yes).
RunSummary StartCleaningWithConfirmation(RunContext& context);
// The preview button: no question, nothing saved, the log page and the animation as for a run, no message at
// the end. The rows say what a clean would remove, a summary row per item and a total.
RunSummary StartPreview(RunContext& context);
// The message after a run: success only when the run finished and no row failed; otherwise it says how many
// rows failed.
std::string RunEndMessage(const RunSummary& summary);
// The status of a run's last row: "Removed: 12 files and folders (1.50 MB), 4 registry keys and values, 3 cache
// entries; 1 kept, 0 failed; 0:0:3" ("Would remove: ..." for a preview).
std::string RunAccountText(const RunSummary& summary);
// The same as a sentence, which the end message adds after its own text.
std::string RunAccountSentence(const RunSummary& summary);
// The end message with the account of the run.
std::string WithRunAccount(const std::string& message, const RunSummary& summary);
void ShowRunEndMessage(const RunSummary& summary);
// The abort button: asks, and on Yes sets the run's abort flag. While the question is open the run deletes
// nothing more.
void AbortButtonClick(RunState& run);

// The Internet Explorer cookie cleaners with the cookie manager's keep list, as the run calls them.
void ClearIECookies(const Cleaning& run);
void BlankIndexDatFiles(const Cleaning& run);

// "0:1:15" for 75 seconds. Sizes are core's BytesText.
std::string ElapsedText(int64_t seconds);

}  // namespace vl
