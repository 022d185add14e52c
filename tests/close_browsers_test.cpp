#include <gtest/gtest.h>

#include <cwchar>

#include "app/RunDriver.h"
#include "browsers/InternetExplorer.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Processes.h"
#include "platform/Text.h"
#include "support/ScriptedDialogs.h"
#include "support/Sleeper.h"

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

TEST_F(CloseBrowsers, EveryBrowserProcessEndsAndOthersSurvive) {
    Sleeper chrome("chrome.exe"), firefox1("firefox.exe"), firefox2("firefox.exe"), opera("opera.exe"),
        ie("iexplore.exe");  // Internet Explorer's own file name is in lower case
    Sleeper edge("msedge.exe"), brave("brave.exe"), vivaldi("vivaldi.exe");
    Sleeper unrelated("mychrome.exe"), lookalike("firefox.exe.exe");
    for (const Sleeper* s :
         {&chrome, &firefox1, &firefox2, &opera, &ie, &edge, &brave, &vivaldi, &unrelated, &lookalike})
        ASSERT_TRUE(s->Started());
    vl::Run().abort = true;  // the close step runs after an abort too

    CloseAllBrowsers();
    for (const Sleeper* s : {&chrome, &firefox1, &firefox2, &opera, &ie, &edge, &brave, &vivaldi})
        EXPECT_TRUE(s->EndsWithin(30000)) << s->Id();
    EXPECT_TRUE(unrelated.Running());
    EXPECT_TRUE(lookalike.Running());
    EXPECT_TRUE(TheLog().Rows().empty());

    // Nothing left to close: nothing happens.
    CloseAllBrowsers();
    EXPECT_TRUE(TheLog().Rows().empty());
    EXPECT_TRUE(unrelated.Running());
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
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front().task, "Close browsers");
    EXPECT_EQ(rows.front().status, LangText("KESH_Stat3") + " (" + SystemErrorText(RPC_S_SERVER_UNAVAILABLE) + ")");
    EXPECT_EQ(rows.back().task, "Finished");
    // A run that could not close the browsers did not clean everything, and says so at its end.
    EXPECT_TRUE(summary.anyFailed);
    EXPECT_EQ(RunEndMessage(summary).rfind(LangText("KESH_RunFailed"), 0), 0u) << RunEndMessage(summary);
    EXPECT_TRUE(chrome.Running());
}

}  // namespace
