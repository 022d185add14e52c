// A stop that stops and rows that tell the truth, over the real cleaners in the prefix: traces are
// planted in the temporary folder, the Firefox, Chrome and Opera profiles and the secure-deletion list,
// and the stop question is answered from a script while the run yields.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "browsers/OlderBrowserItems.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "engine/SecureLists.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "support/AppHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

// The buffer starts zero-filled, so a variable that is not set comes back as an empty string
// rather than as stale bytes.
std::string Env(const wchar_t* name) {
    wchar_t buf[MAX_PATH] = {};
    GetEnvironmentVariableW(name, buf, MAX_PATH);
    return Narrow(buf);
}
std::string Roaming() { return Env(L"USERPROFILE") + "\\AppData\\Roaming"; }
std::string Local() { return Env(L"USERPROFILE") + "\\AppData\\Local"; }
// Every profile path is rebuilt from USERPROFILE on each call, so the folders planted here, the
// links made in SetUpTestSuite and the folders removed in the third test all agree.
std::string FirefoxProfile() { return Roaming() + "\\Mozilla\\Firefox\\Profiles\\s70p.default"; }
std::string ChromeProfile() { return Local() + "\\Google\\Chrome\\User Data\\Default"; }
std::string OperaProfile() { return Roaming() + "\\Opera\\Opera\\profile"; }

using vt::MakeDirs;

// A trace whose bytes name it, so a survivor is known by its content.
void Plant(const std::string& path) {
    // Parent folders are made first from everything before the last backslash: for
    // "C:\stoplist\listed.txt" that is "C:\stoplist". The ASSERT_TRUE below returns from Plant
    // only, not from the calling test, though the failure is still recorded.
    MakeDirs(path.substr(0, path.rfind('\\')));
    ASSERT_TRUE(vt::WriteFileBytes(path, "trace of " + path)) << path;
}
// Removes a test tree (it holds no links).
void RemoveTree(const std::string& path) {
    // Depth-first: each folder is emptied by recursion before RemoveDirectoryW runs on it, because
    // that call only removes an empty folder. Every failure is ignored, so a path that is already
    // gone is a quiet no-op.
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(Widen(path + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = Narrow(d.cFileName);
            // Skipping the "." and ".." entries keeps the recursion from walking back into the
            // same folder or up to its parent.
            if (name == "." || name == "..") continue;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\" + name);
            else
                DeleteFileW(Widen(path + "\\" + name).c_str());
        } while (FindNextFileW(h, &d));
        FindClose(h);
    }
    RemoveDirectoryW(Widen(path).c_str());
}

// The content has to match exactly what Plant wrote, so a file that an erasure pass has
// overwritten counts as gone even if it was never deleted.
bool Intact(const std::string& path) { return vt::ReadFileBytes(path) == "trace of " + path; }

class RunStop : public ::testing::Test {
protected:
    // This runs once for the whole suite. When the compatibility folder already exists, linksMade
    // stays false and SetUp accepts the existing folder instead. The && chain stops at the first
    // link that cannot be made.
    static void SetUpTestSuite() {
        // The compatibility links the browser cleaners go through, as Windows lays them out.
        if (vt::PathExists("C:\\Documents and Settings")) return;
        const std::string profile = Env(L"USERPROFILE");
        MakeDirs(Roaming());
        MakeDirs(Local());
        MakeDirs(profile + "\\Local Settings");
        linksMade = vt::MakeFolderLink("C:\\users", "C:\\Documents and Settings") &&
                    vt::MakeFolderLink(Roaming(), profile + "\\Application Data") &&
                    vt::MakeFolderLink(Local(), profile + "\\Local Settings\\Application Data");
    }

    // Every item in the clean section is switched off, so each test enables only what it plants
    // for. The browser selections and the secure list are reset so that a file one test pushes
    // onto the list cannot reach the next test.
    void SetUp() override {
        ASSERT_TRUE(vt::PathExists("C:\\Documents and Settings") || linksMade);
        vt::ResetSettingsStore();
        for (const SettingDef& d : SettingsCatalogue())
            if (std::string(d.section) == kCleanSettings) settings.Set(kCleanSettings, d.name, "0");
        TheBrowserSelections() = BrowserSelections{};
        TheSecureLists() = SecureLists{};
    }
    // The hook lambdas capture the test's locals by reference, so the hook has to be cleared
    // before those locals go out of scope.
    void TearDown() override { SetYieldHook(nullptr); }

    bool HasRow(const std::string& task, const std::string& status) const {
        for (const LogRow& r : log.Rows())
            if (r.task == task && r.status == status) return true;
        return false;
    }
    // This is only used to build failure messages: one "task | status" line per log row.
    std::string Rows() const {
        std::string text;
        for (const LogRow& r : log.Rows()) text += r.task + " | " + r.status + "\n";
        return text;
    }

    // This is shared by every test in the suite and set only by SetUpTestSuite.
    static inline bool linksMade = false;
    vt::ScriptedDialogs prompts;
    Settings settings;
    CleaningLog log;
    RunState state;
    // Members are initialised in declaration order, so this has to stay below settings, log and
    // state, whose references it holds.
    RunContext context{settings, log, state};
};

// The stop question is modal and yields: while it is open nothing is deleted, whatever asks to.
struct YieldingQuestion : vt::ScriptedDialogs {
    std::function<void()> whileOpen;
    // The hook runs only for the stop question's text and runs before the scripted answer is
    // taken. Other prompts, such as the start confirmation and the end message, go straight to the
    // base class.
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        if (text == LangText("KESH_AbortClean") && whileOpen) whileOpen();
        return vt::ScriptedDialogs::Ask(text, caption, flags);
    }
};

TEST_F(RunStop, YesStopsTheRunAndEveryLaterCleanersTracesSurvive) {
    settings.Set(kCleanSettings, "TempFiles", "1");
    settings.noOverWrites = 7;  // an erasure writes before it deletes
    const std::string temp = AddBackslash(TempFolderPath());
    const std::vector<std::string> tempFiles = {temp + "stop1.tmp", temp + "stop2.tmp", temp + "stop3.tmp",
                                                temp + "stop4.tmp"};
    for (const auto& f : tempFiles) Plant(f);
    const std::vector<std::string> later = {
        FirefoxProfile() + "\\places.sqlite", FirefoxProfile() + "\\cookies.sqlite", ChromeProfile() + "\\History",
        ChromeProfile() + "\\Cookies",        OperaProfile() + "\\global.dat",       "C:\\stoplist\\listed.txt",
    };
    for (const auto& f : later) Plant(f);
    TheSecureLists().files.push_back("C:\\stoplist\\listed.txt");

    YieldingQuestion question;
    // The first Yes answers the start confirmation. The second answers the stop question.
    question.answers = {IDYES, IDYES};  // start the cleaning; stop it
    // -1 shows that whileOpen never ran, which could not happen by chance because the counts only
    // range from 0 to 4.
    int tempLeftWhenAsked = -1, tempLeftAfterAsking = -1;
    auto tempLeft = [&] {
        int n = 0;
        for (const auto& f : tempFiles) n += Intact(f);
        return n;
    };
    question.whileOpen = [&] {
        tempLeftWhenAsked = tempLeft();
        // The question's own loop dispatches messages; a cleaner reached from there deletes nothing.
        RemovalSink sink(context.log, context.state);
        // A real secure delete of the last temp file is attempted while the question is open. The
        // check below expects the count to be unchanged, so this call must remove nothing.
        SecureDeleteFile(Cleaning{context.settings, context.log, context.state, sink}, tempFiles.back());
        DoEvents();
        tempLeftAfterAsking = tempLeft();
    };
    bool asked = false;
    // Only the first yield presses the stop button. Later yields, including any reached from
    // inside the question, do nothing.
    SetYieldHook([&] {
        if (asked) return;
        asked = true;
        AbortButtonClick(context.state);
    });

    const RunSummary summary = StartCleaningWithConfirmation(context);

    ASSERT_TRUE(asked);
    EXPECT_TRUE(summary.aborted);
    EXPECT_EQ(tempLeftWhenAsked, 3) << Rows();  // one file erased before the first yield
    EXPECT_EQ(tempLeftAfterAsking, tempLeftWhenAsked);
    EXPECT_EQ(tempLeft(), 3) << "nothing more after Yes\n" << Rows();
    for (const auto& f : later) EXPECT_TRUE(Intact(f)) << f;
    for (const char* task : {"Mozilla Browsing history", "Chrome browser history", "Opera browser history"})
        for (const LogRow& r : log.Rows()) EXPECT_NE(r.task, task) << "a browser cleaner ran after the stop";
    ASSERT_FALSE(log.Rows().empty());
    EXPECT_EQ(log.Rows().back().task, LangText("KESH_Stat1"));
    EXPECT_EQ(TheSecureLists().files.size(), 1u);  // the listed file was not reached
    ASSERT_FALSE(question.shown.empty());
    // rfind with position 0 tests only whether the text starts with the stopped-run message, which
    // allows extra text after it.
    EXPECT_EQ(question.shown.back().text.rfind(LangText("KESH_RunStopped"), 0), 0u);
    EXPECT_NE(question.shown.back().text, kSuccessMessage);
}

TEST_F(RunStop, NoLetsTheRunGoOnToItsEnd) {
    settings.Set(kCleanSettings, "TempFiles", "1");
    const std::string temp = AddBackslash(TempFolderPath());
    Plant(temp + "goes1.tmp");
    Plant(temp + "goes2.tmp");
    Plant(FirefoxProfile() + "\\downloads.sqlite");
    // Yes starts the run. No answers the stop question raised from the first yield, so the run
    // goes on.
    prompts.answers = {IDYES, IDNO};
    bool asked = false;
    SetYieldHook([&] {
        if (!asked) AbortButtonClick(context.state);
        asked = true;
    });
    const RunSummary summary = StartCleaningWithConfirmation(context);
    EXPECT_FALSE(summary.aborted);
    EXPECT_FALSE(vt::PathExists(temp + "goes1.tmp"));
    EXPECT_FALSE(vt::PathExists(temp + "goes2.tmp"));
    EXPECT_FALSE(vt::PathExists(FirefoxProfile() + "\\downloads.sqlite"));
    EXPECT_EQ(log.Rows().back().task, "Finished");
}

TEST_F(RunStop, MissingItemsSayNotFoundAndOnlyACleanRunClaimsSuccess) {
    const std::string notFound = LangText("KESH_NotFound");
    // The status checks below compare against English literals such as "Deleted", so the active
    // language has to be English.
    ASSERT_EQ(notFound, "Not found");
    // Nothing in any profile and a listed file that is not there.
    for (const auto& tree : {Roaming() + "\\Mozilla", Local() + "\\Google", Roaming() + "\\Opera"}) RemoveTree(tree);
    TheSecureLists().files.push_back("C:\\stoplist\\never there.txt");
    prompts.answers = {IDYES};
    RunSummary summary = StartCleaningWithConfirmation(context);
    EXPECT_FALSE(summary.anyFailed) << Rows();
    for (const char* task : {"Mozilla Browsing history", "Chrome browser history", "Opera browser history"})
        EXPECT_TRUE(HasRow(task, notFound)) << task << "\n" << Rows();
    EXPECT_FALSE(HasRow("Chrome browser history", "Deleted"));
    EXPECT_TRUE(HasRow("C:\\stoplist\\never there.txt", notFound)) << Rows();
    EXPECT_EQ(prompts.shown.back().text.rfind(kSuccessMessage, 0), 0u);

    // One file the cleaner cannot delete: its row fails, and so does the claim of success.
    Plant(ChromeProfile() + "\\Cookies");
    Plant(ChromeProfile() + "\\Archived History");
    // Share mode 0 refuses every other open, delete included, so the Cookies file cannot go while
    // this handle lives. The handle is released only after the second run.
    UniqueFileHandle held(CreateFileW(Widen(ChromeProfile() + "\\Cookies").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    // The log and the scripted dialogs are cleared so that the checks below see only the second
    // run.
    log.Clear();
    prompts.shown.clear();
    prompts.answers = {IDYES};
    summary = StartCleaningWithConfirmation(context);
    held.reset();
    EXPECT_TRUE(summary.anyFailed);
    EXPECT_FALSE(summary.aborted);
    EXPECT_TRUE(HasRow("Chrome cookies", "Not all deleted")) << Rows();
    EXPECT_TRUE(HasRow("Chrome browser history", "Deleted")) << Rows();
    EXPECT_TRUE(Intact(ChromeProfile() + "\\Cookies"));
    EXPECT_EQ(log.Rows().back().task, "Finished");
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text.rfind(LangText("KESH_RunFailed"), 0), 0u) << prompts.shown.back().text;
    // MB_ICONMASK keeps only the icon bits of the flags the end message was shown with.
    EXPECT_EQ(prompts.shown.back().flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

}  // namespace
