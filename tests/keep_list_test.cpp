// The never-touch list against real traces in the Wine prefix: what is on it survives every cleaner that
// would remove it (temporary files, the secure-deletion lists, a Windows cleaner's registry tree, a browser
// profile, a plug-in's pattern), with its row, at 0 and 7 passes; the preview names it as kept; and the run's
// last row counts exactly what went.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/CleaningLog.h"
#include "core/KeepList.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "platform/Files.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/UrlCacheFixture.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

// Registry path under HKEY_CURRENT_USER that SetUp drops. Plant then fills it with two values, a
// sibling subkey "Other", and a kept subkey "Keep" that has a child of its own.
const char* kStreamMru = "Software\\Microsoft\\Windows\\CurrentVersion\\StreamMRU";

using vt::Exists;
using vt::MakeDirs;

void Put(const std::string& path, const std::string& bytes) {
    // Creates every folder before the last backslash first, so a file can be planted at any depth.
    // A failed write stops only this helper; the calling test goes on, marked as failed.
    MakeDirs(path.substr(0, path.find_last_of('\\')));
    ASSERT_TRUE(vt::WriteFileBytes(path, bytes)) << path;
}

// Everything below a folder goes (links themselves, never what they point to).
void RemoveTree(const std::string& folder) {
    // The listing's result is ignored. A folder that cannot be listed is only handed to
    // RemoveDirectoryW, which leaves it in place if anything is still inside.
    std::vector<DirEntry> entries;
    (void)ListFolder(folder, entries);
    for (const DirEntry& e : entries) {
        const std::string path = folder + "\\" + Narrow(e.name);
        // Clears read-only and hidden attributes first, so DeleteFileW and RemoveDirectoryW below
        // do not refuse the entry.
        SetFileAttributesW(ApiPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        // A folder carrying a reparse point is a link. Only the link is removed, so SetUp's sweep
        // of C:\kl never empties the targets that the link test joined by links.
        if (e.IsFolder() && (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            vt::RemoveLink(path);
        else if (e.IsFolder())
            RemoveTree(path);
        else
            DeleteFileW(ApiPath(path).c_str());
    }
    // The folder itself goes last, once emptied. For Temp(), SetUp recreates it straight after.
    RemoveDirectoryW(ApiPath(folder).c_str());
}


// Formats every log row as "[task | status]", with a FAILED mark where set. It serves as the
// failure message or trace, so a broken expectation shows the whole log.
std::string Rows() {
    std::string out;
    for (const LogRow& r : TheLog().Rows())
        out += "[" + r.task + " | " + r.status + (r.failed ? " | FAILED" : "") + "]\n";
    return out;
}

// The task is compared without regard to case and the status exactly. Returns true on the first
// row that matches both.
bool HasRow(const std::string& task, const std::string& status) {
    for (const LogRow& r : TheLog().Rows())
        if (EqualsNoCase(r.task, task) && r.status == status) return true;
    return false;
}

const std::string kOnList = "Kept: on the never-touch list";
const std::string kHolds = "Kept: holds something on the never-touch list";

// Trims trailing backslashes from the temporary folder path but stops at three characters, so a
// drive root such as "C:\" keeps its backslash. For example, "...\Temp\" becomes "...\Temp".
std::string Temp() {
    std::string t = TempFolderPath();
    while (t.size() > 3 && t.back() == '\\') t.pop_back();
    return t;
}
// The Default profile's cache data folder. The profile cleaner only finds it once Plant or a test
// writes "Local State" naming the Default profile.
std::string ChromeCache() {
    return SpecialFolderPath(CSIDL_LOCAL_APPDATA) + "\\Google\\Chrome\\User Data\\Default\\Cache\\Cache_Data";
}

// Before each test, resets every global a run reads: run state, log, secure lists, browser
// selections, every per-browser item and clean setting, the plug-ins and the keep list. Only what
// a test turns on is then cleaned.
class KeepFixture : public ::testing::Test {
protected:
    // The number of overwrite passes for erasing. KeepListRun overrides it with its parameter, so
    // the same run is checked both without and with overwriting.
    virtual int Passes() const { return 0; }
    void SetUp() override {
        vl::Run() = RunState{};
        TheLog().Clear();
        TheSecureLists() = SecureLists{};
        TheBrowserSelections() = BrowserSelections{{}, {}, {}};
        for (int p = 0; p < kItemPanelCount; ++p)
            for (int i = 0; i < kBrowserItemCount; ++i)
                TheProfileItemSelections().at(ItemPanel(p), BrowserItem(i)) = false;
        // Sets every clean setting in the catalogue to "0" except NoOverWrites, which is numeric
        // and is set from Passes() on the next line.
        for (const SettingDef& d : SettingsCatalogue())
            if (EqualsNoCase(d.section, kCleanSettings) && std::string(d.name) != "NoOverWrites")
                TheSettings().Set(kCleanSettings, d.name, "0");
        TheSettings().noOverWrites = static_cast<int16_t>(Passes());
        // The temporary folder holds only what the test plants, so the counts are the test's own.
        RemoveTree(Temp());
        MakeDirs(Temp());
        // C:\kl is the tests' own scratch tree. Clearing it and the Google folder means no file
        // from an earlier test enters the counts.
        RemoveTree("C:\\kl");
        RemoveTree(SpecialFolderPath(CSIDL_LOCAL_APPDATA) + "\\Google");
        vt::DropKey(HKEY_CURRENT_USER, kStreamMru);
        // Deletes each *.eep file in the plug-ins folder, so LoadPlugins sees only what a test
        // writes. FindFirstFileW yields bare names, so the full path is rebuilt for DeleteFileW.
        WIN32_FIND_DATAW f;
        HANDLE h = FindFirstFileW(Widen(PluginsFolder() + "\\*.eep").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileW(Widen(PluginsFolder() + "\\" + Narrow(f.cFileName)).c_str());
            while (FindNextFileW(h, &f));
            FindClose(h);
        }
        // Changed() follows the edit to Entries(), as it does throughout these tests before a run
        // or lookup relies on the list.
        TheKeepList().Entries().clear();
        TheKeepList().Changed();
    }
    // Clears the globals a test filled, so the secure lists, plug-ins and keep entries do not
    // carry over into later tests in the same process.
    void TearDown() override {
        TheSecureLists() = SecureLists{};
        ThePluginList().Reset({});
        TheKeepList().Entries().clear();
        TheKeepList().Changed();
    }

    // Traces of every kind of cleaner, some of them on the list. Returns the bytes of what may go.
    int64_t Plant() {
        // Plants five things that must go, with 1000, 2000, 300, 40 and 5 bytes. The return value
        // adds them to 3345; the listed files' bytes are left out because they must not go.
        const std::string t = Temp();
        // Listed through its "%TEMP%" form below, so the entry must be expanded before it can
        // match.
        Put(t + "\\keep_me.tmp", "kept temp file");
        Put(t + "\\gone1.tmp", std::string(1000, 'a'));
        // Listed as a folder (the entry ends in a backslash), so files two levels down stay too.
        Put(t + "\\keptdir\\inner.tmp", "kept folder's file");
        Put(t + "\\keptdir\\deeper\\inner2.tmp", "kept folder's deeper file");
        // holder would go whole as a temporary folder. keep2.tmp is listed while gone2.tmp goes,
        // so holder must remain and be reported with kHolds.
        Put(t + "\\holder\\keep2.tmp", "kept inside a folder that goes otherwise");
        Put(t + "\\holder\\gone2.tmp", std::string(2000, 'b'));

        // The key gets two values and a subkey "Other", all meant to go. "Keep" and its child
        // "Below" stay, because only "Keep" is listed and "Below" lies under it.
        CreateKey(HKEY_CURRENT_USER, kStreamMru);
        SetValue(HKEY_CURRENT_USER, kStreamMru, "v1", "one", REG_SZ);
        SetValue(HKEY_CURRENT_USER, kStreamMru, "v2", "two", REG_SZ);
        SetValue(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Other", "x", "other", REG_SZ);
        SetValue(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Keep", "x", "kept", REG_SZ);
        SetValue(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Keep\\Below", "y", "kept below", REG_SZ);

        // Names the Default profile so that the Chrome cache item finds ChromeCache(). f_000001
        // goes, keep.bin stays.
        Put(SpecialFolderPath(CSIDL_LOCAL_APPDATA) + "\\Google\\Chrome\\User Data\\Local State",
            R"({"profile":{"info_cache":{"Default":{"name":"Me"}}}})");
        Put(ChromeCache() + "\\keep.bin", "kept cache file");
        Put(ChromeCache() + "\\f_000001", std::string(300, 'c'));

        // The plug-in pattern C:\kl\app\*.log matches both files; keep.log is spared only by the
        // list.
        Put("C:\\kl\\app\\a.log", std::string(40, 'l'));
        Put("C:\\kl\\app\\keep.log", "kept log");
        // "Selected=1" turns the plug-in on. LoadPlugins reads it after the file is written.
        std::string plugin = "[Info]\r\nDescription=test\r\nSelected=1\r\nDelFile1=C:\\kl\\app\\*.log\r\n";
        MakeDirs(PluginsFolder());
        EXPECT_TRUE(vt::WriteFileBytes(PluginFilePath("KlApp"), plugin));
        LoadPlugins();

        // Both files are on the secure-deletion file list, but only listkept.doc is on the keep
        // list.
        Put("C:\\kl\\listed.doc", std::string(5, 'd'));
        Put("C:\\kl\\listkept.doc", "kept listed file");
        TheSecureLists().files = {"C:\\kl\\listed.doc", "C:\\kl\\listkept.doc"};

        // Turns on the temporary-file and registry cleaners and Chrome's cache item; SetUp
        // switched off all the rest.
        for (const char* item : {"TempFiles", "RegistryStreams"}) TheSettings().Set(kCleanSettings, item, "1");
        TheProfileItemSelections().at(ItemPanel::Chrome, BrowserItem::Cache) = true;

        // The entries mix forms: an environment variable, a folder with a trailing backslash, a
        // key with the HKCU short root, and plain file paths.
        TheKeepList().Entries() = {"%TEMP%\\keep_me.tmp",          Temp() + "\\keptdir\\",
                                   Temp() + "\\holder\\keep2.tmp", "HKCU\\" + std::string(kStreamMru) + "\\Keep",
                                   ChromeCache() + "\\keep.bin",   "C:\\kl\\app\\keep.log",
                                   "C:\\kl\\listkept.doc"};
        TheKeepList().Changed();
        // Equals 3345, the sum of the five sizes planted above to go.
        return 1000 + 2000 + 300 + 40 + 5;
    }

    // Lists every file that must survive. keptdir's two nested files are named one by one, because
    // the entry names only their folder.
    std::vector<std::string> KeptPaths() const {
        const std::string t = Temp();
        return {t + "\\keep_me.tmp",       t + "\\keptdir\\inner.tmp",   t + "\\keptdir\\deeper\\inner2.tmp",
                t + "\\holder\\keep2.tmp", ChromeCache() + "\\keep.bin", "C:\\kl\\app\\keep.log",
                "C:\\kl\\listkept.doc"};
    }

    void ExpectKeptRows() const {
        const std::string t = Temp();
        // The registry rows below use the long root, HKEY_CURRENT_USER, although the entry was
        // written with HKCU.
        EXPECT_TRUE(HasRow(t + "\\keep_me.tmp", kOnList)) << Rows();
        EXPECT_TRUE(HasRow(t + "\\keptdir\\", kOnList)) << Rows();
        EXPECT_TRUE(HasRow(t + "\\holder\\keep2.tmp", kOnList)) << Rows();
        EXPECT_TRUE(HasRow(t + "\\holder\\", kHolds)) << Rows();
        EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\" + std::string(kStreamMru) + "\\Keep", kOnList)) << Rows();
        EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\" + std::string(kStreamMru), kHolds)) << Rows();
        EXPECT_TRUE(HasRow(ChromeCache() + "\\keep.bin", kOnList)) << Rows();
        EXPECT_TRUE(HasRow("C:\\kl\\app\\keep.log", kOnList)) << Rows();
        EXPECT_TRUE(HasRow("C:\\kl\\listkept.doc", kOnList)) << Rows();
        // Nothing kept is told as a failure, and no row claims a kept thing erased.
        for (const LogRow& r : TheLog().Rows()) {
            EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
            for (const std::string& p : KeptPaths())
                EXPECT_FALSE(EqualsNoCase(r.task, p + LangText("KESH_Stat7"))) << r.task;
        }
    }

    vt::ScriptedDialogs prompts_;
};

// Its parameter is the pass count that Passes() hands to the fixture.
class KeepListRun : public KeepFixture, public ::testing::WithParamInterface<int> {
protected:
    int Passes() const override { return GetParam(); }
};

}  // namespace

TEST_P(KeepListRun, KeptTracesSurviveEveryCleanerWithTheirRowsAndTheAccountCountsWhatWent) {
    const int64_t bytes = Plant();

    // The preview first: it names the kept things as kept and counts what would go.
    RunContext preview;
    preview.preview = true;
    const RunSummary would = RunCleaning(preview);
    ASSERT_TRUE(would.ran);
    ExpectKeptRows();
    // After the run's opening row, one row per item, largest first, before the details.
    ASSERT_GT(TheLog().Rows().size(), 6u);
    EXPECT_EQ(TheLog().Rows()[0].task, LangText("KESH_LogPreviewStart"));
    const std::vector<LogRow> rows(TheLog().Rows().begin() + 1, TheLog().Rows().end());
    // The tallies follow Plant in falling byte order: 2 temporary items of 1000+2000 bytes, then
    // the cache file's 300, the log's 40, the listed file's 5, and 3 registry items with no bytes.
    const std::pair<const char*, std::string> firstRows[] = {{"KESH_Clean3", TallyText(2, 3000)},
                                                             {"KESH_PvProfiles", TallyText(1, 300)},
                                                             {"KESH_Plugin", TallyText(1, 40)},
                                                             {"KESH_PvFiles", TallyText(1, 5)},
                                                             {"KESH_Clean7", TallyText(3, 0)}};
    for (size_t i = 0; i < std::size(firstRows); ++i) {
        EXPECT_EQ(rows[i].task, LangText(firstRows[i].first)) << i << "\n" << Rows();
        EXPECT_EQ(rows[i].status, firstRows[i].second) << i;
    }
    EXPECT_TRUE(Exists(Temp() + "\\gone1.tmp"));
    const LogRow& last = TheLog().Rows().back();
    EXPECT_EQ(last.task, "Finished");
    // rfind with position 0 only checks that the status begins with this text; whatever follows
    // the last "; " is not compared.
    EXPECT_EQ(last.status.rfind("Would remove: 5 files and folders (" + BytesText(bytes) +
                                    "), 3 registry keys and values, 0 cache entries; ",
                                0),
              0u)
        << last.status;

    // The log is cleared so that ExpectKeptRows below judges the real run's rows, not the
    // preview's.
    TheLog().Clear();
    RunContext clean;
    const RunSummary done = RunCleaning(clean);
    ASSERT_TRUE(done.ran);
    SCOPED_TRACE(Rows());
    for (const std::string& p : KeptPaths()) EXPECT_TRUE(Exists(p)) << p;
    EXPECT_EQ(vt::ReadFileBytes(Temp() + "\\keep_me.tmp"), "kept temp file");  // not a byte overwritten
    // On the secure file list yet unchanged to the byte, at 7 passes as well as 0.
    EXPECT_EQ(vt::ReadFileBytes("C:\\kl\\listkept.doc"), "kept listed file");
    for (const char* gone : {"\\gone1.tmp", "\\holder\\gone2.tmp"}) EXPECT_FALSE(Exists(Temp() + gone)) << gone;
    EXPECT_FALSE(Exists(ChromeCache() + "\\f_000001"));
    EXPECT_FALSE(Exists("C:\\kl\\app\\a.log"));
    EXPECT_FALSE(Exists("C:\\kl\\listed.doc"));
    // The registry tree was emptied around the kept key.
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Keep", "x"), "kept");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Keep\\Below", "y"), "kept below");
    // Removing "Other", v1 and v2 is what makes the three registry keys and values in the account.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Other"));
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, kStreamMru, "v1").has_value());
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, kStreamMru, "v2").has_value());
    ExpectKeptRows();
    // The file list is used up, the kept entry too: it was dealt with.
    EXPECT_TRUE(TheSecureLists().files.empty());

    // The account: what the test planted to go, nothing else; the preview said the same.
    EXPECT_EQ(done.filesAndFolders, 5);  // gone1, gone2, a cache file, a plug-in's log, a listed file
    // Exactly Plant's 3345 bytes: no kept file adds to the removed bytes.
    EXPECT_EQ(done.removedBytes, bytes);
    EXPECT_EQ(done.keysAndValues, 3);  // two values and the key "Other"
    EXPECT_EQ(done.cacheEntries, 0);
    EXPECT_EQ(done.failedRows, 0);
    // Preview and run count the same kept things. At least 9 is the seven kOnList rows plus the
    // two kHolds rows that ExpectKeptRows requires.
    EXPECT_EQ(done.kept, would.kept);
    EXPECT_GE(done.kept, 9);
    EXPECT_EQ(would.filesAndFolders, done.filesAndFolders);
    EXPECT_EQ(would.removedBytes, done.removedBytes);
    EXPECT_EQ(would.keysAndValues, done.keysAndValues);
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    // The last row's status must be exactly the account text built from the summary.
    EXPECT_EQ(TheLog().Rows().back().status, RunAccountText(done));
    EXPECT_EQ(RunAccountText(done).rfind("Removed: 5 files and folders (" + BytesText(bytes) +
                                             "), 3 registry keys and values, 0 cache entries; " +
                                             std::to_string(done.kept) + " kept, 0 failed; ",
                                         0),
              0u)
        << RunAccountText(done);
}

// Runs the whole scenario without overwriting and with 7 passes.
INSTANTIATE_TEST_SUITE_P(Passes, KeepListRun, ::testing::Values(0, 7));

// A folder on the list that is a link keeps what it leads to; a path with ".." is the folder it resolves to;
// a kept file reached through a link on the way is still kept.
TEST_F(KeepFixture, LinksAndDotDotsAreJudgedByWhereTheyLead) {
    Put("C:\\kl\\target\\t.txt", "kept through the link");
    Put("C:\\kl\\dotdot\\d.txt", "kept through the dots");
    Put("C:\\kl\\dotdot\\other.txt", "goes");
    Put("C:\\kl\\real\\sub\\r.txt", "kept, erased by way of a link");
    // C:\kl\link leads to C:\kl\target, and C:\kl\via leads to C:\kl\real.
    ASSERT_TRUE(vt::MakeFolderLink("C:\\kl\\target", "C:\\kl\\link"));
    ASSERT_TRUE(vt::MakeFolderLink("C:\\kl\\real", "C:\\kl\\via"));
    // The middle entry goes through C:\kl\x, which does not exist. It still matches once ".."
    // resolves it to C:\kl\dotdot\d.txt.
    TheKeepList().Entries() = {"C:\\kl\\link\\", "C:\\kl\\x\\..\\dotdot\\d.txt", "C:\\kl\\real\\sub\\r.txt"};
    TheKeepList().Changed();
    // The secure lists name the target folder directly, and reach the real file only through the
    // via link.
    TheSecureLists().dirs = {"C:\\kl\\target\\", "C:\\kl\\dotdot\\"};
    TheSecureLists().files = {"C:\\kl\\via\\sub\\r.txt"};

    RunContext clean;
    ASSERT_TRUE(RunCleaning(clean).ran);
    SCOPED_TRACE(Rows());
    EXPECT_TRUE(Exists("C:\\kl\\target\\t.txt"));
    // Listing the link keeps the target, and the row names the folder as the secure list gave it.
    EXPECT_TRUE(HasRow("C:\\kl\\target\\", kOnList));
    EXPECT_TRUE(Exists("C:\\kl\\dotdot\\d.txt"));
    EXPECT_FALSE(Exists("C:\\kl\\dotdot\\other.txt"));
    EXPECT_TRUE(HasRow("C:\\kl\\dotdot\\d.txt", kOnList));
    EXPECT_TRUE(HasRow("C:\\kl\\dotdot\\", kHolds));
    EXPECT_TRUE(Exists("C:\\kl\\real\\sub\\r.txt"));
    // The row keeps the path the file list used, through the link, although the entry names the
    // real path.
    EXPECT_TRUE(HasRow("C:\\kl\\via\\sub\\r.txt", kOnList));
    for (const LogRow& r : TheLog().Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
    vt::RemoveLink("C:\\kl\\link");
    vt::RemoveLink("C:\\kl\\via");
}

// Plug-in key lists and value lists: a kept key keeps its values, a kept subkey stays while its siblings go.
TEST_F(KeepFixture, PluginKeyAndValueListsPassKeptKeys) {
    // Subkey "Kept" stays while its siblings A and C go. Both values stay because their whole
    // "Values" key is listed.
    const std::string base = "Software\\KlApp";
    for (const char* k : {"List\\A", "List\\Kept", "List\\C"}) CreateKey(HKEY_CURRENT_USER, base + "\\" + k);
    SetValue(HKEY_CURRENT_USER, base + "\\Values", "a", "1", REG_SZ);
    SetValue(HKEY_CURRENT_USER, base + "\\Values", "b", "2", REG_SZ);
    MakeDirs(PluginsFolder());
    // DelRegKeyList1 points at the key whose subkeys the plug-in removes, and DelRegValueList1 at
    // the key whose values it removes.
    ASSERT_TRUE(vt::WriteFileBytes(
        PluginFilePath("KlKeys"), "[Info]\r\nDescription=t\r\nSelected=1\r\nDelRegKeyList1=HKEY_CURRENT_USER\\" + base +
                                      "\\List\r\nDelRegValueList1=HKEY_CURRENT_USER\\" + base + "\\Values\r\n"));
    LoadPlugins();
    // The second entry uses a lowercase long root and a trailing backslash, so matching must
    // ignore both.
    TheKeepList().Entries() = {"HKCU\\" + base + "\\List\\Kept", "hkey_current_user\\" + base + "\\Values\\"};
    TheKeepList().Changed();

    RunContext clean;
    ASSERT_TRUE(RunCleaning(clean).ran);
    SCOPED_TRACE(Rows());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, base + "\\List\\A"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, base + "\\List\\Kept"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, base + "\\List\\C"));
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, base + "\\Values", "a"), "1");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, base + "\\Values", "b"), "2");
    EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\" + base + "\\List\\Kept", kOnList));
    EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\" + base + "\\Values", kOnList));
    // Removes the whole test key, kept parts included, since SetUp does not clear this path.
    vt::DropKey(HKEY_CURRENT_USER, base);
}

TEST(KeepListEntries, KindsRowsAndTheListFile) {
    struct Case {
        const char* entry;
        KeepEntryKind kind;
    } cases[] = {
        {"C:\\a\\b.txt", KeepEntryKind::File},
        {"C:\\a\\b\\", KeepEntryKind::Folder},
        {"%TEMP%\\x.tmp", KeepEntryKind::File},
        {"HKCU\\Software\\X", KeepEntryKind::Key},
        {"HKEY_LOCAL_MACHINE\\Software\\X\\", KeepEntryKind::Key},
        {"hklm\\Software", KeepEntryKind::Key},
        {"HKCU\\", KeepEntryKind::Invalid},  // a whole root
        {"C:\\", KeepEntryKind::Invalid},
        {"relative\\path", KeepEntryKind::Invalid},
        {"C:\\a\\*.txt", KeepEntryKind::Invalid},
        {"   ", KeepEntryKind::Invalid},
    };
    // Valid kinds are a file path, a folder ending in a backslash, an environment-variable path
    // and keys with either root form. A bare root, a drive root, a relative path, a wildcard or
    // blanks give Invalid.
    for (const Case& c : cases) EXPECT_EQ(KindOfKeepEntry(c.entry), c.kind) << c.entry;

    // Log rows name what "Never delete" adds.
    Put("C:\\kl2\\dir\\f.txt", "x");
    // KeepEntryFromRow strips the KESH_Stat7 suffix a row adds after a path. The next case shows
    // it does so for a file that does not exist and has blanks in its name.
    EXPECT_EQ(KeepEntryFromRow("C:\\kl2\\dir\\f.txt" + LangText("KESH_Stat7")), "C:\\kl2\\dir\\f.txt");
    EXPECT_EQ(KeepEntryFromRow("C:\\kl2\\gone with blanks.txt" + LangText("KESH_Stat7")),
              "C:\\kl2\\gone with blanks.txt");
    // C:\kl2\dir exists as a folder (Put made it), so the entry gains a trailing backslash.
    EXPECT_EQ(KeepEntryFromRow("C:\\kl2\\dir"), "C:\\kl2\\dir\\");
    // A "key,value" row yields only the key. A short root is expanded, and rows naming neither a
    // path nor a key yield "".
    EXPECT_EQ(KeepEntryFromRow("HKEY_CURRENT_USER\\Software\\X,value"), "HKEY_CURRENT_USER\\Software\\X");
    EXPECT_EQ(KeepEntryFromRow("HKCU\\Software\\Y"), "HKEY_CURRENT_USER\\Software\\Y");
    EXPECT_EQ(KeepEntryFromRow("Finished"), "");
    EXPECT_EQ(KeepEntryFromRow("http://example.com/page.html"), "");

    // Keep.dat: a byte-order mark is read, keys are added with their root written out, nothing twice.
    TheKeepList().Entries().clear();
    ASSERT_TRUE(vt::WriteFileBytes(KeepListPath(),
                                   "\xEF\xBB\xBF"
                                   "C:\\kl2\\\xC3\xA4.txt\r\nHKCU\\Software\\Z\r\n"));
    // The loaded entries keep the form they were written in; "HKCU" is not expanded when loading.
    EXPECT_EQ(LoadKeepList(), ListRead::Loaded);
    EXPECT_EQ(TheKeepList().Entries(), (TextList{"C:\\kl2\\\xC3\xA4.txt", "HKCU\\Software\\Z"}));
    // The path matches although its letters differ in case from the entry.
    EXPECT_TRUE(TheKeepList().KeepsPath("c:\\KL2\\\xC3\x84.TXT"));
    // A listed key covers its subkeys, and with the second argument true it also covers a
    // "key,value" form. "Zed" is not a subkey of "Z" and does not match.
    EXPECT_TRUE(TheKeepList().KeepsKey("HKEY_CURRENT_USER\\Software\\Z\\Sub"));
    EXPECT_TRUE(TheKeepList().KeepsKey("HKEY_CURRENT_USER\\Software\\Z,value", true));
    EXPECT_FALSE(TheKeepList().KeepsKey("HKEY_CURRENT_USER\\Software\\Zed"));
    // HoldsKey is true for a parent of a listed key, the case reported as kHolds during a run.
    EXPECT_TRUE(TheKeepList().HoldsKey("HKEY_CURRENT_USER\\Software"));
    // The short root is written out in full, so the same key with its long root counts as a
    // duplicate and is refused, as is text that is no entry.
    EXPECT_TRUE(AddKeepEntry("hkcu\\Software\\New"));
    EXPECT_FALSE(AddKeepEntry("HKEY_CURRENT_USER\\Software\\New"));
    EXPECT_FALSE(AddKeepEntry("not a path"));
    EXPECT_EQ(TheKeepList().Entries().back(), "HKEY_CURRENT_USER\\Software\\New");
    // Saving and loading again must give back the same three entries.
    ASSERT_TRUE(SaveKeepList());
    TextList back;
    EXPECT_EQ(LoadListFile(back, KeepListPath()), ListRead::Loaded);
    EXPECT_EQ(back, TheKeepList().Entries());

    // An unreadable Keep.dat is never saved over.
    HANDLE held = CreateFileW(Widen(KeepListPath()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LoadKeepList(), ListRead::Unreadable);
    CloseHandle(held);
    TheKeepList().Entries() = {"C:\\other.txt"};
    // After that failed load, saving is refused. Keep.dat still holds the three entries saved
    // before, not the one entry set here.
    EXPECT_FALSE(SaveKeepList());
    EXPECT_EQ(LoadListFile(back, KeepListPath()), ListRead::Loaded);
    EXPECT_EQ(back.size(), 3u);
    DeleteFileW(Widen(KeepListPath()).c_str());
    TheKeepList().Entries().clear();
    TheKeepList().Changed();
}

// The program itself, unattended: Keep.dat beside it is read, /preview names the kept file, /clean leaves it,
// and both end with their account.
TEST_F(KeepFixture, TheProgramReadsKeepDatForPreviewAndClean) {
    // Only gone.txt's 5 bytes ("goes!") should go. Two things are kept: the listed file and, with
    // kHolds, the folder holding it.
    Put("C:\\kl\\dir\\kept.txt", "kept");
    Put("C:\\kl\\dir\\gone.txt", "goes!");
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\dirs.dat", "C:\\kl\\dir\\\r\n"));
    ASSERT_TRUE(vt::WriteFileBytes(KeepListPath(), "C:\\kl\\dir\\kept.txt\r\n"));
    // Switching every stored clean item off means only the named folder is cleaned.
    vt::ResetSettingsStore();
    vt::StoreAllCleanItemsOff();

    vt::ProcessResult r = vt::RunProcess("C:\\velloran\\Velloran.exe", "/preview");
    EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
    // Preview output lines are a task and a status joined by a tab and ended by CRLF.
    EXPECT_NE(r.out.find("C:\\kl\\dir\\kept.txt\t" + kOnList + "\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("C:\\kl\\dir\\\t" + kHolds + "\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Finished\tWould remove: 1 files and folders (5 Bytes), 0 registry keys and values, 0 cache "
                         "entries; 2 kept, 0 failed; "),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(Exists("C:\\kl\\dir\\gone.txt"));

    // The report file joins the task and status with ", " where standard output used a tab.
    r = vt::RunProcess("C:\\velloran\\Velloran.exe", "/clean /report C:\\kl\\report.txt");
    EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
    EXPECT_EQ(vt::ReadFileBytes("C:\\kl\\dir\\kept.txt"), "kept");
    EXPECT_FALSE(Exists("C:\\kl\\dir\\gone.txt"));
    const std::string report = vt::ReadFileBytes("C:\\kl\\report.txt");
    EXPECT_NE(report.find("C:\\kl\\dir\\kept.txt, " + kOnList + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Finished, Removed: 1 files and folders (5 Bytes), 0 registry keys and values, 0 cache "
                          "entries; 2 kept, 0 failed; "),
              std::string::npos)
        << report;
    EXPECT_EQ(vt::ReadFileBytes(KeepListPath()), "C:\\kl\\dir\\kept.txt\r\n");  // a run never rewrites it
    // Erasing it by name is refused the same way.
    r = vt::RunProcess("C:\\velloran\\Velloran.exe", "/erase C:\\kl\\dir\\kept.txt /passes 7");
    // Exit code 1 marks the refusal, and the output names the file with kOnList.
    EXPECT_EQ(r.exitCode, 1u) << r.out << r.err;
    EXPECT_NE(r.out.find("C:\\kl\\dir\\kept.txt\t" + kOnList), std::string::npos) << r.out;
    EXPECT_EQ(vt::ReadFileBytes("C:\\kl\\dir\\kept.txt"), "kept");
    DeleteFileW(Widen(KeepListPath()).c_str());
    DeleteFileW(L"C:\\velloran\\dirs.dat");
}

// A temporary internet file on the list keeps its cache entry: removing the entry would remove the file.
TEST_F(KeepFixture, ACacheEntryWhoseFileIsKeptStays) {
    // Two entries are added to the URL cache. Only the first one's local file is listed, so the
    // second must go.
    const vt::PlantedEntry kept = vt::AddContentEntry("http://kept.example/page.html", "html", "<p>kept</p>");
    const vt::PlantedEntry other = vt::AddContentEntry("http://other.example/page.html", "html", "<p>goes</p>");
    // Without a local file there would be nothing for the list to name, and the test would prove
    // nothing.
    ASSERT_FALSE(kept.localFile.empty());
    TheKeepList().Entries() = {kept.localFile};
    TheKeepList().Changed();
    TheSettings().Set(kCleanSettings, "IETempFiles", "1");

    RunContext clean;
    const RunSummary done = RunCleaning(clean);
    ASSERT_TRUE(done.ran);
    SCOPED_TRACE(Rows());
    EXPECT_TRUE(vt::CacheHas(kept.name));
    EXPECT_TRUE(Exists(kept.localFile));
    EXPECT_FALSE(vt::CacheHas(other.name));
    EXPECT_TRUE(HasRow(kept.localFile, kOnList));
    // At least the other entry counts as a removed cache entry.
    EXPECT_GE(done.cacheEntries, 1);
    vt::EmptyUrlCache();
}

// A browser item that found only kept things says "Kept", never "Not found" (a preview names each kept thing and
// has no item rows).
TEST_F(KeepFixture, ABrowserItemWhoseThingsAreAllKeptSaysKept) {
    Put(SpecialFolderPath(CSIDL_LOCAL_APPDATA) + "\\Google\\Chrome\\User Data\\Local State",
        R"({"profile":{"info_cache":{"Default":{"name":"Me"}}}})");
    Put(ChromeCache() + "\\keep.bin", "kept cache file");
    TheProfileItemSelections().at(ItemPanel::Chrome, BrowserItem::Cache) = true;
    // The entry lists the whole cache folder, so everything the item finds is kept.
    TheKeepList().Entries() = {ChromeCache() + "\\"};
    TheKeepList().Changed();

    // Runs a preview and then a real run on the same planted files, clearing the log before each.
    for (const bool preview : {true, false}) {
        TheLog().Clear();
        RunContext run;
        run.preview = preview;
        ASSERT_TRUE(RunCleaning(run).ran);
        SCOPED_TRACE(Rows());
        EXPECT_TRUE(Exists(ChromeCache() + "\\keep.bin"));
        EXPECT_TRUE(HasRow(ChromeCache() + "\\keep.bin", kOnList));
        // Only the real run writes the item's own row with kOnList; a preview has no item rows.
        EXPECT_EQ(HasRow("Chrome cache (Default)", kOnList), !preview);
        EXPECT_FALSE(HasRow("Chrome cache (Default)", LangText("KESH_NotFound")));
    }
}

// A recent document's shortcut on the list stays while the others go. (Windows' own clearing of the list would
// take every shortcut, so it is left out then; Wine's leaves the files, which this test cannot tell apart.)
TEST_F(KeepFixture, AKeptRecentShortcutStaysAndTheOthersGo) {
    const std::string recent = SpecialFolderPath(CSIDL_RECENT);
    // Two shortcuts in the recent-documents folder, one of them listed.
    Put(recent + "\\kept.lnk", "shortcut to keep");
    Put(recent + "\\other.lnk", "shortcut");
    TheKeepList().Entries() = {recent + "\\kept.lnk"};
    TheKeepList().Changed();
    TheSettings().Set(kCleanSettings, "RecentDocs", "1");

    RunContext clean;
    ASSERT_TRUE(RunCleaning(clean).ran);
    SCOPED_TRACE(Rows());
    EXPECT_TRUE(Exists(recent + "\\kept.lnk"));
    EXPECT_FALSE(Exists(recent + "\\other.lnk"));
    EXPECT_TRUE(HasRow(recent + "\\kept.lnk", kOnList));
    // The kept shortcut is removed by hand, since SetUp does not clear the recent-documents
    // folder.
    DeleteFileW(Widen(recent + "\\kept.lnk").c_str());
}
