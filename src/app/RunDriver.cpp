#include "app/RunDriver.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/SettingsLifecycle.h"
#include "automation/Scheduler.h"
#include "browsers/InternetExplorer.h"
#include "browsers/OlderChromeOperaItems.h"
#include "browsers/OlderFirefoxItems.h"
#include "browsers/ProfileCleaners.h"
#include "cookies/CookieManager.h"
#include "core/CleaningLog.h"
#include "core/KeepList.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "engine/SecureLists.h"
#include "engine/WindowsCleaners.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"
#include "rules/RuleRun.h"

namespace vl {

namespace {

const std::vector<RunStep>* gStepsOverride = nullptr;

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

// A flag of the run raised for as long as a question is open, lowered also when asking throws.
class RaisedWhile {
public:
    explicit RaisedWhile(bool& flag) : flag_(flag) { flag_ = true; }
    ~RaisedWhile() { flag_ = false; }
    RaisedWhile(const RaisedWhile&) = delete;
    RaisedWhile& operator=(const RaisedWhile&) = delete;

private:
    bool& flag_;
};

// The window's part of a run ends here: what it fails to show must not leave the run half-done (a run that
// never lowers its running flag refuses every later one).
template <class F>
void Tell(RunObserver* observer, F f) {
    if (!observer) return;
    try {
        f(*observer);
    } catch (...) {
    }
}

}  // namespace

std::string ConfirmationQuestion(const std::vector<std::string>& runningBrowsers) {
    std::string question =
        "You are about to clean all your privacy related files.\r\n"
        "Please ensure that all instances of Internet Browsers, Media Player and other applications are closed.\r\n"
        "This will close all open browser window.\r\n"
        "Press Yes to continue?";
    if (runningBrowsers.empty()) return question;
    // The user is told which windows go, before anything is lost.
    question += "\r\n\r\nThese browsers are open and will be closed; unsaved work in them is lost: ";
    for (size_t i = 0; i < runningBrowsers.size(); ++i) question += (i ? ", " : "") + runningBrowsers[i];
    return question + ".";
}

RunContext::RunContext() : RunContext(TheSettings(), TheLog(), Run()) {}
RunContext::RunContext(Settings& settings, CleaningLog& log, RunState& state)
    : settings(settings), log(log), state(state) {}

void ListBrowserCookieHosts() {
    SetCookieHostSource([] { return BrowserCookieHosts(); });
}

const std::vector<RunStep>& RunSteps() {
    static const std::vector<RunStep> steps = {
        {"ClearRunHistory", Gate::Number, "RunHistory", [](Cleaning& run) { ClearRunHistory(run); }, "KESH_Clean1"},
        {"ClearFindHistory", Gate::Number, "FileFind", [](Cleaning& run) { ClearFindHistory(run); }, "KESH_Clean2"},
        {"ClearOutlookDeletedItems", Gate::Number, "EmailHistory",
         [](Cleaning& run) {
             ClearOutlookDeletedItems(run);
             ClearOEDeletedItems(run);
         },
         "KESH_Clean9"},
        {"ClearClipboard", Gate::Number, "Clipboard", [](Cleaning& run) { ClearClipboard(run); }, "KESH_Clean5"},
        {"EmptyRecycleBin", Gate::Number, "RecBin", [](Cleaning& run) { EmptyRecycleBin(run, "", true, true, true); },
         "KESH_Clean4"},
        {"ClearRecentDocs", Gate::Number, "RecentDocs", [](Cleaning& run) { ClearRecentDocs(run); }, "KESH_Clean0"},
        {"ClearTempFiles", Gate::Number, "TempFiles", [](Cleaning& run) { ClearTempFiles(run); }, "KESH_Clean3"},
        {"ClearScanDiskFiles", Gate::Text, "ScanDiscFiles", [](Cleaning& run) { ClearScanDiskFiles(run); },
         "KESH_Clean8"},
        {"ClearDownloadedPrograms", Gate::Text, "DownloadedFiles", [](Cleaning& run) { ClearDownloadedPrograms(run); },
         "KESH_Clean6"},
        {"ClearStreamHistory", Gate::Text, "RegistryStreams", [](Cleaning& run) { ClearStreamHistory(run); },
         "KESH_Clean7"},
        {"ClearIEHistory", Gate::Number, "NetHistory", [](Cleaning& run) { ClearIEHistory(run, false); },
         "KESH_IESet0"},
        {"ClearIEAutoComplete", Gate::Number, "IEAutoComplete", [](Cleaning& run) { ClearIEAutoComplete(run); },
         "KESH_IESet6"},
        {"ClearIntelliForms", Gate::Number, "IEAutoPass", [](Cleaning& run) { ClearIntelliForms(run); }, "KESH_IESet7"},
        {"BlankIndexDatFiles", Gate::Number, "IndexDatFiles", [](Cleaning& run) { BlankIndexDatFiles(run); },
         "KESH_IESet5"},
        {"ClearIECookies", Gate::Number, "NetCookies",
         [](Cleaning& run) {
             ClearIECookies(run);
             // A preview removed no cookie: the manager's lists stay as they are.
             if (!run.Preview()) LoadCookies();
         },
         "KESH_IESet2"},
        {"ClearIETempFiles", Gate::Number, "IETempFiles", [](Cleaning& run) { ClearIETempFiles(run); }, "KESH_IESet1"},
        {"ClearIEVisitedFiles", Gate::Number, "NetVisitedUrls", [](Cleaning& run) { ClearIEVisitedFiles(run); },
         "KESH_IESet3"},
        {"ClearTypedUrls", Gate::Number, "NetTypedUrls", [](Cleaning& run) { ClearTypedUrls(run); }, "KESH_IESet4"},
        // Only the browsers that have an item ticked are closed.
        {"CloseAllBrowsers", Gate::Always, nullptr,
         [](Cleaning& run) { CloseAllBrowsers(run, BrowserImagesToClose(run.settings)); }, "KESH_PvBrowsers"},
        // The older items clean cookies inside their databases too, sparing the keep list's hosts.
        {"ClearFirefoxData", Gate::Always, nullptr, [](Cleaning& run) { ClearFirefoxData(run, KeptHostTest()); },
         "KESH_PvFirefox"},
        {"ClearOperaData", Gate::Always, nullptr, [](Cleaning& run) { ClearOperaData(run, KeepsAnyCookie()); },
         "KESH_PvOpera"},
        {"ClearChromeData", Gate::Always, nullptr, [](Cleaning& run) { ClearChromeData(run, KeptHostTest()); },
         "KESH_PvChrome"},
        {"ClearBrowserProfiles", Gate::Always, nullptr,
         [](Cleaning& run) {
             // Nothing ticked: neither the keep list nor the user's folders need reading.
             if (!TheProfileItemSelections().any()) return;
             ClearBrowserProfiles(run, KeptHostTest());
             // The manager's list shows what is left of the browsers' cookies (a preview left them all).
             if (!run.Preview() && CookieManagerLoaded()) LoadCookies();
         },
         "KESH_PvProfiles"},
        {"EraseFolderList", Gate::AbortOnly, nullptr, [](Cleaning& run) { EraseFolderList(run); }, "KESH_PvDirs"},
        {"EraseFileList", Gate::AbortOnly, nullptr, [](Cleaning& run) { EraseFileList(run); }, "KESH_PvFiles"},
        {"RunSelectedPlugins", Gate::Always, nullptr, [](Cleaning& run) { RunSelectedPlugins(run); }, "KESH_Plugin"},
        {"RunSelectedRules", Gate::Always, nullptr, [](Cleaning& run) { RunSelectedRules(run); }, "KESH_RuStep"},
    };
    return steps;
}

void SetRunStepsForTesting(const std::vector<RunStep>* steps) { gStepsOverride = steps; }

RunSummary RunCleaning(RunContext& context) {
    RunState& run = context.state;
    // One run at a time: the program's runs share its one state.
    if (run.running) return {};
    run.running = true;
    run.previewing = context.preview;
    RunSummary summary;
    {
        RemovalSink removals(context.log, run, context.preview);
        Cleaning cleaning{context.settings, context.log, run, removals};
        // One preview copy of each browser database for the whole run, whichever item reaches it.
        PreviewCopiesScope previewCopies;
        DisableSchedulerTimer();
        // Runs pile up in the log: each opens with a row that tells it apart. It is no removal and no failure.
        // It comes before the window is told, so the page it paints before the first step shows it.
        context.log.Add(LangText(context.preview ? "KESH_LogPreviewStart" : "KESH_LogRunStart"), TimeStamp());
        Tell(context.observer, [](RunObserver& o) { o.RunStarted(); });

        run.abort = run.asking = false;
        const ULONGLONG started = GetTickCount64();
        // The never-touch list as it stands now: folders made or linked since it was read are judged anew.
        TheKeepList().Resolve();
        const size_t firstRow = context.log.Rows().size();
        std::vector<LogRow> itemRows;
        const size_t failuresBefore = context.log.FailureCount();

        const std::vector<RunStep>& steps = context.steps    ? *context.steps
                                            : gStepsOverride ? *gStepsOverride
                                                             : RunSteps();
        for (const RunStep& step : steps) {
            if (!GateOpen(step, context)) continue;
            std::string label = step.label ? LangText(step.label) : std::string();
            if (label.empty()) label = step.name;
            removals.BeginItem(label);
            // A failure that escapes a cleaner costs that step, never the run. Its row names the item as the user
            // ticked it, not the cleaner's function.
            try {
                step.action(cleaning);
            } catch (const std::exception& e) {
                context.log.AddFailure(label + ": " + e.what(), LangText("KESH_Stat3"));
            } catch (...) {
                context.log.AddFailure(label, LangText("KESH_Stat3"));
            }
            const RemovalTally tally = removals.EndItem();
            if (context.preview) itemRows.push_back({tally.item, TallyText(tally.count, tally.bytes), false});
        }
        if (context.preview) {
            // One row per item, largest first, ahead of the details they sum up.
            std::vector<size_t> order(itemRows.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            const std::vector<RemovalTally>& tallies = removals.Items();
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                if (tallies[a].bytes != tallies[b].bytes) return tallies[a].bytes > tallies[b].bytes;
                return tallies[a].count > tallies[b].count;
            });
            std::vector<LogRow> sorted;
            for (size_t i : order) sorted.push_back(itemRows[i]);
            context.log.Insert(firstRow, std::move(sorted));
            context.log.Add(LangText("KESH_PvTotal"), TallyText(removals.Count(), removals.Bytes()));
        }

        summary.ran = true;
        summary.aborted = run.abort;
        summary.failedRows = context.log.FailureCount() - failuresBefore;
        summary.anyFailed = summary.failedRows > 0;
        summary.seconds = static_cast<int64_t>((GetTickCount64() - started) / 1000);
        summary.preview = context.preview;
        summary.items = removals.Items();
        summary.removed = removals.Count();
        summary.removedBytes = removals.Bytes();
        summary.filesAndFolders = removals.KindCount(RemovalKind::ErasedFile) + removals.KindCount(RemovalKind::File) +
                                  removals.KindCount(RemovalKind::Link) + removals.KindCount(RemovalKind::Folder);
        summary.keysAndValues =
            removals.KindCount(RemovalKind::RegistryKey) + removals.KindCount(RemovalKind::RegistryValue);
        summary.cacheEntries = removals.KindCount(RemovalKind::CacheEntry);
        summary.kept = removals.Kept();
        // The last row of every run is its account.
        context.log.Add(run.abort ? LangText("KESH_Stat1") : "Finished", RunAccountText(summary));

        const Settings& s = context.settings;
        if (s.Get(kScheduling, "NoSchedule") == "1" &&
            (s.Get(kScheduling, "ScheduleHour") == "1" || s.Get(kScheduling, "ScheduleDay") == "1" ||
             s.Get(kScheduling, "ScheduleMinutes") == "1"))
            EnableSchedulerTimer(TheSchedulerTimer().intervalMs);

        run.abort = run.asking = false;
    }
    run.running = run.previewing = false;
    Tell(context.observer, [&](RunObserver& o) { o.RunFinished(summary); });
    return summary;
}

RunSummary StartCleaningWithConfirmation(RunContext& context) {
    RunState& run = context.state;
    if (run.running || run.confirming) return {};
    // One question at a time: a scheduled tick while the start button's question is open asks no second.
    int answer = IDNO;
    {
        const RaisedWhile asking(run.confirming);
        const auto running = RunningBrowsers(BrowserImagesToClose(context.settings));
        answer = TheDialogs().Ask(ConfirmationQuestion(running), kAppTitle, MB_YESNO | MB_ICONQUESTION);
    }
    if (answer != IDYES) return {};
    Tell(context.observer, [](RunObserver& o) { o.ShowLogPage(); });
    SaveAllSettings(context.settings, context.log);
    Tell(context.observer, [](RunObserver& o) { o.StartProgress(); });
    RunSummary summary = RunCleaning(context);
    Tell(context.observer, [](RunObserver& o) { o.StopProgress(); });
    if (summary.ran) ShowRunEndMessage(summary);
    return summary;
}

RunSummary StartPreview(RunContext& context) {
    if (context.state.running) return {};
    // Nothing to confirm and nothing saved: a preview changes nothing, not even the stored settings.
    const bool wasPreview = context.preview;
    context.preview = true;
    Tell(context.observer, [](RunObserver& o) { o.ShowLogPage(); });
    Tell(context.observer, [](RunObserver& o) { o.StartProgress(); });
    RunSummary summary = RunCleaning(context);
    Tell(context.observer, [](RunObserver& o) { o.StopProgress(); });
    context.preview = wasPreview;
    return summary;
}

std::string RunEndMessage(const RunSummary& summary) {
    std::string failed;
    if (summary.failedRows > 0) {
        failed = LangText("KESH_RunFailedRows");
        if (failed.empty()) failed = "Rows that failed: %1";
        const size_t at = failed.find("%1");
        if (at != std::string::npos) failed.replace(at, 2, std::to_string(summary.failedRows));
        failed = "\r\n" + failed;
    }
    if (summary.aborted) return LangText("KESH_RunStopped") + failed;
    if (summary.anyFailed) return LangText("KESH_RunFailed") + failed;
    return kSuccessMessage;
}

void ShowRunEndMessage(const RunSummary& summary) {
    const bool success = !summary.aborted && !summary.anyFailed;
    TheDialogs().Ask(WithRunAccount(RunEndMessage(summary), summary), kAppTitle,
                     MB_OK | (success ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

namespace {
// A language text with its "%name" fields filled in; the English text when the table has none.
std::string Filled(const char* key, const char* english,
                   const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text = LangText(key);
    if (text.empty()) text = english;
    for (const auto& [name, value] : fields) {
        const std::string mark = "%" + name;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> AccountFields(const RunSummary& s) {
    return {{"files", std::to_string(s.filesAndFolders)},
            {"bytes", BytesText(s.removedBytes)},
            {"keys", std::to_string(s.keysAndValues)},
            {"cache", std::to_string(s.cacheEntries)},
            {"kept", std::to_string(s.kept)},
            {"failed", std::to_string(s.failedRows)},
            {"time", ElapsedText(s.seconds)}};
}
}  // namespace

std::string RunAccountText(const RunSummary& summary) {
    if (summary.preview)
        return Filled("KESH_AccPvRow",
                      "Would remove: %files files and folders (%bytes), %keys registry keys and values, %cache cache "
                      "entries; %kept kept, %failed failed; %time",
                      AccountFields(summary));
    return Filled("KESH_AccRow",
                  "Removed: %files files and folders (%bytes), %keys registry keys and values, %cache cache entries; "
                  "%kept kept, %failed failed; %time",
                  AccountFields(summary));
}

std::string RunAccountSentence(const RunSummary& summary) {
    if (summary.preview)
        return Filled("KESH_AccPvSentence",
                      "A cleaning would remove %files files and folders (%bytes), %keys registry keys and values and "
                      "%cache cache entries; %kept things on the never-touch list would be kept and %failed items "
                      "would fail. The preview took %time.",
                      AccountFields(summary));
    return Filled("KESH_AccSentence",
                  "This run removed %files files and folders (%bytes), %keys registry keys and values and %cache "
                  "cache entries in %time; %kept things on the never-touch list were kept and %failed rows told of a failure.",
                  AccountFields(summary));
}

std::string WithRunAccount(const std::string& message, const RunSummary& summary) {
    return message + "\r\n\r\n" + RunAccountSentence(summary);
}

void AbortButtonClick(RunState& run) {
    // One question at a time: Esc pressed again while it is open asks nothing more.
    if (run.asking) return;
    int answer = IDNO;
    {
        const RaisedWhile asking(run.asking);
        answer = TheDialogs().Ask(LangText("KESH_AbortClean"), LangText("KESH_Confirm"), MB_YESNO | MB_ICONQUESTION);
    }
    if (answer != IDYES) return;
    run.abort = true;
    DoEvents();
}

std::string ElapsedText(int64_t seconds) {
    // Truncating division, so a run across midnight gives negative parts as it always has.
    return "0:" + std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

void ClearIECookies(const Cleaning& run) {
    // The keep list is the manager's; loading it before the walk keeps the manager's own cache walk out
    // of this one.
    if (!run.Stopping()) TheCookieManager();
    ClearIECookies(run, IsKeptCookie);
}

void BlankIndexDatFiles(const Cleaning& run) { BlankIndexDatFiles(run, KeepsAnyCookie); }

}  // namespace vl
