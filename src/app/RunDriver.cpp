#include "app/RunDriver.h"

#include <windows.h>

#include <cstdio>
#include <exception>

#include "app/SettingsLifecycle.h"
#include "automation/Scheduler.h"
#include "browsers/InternetExplorer.h"
#include "browsers/ProfileBrowsers.h"
#include "cookies/CookieManager.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "engine/SecureLists.h"
#include "engine/WindowsCleaners.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "plugins/Plugins.h"

namespace vl {

namespace {

RunSummary gSummary;
const std::vector<RunStep>* gStepsOverride = nullptr;

void Call(const std::function<void()>& hook) {
    if (!hook) return;
    try {
        hook();
    } catch (...) {
    }
}

bool GateOpen(const RunStep& step) {
    const RunState& run = Run();
    switch (step.gate) {
        case Gate::Always:
            return true;
        case Gate::AbortOnly:
            return !run.abort;
        case Gate::Text:
            return !run.abort && TheSettings().Clean(step.setting) == "1";
        case Gate::Number:
            return !run.abort && NumericValue(TheSettings().Clean(step.setting)) == 1;
    }
    return false;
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

RunUiHooks& TheRunUiHooks() {
    static RunUiHooks hooks;
    return hooks;
}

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
        {"EraseFolderList", Gate::AbortOnly, nullptr, [] { EraseFolderList(); }},
        {"EraseFileList", Gate::AbortOnly, nullptr, [] { EraseFileList(); }},
        {"RunSelectedPlugins", Gate::Always, nullptr, [] { RunSelectedPlugins(); }},
    };
    return steps;
}

void SetRunStepsForTesting(const std::vector<RunStep>* steps) { gStepsOverride = steps; }

bool RunCleaning() {
    RunState& run = Run();
    if (run.running) return false;
    run.running = true;

    DisableSchedulerTimer();
    Call(TheRunUiHooks().runStarted);

    run.abort = false;
    const int started = SecondsOfDay();
    run.files = run.bytes = run.keys = 0;

    for (const RunStep& step : gStepsOverride ? *gStepsOverride : RunSteps()) {
        if (!GateOpen(step)) continue;
        // A failure that escapes a cleaner costs that step, never the run.
        try {
            step.action();
        } catch (const std::exception& e) {
            AddLogRow(std::string(step.name) + ": " + e.what(), LangText("KESH_Stat3"));
        } catch (...) {
            AddLogRow(step.name, LangText("KESH_Stat3"));
        }
    }

    gSummary = {run.abort, SecondsOfDay() - started, run.files, run.bytes, run.keys};
    AddLogRow(run.abort ? LangText("KESH_Stat1") : "Finished", "");

    const Settings& s = TheSettings();
    if (s.Get(kScheduling, "NoSchedule") == "1" &&
        (s.Get(kScheduling, "ScheduleHour") == "1" || s.Get(kScheduling, "ScheduleDay") == "1" ||
         s.Get(kScheduling, "ScheduleMinutes") == "1"))
        EnableSchedulerTimer(TheSchedulerTimer().intervalMs);

    run.abort = false;
    run.running = false;
    Call(TheRunUiHooks().runFinished);
    Prompts().Show(kSuccessMessage, kAppTitle, MB_OK | MB_ICONINFORMATION);
    return true;
}

void StartCleaningWithConfirmation() {
    if (Run().running) return;
    if (Prompts().Show(ConfirmationQuestion(), kAppTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    Call(TheRunUiHooks().showLogPage);
    try {
        SaveAllSettings();
    } catch (...) {
    }
    Call(TheRunUiHooks().startProgress);
    RunCleaning();
    Call(TheRunUiHooks().stopProgress);
}

void AbortButtonClick() {
    if (Prompts().Show(LangText("KESH_AbortClean"), LangText("KESH_Confirm"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Run().abort = true;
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

const RunSummary& LastRunSummary() { return gSummary; }

void ClearIECookies() {
    // The keep list is the manager's; loading it before the walk keeps the manager's own cache walk out
    // of this one.
    if (!Run().abort) TheCookieManager();
    ClearIECookies(IsKeptCookie);
}

void BlankIndexDatFiles() { BlankIndexDatFiles(KeepsAnyCookie); }

}  // namespace vl
