#include <gtest/gtest.h>

#include <cwchar>

#include "app/RunDriver.h"
#include "browsers/InternetExplorer.h"
#include "browsers/OlderBrowserItems.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Processes.h"
#include "platform/Text.h"
#include "support/ScriptedDialogs.h"
#include "support/Sleeper.h"
#include "support/TestRun.h"

using namespace vl;

namespace {

using vt::Sleeper;

void DeselectAllCleaners() {
    for (const SettingDef& d : SettingsCatalogue())
        if (std::string(d.section) == kCleanSettings) TheSettings().Set(d.section, d.name, "0");
}

class CloseBrowsers : public ::testing::Test {
protected:
    void SetUp() override {
        TheLog().Clear();
        vl::Run() = RunState{};
    }
    void TearDown() override { SetWmiConnector(nullptr); }
};

const std::vector<std::string> kAllBrowserImages = {"chrome.exe", "firefox.exe", "opera.exe", "IEXPLORE.exe",
                                                     "msedge.exe", "brave.exe",  "vivaldi.exe"};

TEST_F(CloseBrowsers, EveryBrowserProcessEndsWithARowAndOthersSurvive) {
    Sleeper chrome("chrome.exe"), firefox1("firefox.exe"), firefox2("firefox.exe"), opera("opera.exe"),
        ie("iexplore.exe");  // Internet Explorer's own file name is in lower case
    Sleeper edge("msedge.exe"), brave("brave.exe"), vivaldi("vivaldi.exe");
    Sleeper unrelated("mychrome.exe"), lookalike("firefox.exe.exe");
    for (const Sleeper* s :
         {&chrome, &firefox1, &firefox2, &opera, &ie, &edge, &brave, &vivaldi, &unrelated, &lookalike})
        ASSERT_TRUE(s->Started());
    vt::TestRun run;
    run.state.abort = true;  // the close step runs after an abort too

    CloseAllBrowsers(run, kAllBrowserImages);
    for (const Sleeper* s : {&chrome, &firefox1, &firefox2, &opera, &ie, &edge, &brave, &vivaldi})
        EXPECT_TRUE(s->EndsWithin(30000)) << s->Id();
    EXPECT_TRUE(unrelated.Running());
    EXPECT_TRUE(lookalike.Running());
    // Each closed browser is told: nobody was asked in an unattended run.
    ASSERT_EQ(run.log.Rows().size(), 8u);
    for (const LogRow& row : run.log.Rows())
        EXPECT_EQ(row.status, "Closed before cleaning: unsaved work in it is lost");
    EXPECT_NE(run.log.Rows()[1].task.find("Mozilla Firefox firefox.exe ("), std::string::npos);

    // Nothing left to close: nothing happens.
    run.log.Clear();
    CloseAllBrowsers(run, kAllBrowserImages);
    EXPECT_TRUE(run.log.Rows().empty());
    EXPECT_TRUE(unrelated.Running());
}

// A browser is closed only when an item of it is ticked, and the question before the run names it.
TEST_F(CloseBrowsers, OnlyBrowsersWithATickedItemAreNamedAndClosed) {
    Sleeper chrome("chrome.exe"), firefox("firefox.exe"), ie("iexplore.exe");
    for (const Sleeper* s : {&chrome, &firefox, &ie}) ASSERT_TRUE(s->Started());
    DeselectAllCleaners();
    TheBrowserSelections().chrome.fill(false);
    TheBrowserSelections().opera.fill(false);
    TheBrowserSelections().firefox.fill(false);
    TheBrowserSelections().firefox[2] = true;  // cookies
    for (int panel = 0; panel < kItemPanelCount; ++panel) TheProfileItemSelections().boxes[panel].fill(false);

    EXPECT_EQ(BrowserImagesToClose(TheSettings()), std::vector<std::string>{"firefox.exe"});
    EXPECT_EQ(RunningBrowsers(BrowserImagesToClose(TheSettings())), std::vector<std::string>{"Mozilla Firefox"});
    TheSettings().Set(kCleanSettings, "NetCookies", "1");
    EXPECT_EQ(RunningBrowsers(BrowserImagesToClose(TheSettings())),
              (std::vector<std::string>{"Mozilla Firefox", "Internet Explorer"}));
    TheSettings().Set(kCleanSettings, "NetCookies", "0");

    vt::ScriptedDialogs prompts;
    prompts.answers = {IDNO};
    RunContext run;
    EXPECT_FALSE(StartCleaningWithConfirmation(run).ran);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("will be closed; unsaved work in them is lost: Mozilla Firefox."),
              std::string::npos)
        << prompts.shown[0].text;
    EXPECT_TRUE(firefox.Running());

    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);
    EXPECT_TRUE(firefox.EndsWithin(30000));
    EXPECT_TRUE(chrome.Running());
    EXPECT_TRUE(ie.Running());
    TheBrowserSelections() = BrowserSelections{};
    TheProfileItemSelections() = ProfileItemSelections{};
}

// A process id that no longer belongs to the program the query found is never ended.
TEST_F(CloseBrowsers, AReusedProcessIdIsLeftAlone) {
    Sleeper other("notepad.exe");
    ASSERT_TRUE(other.Started());
    ComScope com;
    ComPtr<IWbemServices> wmi;
    ASSERT_EQ(ConnectWmi(wmi), S_OK);
    WmiProcess stale{"chrome.exe", other.Id(), L"Win32_Process.Handle=\"" + std::to_wstring(other.Id()) + L"\""};
    HRESULT hr = TerminateWmiProcess(wmi.get(), stale, 0);
    EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
    Sleep(200);
    EXPECT_TRUE(other.Running());
}

// WMI out of reach: the step says so in a row, closes nothing, and the run goes on to its end.
TEST_F(CloseBrowsers, UnreachableWmiWritesARowAndTheRunGoesOn) {
    Sleeper chrome("chrome.exe");
    ASSERT_TRUE(chrome.Started());
    SetWmiConnector([](IWbemServices** out) {
        *out = nullptr;
        return HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
    });
    vt::ScriptedDialogs prompts;
    DeselectAllCleaners();

    RunContext run;
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);
    const auto& rows = TheLog().Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front().task, LangText("KESH_LogRunStart"));
    EXPECT_EQ(rows[1].task, "Close browsers");
    EXPECT_EQ(rows[1].status, LangText("KESH_Stat3") + " (" + SystemErrorText(RPC_S_SERVER_UNAVAILABLE) + ")");
    EXPECT_EQ(rows.back().task, "Finished");
    // A run that could not close the browsers did not clean everything, and says so at its end.
    EXPECT_TRUE(summary.anyFailed);
    EXPECT_EQ(RunEndMessage(summary).rfind(LangText("KESH_RunFailed"), 0), 0u) << RunEndMessage(summary);
    EXPECT_TRUE(chrome.Running());
}

}  // namespace
