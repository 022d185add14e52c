#include <gtest/gtest.h>

#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "plugin_test_support.h"
#include "plugins/Ini.h"
#include "plugins/PluginPaths.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"
#include "support/TestRun.h"

using namespace vl;
using namespace vt;

namespace {

const char kHKCU[] = "HKEY_CURRENT_USER\\";
const std::string kTestKey = "Software\\VellorandPluginTest";

class PluginExecutorTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        (void)vt::DropKey(HKEY_CURRENT_USER, kTestKey);
    }
    void TearDown() override {
        (void)vt::DropKey(HKEY_CURRENT_USER, kTestKey);
        PluginFixture::TearDown();
    }
    // Writes a ticked plug-in, loads the list and runs.
    void RunOne(const std::string& name, const std::vector<std::string>& lines) {
        std::vector<std::string> all = {"Description=test", "Selected=1"};
        all.insert(all.end(), lines.begin(), lines.end());
        WritePlugin(name, all);
        LoadPlugins();
        RunSelectedPlugins(run);
    }
    std::string Key(const std::string& sub) { return kTestKey + "\\" + sub; }
    std::string Entry(const std::string& sub) { return kHKCU + Key(sub); }
    std::string PluginRowTask(const std::string& name) { return LangText("KESH_Obj22") + name; }
};

// The worked example of the format: every effect it names, and nothing beside them.
TEST_F(PluginExecutorTest, SampleEditorDoesExactlyWhatItLists) {
    const std::string base = "Software\\SampleWorks\\Sample Editor";
    (void)vt::DropKey(HKEY_CURRENT_USER, "Software\\SampleWorks");
    (void)vt::DropKey(HKEY_LOCAL_MACHINE, "Software\\SampleWorks");
    for (const char* sub : {"A", "B", "C"}) CreateKey(HKEY_CURRENT_USER, base + "\\Recent Sessions\\" + sub);
    SetString(HKEY_CURRENT_USER, base + "\\Recent Sessions", "SessionCount");
    SetString(HKEY_CURRENT_USER, base + "\\Recent Files", "File1");
    SetString(HKEY_CURRENT_USER, base + "\\Recent Files", "File2");
    SetString(HKEY_CURRENT_USER, base + "\\Recent Files", "");
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, base + "\\Recent Files\\Pinned").Ok()) << "seeding";
    for (const char* v : {"LastFile", "LastFile1", "LastFile49", "LastFile50", "Theme"})
        SetString(HKEY_CURRENT_USER, base + "\\Settings", v);
    for (const char* v : {"Default", "Default1", "Default49", "Default50", ""}) SetString(HKEY_LOCAL_MACHINE, base, v);

    const StartupInfo& info = TheStartupInfo();
    const std::string logs = info.localAppData + "\\SampleWorks\\Sample Editor";
    for (const char* f : {"\\a.log", "\\b.LOG", "\\hidden.log", "\\notes.txt", "\\Old\\c.log"})
        WriteText(logs + f, "trace");
    SetFileAttributesW(Widen(logs + "\\hidden.log").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string tmp = info.windowsFolder + "\\Temp\\sample-" + info.userName + ".tmp";
    const std::string otherTmp = info.windowsFolder + "\\Temp\\sample-someone.tmp";
    WriteText(tmp, "trace");
    WriteText(otherTmp, "trace");

    WritePlugin(
        "Sample Editor",
        {"Description=Clears the recent-file lists and logs of Sample Editor", "Selected=1",
         "DelRegKeyList1=HKEY_CURRENT_USER\\Software\\SampleWorks\\Sample Editor\\Recent Sessions",
         "DelRegValueList1=HKEY_CURRENT_USER\\Software\\SampleWorks\\Sample Editor\\Recent Files",
         "DelRegValue1=HKEY_CURRENT_USER\\Software\\SampleWorks\\Sample Editor\\Settings,LastFile",
         "DelRegValue2=HKEY_LOCAL_MACHINE\\Software\\SampleWorks\\Sample Editor",
         "DelFile1=%APPDATA%\\SampleWorks\\Sample Editor\\*.log", "DelFile2=%WIN%\\Temp\\sample-%USERNAME%.tmp"});
    LoadPlugins();
    ASSERT_EQ(ThePluginList().Count(), 1u);
    EXPECT_EQ(ThePluginList().Rows()[0].description, "Clears the recent-file lists and logs of Sample Editor");
    RunSelectedPlugins(run);

    // Three subkeys, three listed values, LastFile with two copies, Default with two copies.
    EXPECT_EQ(vt::KeysRemoved(run.removals), 12);
    for (const char* sub : {"A", "B", "C"})
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, base + "\\Recent Sessions\\" + sub)) << sub;
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, base + "\\Recent Sessions", "SessionCount"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, base + "\\Recent Files", "File1"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, base + "\\Recent Files", "File2"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, base + "\\Recent Files", ""));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, base + "\\Recent Files\\Pinned"));
    for (const char* gone : {"LastFile", "LastFile1", "LastFile49"})
        EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, base + "\\Settings", gone)) << gone;
    for (const char* kept : {"LastFile50", "Theme"})
        EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, base + "\\Settings", kept)) << kept;
    for (const char* gone : {"Default", "Default1", "Default49"})
        EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, base, gone)) << gone;
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, base, "Default50"));
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, base, "")) << "the key's unnamed value is not 'Default'";

    for (const char* gone : {"\\a.log", "\\b.LOG", "\\hidden.log"}) EXPECT_FALSE(PathExists(logs + gone)) << gone;
    EXPECT_TRUE(PathExists(logs + "\\notes.txt"));
    EXPECT_TRUE(PathExists(logs + "\\Old\\c.log"));
    EXPECT_FALSE(PathExists(tmp));
    EXPECT_TRUE(PathExists(otherTmp));

    ASSERT_FALSE(run.log.Rows().empty());
    const LogRow& last = run.log.Rows().back();
    EXPECT_EQ(last.task, PluginRowTask("Sample Editor"));
    EXPECT_TRUE(StartsWith(last.status, "Completed : ")) << last.status;
    EXPECT_NE(last.status.find(" @ "), std::string::npos) << last.status;
    (void)vt::DropKey(HKEY_CURRENT_USER, "Software\\SampleWorks");
    (void)vt::DropKey(HKEY_LOCAL_MACHINE, "Software\\SampleWorks");
    DeleteFileW(Widen(otherTmp).c_str());
}

// Value entries: the name is everything after the first comma; no name means "Default"; numbered copies.
TEST_F(PluginExecutorTest, ValueEntryNamesAndCounting) {
    SetString(HKEY_CURRENT_USER, Key("Commas"), "Last,File");
    SetString(HKEY_CURRENT_USER, Key("Commas"), "Last,File7");
    SetString(HKEY_CURRENT_USER, Key("Commas"), "Last");
    SetString(HKEY_CURRENT_USER, Key("Trailing"), "Default");
    SetString(HKEY_CURRENT_USER, Key("Trailing"), "Default3");
    SetString(HKEY_CURRENT_USER, Key("Trailing"), "");
    SetString(HKEY_CURRENT_USER, Key("Blank"), " padded");
    SetString(HKEY_CURRENT_USER, Key("Blank"), "padded");
    RunOne("Values", {"DelRegValue1=" + Entry("Commas") + ",Last,File", "DelRegValue2=" + Entry("Trailing") + ",",
                      "DelRegValue3=" + Entry("Missing") + ",Nothing", "DelRegValue4=" + Entry("Blank") + ", padded "});
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Commas"), "Last,File"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Commas"), "Last,File7"));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Commas"), "Last"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Trailing"), "Default"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Trailing"), "Default3"));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Trailing"), ""));
    // The INI routines drop blanks around a value; the name inside keeps its leading blank.
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Blank"), " padded"));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Blank"), "padded"));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 5) << "Last,File and its copy 7, Default and Default3, ' padded'";
}

// Key lists: subkeys or values go, the key stays; root names are exact; gaps end a list.
TEST_F(PluginExecutorTest, KeyListsRootsAndGaps) {
    for (const char* sub : {"A", "B", "C"}) CreateKey(HKEY_CURRENT_USER, Key("Keys\\" + std::string(sub)));
    SetString(HKEY_CURRENT_USER, Key("Keys"), "kept");
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Key("Lower\\Child")).Ok()) << "seeding";
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Key("AfterGap\\Child")).Ok()) << "seeding";
    SetString(HKEY_CURRENT_USER, Key("Values1"), "v");
    SetString(HKEY_CURRENT_USER, Key("Values3"), "v");
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Key("Values1\\Sub")).Ok()) << "seeding";
    RunOne("Keys",
           {"DelRegKeyList1=" + Entry("Keys"), "DelRegKeyList2=hkey_current_user\\" + Key("Lower"),
            "DelRegKeyList3=HKCU\\" + Key("Lower"), "DelRegKeyList5=" + Entry("AfterGap"),
            "DelRegValueList1=  HKEY_CURRENT_USER  \\" + Key("Values1"), "DelRegValueList3=" + Entry("Values3")});
    for (const char* sub : {"A", "B", "C"})
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("Keys\\" + std::string(sub))));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Keys"), "kept"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("Lower\\Child"))) << "a lower-case root deletes nothing";
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("AfterGap\\Child"))) << "entries after a gap are never read";
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, Key("Values1"), "v"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("Values1\\Sub")));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Values3"), "v"));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 4) << "the three subkeys and the one value";
}

// A bare root or a text without any backslash is left alone, with a row, and not counted.
TEST_F(PluginExecutorTest, BareRootsAreSkippedWithARow) {
    SetString(HKEY_CURRENT_USER, "", "VellorandRootCanary");
    SetString(HKEY_CURRENT_USER, Key("Canary"), "v");
    const std::vector<std::pair<std::string, const char*>> entries = {
        {"DelRegKeyList1=HKEY_CURRENT_USER\\", "KESH_PSkipRoot"},
        {"DelRegKeyList2=HKEY_CURRENT_USER\\\\", "KESH_PSkipRoot"},
        {"DelRegValueList1=HKEY_CURRENT_USER\\   ", "KESH_PSkipRoot"},
        {"DelRegValueList2=HKEY_CURRENT_USER", "KESH_PSkipReg"},
        {"DelRegValue1=HKEY_CURRENT_USER\\,VellorandRootCanary", "KESH_PSkipRoot"},
        {"DelRegValue2=HKEY_CURRENT_USER\\", "KESH_PSkipRoot"}};
    std::vector<std::string> lines;
    for (const auto& e : entries) lines.push_back(e.first);
    RunOne("Roots", lines);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software"));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Canary"), "v"));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, "", "VellorandRootCanary"));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 0);
    // One row per entry, in the order the lists run, then the plug-in's own row.
    const auto& rows = run.log.Rows();
    ASSERT_EQ(rows.size(), entries.size() + 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string value = entries[i].first.substr(entries[i].first.find('=') + 1);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        EXPECT_EQ(rows[i].task, value);
        EXPECT_EQ(rows[i].status, LangText(entries[i].second)) << value;
    }
    (void)vt::DropValue(HKEY_CURRENT_USER, "", "VellorandRootCanary");
}

// Placeholders in any letter case; gaps end the file list.
TEST_F(PluginExecutorTest, FileEntriesExpandPlaceholdersAnyCase) {
    const StartupInfo& info = TheStartupInfo();
    const std::string dir = info.localAppData + "\\VellorandTest";
    WriteText(dir + "\\one.tmp", "x");
    WriteText(dir + "\\two.dat", "x");
    WriteText(dir + "\\three.bak", "x");
    const std::string mine = info.windowsFolder + "\\Temp\\vl-" + info.userName + ".tmp";
    WriteText(mine, "x");
    RunOne("Files", {"DelFile1=%appdata%\\VellorandTest\\*.tmp", "DelFile2=%Win%\\Temp\\vl-%UserName%.tmp",
                     "DelFile3=%APPDATA%/VellorandTest/two.dat", "DelFile5=%APPDATA%\\VellorandTest\\*.bak"});
    EXPECT_FALSE(PathExists(dir + "\\one.tmp"));
    EXPECT_FALSE(PathExists(mine));
    EXPECT_FALSE(PathExists(dir + "\\two.dat"));
    EXPECT_TRUE(PathExists(dir + "\\three.bak")) << "entries after a gap are never read";
}

// Entries that would reach a drive root or the current folder are skipped with a row saying why.
TEST_F(PluginExecutorTest, UnsafeFileEntriesEraseNothing) {
    wchar_t oldCwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldCwd);
    const std::string cwd = "C:\\VellorandCwd";
    WriteText(cwd + "\\canary.txt", "x");
    WriteText(cwd + "\\Temp\\canary.txt", "x");
    WriteText("C:\\vellorand-root-canary.txt", "x");
    SetCurrentDirectoryW(Widen(cwd).c_str());
    TheStartupInfo().windowsFolder = "";
    TheStartupInfo().userName = " ";
    const std::vector<std::pair<std::string, const char*>> entries = {
        {"%WIN%\\*", "KESH_PSkipVar"},
        {"%win%\\Temp\\*", "KESH_PSkipVar"},
        {"C:\\VellorandCwd\\%USERNAME%*", "KESH_PSkipVar"},
        {"*.txt", "KESH_PSkipPath"},
        {"\\*", "KESH_PSkipPath"},
        {"C:*.txt", "KESH_PSkipPath"},
        {"C:\\*", "KESH_PSkipDrive"},
        {"C:\\*.*", "KESH_PSkipDrive"},
        {"C:\\", "KESH_PSkipDrive"},
        {"C:\\VellorandCwd\\..\\*", "KESH_PSkipDrive"},
        {"C:\\VellorandCwd\\", "KESH_PSkipDir"},
        {"C:\\VellorandCwd\\...\\*", "KESH_PSkipDots"}};
    std::vector<std::string> lines;
    for (size_t i = 0; i < entries.size(); ++i)
        lines.push_back("DelFile" + std::to_string(i + 1) + "=" + entries[i].first);
    RunOne("Unsafe", lines);
    SetCurrentDirectoryW(oldCwd);
    EXPECT_TRUE(PathExists(cwd + "\\canary.txt"));
    EXPECT_TRUE(PathExists(cwd + "\\Temp\\canary.txt"));
    EXPECT_TRUE(PathExists("C:\\vellorand-root-canary.txt"));
    for (const auto& e : entries) {
        auto rows = RowsWithTask(run.log, e.first);
        ASSERT_EQ(rows.size(), 1u) << e.first;
        EXPECT_EQ(rows[0].status, LangText(e.second)) << e.first;
    }
    ASSERT_FALSE(run.log.Rows().empty());
    EXPECT_TRUE(StartsWith(run.log.Rows().back().status, "Completed : "));
    DeleteFileW(L"C:\\vellorand-root-canary.txt");
}

// File entries whose pattern meets a link, or whose folder is one, leave what the link points to; an
// extended-length path is a path like any other.
TEST_F(PluginExecutorTest, FileEntriesNeverEraseThroughLinks) {
    const std::string base = TheStartupInfo().localAppData + "\\VellorandLinks";
    WriteText("C:\\VellorandLinkTarget\\canary.log", "link target");
    const std::string outside = OutsideTheDrives() + "\\pe-canary.log";
    ASSERT_TRUE(WriteFileBytes(outside, "outside the drives"));
    MakeFolders(base);
    ASSERT_TRUE(MakeFileLink("C:\\VellorandLinkTarget\\canary.log", base + "\\in.log"));
    ASSERT_TRUE(MakeFileLink(outside, base + "\\out.log"));
    ASSERT_TRUE(MakeFolderLink("C:\\VellorandLinkTarget", base + "\\linked"));
    for (int16_t passes : {0, 7}) {
        SCOPED_TRACE(passes);
        run.settings.noOverWrites = passes;
        run.log.Clear();
        run.state = RunState{};
        run.NewTally();
        WriteText(base + "\\own.log", "own");
        WriteText(base + "\\ext.tmp", "own");
        RunOne("Links", {"DelFile1=%APPDATA%\\VellorandLinks\\*.log",
                         "DelFile2=%APPDATA%\\VellorandLinks\\linked\\*.log", "DelFile3=\\\\?\\" + base + "\\*.tmp"});
        EXPECT_FALSE(PathExists(base + "\\own.log"));
        EXPECT_FALSE(PathExists(base + "\\ext.tmp"));
        EXPECT_EQ(ReadFileBytes("C:\\VellorandLinkTarget\\canary.log"), "link target");
        EXPECT_EQ(ReadFileBytes(outside), "outside the drives");
        EXPECT_EQ(ReadFileBytes(base + "\\in.log"), "link target");
        int kept = 0;
        for (const auto& r : run.log.Rows()) kept += r.status == LangText("KESH_SDLinkKept");
        EXPECT_EQ(kept, 3);
        EXPECT_EQ(run.removals.Count(), 2);
    }
}

// The path check alone, including the forms a run above does not reach.
TEST(PluginPathCheck, FullPathsOnly) {
    struct Case {
        const char* entry;
        const char* path;     // expected pattern, or null
        const char* problem;  // expected reason, or null
    } cases[] = {
        {"%APPDATA%\\Prog\\*.log", "C:\\LOCAL\\PROG\\*.LOG", nullptr},
        {"%WIN%\\Temp\\%USERNAME%.tmp", "C:\\Windows\\TEMP\\ROOT.TMP", nullptr},
        {"C:\\Data\\.\\Old\\..\\x.log", "C:\\DATA\\X.LOG", nullptr},
        {"C:\\\\Data\\\\x.log", "C:\\DATA\\X.LOG", nullptr},
        {"C:\\*.chk", "C:\\*.CHK", nullptr},
        {"\\\\server\\share\\dir\\*.tmp", "\\\\SERVER\\SHARE\\DIR\\*.TMP", nullptr},
        {"\\\\?\\C:\\Data\\*.tmp", "\\\\?\\C:\\DATA\\*.TMP", nullptr},
        {"\\\\server\\share\\*", nullptr, "KESH_PSkipDrive"},
        {"\\\\server\\*", nullptr, "KESH_PSkipPath"},
        {"\\\\server", nullptr, "KESH_PSkipPath"},
        {"\\\\.\\C:", nullptr, "KESH_PSkipPath"},
        {"\\\\?\\C:\\*", nullptr, "KESH_PSkipDrive"},
        {"C:\\..\\*.log", nullptr, "KESH_PSkipDrive"},
        {"C:\\Data\\. \\x.log", nullptr, "KESH_PSkipDots"},
        {"C:\\Data\\*\\", nullptr, "KESH_PSkipDir"},
        {"relative\\x.log", nullptr, "KESH_PSkipPath"},
        {".", nullptr, "KESH_PSkipPath"},
        {"C:", nullptr, "KESH_PSkipPath"},
    };
    for (const auto& c : cases) {
        PluginPath p = ExpandPluginFileEntry(c.entry, "C:\\Local", "root", "C:\\Windows");
        EXPECT_EQ(p.problem ? std::string(p.problem) : "", c.problem ? c.problem : "") << c.entry;
        if (c.path) {
            EXPECT_EQ(p.path, c.path) << c.entry;
        }
    }
    // An empty place-holder value is refused even where the rest would be a valid path.
    EXPECT_STREQ(ExpandPluginFileEntry("C:\\X\\%USERNAME%.log", "C:\\L", "", "C:\\W").problem, "KESH_PSkipVar");
    EXPECT_STREQ(ExpandPluginFileEntry("%APPDATA%\\x.log", "", "u", "C:\\W").problem, "KESH_PSkipVar");
    // Upper-casing happens before each replacement, so only the Windows folder keeps its own case.
    EXPECT_EQ(ExpandPluginFileEntry("%win%\\%appdata%\\f", "C:\\app", "User", "C:\\WinDir").path,
              "C:\\WinDir\\C:\\APP\\F");
}

// A status other than exactly "1" does not run; a ticked plug-in whose file is gone still reports.
TEST_F(PluginExecutorTest, SelectionAndMissingFiles) {
    SetString(HKEY_CURRENT_USER, Key("Yes"), "v");
    WritePlugin("Yes", {"Selected=yes", "DelRegValueList1=" + Entry("Yes")});
    WritePlugin("Gone", {"Selected=1", "DelRegValueList1=" + Entry("Yes")});
    LoadPlugins();
    ASSERT_EQ(ThePluginList().Count(), 2u);
    EXPECT_EQ(FindRow("Yes")->status, "yes");
    EXPECT_FALSE(FindRow("Yes")->checked);
    DeleteFileW(Widen(PluginFilePath("Gone")).c_str());
    RunSelectedPlugins(run);
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Yes"), "v"));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 0);
    ASSERT_EQ(run.log.Rows().size(), 1u);
    EXPECT_EQ(run.log.Rows()[0].task, PluginRowTask("Gone"));
    EXPECT_TRUE(StartsWith(run.log.Rows()[0].status, "Completed : "));
    EXPECT_TRUE(RowsWithTask(run.log, PluginRowTask("Yes")).empty());
}

// Plug-ins run in list order; an abort during one ends its lists at the next entry, it still reports
// "Aborted", and no later plug-in runs. An abort before the start gives no row at all.
TEST_F(PluginExecutorTest, OrderAndAbort) {
    for (const char* sub : {"A", "B"}) CreateKey(HKEY_CURRENT_USER, Key("First\\" + std::string(sub)));
    SetString(HKEY_CURRENT_USER, Key("FirstValues"), "v");
    SetString(HKEY_CURRENT_USER, Key("Second"), "v");
    const std::string file = TheStartupInfo().localAppData + "\\VellorandAbort\\x.tmp";
    WriteText(file, "x");
    // The file list comes first in the file, the key list last: the fixed order still runs keys first.
    WritePlugin("b", {"Selected=1", "DelFile1=%APPDATA%\\VellorandAbort\\x.tmp",
                      "DelRegValueList1=" + Entry("FirstValues"), "DelRegKeyList1=" + Entry("First")});
    WritePlugin("C", {"Selected=1", "DelRegValueList1=" + Entry("Second")});
    WritePlugin("a", {"Selected=1"});
    LoadPlugins();
    ASSERT_EQ(ThePluginList().Count(), 3u);
    EXPECT_EQ(ThePluginList().Rows()[0].name, "a");
    EXPECT_EQ(ThePluginList().Rows()[1].name, "b");
    EXPECT_EQ(ThePluginList().Rows()[2].name, "C");

    int yields = 0;
    SetYieldHook([&] {
        // "a" yields once after its row; "b" yields after its first entry: abort there.
        if (++yields == 2) run.state.abort = true;
    });
    RunSelectedPlugins(run);
    SetYieldHook(nullptr);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("First\\A")));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("FirstValues"), "v"));
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Second"), "v"));
    ASSERT_EQ(run.log.Rows().size(), 2u);
    EXPECT_EQ(run.log.Rows()[0].task, PluginRowTask("a"));
    EXPECT_EQ(run.log.Rows()[1].task, PluginRowTask("b"));
    EXPECT_EQ(run.log.Rows()[1].status, LangText("KESH_Stat2"));
    EXPECT_EQ(vt::KeysRemoved(run.removals), 2) << "the two subkeys of the one key entry";

    run.log.Clear();
    RunSelectedPlugins(run);  // the flag is still set
    EXPECT_TRUE(run.log.Rows().empty());
    DeleteFileW(Widen(file).c_str());
}

// A list rebuilt while the executor yields (the window was activated) never makes it read past the end.
TEST_F(PluginExecutorTest, ListShrinkingDuringARun) {
    WritePlugin("a", {"Selected=1"});
    WritePlugin("b", {"Selected=1"});
    WritePlugin("c", {"Selected=1"});
    LoadPlugins();
    SetYieldHook([] { ThePluginList().Reset({}); });
    RunSelectedPlugins(run);
    SetYieldHook(nullptr);
    EXPECT_EQ(run.log.Rows().size(), 1u);
}

// Values are cut to 749 characters, and the cut value is what the executor uses.
// A value longer than the format holds is refused with a row, never run cut short: cut, a value name names
// another value and a pattern names a wider one. 749 characters run; 750 do not.
TEST_F(PluginExecutorTest, LongValuesAreRefusedNeverCut) {
    std::string entry = Entry("Long") + ",";
    std::string name(760 - entry.size(), 'n');
    std::string cutName = name.substr(0, kIniValueLimit - entry.size());
    SetString(HKEY_CURRENT_USER, Key("Long"), name);
    SetString(HKEY_CURRENT_USER, Key("Long"), cutName);

    // Patterns of exactly 749 and 750 characters, and the cut that once widened to every file of the folder:
    // "a\..\" hops, "." parts and doubled backslashes make up the length and name the folder itself.
    auto padded = [](size_t length) {
        std::string s = "C:\\VlWork\\";
        while (s.size() + 5 <= length) s += "a\\..\\";
        while (s.size() + 2 <= length) s += ".\\";
        while (s.size() < length) s += "\\";
        return s;
    };
    const std::string fits = padded(749 - 6) + "x*.tmp";
    const std::string over = padded(750 - 7) + "yy*.tmp";
    const std::string wide = padded(748) + "*.tmp";  // cut at 749: every file of C:\VlWork
    ASSERT_EQ(fits.size(), 749u);
    ASSERT_EQ(over.size(), 750u);

    for (int16_t passes : {0, 7}) {
        SCOPED_TRACE(passes);
        run.settings.noOverWrites = passes;
        run.log.Clear();
        WriteText("C:\\VlWork\\x1.tmp", "fits");
        WriteText("C:\\VlWork\\yy1.tmp", "refused");
        WriteText("C:\\VlWork\\keep.txt", "everything else");
        RunOne("Long", {"DelRegValue1=" + entry + name, "DelFile1=" + over, "DelFile2=" + wide, "DelFile3=" + fits});

        clsIni ini;
        ini.SetIniPath(PluginFilePath("Long"));
        bool overLong = false;
        EXPECT_EQ(ini.GetIniSetting("Info", "DelFile3", &overLong), fits);
        EXPECT_FALSE(overLong);
        EXPECT_EQ(ini.GetIniSetting("Info", "DelFile1", &overLong), over.substr(0, 749));
        EXPECT_TRUE(overLong);

        EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Long"), cutName));
        EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Long"), name));
        EXPECT_FALSE(PathExists("C:\\VlWork\\x1.tmp")) << "a value of 749 characters runs";
        EXPECT_EQ(ReadFileBytes("C:\\VlWork\\yy1.tmp"), "refused");
        EXPECT_EQ(ReadFileBytes("C:\\VlWork\\keep.txt"), "everything else");
        int refused = 0;
        for (const auto& r : run.log.Rows()) {
            if (r.status != LangText("KESH_PSkipLong")) continue;
            ++refused;
            EXPECT_TRUE(r.failed);
        }
        EXPECT_EQ(refused, 3);
    }
}

// System files are never a plug-in's to erase: patterns inside the Windows folder are skipped with a row,
// its Temp folder excepted.
TEST_F(PluginExecutorTest, PatternsInsideWindowsAreSkipped) {
    const std::string win = TheStartupInfo().windowsFolder;
    WriteText(win + "\\system32\\vl-canary.dll", "system");
    WriteText(win + "\\vl-inside\\deep\\canary.log", "inside");
    WriteText(win + "\\Temp\\vl-temp.tmp", "temp");
    const std::vector<std::string> refused = {"%WIN%\\system32\\vl-*.dll", "%WIN%\\vl-inside\\deep\\*.log",
                                              "C:\\windows\\system32\\..\\vl-inside\\deep\\*"};
    std::vector<std::string> lines;
    for (size_t i = 0; i < refused.size(); ++i) lines.push_back("DelFile" + std::to_string(i + 1) + "=" + refused[i]);
    lines.push_back("DelFile" + std::to_string(refused.size() + 1) + "=%WIN%\\Temp\\vl-*.tmp");
    RunOne("Windows", lines);
    EXPECT_EQ(ReadFileBytes(win + "\\system32\\vl-canary.dll"), "system");
    EXPECT_EQ(ReadFileBytes(win + "\\vl-inside\\deep\\canary.log"), "inside");
    EXPECT_FALSE(PathExists(win + "\\Temp\\vl-temp.tmp"));
    for (const std::string& e : refused) {
        auto rows = RowsWithTask(run.log, e);
        ASSERT_EQ(rows.size(), 1u) << e;
        EXPECT_EQ(rows[0].status, LangText("KESH_PSkipWindows")) << e;
    }
    DeleteFileW(Widen(win + "\\system32\\vl-canary.dll").c_str());
}

// A broken or binary plug-in file reads as one without keys: nothing is deleted, the row still comes.
TEST_F(PluginExecutorTest, BrokenFilesEraseNothing) {
    SetString(HKEY_CURRENT_USER, Key("Canary"), "v");
    const std::string canary = TheStartupInfo().localAppData + "\\VellorandBroken\\keep.log";
    WriteText(canary, "x");
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
    WriteText(PluginFilePath("Binary"), binary);
    WriteText(PluginFilePath("Unicode"), std::string("\xff\xfe[\0I\0n\0", 8));
    WriteText(PluginFilePath("Empty"), "");
    WriteText(PluginFilePath("NoSection"),
              "DelFile1=" + TheStartupInfo().localAppData + "\\VellorandBroken\\*.log\r\nSelected=1\r\n");
    // A NUL would cut the entry to the key above the one it shows.
    WriteText(PluginFilePath("Cut"), std::string("[Info]\r\nDelRegKeyList1=HKEY_CURRENT_USER\\") + kTestKey +
                                         std::string("\\\0Nothing\r\n", 11));
    LoadPlugins();
    ASSERT_EQ(ThePluginList().Count(), 5u);
    ThePluginList().SelectAll();
    RunSelectedPlugins(run);
    EXPECT_TRUE(PathExists(canary));
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, Key("Canary"), "v"));
    ASSERT_EQ(run.log.Rows().size(), 5u);
    for (const auto& row : run.log.Rows()) {
        const bool refused = row.task == PluginRowTask("Binary") || row.task == PluginRowTask("Cut");
        if (refused)
            EXPECT_EQ(row.status, LangText("KESH_PSkipControl")) << row.task;
        else
            EXPECT_TRUE(StartsWith(row.status, "Completed : ")) << row.task;
    }
}

// A plug-in whose entries partly fail does not say it completed: the refused key has its failure row, and the
// plug-in's row says how much went and that a row failed.
TEST_F(PluginExecutorTest, APartlyFailedPluginSaysSo) {
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, Key("Keys\\A")).Ok());
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, Key("Keys\\B\\Deep")).Ok());  // the plain key deletion refuses it
    RunOne("Partly", {"DelRegKeyList1=" + Entry("Keys")});
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("Keys\\A")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("Keys\\B\\Deep")));
    const auto& rows = run.log.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].failed);
    EXPECT_EQ(rows[0].task, Entry("Keys\\B"));
    EXPECT_EQ(rows[0].status, SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(rows[1].failed);
    EXPECT_EQ(rows[1].task, PluginRowTask("Partly"));
    EXPECT_EQ(rows[1].status, PartlyFailedText(1, 0, 1));
}

}  // namespace
