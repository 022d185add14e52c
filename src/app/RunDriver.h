#pragma once
// The cleaning run: every selected item in a fixed order, behind its setting's gate.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl {

inline constexpr const char* kSuccessMessage = "All your privacy related files clear successfully.";
std::string ConfirmationQuestion();

// What the main window does around a run; empty hooks do nothing (start-up, shut-down, command line).
struct RunUiHooks {
    std::function<void()> runStarted;     // hourglass, abort enabled, save/clear-log buttons hidden
    std::function<void()> runFinished;    // pointer back, abort disabled, buttons shown, window enabled
    std::function<void()> showLogPage;    // pages reset, the log page in view
    std::function<void()> startProgress;  // progress strip shown, animation timer on
    std::function<void()> stopProgress;
};
RunUiHooks& TheRunUiHooks();

enum class Gate { Number, Text, AbortOnly, Always };

struct RunStep {
    const char* name;  // the cleaner, as it appears in a failure row
    Gate gate;
    const char* setting;  // "CleanSettings" value the gate tests, or nullptr
    std::function<void()> action;
};
// The 25 steps in their order (step 3 runs both mail cleaners, step 15 reloads the cookie lists).
const std::vector<RunStep>& RunSteps();
// Tests run the driver over steps of their own; nullptr restores the real ones.
void SetRunStepsForTesting(const std::vector<RunStep>* steps);

// Returns false when a run is already going on (a second start while a run yields is refused).
bool RunCleaning();
// The start button: asks, saves the settings, shows the log page and the animation, runs.
void StartCleaningWithConfirmation();
// The abort button: asks, and on Yes sets the abort flag.
void AbortButtonClick();

// The Internet Explorer cookie cleaners with the cookie manager's keep list, as the run calls them.
void ClearIECookies();
void BlankIndexDatFiles();

// Summary texts: "0:1:15" for 75 seconds, "1.5 KB", ...
std::string ElapsedText(int64_t seconds);
std::string BytesText(int64_t bytes);

// What the last run measured.
struct RunSummary {
    bool aborted = false;
    int64_t seconds = 0;
    int64_t files = 0, bytes = 0, keys = 0;
};
const RunSummary& LastRunSummary();

}  // namespace vl
