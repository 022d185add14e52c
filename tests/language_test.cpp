// The main window's language texts, and a program without its language library.
#include "core/Language.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "core/CleaningLog.h"
#include "core/Settings.h"
#include "platform/Text.h"
#include "support/AppHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// Collects the language keys checked below, as fixed names plus numbered runs; range adds stem0
// through stem plus last inclusive, so range("KESH_SHCSet", 2) adds KESH_SHCSet0, KESH_SHCSet1 and
// KESH_SHCSet2.
std::vector<std::string> MainWindowKeys() {
    std::vector<std::string> keys = {"TTL_Kesh",     "KESH_SchedCap", "KESH_lst1",  "KESH_lst2",
                                     "KESH_plug1",   "KESH_plug2",    "KESH_plug3", "KESH_Main",
                                     "KESH_WinHist", "KESH_IEHist",   "KESH_Opt",   "KESH_Plugin"};
    auto range = [&](const char* stem, int last) {
        for (int i = 0; i <= last; ++i) keys.push_back(stem + std::to_string(i));
    };
    range("KESH_Clean", 9);
    range("KESH_IESet", 7);
    range("KESH_NetSet", 5);
    range("KESH_StartSet", 3);
    range("KESH_DelSet", 2);
    range("KESH_SHCSet", 2);
    // The Cmd and Lbl runs start at 1, not 0, so they use their own loops instead of range.
    for (int i = 1; i <= 15; ++i) keys.push_back("KESH_Cmd" + std::to_string(i));
    for (int i = 3; i <= 8; ++i) keys.push_back("KESH_Frm" + std::to_string(i));  // 1 and 2 are designed empty
    for (int i = 1; i <= 6; ++i) keys.push_back("KESH_Lbl" + std::to_string(i));
    for (const char* menu :
         {"mnuMain",     "mnuStartCleaning", "mnuExit",  "mnuSettings",   "mnuCleanSettings",   "mnuAdvanced",
          "mnuPlugins",  "mnuWindows",       "mnuPanic", "mnuHideOmbrix", "mnuMinimizeWindows", "mnuLogoff",
          "mnuShutDown", "mnuRightClick",    "mnuOpen",  "mnuRCCleaning", "mnuRCPanic",         "mnuRCMinAllWind",
          "mnuRCLogoff", "mnuRCShutDown",    "mnuRCExit"})
        keys.push_back(std::string("KESH_") + menu);
    // range always starts at 0, so KESH_Stat0 is erased straight after, leaving KESH_Stat1 to
    // KESH_Stat9; the find cannot miss because range has just pushed it.
    range("KESH_Stat", 9);
    keys.erase(std::find(keys.begin(), keys.end(), "KESH_Stat0"));
    for (const char* key : {"KESH_AbortClean", "KESH_Confirm", "KESH_HKInfo", "KESH_SMode", "KESH_PB", "KESH_HWH",
                            "KESH_RangVal", "KESH_ValOut", "KESH_mOK", "KESH_mNoShow"})
        keys.push_back(key);
    return keys;
}

// Every byte is compared with 0x80, so a text holding a UTF-8 letter such as an umlaut (lead byte
// 0xC3) fails here, as does an empty one.
TEST(MainWindowTexts, EveryKeyHasAnAsciiText) {
    for (const std::string& key : MainWindowKeys()) {
        std::string text = LangText(key);
        EXPECT_FALSE(text.empty()) << key;
        for (unsigned char c : text) EXPECT_LT(c, 0x80) << key;
    }
    EXPECT_EQ(LangText("KESH_Cmd15"), "&Start cleaning");
    EXPECT_EQ(LangText("KESH_mnuRCExit"), "E&xit");
    EXPECT_EQ(LangText("TTL_Kesh"), "Velloran");
    // A key designed empty and a key that does not exist both give an empty string, so these two
    // lines cannot tell them apart.
    EXPECT_EQ(LangText("KESH_Frm1"), "");
    EXPECT_EQ(LangText("KESH_no such key"), "");
}

// Runs inside a child process started by the test below, while lang.dll is away.
TEST(MissingLanguageChild, WindowAndRunWorkWithEmptyTexts) {
    // The guard keeps ordinary runs of this binary, where lang.dll is in place, from failing on
    // the expectations below.
    if (!std::getenv("VELLORAN_LANG_AWAY")) GTEST_SKIP() << "runs only as the child of MissingLanguageLibrary";
    ASSERT_FALSE(vt::PathExists("C:\\velloran\\lang.dll"));
    // With the library away, keys that have an English text elsewhere come back empty too.
    EXPECT_EQ(LangText("KESH_Cmd15"), "");
    EXPECT_EQ(LangText("TTL_Kesh"), "");

    // The dialog script starts before the window so that the prompts the start-up run shows are
    // recorded; with every clean item off and Startup set to 1, creating the window starts a
    // cleaning.
    vt::ScriptedDialogs prompts;
    vt::ResetSettingsStore();
    vt::StoreAllCleanItemsOff();
    SaveSetting(kStartup, "Startup", "1");
    MainWindow::Options options;
    options.quitWhenGone = false;
    auto window = MainWindow::Create(GetModuleHandleW(nullptr), options);
    ASSERT_TRUE(window);
    // Pumping lets the start-up run reach its end before the log, the prompts and the one
    // activation are checked.
    vt::PumpMessages();
    EXPECT_EQ(window->activations(), 1);
    wchar_t title[64] = L"?";
    GetWindowTextW(window->hwnd(), title, 64);
    EXPECT_STREQ(title, L"");  // the title's text comes from the library
    wchar_t caption[64] = L"?";
    GetWindowTextW(window->control(MainWindow::kIdStart), caption, 64);
    EXPECT_STREQ(caption, L"");
    // The start-up cleaning ran all the same.
    ASSERT_FALSE(TheLog().Rows().empty());
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    ASSERT_FALSE(prompts.shown.empty());
    // rfind with position 0 matches only at the start, so this checks that the last prompt begins
    // with the success message.
    EXPECT_EQ(prompts.shown.back().text.rfind(kSuccessMessage, 0), 0u);
    window->Close(kUnloadByProgram);
    EXPECT_EQ(GetSetting(kStartup, "Startup", "?"), "1");
}

// The results are checked only after lang.dll is moved back, so the library is restored before any
// expectation is reported.
TEST(MissingLanguageLibrary, ProgramStillWorks) {
    ASSERT_TRUE(MoveFileW(L"C:\\velloran\\lang.dll", L"C:\\velloran\\lang.dll.away"));
    SetEnvironmentVariableW(L"VELLORAN_LANG_AWAY", L"1");
    vt::ProcessResult child =
        vt::RunProcess("C:\\velloran\\language_test.exe", "--gtest_filter=MissingLanguageChild.*");
    // All clean items are stored off again before the program itself is run with /clean.
    vt::StoreAllCleanItemsOff();
    vt::ProcessResult clean = vt::RunProcess("C:\\velloran\\Velloran.exe", "/clean");
    SetEnvironmentVariableW(L"VELLORAN_LANG_AWAY", nullptr);
    ASSERT_TRUE(MoveFileW(L"C:\\velloran\\lang.dll.away", L"C:\\velloran\\lang.dll"));

    EXPECT_EQ(child.exitCode, 0u) << child.out;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out;
    EXPECT_EQ(clean.exitCode, 0u) << clean.err;
    // Finding "Finished" followed by a tab and "Removed: " in its output shows that the
    // command-line cleaning ran to its end without the language library.
    EXPECT_NE(clean.out.find("Finished\tRemoved: "), std::string::npos) << clean.out;
}

}  // namespace
