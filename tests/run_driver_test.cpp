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
#include "support/Prompts.h"

using namespace vl;

namespace {

// The 25 steps as the run must consider them.
const struct {
    const char* name;
    Gate gate;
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
    {"EraseFolderList", Gate::AbortOnly, nullptr},
    {"EraseFileList", Gate::AbortOnly, nullptr},
    {"RunSelectedPlugins", Gate::Always, nullptr},
};

class RunDriver : public ::testing::Test {
protected:
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Velloran");
        TheSettings() = Settings();
        TheLog().Clear();
        vl::Run() = RunState{};
        DisableSchedulerTimer();
        // Recording stand-ins for the real cleaners, with the real names, gates and order.
        for (const auto& e : kExpectedSteps) {
            std::string name = e.name;
            steps_.push_back({e.name, e.gate, e.setting, [this, name] {
                                  calls_.push_back(name);
                                  if (onStep) onStep(name);
                              }});
        }
        SetRunStepsForTesting(&steps_);
    }
    void TearDown() override { SetRunStepsForTesting(nullptr); }

    void SelectAllCleanItems(const char* value) {
        for (const auto& e : kExpectedSteps)
            if (e.setting) TheSettings().Set(kCleanSettings, e.setting, value);
    }
    bool Called(const std::string& name) const { return std::find(calls_.begin(), calls_.end(), name) != calls_.end(); }

    std::vector<RunStep> steps_;
    std::vector<std::string> calls_;
    std::function<void(const std::string&)> onStep;
    vt::ScriptedPrompter prompts_;
};

}  // namespace

TEST(RunSteps, TheRealTableHasEveryStepInOrderWithItsGate) {
    const auto& steps = RunSteps();
    ASSERT_EQ(steps.size(), std::size(kExpectedSteps));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_STREQ(steps[i].name, kExpectedSteps[i].name) << "step " << i + 1;
        EXPECT_EQ(steps[i].gate, kExpectedSteps[i].gate) << "step " << i + 1;
        EXPECT_STREQ(steps[i].setting ? steps[i].setting : "",
                     kExpectedSteps[i].setting ? kExpectedSteps[i].setting : "")
            << "step " << i + 1;
    }
}

TEST_F(RunDriver, EverythingSelectedRunsAllStepsInOrderThenFinishes) {
    SelectAllCleanItems("1");
    ASSERT_TRUE(RunCleaning());
    ASSERT_EQ(calls_.size(), std::size(kExpectedSteps));
    for (size_t i = 0; i < calls_.size(); ++i) EXPECT_EQ(calls_[i], kExpectedSteps[i].name);
    ASSERT_FALSE(TheLog().Rows().empty());
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    EXPECT_EQ(TheLog().Rows().back().status, "");
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, "All your privacy related files clear successfully.");
    EXPECT_EQ(prompts_.shown[0].caption, "Velloran");
    EXPECT_EQ(prompts_.shown[0].flags, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
    EXPECT_FALSE(vl::Run().running);
}

TEST_F(RunDriver, NothingSelectedStillRunsTheUngatedSteps) {
    SelectAllCleanItems("0");
    RunCleaning();
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"CloseAllBrowsers", "ClearFirefoxData", "ClearOperaData", "ClearChromeData",
                                        "EraseFolderList", "EraseFileList", "RunSelectedPlugins"}));
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    EXPECT_EQ(prompts_.shown.size(), 1u);
}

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
        SelectAllCleanItems("0");
        TheSettings().Set(kCleanSettings, c.setting, c.value);
        calls_.clear();
        RunCleaning();
        EXPECT_EQ(Called(c.step), c.runs) << c.setting << "=" << c.value;
    }
}

TEST_F(RunDriver, AbortDuringTempFilesSkipsGatedStepsButRunsTheAlwaysSteps) {
    SelectAllCleanItems("1");
    onStep = [](const std::string& name) {
        if (name == "ClearTempFiles") vl::Run().abort = true;
    };
    RunCleaning();
    EXPECT_EQ(calls_, (std::vector<std::string>{"ClearRunHistory", "ClearFindHistory", "ClearOutlookDeletedItems",
                                                "ClearClipboard", "EmptyRecycleBin", "ClearRecentDocs",
                                                "ClearTempFiles", "CloseAllBrowsers", "ClearFirefoxData",
                                                "ClearOperaData", "ClearChromeData", "RunSelectedPlugins"}));
    EXPECT_EQ(TheLog().Rows().back().task, LangText("KESH_Stat1"));
    EXPECT_NE(LangText("KESH_Stat1"), "");
    EXPECT_TRUE(LastRunSummary().aborted);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, kSuccessMessage);
    EXPECT_FALSE(vl::Run().abort);  // cleared at the end of the run
}

TEST_F(RunDriver, AbortDuringTheFolderListSkipsTheFileList) {
    SelectAllCleanItems("0");
    onStep = [](const std::string& name) {
        if (name == "EraseFolderList") vl::Run().abort = true;
    };
    RunCleaning();
    EXPECT_TRUE(Called("EraseFolderList"));
    EXPECT_FALSE(Called("EraseFileList"));
    EXPECT_TRUE(Called("RunSelectedPlugins"));
}

TEST_F(RunDriver, AFailingCleanerBecomesARowAndTheRunGoesOn) {
    SelectAllCleanItems("1");
    onStep = [](const std::string& name) {
        if (name == "ClearClipboard") throw std::runtime_error("clipboard locked");
        if (name == "ClearTypedUrls") throw 42;
    };
    RunCleaning();
    EXPECT_EQ(calls_.size(), std::size(kExpectedSteps));
    std::vector<LogRow> failures;
    for (const auto& r : TheLog().Rows())
        if (r.status == LangText("KESH_Stat3")) failures.push_back(r);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].task.find("clipboard locked"), std::string::npos);
    EXPECT_NE(failures[1].task.find("ClearTypedUrls"), std::string::npos);
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    EXPECT_EQ(prompts_.shown.size(), 1u);
}

TEST_F(RunDriver, ASecondStartWhileARunYieldsIsRefused) {
    SelectAllCleanItems("0");
    bool nested = true;
    onStep = [&](const std::string& name) {
        if (name == "ClearFirefoxData") {
            nested = RunCleaning();
            StartCleaningWithConfirmation();
        }
    };
    EXPECT_TRUE(RunCleaning());
    EXPECT_FALSE(nested);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ClearFirefoxData"), 1);
    EXPECT_EQ(prompts_.shown.size(), 1u);  // no second question, one success message
}

TEST_F(RunDriver, CountersAreResetAnd64Bit) {
    vl::Run().files = 99;
    vl::Run().bytes = 99;
    vl::Run().keys = 99;
    SelectAllCleanItems("0");
    onStep = [](const std::string& name) {
        if (name == "EraseFileList") {
            vl::Run().files += 2;
            vl::Run().bytes += 3LL * 1024 * 1024 * 1024;  // past what a signed 32-bit counter holds
        }
    };
    RunCleaning();
    EXPECT_EQ(LastRunSummary().files, 2);
    EXPECT_EQ(LastRunSummary().bytes, 3LL * 1024 * 1024 * 1024);
    EXPECT_EQ(LastRunSummary().keys, 0);
    EXPECT_EQ(BytesText(LastRunSummary().bytes), "3072 MB");
}

TEST_F(RunDriver, ConfirmationNoChangesNothing) {
    SelectAllCleanItems("1");
    TheLog().Append({"earlier", "row"});
    prompts_.answers = {IDNO};
    StartCleaningWithConfirmation();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(TheLog().Rows().size(), 1u);
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", "RecBin").has_value());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, ConfirmationQuestion());
    EXPECT_EQ(prompts_.shown[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(RunDriver, ConfirmationYesSavesShowsTheLogAndRuns) {
    SelectAllCleanItems("1");
    std::vector<std::string> ui;
    TheRunUiHooks() = {[&] { ui.push_back("started"); }, [&] { ui.push_back("finished"); },
                       [&] { ui.push_back("log page"); }, [&] { ui.push_back("progress on"); },
                       [&] { ui.push_back("progress off"); }};
    prompts_.answers = {IDYES};
    StartCleaningWithConfirmation();
    TheRunUiHooks() = {};
    EXPECT_EQ(ui, (std::vector<std::string>{"log page", "progress on", "started", "finished", "progress off"}));
    EXPECT_EQ(calls_.size(), std::size(kExpectedSteps));
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", "RecBin").value_or(""), "1");
    EXPECT_EQ(ConfirmationQuestion(),
              "You are about to clean all your privacy related files.\r\n"
              "Please ensure that all instances of Internet Browsers, Media Player and other applications are "
              "closed.\r\nThis will close all open browser window.\r\nPress Yes to continue?");
}

TEST_F(RunDriver, AbortButtonAsksAndSetsTheFlagOnlyOnYes) {
    prompts_.answers = {IDNO, IDYES};
    AbortButtonClick();
    EXPECT_FALSE(vl::Run().abort);
    AbortButtonClick();
    EXPECT_TRUE(vl::Run().abort);
    EXPECT_EQ(prompts_.shown[0].text, LangText("KESH_AbortClean"));
    EXPECT_EQ(prompts_.shown[0].caption, LangText("KESH_Confirm"));
}

TEST_F(RunDriver, SchedulerIsOffDuringARunAndReArmedOnlyWhenScheduling) {
    SelectAllCleanItems("0");
    EnableSchedulerTimer(20000);
    bool enabledDuringRun = true;
    onStep = [&](const std::string&) { enabledDuringRun = TheSchedulerTimer().enabled; };
    TheSettings().Set(kScheduling, "ScheduleHour", "1");
    TheSettings().Set(kScheduling, "NoSchedule", "0");
    RunCleaning();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_FALSE(TheSchedulerTimer().enabled);

    TheSettings().Set(kScheduling, "NoSchedule", "1");
    RunCleaning();
    EXPECT_TRUE(TheSchedulerTimer().enabled);
}

TEST(RunSummaryTexts, ElapsedAndBytes) {
    EXPECT_EQ(ElapsedText(75), "0:1:15");
    EXPECT_EQ(ElapsedText(0), "0:0:0");
    EXPECT_EQ(ElapsedText(3600), "0:60:0");
    struct Case {
        long long bytes;
        const char* text;
    } cases[] = {{0, "0 Bytes"},           {-5, "0 Bytes"},
                 {1, "1 Bytes"},           {1023, "1023 Bytes"},
                 {1024, "1 KB"},           {1536, "1.5 KB"},
                 {1048575, "1023.999 KB"}, {1048576, "1 MB"},
                 {1572864, "1.5 MB"},      {5000000000LL, "4768.3716 MB"}};
    for (const auto& c : cases) EXPECT_EQ(BytesText(c.bytes), c.text) << c.bytes;
}
