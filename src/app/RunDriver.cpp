#include "app/RunDriver.h"

#include <windows.h>

#include <cstdio>
#include <exception>

#include "app/SettingsLifecycle.h"
#include "automation/Scheduler.h"
#include "browsers/InternetExplorer.h"
#include "browsers/CurrentBrowsers.h"
#include "browsers/ProfileBrowsers.h"
#include "cookies/CookieManager.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "engine/SecureLists.h"
#include "engine/WindowsCleaners.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"

namespace vl {

namespace {

const std::vector<RunStep>* gStepsOverride = nullptr;

// The cookie manager lists the hosts of the browsers' cookie databases beside Internet Explorer's cookies.
const bool gCookieHostsListed = [] {
    SetCookieHostSource([] { return BrowserCookieHosts(); });
    return true;
}();
// One run at a time in the process, whatever state each context brings.
bool gRunning = false;

// Once the user has stopped the run no further step runs, the ungated ones included: a stop that
// still let the browser cleaners delete would not be a stop.
bool GateOpen(const RunStep& step, const RunContext& context) {
    if (context.state.Stopping()) return false;
    switch (step.gate) {
        case Gate::Always:
        case Gate::AbortOnly:
            return true;
        case Gate::Text:
            return context.settings.Clean(step.setting) == "1";
        case Gate::Number:
            return NumericValue(context.settings.Clean(step.setting)) == 1;
    }
    return false;
}

template <class F>
void Tell(RunObserver* observer, F f) {
    if (!observer) return;
    try {
        f(*observer);
    } catch (...) {
    }
}

int SecondsOfDay() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

}  // namespace

std::string ConfirmationQuestion() {
    return "You are about to clean all your privacy related files.\r\n"
           "Please ensure that all instances of Internet Browsers, Media Player and other applications are closed.\r\n"
           "This will close all open browser window.\r\n"
           "Press Yes to continue?";
}

RunContext::RunContext() : RunContext(TheSettings(), TheLog(), Run()) {}
RunContext::RunContext(Settings& settings, CleaningLog& log, RunState& state)
    : settings(settings), log(log), state(state) {}

const std::vector<RunStep>& RunSteps() {
    static const std::vector<RunStep> steps = {
        {"ClearRunHistory", Gate::Number, "RunHistory", [] { ClearRunHistory(); }},
        {"ClearFindHistory", Gate::Number, "FileFind", [] { ClearFindHistory(); }},
        {"ClearOutlookDeletedItems", Gate::Number, "EmailHistory",
         [] {
             ClearOutlookDeletedItems();
             ClearOEDeletedItems();
         }},
        {"ClearClipboard", Gate::Number, "Clipboard", [] { ClearClipboard(); }},
        {"EmptyRecycleBin", Gate::Number, "RecBin", [] { EmptyRecycleBin("", true, true, true); }},
        {"ClearRecentDocs", Gate::Number, "RecentDocs", [] { ClearRecentDocs(); }},
        {"ClearTempFiles", Gate::Number, "TempFiles", [] { ClearTempFiles(); }},
        {"ClearScanDiskFiles", Gate::Text, "ScanDiscFiles", [] { ClearScanDiskFiles(); }},
        {"ClearDownloadedPrograms", Gate::Text, "DownloadedFiles", [] { ClearDownloadedPrograms(); }},
        {"ClearStreamHistory", Gate::Text, "RegistryStreams", [] { ClearStreamHistory(); }},
        {"ClearIEHistory", Gate::Number, "NetHistory", [] { ClearIEHistory(false); }},
        {"ClearIEAutoComplete", Gate::Number, "IEAutoComplete", [] { ClearIEAutoComplete(); }},
        {"ClearIntelliForms", Gate::Number, "IEAutoPass", [] { ClearIntelliForms(); }},
        {"BlankIndexDatFiles", Gate::Number, "IndexDatFiles", [] { BlankIndexDatFiles(); }},
        {"ClearIECookies", Gate::Number, "NetCookies",
         [] {
             ClearIECookies();
             LoadCookies();
         }},
        {"ClearIETempFiles", Gate::Number, "IETempFiles", [] { ClearIETempFiles(); }},
        {"ClearIEVisitedFiles", Gate::Number, "NetVisitedUrls", [] { ClearIEVisitedFiles(); }},
        {"ClearTypedUrls", Gate::Number, "NetTypedUrls", [] { ClearTypedUrls(); }},
        {"CloseAllBrowsers", Gate::Always, nullptr, [] { CloseAllBrowsers(); }},
        {"ClearFirefoxData", Gate::Always, nullptr, [] { ClearFirefoxData(); }},
        {"ClearOperaData", Gate::Always, nullptr, [] { ClearOperaData(); }},
        {"ClearChromeData", Gate::Always, nullptr, [] { ClearChromeData(); }},
        {"ClearBrowserProfiles", Gate::Always, nullptr,
         [] {
             ClearBrowserProfiles(KeptHostTest());
             // The manager's list shows what is left of the browsers' cookies.
             if (CookieManagerLoaded()) LoadCookies();
         }},
        {"EraseFolderList", Gate::AbortOnly, nullptr, [] { EraseFolderList(); }},
        {"EraseFileList", Gate::AbortOnly, nullptr, [] { EraseFileList(); }},
        {"RunSelectedPlugins", Gate::Always, nullptr, [] { RunSelectedPlugins(); }},
    };
    return steps;
}

void SetRunStepsForTesting(const std::vector<RunStep>* steps) { gStepsOverride = steps; }

RunSummary RunCleaning(RunContext& context) {
    RunState& run = context.state;
    if (gRunning || run.running) return {};
    gRunning = run.running = true;
    RunSummary summary;
    {
        // The cleaners reach the context's state, log and settings through Run(), AddLogRow and
        // TheSettings() for as long as the run lasts.
        RunBinding binding(run, context.log, context.settings);
        DisableSchedulerTimer();
        Tell(context.observer, [](RunObserver& o) { o.RunStarted(); });

        run.abort = run.asking = false;
        const int started = SecondsOfDay();
        run.files = run.bytes = run.keys = 0;
        const size_t failuresBefore = context.log.FailureCount();

        const std::vector<RunStep>& steps = context.steps    ? *context.steps
                                            : gStepsOverride ? *gStepsOverride
                                                             : RunSteps();
        for (const RunStep& step : steps) {
            if (!GateOpen(step, context)) continue;
            // A failure that escapes a cleaner costs that step, never the run.
            try {
                step.action();
            } catch (const std::exception& e) {
                AddFailureRow(std::string(step.name) + ": " + e.what(), LangText("KESH_Stat3"));
            } catch (...) {
                AddFailureRow(step.name, LangText("KESH_Stat3"));
            }
        }

        summary.ran = true;
        summary.aborted = run.abort;
        summary.anyFailed = context.log.FailureCount() > failuresBefore;
        summary.seconds = SecondsOfDay() - started;
        summary.files = run.files;
        summary.bytes = run.bytes;
        summary.keys = run.keys;
        AddLogRow(run.abort ? LangText("KESH_Stat1") : "Finished", "");

        const Settings& s = context.settings;
        if (s.Get(kScheduling, "NoSchedule") == "1" &&
            (s.Get(kScheduling, "ScheduleHour") == "1" || s.Get(kScheduling, "ScheduleDay") == "1" ||
             s.Get(kScheduling, "ScheduleMinutes") == "1"))
            EnableSchedulerTimer(TheSchedulerTimer().intervalMs);

        run.abort = run.asking = false;
    }
    gRunning = run.running = false;
    Tell(context.observer, [&](RunObserver& o) { o.RunFinished(summary); });
    return summary;
}

RunSummary StartCleaningWithConfirmation(RunContext& context) {
    if (gRunning || context.state.running) return {};
    if (TheDialogs().Ask(ConfirmationQuestion(), kAppTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return {};
    Tell(context.observer, [](RunObserver& o) { o.ShowLogPage(); });
    Settings* previous = BindSettings(&context.settings);
    try {
        SaveAllSettings();
    } catch (...) {
    }
    BindSettings(previous);
    Tell(context.observer, [](RunObserver& o) { o.StartProgress(); });
    RunSummary summary = RunCleaning(context);
    Tell(context.observer, [](RunObserver& o) { o.StopProgress(); });
    if (summary.ran) ShowRunEndMessage(summary);
    return summary;
}

std::string RunEndMessage(const RunSummary& summary) {
    if (summary.aborted) return LangText("KESH_RunStopped");
    if (summary.anyFailed) return LangText("KESH_RunFailed");
    return kSuccessMessage;
}

void ShowRunEndMessage(const RunSummary& summary) {
    const bool success = !summary.aborted && !summary.anyFailed;
    TheDialogs().Ask(RunEndMessage(summary), kAppTitle, MB_OK | (success ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

void AbortButtonClick() {
    RunState& run = Run();
    // One question at a time: Esc pressed again while it is open asks nothing more.
    if (run.asking) return;
    run.asking = true;
    int answer = IDNO;
    try {
        answer = TheDialogs().Ask(LangText("KESH_AbortClean"), LangText("KESH_Confirm"), MB_YESNO | MB_ICONQUESTION);
    } catch (...) {
    }
    run.asking = false;
    if (answer != IDYES) return;
    run.abort = true;
    DoEvents();
}

std::string ElapsedText(int64_t seconds) {
    // Truncating division, so a run across midnight gives negative parts as it always has.
    return "0:" + std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::string BytesText(int64_t bytes) {
    char buf[64];
    if (bytes <= 0) return "0 Bytes";
    if (bytes < 1024) return std::to_string(bytes) + " Bytes";
    double kb = bytes / 1024.0;
    if (kb < 1024) {
        snprintf(buf, sizeof buf, "%.3f", kb);
    } else {
        snprintf(buf, sizeof buf, "%.4f", bytes / 1048576.0);
    }
    std::string text = buf;
    // Rounded to 3 or 4 decimals, shown without trailing zeros.
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + (kb < 1024 ? " KB" : " MB");
}

void ClearIECookies() {
    // The keep list is the manager's; loading it before the walk keeps the manager's own cache walk out
    // of this one.
    if (!Run().Stopping()) TheCookieManager();
    ClearIECookies(IsKeptCookie);
}

void BlankIndexDatFiles() { BlankIndexDatFiles(KeepsAnyCookie); }

}  // namespace vl
