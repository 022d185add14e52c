/*
 * Tests the Internet Explorer registry cleaners for typed URLs, form data and the
 * protected-storage autocomplete store, and the companion executable that the autocomplete cleaner
 * starts to clear form entries. Each fixture test first drops the whole IE key under
 * HKEY_CURRENT_USER, seeds two sibling values that must survive, and routes the URL history store
 * to an in-memory fake through the factory hook. The TestRun gathers the log rows and removal
 * counts that the assertions read. Tests that start the companion wait for it to empty Storage1,
 * so it has ended before a later test reseeds the key.
 */
#include <gtest/gtest.h>

#include "app/RunDriver.h"
#include "browsers/IEAutoComplete.h"
#include "browsers/InternetExplorer.h"
#include "browsers/UrlHistory.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/FakeUrlHistory.h"
#include "support/ScriptedDialogs.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

const char* const kIE = "Software\\Microsoft\\Internet Explorer";
// Storage1 and Storage2 lie below IntelliForms, so dropping IntelliForms takes both of them with
// it.
const std::string kTyped = std::string(kIE) + "\\TypedURLs";
const std::string kForms = std::string(kIE) + "\\IntelliForms";
const std::string kStorage1 = kForms + "\\Storage1";
const std::string kStorage2 = kForms + "\\Storage2";

// Returns -1 when the key cannot be opened, so a missing key is told apart from an empty one;
// after the companion runs, Storage1 still exists with a count of 0.
int ValueCount(HKEY root, const std::string& subkey) {
    HKEY key;
    if (RegOpenKeyExW(root, Widen(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return static_cast<int>(values);
}

// Four values go into Storage1 and one into Storage2; the tests expect Storage1 to fall to 0 while
// Storage2 keeps its 1, which shows the companion clears only Storage1.
void FillStorage() {
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kStorage1, "E7A2C1F0" + std::to_string(i), "entry", REG_BINARY).Ok());
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kStorage2, "9B3D", "password", REG_BINARY).Ok());
}

// Waits for the companion, which runs on its own, to have cleared the form entries.
bool FormEntriesClearedWithin(DWORD ms) {
    // Polls every 100 ms, so 60000 ms allows up to 600 checks; a missing key gives -1 and never
    // counts as cleared, and the loop returns false once time runs out.
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (ValueCount(HKEY_CURRENT_USER, kStorage1) == 0) return true;
        Sleep(100);
    }
    return false;
}

class IERegistryCleaners : public ::testing::Test {
protected:
    void SetUp() override {
        // Hands out the fixture's fake, with an AddRef for the caller as COM out-parameters
        // expect; the fake lives as long as the fixture.
        SetUrlHistoryFactory([this](IUrlHistoryStg2** out) {
            history.AddRef();
            *out = &history;
            return S_OK;
        });
        // Dropping the IE key first gives every test a blank start whatever an earlier test left.
        EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, kIE));
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, std::string(kIE) + "\\Main", "Start Page", "about:blank", REG_SZ).Ok());
        EXPECT_TRUE(
            SetValue(HKEY_CURRENT_USER, std::string(kIE) + "\\TypedURLsBackup", "url1", "http://kept.example/", REG_SZ)
                .Ok());
    }
    void TearDown() override {
        // Clears the hook so that no later caller reaches the fake of a fixture that no longer
        // exists.
        SetUrlHistoryFactory(nullptr);
    }
    void ExpectSiblingsKept() {
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kIE) + "\\Main", "Start Page"), "about:blank");
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kIE) + "\\TypedURLsBackup", "url1"),
                  "http://kept.example/");
    }
    // Expects exactly one row, whose task is the object's text with the Stat4 suffix and whose
    // status carries the " @ " marker; the text is checked to be non-empty first, so that a
    // missing language entry cannot match by accident.
    void ExpectClearedRow(const char* objectKey) {
        ASSERT_EQ(run.log.Rows().size(), 1u);
        ASSERT_FALSE(LangText(objectKey).empty()) << objectKey;
        EXPECT_EQ(run.log.Rows()[0].task, LangText(objectKey) + LangText("KESH_Stat4"));
        EXPECT_NE(run.log.Rows()[0].status.find(" @ "), std::string::npos);
    }
    vt::FakeUrlHistory history;
    // The run the cleaners work for: the seeding's removals are none of its.
    vt::TestRun run;
};

TEST_F(IERegistryCleaners, TypedUrlsKeyGoesWithTheHistoryAndSiblingsStay) {
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped, "url" + std::to_string(i),
                             "http://typed" + std::to_string(i) + "/", REG_SZ)
                        .Ok());
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped + "\\Sub", "x", "y", REG_SZ).Ok());
    history.entries = {{L"http://visited.example/", L"Visited"}};

    // The Sub subkey is not counted on its own: the seven values are removed one by one, then the
    // key goes once together with its subkey.
    ClearTypedUrls(run);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTyped));
    EXPECT_TRUE(history.entries.empty());
    EXPECT_EQ(vt::KeysRemoved(run.removals), 8) << "seven values, then the key with its subkey";
    ExpectSiblingsKept();
    ExpectClearedRow("KESH_Obj3");  // the history store adds no row of its own

    // A missing key still gives the row; nothing more went.
    run.log.Clear();
    // The key is already gone, so the count stays at 8 and only the row is added again.
    ClearTypedUrls(run);
    EXPECT_EQ(vt::KeysRemoved(run.removals), 8);
    ExpectClearedRow("KESH_Obj3");
}

TEST_F(IERegistryCleaners, TypedUrlsGoEvenWhenTheHistoryStoreFails) {
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped, "url1", "http://typed/", REG_SZ).Ok());
    // Enumeration of the fake history fails, yet the registry key must still go and the row must
    // still say cleared.
    history.enumResult = E_NOTIMPL;
    ClearTypedUrls(run);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTyped));
    ExpectClearedRow("KESH_Obj3");
}

TEST_F(IERegistryCleaners, IntelliFormsKeyGoesWithEverythingBelowIt) {
    FillStorage();
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kForms, "AskUser", "1", REG_SZ).Ok());
    ClearIntelliForms(run);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kForms));
    // The whole IntelliForms key goes in one removal, not value by value as TypedURLs does.
    EXPECT_EQ(vt::KeysRemoved(run.removals), 1);
    ExpectSiblingsKept();
    ExpectClearedRow("KESH_Obj25");
}

TEST_F(IERegistryCleaners, AbortedRunTouchesNothing) {
    FillStorage();
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped, "url1", "http://typed/", REG_SZ).Ok());
    history.entries = {{L"http://visited.example/", L"Visited"}};
    TheStartupInfo().userName = "Aborted User";
    // The user name set just above selects the store path under HKEY_LOCAL_MACHINE; the test drops
    // that user's key at its end.
    const std::string store = ProtectedStorageAutoCompleteKey();
    EXPECT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, store + "\\A").Ok());
    run.state.abort = true;

    ClearIntelliForms(run);
    ClearIEAutoComplete(run);
    ClearTypedUrls(run);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kForms));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kTyped));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\A"));
    EXPECT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(vt::KeysRemoved(run.removals), 0);
    // Only the typed-URL cleaner reports a stopped run.
    ASSERT_EQ(run.log.Rows().size(), 1u);
    EXPECT_EQ(run.log.Rows()[0].task, LangText("KESH_Obj3"));
    EXPECT_EQ(run.log.Rows()[0].status, LangText("KESH_Stat2"));
    // Gives a companion that was wrongly started time to act; Storage1 still holding 4 values
    // shows that it never ran.
    Sleep(500);  // the companion must not have been started
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kStorage1), 4);
    EXPECT_TRUE(
        vt::DropKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Protected Storage System Provider\\Aborted User"));
}

TEST_F(IERegistryCleaners, AutoCompleteDeletesStoreSubkeysUpToOneWithChildrenAndStartsTheCompanion) {
    // Quotes, parentheses and percent signs pass into the store path unchanged, as the expected
    // string shows: nothing is escaped or expanded.
    TheStartupInfo().userName = "Jane Doe (o'Brien) %s%";
    const std::string store = ProtectedStorageAutoCompleteKey();
    EXPECT_EQ(store,
              "SOFTWARE\\Microsoft\\Protected Storage System Provider\\Jane Doe (o'Brien) %s%\\Data\\"
              "e161255a-37c3-11d2-bcaa-00c04fd929db\\e161255a-37c3-11d2-bcaa-00c04fd929db");
    // The walk deletes A1 and A2, is refused at B because B has a child, and then stops, so C is
    // left as well.
    for (const char* sub : {"\\A1", "\\A2", "\\B\\Inner", "\\C"})
        EXPECT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, store + sub).Ok());
    EXPECT_TRUE(SetValue(HKEY_LOCAL_MACHINE, store, "Kept", "1", REG_SZ).Ok());
    // A key beside the last path part, outside the store, which must survive.
    const std::string sibling = store.substr(0, store.rfind('\\')) + "\\other";
    EXPECT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, sibling).Ok());
    FillStorage();

    ClearIEAutoComplete(run);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\A1"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\A2"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\B\\Inner"));  // refused: it has a subkey
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\C"));         // after the refusal
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, store, "Kept"), "1");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, sibling));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 2) << "A1 and A2";
    // The refused subkey is a failure row of its own, and the item's row says what went and that some failed.
    ASSERT_EQ(run.log.Rows().size(), 2u);
    EXPECT_TRUE(run.log.Rows()[0].failed);
    EXPECT_EQ(run.log.Rows()[0].task, "HKEY_LOCAL_MACHINE\\" + store + "\\B");
    EXPECT_EQ(run.log.Rows()[0].status, SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(run.log.Rows()[1].failed);
    EXPECT_EQ(run.log.Rows()[1].task, LangText("KESH_Obj23"));
    // A1, A2 and the companion's start.
    EXPECT_EQ(run.log.Rows()[1].status, PartlyFailedText(3, 0, 1));

    // The companion, started with "1", clears the form entries and nothing beside them.
    EXPECT_TRUE(FormEntriesClearedWithin(60000));
    // The companion removes the values but leaves the key itself.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kStorage1));
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kStorage2), 1);
    ExpectSiblingsKept();
    EXPECT_TRUE(vt::DropKey(HKEY_LOCAL_MACHINE,
                              "SOFTWARE\\Microsoft\\Protected Storage System Provider\\Jane Doe (o'Brien) %s%"));
}

// A user name outside the code page names the store key itself, not a key of question marks beside it.
TEST_F(IERegistryCleaners, AutoCompleteStoreOfAUserNameOutsideTheCodePage) {
    TheStartupInfo().userName = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xE7\x8E\x8B";  // Иван 王
    // The subkeys are created under the store reached through the full name, and a canary sits
    // under the question-mark path; only the first two must go.
    const std::string store = ProtectedStorageAutoCompleteKey();
    const std::string mangled =
        "SOFTWARE\\Microsoft\\Protected Storage System Provider\\???? ?\\Data\\"
        "e161255a-37c3-11d2-bcaa-00c04fd929db\\e161255a-37c3-11d2-bcaa-00c04fd929db";
    for (const char* sub : {"\\\xE6\x97\xA5\xE6\x9C\xAC", "\\\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87"})  // 日本, Ключ
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, store + sub).Ok());
    ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, mangled + "\\Canary").Ok());
    FillStorage();

    ClearIEAutoComplete(run);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\\xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, store + "\\\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, store));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, mangled + "\\Canary"));
    ExpectClearedRow("KESH_Obj23");
    EXPECT_TRUE(FormEntriesClearedWithin(60000));  // the companion ran; let it end before the next test
    // Drops both user keys under HKEY_LOCAL_MACHINE, the real one and the canary's.
    for (const char* user : {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xE7\x8E\x8B", "???? ?"})
        EXPECT_TRUE(vt::DropKey(HKEY_LOCAL_MACHINE,
                                  std::string("SOFTWARE\\Microsoft\\Protected Storage System Provider\\") + user));
}

TEST_F(IERegistryCleaners, MissingCompanionChangesNothingElse) {
    const std::wstring exe = Widen(JoinPath(ExeFolder(), "iea.exe"));
    const std::wstring aside = exe + L".aside";
    // The companion is moved aside so that its start fails; it is moved back before the first
    // ASSERT, which could otherwise return early and leave it missing.
    ASSERT_TRUE(MoveFileW(exe.c_str(), aside.c_str()));
    TheStartupInfo().userName = "Nobody";
    EXPECT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey() + "\\A").Ok());
    ClearIEAutoComplete(run);  // no message box may wait for anyone here
    MoveFileW(aside.c_str(), exe.c_str());
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey() + "\\A"));
    // The companion clears what the registry keys do not hold: not started, the item is not done.
    ASSERT_EQ(run.log.Rows().size(), 2u);
    EXPECT_TRUE(run.log.Rows()[0].failed);
    EXPECT_EQ(run.log.Rows()[0].task, Narrow(exe));
    EXPECT_EQ(run.log.Rows()[0].status, SystemErrorText(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(run.log.Rows()[1].failed);
    EXPECT_EQ(run.log.Rows()[1].task, LangText("KESH_Obj23"));
    // One removal (A) and one failure (the start); the store subkey still went even though the
    // companion could not start.
    EXPECT_EQ(run.log.Rows()[1].status, PartlyFailedText(1, 0, 1));
}

TEST_F(IERegistryCleaners, RunWithTypedUrlsSelected) {
    vt::ScriptedDialogs prompts;
    // Every clean setting is zeroed and then only NetTypedUrls is set, so it is the one item the
    // full run performs; the scripted dialogs answer any prompts.
    for (const SettingDef& d : SettingsCatalogue())
        if (std::string(d.section) == kCleanSettings) TheSettings().Set(d.section, d.name, "0");
    TheSettings().Set(kCleanSettings, "NetTypedUrls", "1");
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped, "url1", "http://typed/", REG_SZ).Ok());
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kTyped, "url2", "http://typed2/", REG_SZ).Ok());
    history.entries = {{L"http://visited.example/", L"Visited"}};

    // This local RunContext hides the fixture's run; the item's row is the second row, with one
    // row before it and "Finished" last.
    RunContext run;
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kTyped));
    EXPECT_TRUE(history.entries.empty());
    ASSERT_GE(run.log.Rows().size(), 3u);
    EXPECT_EQ(run.log.Rows()[1].task, LangText("KESH_Obj3") + LangText("KESH_Stat4"));
    EXPECT_EQ(run.log.Rows().back().task, "Finished");
}

// The companion on its own: only the parameter "1" erases anything.
TEST(Companion, OnlyParameterOneClearsTheFormEntries) {
    // A plain test without the fixture, so it clears IntelliForms itself before seeding.
    EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, kForms));
    FillStorage();
    const std::wstring exe = Widen(JoinPath(ExeFolder(), "iea.exe"));
    // Starts the companion with the given argument tail, waits up to 60 s and returns its exit
    // code, or -1 if it could not start; 99 is kept if the code cannot be read.
    auto run = [&](const std::wstring& args) {
        std::wstring cmd = L"\"" + exe + L"\"" + args;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // The command line is passed as a writable buffer because CreateProcessW may change it.
        if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
        WaitForSingleObject(pi.hProcess, 60000);
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return static_cast<int>(code);
    };
    // Each variant differs from a lone "1": empty, another digit, a leading zero, an extra
    // argument, a quoted blank or a slash prefix; each must fail and leave all four values in
    // place.
    for (const wchar_t* args : {L"", L" 0", L" 2", L" 01", L" 1 1", L" \"1 \"", L" /1"}) {
        EXPECT_NE(run(args), 0) << Narrow(args);
        EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kStorage1), 4) << Narrow(args);
    }
    EXPECT_EQ(run(L" 1"), 0);
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kStorage1), 0);
    EXPECT_EQ(ValueCount(HKEY_CURRENT_USER, kStorage2), 1);
    // Nothing left to clear, or no key at all, is no failure.
    EXPECT_EQ(run(L" 1"), 0);
    EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, kForms));
    EXPECT_EQ(run(L" 1"), 0);
}

}  // namespace
