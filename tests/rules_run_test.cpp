// The application rules' run on real files and registry keys of the prefix: every key kind and flag,
// exclusions, wildcards, variables, guarded folders, links, detection, preview against clean, Stop, the stored
// ticks and the command line.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "rules/RuleRun.h"
#include "rules/Rules.h"
#include "support/AppHarness.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"
#include "support/TestRun.h"

using namespace vl;

namespace {

// Runs the application rules end to end against real folders under the local application data
// folder and a scratch key under HKEY_CURRENT_USER, then checks what remains. Around each test the
// fixture wipes and recreates both places and clears the log, run state, tally, yield hook and
// selection, so every test starts from an empty area. A test seeds files or keys and hands rule
// text to RunRules. RunRules parses the text into the shared database, ticks every entry and calls
// RunSelectedRules. The test then compares the file system, the registry and the log rows with
// what the case expects. Helper walks turn folders and keys into sets of upper-cased paths, so
// states before and after a run compare as sets.
std::string Known(int csidl) {
    wchar_t buf[MAX_PATH] = {};
    // The return code is not checked; the buffer starts zeroed.
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    return Narrow(buf);
}

// Reads the account name that %UserName% in rule text is expected to expand to in
// VariablesProgramFilesAndVirtualStore.
std::string UserName() {
    wchar_t buf[256] = {};
    // n carries the buffer size in characters on entry, as GetUserNameW requires.
    DWORD n = 256;
    GetUserNameW(buf, &n);
    return Narrow(buf);
}

// Creates every missing folder along the path; any error, including a folder that already exists,
// is ignored.
void MakeFolders(const std::string& path) { SHCreateDirectoryExW(nullptr, Widen(path).c_str(), nullptr); }

// The default content "trace" gives every seeded file a nonzero size.
void Write(const std::string& path, const std::string& text = "trace") {
    // The parent is everything before the last backslash, so the path must contain one; for base +
    // "\\A\\Sub\\d.log" the folders up to Sub are made.
    const size_t cut = path.find_last_of('\\');
    MakeFolders(path.substr(0, cut));
    // ASSERT in a void helper only returns from the helper, so the failure is recorded and the
    // calling test goes on.
    ASSERT_TRUE(vt::WriteFileBytes(path, text)) << path;
}

using vt::Exists;

// Deletes a folder with everything below it, or a single file, without any dialog; the result is
// not checked, so a missing path passes silently.
void RemoveTree(const std::string& path) {
    std::wstring w = Widen(path);
    // SHFileOperationW takes a list of names ended by an extra null, so one null is pushed as
    // content and c_str adds the second.
    w.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = w.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

// Every file and folder below a folder, as full paths.
void Walk(const std::string& folder, std::set<std::string>& out) {
    WIN32_FIND_DATAW f;
    // Lists the folder's direct entries through the \\* pattern; a folder that cannot be opened
    // adds nothing.
    HANDLE h = FindFirstFileW(Widen(folder + "\\*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = Narrow(f.cFileName);
        // Skips the self and parent entries that ordinary folders list.
        if (name == "." || name == "..") continue;
        // Paths are upper-cased so walks compare without regard to case.
        out.insert(ToUpperSystem(folder + "\\" + name));
        // Reparse points such as folder links are recorded but not entered, so a walk stays inside
        // the tree and cannot loop.
        if ((f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(f.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            Walk(folder + "\\" + name, out);
    } while (FindNextFileW(h, &f));
    FindClose(h);
}

// Every key and value below a key, as "HKEY_CURRENT_USER\...[,value]".
void WalkKeys(HKEY root, const std::string& rootName, const std::string& key, std::set<std::string>& out) {
    HKEY h;
    // A key that cannot be opened adds nothing, so walking a missing kKey gives an empty set.
    if (RegOpenKeyExW(root, Widen(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    // The key is recorded as ROOT\path; each of its values is recorded as the key path, a comma
    // and the value name.
    out.insert(ToUpperSystem(rootName + "\\" + key));
    wchar_t name[512];
    for (DWORD i = 0;; ++i) {
        // len is reset before each call because the enumeration overwrites it with the length of
        // the returned name.
        DWORD len = 512;
        if (RegEnumValueW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out.insert(ToUpperSystem(rootName + "\\" + key + "," + Narrow(name)));
    }
    // Subkey names are collected and the handle is closed before recursing, so no handle stays
    // open while deeper keys are walked.
    std::vector<std::string> subs;
    for (DWORD i = 0;; ++i) {
        DWORD len = 512;
        if (RegEnumKeyExW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subs.push_back(Narrow(name));
    }
    RegCloseKey(h);
    for (const auto& s : subs) WalkKeys(root, rootName, key + "\\" + s, out);
}

// Scratch key that the fixture drops before and after each test; the fuzz test also uses a sibling
// named kKey with Canary appended.
const std::string kKey = "Software\\VlRulesTest";
// Prefix that matches the long root name given to WalkKeys, used to turn a relative case path into
// a walked entry.
const std::string kHKCU = "HKEY_CURRENT_USER\\";

// Fixture that confines file work to base and registry work to kKey, and owns the run that the
// rules clean for.
class RulesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // base is removed and recreated for each test, so leftovers from an earlier test or a
        // failed run never count.
        local = Known(CSIDL_LOCAL_APPDATA);
        base = local + "\\VlRules";
        RemoveTree(base);
        MakeFolders(base);
        (void)vt::DropKey(HKEY_CURRENT_USER, kKey);
        // Rows, abort flags and removal counts from an earlier test must not carry into this one.
        run.log.Clear();
        run.state = RunState{};
        run.NewTally();
        // A hook set by a test, such as StopEndsTheRunBetweenEntries, would otherwise keep running
        // in later tests.
        SetYieldHook(nullptr);
        // The hidden-files test raises this to 7; the reset keeps other tests at 0.
        run.settings.noOverWrites = 0;
        // Ticks are global, so entries ticked by a previous test are cleared.
        TheRuleSelection().Clear();
    }
    // Mirrors SetUp, so a test that ends early still leaves no hook, abort state, files or scratch
    // key behind.
    void TearDown() override {
        SetYieldHook(nullptr);
        run.state = RunState{};
        run.NewTally();
        RemoveTree(base);
        (void)vt::DropKey(HKEY_CURRENT_USER, kKey);
    }
    // Loads the text as the database, ticks every entry and runs the step.
    void RunRules(const std::string& text, bool preview = false) {
        // The parsed text replaces the global database that RunSelectedRules reads.
        TheRuleDatabase() = ParseRules(text);
        // Any parse problem fails the test at once and shows the first one; tests that want broken
        // entries, such as BrokenEntriesAreRowsAndTheRestRuns, bypass this helper.
        ASSERT_TRUE(TheRuleDatabase().problems.empty()) << TheRuleDatabase().problems[0].what;
        // Each entry is ticked by name, so it runs unless detection rejects it.
        for (const Rule& r : TheRuleDatabase().rules) TheRuleSelection().SetTicked(r.name, true);
        // The preview flag goes to NewTally before the run; with true the run is expected to name
        // things without removing them.
        run.NewTally(preview);
        RunSelectedRules(run);
    }
    // The run the rules work for; its sink holds what the last RunRules removed.
    vt::TestRun run;
    // Collects the log rows whose task starts with prefix; rfind(prefix, 0) == 0 is a starts-with
    // test.
    std::vector<LogRow> RowsStarting(const std::string& prefix) {
        std::vector<LogRow> out;
        for (const LogRow& r : run.log.Rows())
            if (r.task.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    // local is the local application data folder and base is its VlRules subfolder, the root that
    // every file case writes under.
    std::string local, base;
};

// The tree every file case starts from (relative to base).
const char* const kTree[] = {"A\\a.log",
                             "A\\b.tmp",
                             "A\\keep.log",
                             "A\\c.txt",
                             "A\\Sub\\d.log",
                             "A\\Sub\\Deep\\e.log",
                             "A\\Sub\\Saved\\f.dat",
                             "A\\Sub\\Saved\\g.log",
                             "Prof1\\cache\\x.tmp",
                             "Prof2\\cache\\y.tmp",
                             "Other\\cache\\z.tmp"};

// Each case rebuilds kTree, runs one entry with the case's keys and lists what must be gone; every
// other file and folder of the tree must remain.
TEST_F(RulesRunTest, FileKeysFlagsPatternsExclusionsAndWildcards) {
    // The rule-text spelling of base\A, with the variable left for the rules to expand.
    const std::string A = "%LocalAppData%\\VlRules\\A";
    const struct {
        const char* label;
        std::vector<std::string> keys;
        std::vector<std::string> gone;  // relative to base; everything else of the tree stays
    } cases[] = {
        {"no flag: the folder's own files", {"FileKey1=" + A + "|*.log"}, {"A\\a.log", "A\\keep.log"}},
        {"two patterns", {"FileKey1=" + A + "|*.log;*.TMP"}, {"A\\a.log", "A\\keep.log", "A\\b.tmp"}},
        {"no pattern", {"FileKey1=" + A}, {"A\\a.log", "A\\keep.log", "A\\b.tmp", "A\\c.txt"}},
        {"*.*", {"FileKey1=" + A + "|*.*"}, {"A\\a.log", "A\\keep.log", "A\\b.tmp", "A\\c.txt"}},
        {"RECURSE",
         {"FileKey1=" + A + "|*.log|RECURSE"},
         {"A\\a.log", "A\\keep.log", "A\\Sub\\d.log", "A\\Sub\\Deep\\e.log", "A\\Sub\\Saved\\g.log"}},
        {"REMOVESELF",
         {"FileKey1=" + A + "|*.*|REMOVESELF"},
         {"A\\a.log", "A\\keep.log", "A\\b.tmp", "A\\c.txt", "A\\Sub\\d.log", "A\\Sub\\Deep\\e.log",
          "A\\Sub\\Saved\\f.dat", "A\\Sub\\Saved\\g.log", "A\\Sub\\Deep", "A\\Sub\\Saved", "A\\Sub", "A"}},
        {"REMOVESELF keeps folders that keep unmatched files",
         {"FileKey1=" + A + "|*.log|REMOVESELF"},
         {"A\\a.log", "A\\keep.log", "A\\Sub\\d.log", "A\\Sub\\Deep\\e.log", "A\\Sub\\Saved\\g.log", "A\\Sub\\Deep"}},
        {"FILE exclusion",
         {"FileKey1=" + A + "|*.log|RECURSE", "ExcludeKey1=FILE|" + A + "\\|keep.log"},
         {"A\\a.log", "A\\Sub\\d.log", "A\\Sub\\Deep\\e.log", "A\\Sub\\Saved\\g.log"}},
        {"FILE exclusion written as one path",
         {"FileKey1=" + A + "|*.log", "ExcludeKey1=FILE|" + A + "\\KEEP.LOG"},
         {"A\\a.log"}},
        {"PATH exclusion with patterns",
         {"FileKey1=" + A + "|*|RECURSE", "ExcludeKey1=PATH|" + A + "\\Sub\\Saved\\|*.dat"},
         {"A\\a.log", "A\\keep.log", "A\\b.tmp", "A\\c.txt", "A\\Sub\\d.log", "A\\Sub\\Deep\\e.log",
          "A\\Sub\\Saved\\g.log"}},
        {"PATH exclusion of a whole folder under REMOVESELF",
         {"FileKey1=" + A + "|*|REMOVESELF", "ExcludeKey1=PATH|" + A + "\\Sub\\"},
         {"A\\a.log", "A\\keep.log", "A\\b.tmp", "A\\c.txt"}},
        {"every exclusion applies to every key",
         {"FileKey1=" + A + "|*.log", "FileKey2=" + A + "\\Sub|*.log|RECURSE",
          "ExcludeKey1=PATH|" + A + "\\|keep.log;d.log"},
         {"A\\a.log", "A\\Sub\\Deep\\e.log", "A\\Sub\\Saved\\g.log"}},
        {"wildcard in a folder name",
         {"FileKey1=%LocalAppData%\\VlRules\\Prof*\\cache|*.tmp"},
         {"Prof1\\cache\\x.tmp", "Prof2\\cache\\y.tmp"}},
        {"wildcard in a folder name and in an exclusion",
         {"FileKey1=%LocalAppData%\\VlRules\\Prof?\\cache|*.tmp",
          "ExcludeKey1=PATH|%LocalAppData%\\VlRules\\Prof2\\*\\"},
         {"Prof1\\cache\\x.tmp"}},
        {"a folder that is not there", {"FileKey1=%LocalAppData%\\VlRules\\Missing|*.*|REMOVESELF"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RemoveTree(base);
        // The tree is rebuilt for every case because earlier cases removed parts of it.
        for (const char* f : kTree) Write(base + "\\" + f);
        // Clearing the log means the row checks below see only this case.
        run.log.Clear();
        // The header reads [Case *], yet the rows below name the entry Case, without the trailing
        // " *".
        std::string text = "[Case *]\r\n";
        for (const auto& k : c.keys) text += k + "\r\n";
        RunRules(text);
        std::set<std::string> gone;
        // Expected removals become full upper-cased paths, so they can be compared with the set of
        // every path.
        for (const auto& g : c.gone) gone.insert(ToUpperSystem(base + "\\" + g));
        std::set<std::string> all;
        // all gets each file of kTree and every folder between it and base, found by cutting at
        // each backslash; for A\Sub\Deep\e.log it adds the file, then A\Sub\Deep, A\Sub and A, and
        // it stops when the cut reaches base's own length.
        for (const char* f : kTree) {
            std::string p = base + "\\" + f;
            all.insert(ToUpperSystem(p));
            for (size_t cut = p.find_last_of('\\'); cut > base.size(); cut = p.find_last_of('\\')) {
                p.resize(cut);
                all.insert(ToUpperSystem(p));
            }
        }
        // A path must exist exactly when it is not listed as gone, so extra removals and missed
        // ones both fail.
        for (const auto& p : all) EXPECT_EQ(Exists(p), gone.count(p) == 0) << p;
        // Every row of the entry names it; a clean ends with the entry's completion row.
        ASSERT_FALSE(run.log.Rows().empty());
        for (const LogRow& r : run.log.Rows()) {
            EXPECT_TRUE(r.task.rfind("Case: ", 0) == 0 || r.task == LangText("KESH_RuEntry") + "Case") << r.task;
            EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
        }
        EXPECT_EQ(run.log.Rows().back().task, LangText("KESH_RuEntry") + "Case");
        EXPECT_EQ(run.log.Rows().back().status.rfind("Completed : ", 0), 0u);
    }
}

// The same pattern matches a hidden 3000-byte file and a system file; only the hidden file must
// go, and the tally must count exactly that one file of 3000 bytes.
TEST_F(RulesRunTest, HiddenFilesGoSystemFilesStayAndPassesAreTheDeletionLevels) {
    Write(base + "\\H\\hidden.log", std::string(3000, 'h'));
    Write(base + "\\H\\sys.log");
    SetFileAttributesW(Widen(base + "\\H\\hidden.log").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(Widen(base + "\\H\\sys.log").c_str(), FILE_ATTRIBUTE_SYSTEM);
    // With 7 passes the counted bytes must still be 3000, the file's size and not a multiple of
    // it.
    run.settings.noOverWrites = 7;
    RunRules("[Hidden]\r\nFileKey1=%LocalAppData%\\VlRules\\H|*.log\r\n");
    EXPECT_FALSE(Exists(base + "\\H\\hidden.log"));
    EXPECT_TRUE(Exists(base + "\\H\\sys.log"));
    EXPECT_EQ(run.removals.Count(), 1);
    EXPECT_EQ(run.removals.Bytes(), 3000);
    // Drops the system attribute so the file is an ordinary one when TearDown removes base.
    SetFileAttributesW(Widen(base + "\\H\\sys.log").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// %ProgramFiles% must reach both program-files folders and their VirtualStore copies, %appdata%
// must match regardless of case, and %UserName% must expand inside a path.
TEST_F(RulesRunTest, VariablesProgramFilesAndVirtualStore) {
    const std::string pf = Known(CSIDL_PROGRAM_FILES), pf86 = Known(CSIDL_PROGRAM_FILESX86);
    // The test needs distinct 64-bit and 32-bit program folders and stops here where they are the
    // same.
    ASSERT_NE(pf, pf86);
    // VirtualStore mirrors a path without its drive: substr(3) drops the leading "X:\\", so
    // C:\Program Files appears as Program Files under the store.
    const std::string store = local + "\\VirtualStore\\";
    const std::string user = UserName();
    const std::vector<std::string> gone = {pf + "\\VlRulesApp\\a.log",
                                           pf86 + "\\VlRulesApp\\b.log",
                                           store + pf.substr(3) + "\\VlRulesApp\\c.log",
                                           store + pf86.substr(3) + "\\VlRulesApp\\d.log",
                                           Known(CSIDL_APPDATA) + "\\VlRulesApp\\e.log",
                                           base + "\\" + user + "\\f.log"};
    // A .txt beside a matched .log, and an f.log under a folder not named for the user, must both
    // survive.
    const std::vector<std::string> kept = {pf + "\\VlRulesApp\\a.txt", base + "\\other\\f.log"};
    for (const auto& f : gone) Write(f);
    for (const auto& f : kept) Write(f);
    RunRules(
        "[Vars]\r\nFileKey1=%ProgramFiles%\\VlRulesApp|*.log\r\nFileKey2=%appdata%\\VlRulesApp|*.log\r\n"
        "FileKey3=%LocalAppData%\\VlRules\\%UserName%|*.log\r\n");
    for (const auto& f : gone) EXPECT_FALSE(Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
    // These folders lie outside base, which is all that TearDown clears, so they are removed here;
    // store is the whole VirtualStore folder.
    for (const std::string& folder :
         {pf + "\\VlRulesApp", pf86 + "\\VlRulesApp", store, Known(CSIDL_APPDATA) + "\\VlRulesApp"})
        RemoveTree(folder);
}

// Each case aims one entry at a protected place, or at a path that reaches one through .. or a
// wildcard; every canary must survive, and a failed row must carry a guard status.
TEST_F(RulesRunTest, GuardedFoldersAreRefusedWithARow) {
    const std::string docs = Known(CSIDL_PERSONAL), appData = Known(CSIDL_APPDATA), windows = Known(CSIDL_WINDOWS);
    // One canary per guarded place, including local application data itself and the root of C:,
    // shows whether any case deleted past its guard.
    const std::vector<std::string> canaries = {docs + "\\canary.vltest",
                                               appData + "\\canary.vltest",
                                               windows + "\\canary.vltest",
                                               local + "\\canary.vltest",
                                               Known(CSIDL_PROFILE) + "\\canary.vltest",
                                               "C:\\canary.vltest"};
    for (const auto& c : canaries) Write(c);
    const struct {
        const char* label;
        const char* key;
    } cases[] = {
        {"Documents", "FileKey1=%Documents%|*.vltest"},
        {"AppData itself, REMOVESELF", "FileKey1=%AppData%|*.vltest|REMOVESELF"},
        {"the Windows folder", "FileKey1=%WinDir%|*.vltest"},
        {"the profile root", "FileKey1=%UserProfile%|*.vltest"},
        {"a drive root, RECURSE", "FileKey1=%SystemDrive%\\|*.vltest|RECURSE"},
        {"a folder above the profile", "FileKey1=%UserProfile%\\..|*.vltest|RECURSE"},
        {"Program Files", "FileKey1=%ProgramFiles%|*.vltest|REMOVESELF"},
        {"LocalAppData through a wildcard", "FileKey1=%UserProfile%\\*\\Local|*.vltest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is cleared for each case, so refused looks only at rows from this case.
        run.log.Clear();
        RunRules(std::string("[Guarded]\r\n") + c.key + "\r\n");
        for (const auto& f : canaries) EXPECT_TRUE(Exists(f)) << f;
        bool refused = false;
        // Refused as a protected place, not for any other reason.
        const std::string guards[] = {LangText("KESH_RuGuarded"), LangText("KESH_SDRoot"), LangText("KESH_SDSystem"),
                                      LangText("KESH_SDProfiles")};
        // A row counts only if it failed, belongs to the Guarded entry and has one of the four
        // guard texts as its status; a failure for any other reason does not count.
        for (const LogRow& r : run.log.Rows())
            refused |= r.failed && r.task.rfind("Guarded: ", 0) == 0 &&
                       std::find(std::begin(guards), std::end(guards), r.status) != std::end(guards);
        EXPECT_TRUE(refused);
    }
    // The canaries sit in real user and system folders outside base, so they are deleted here.
    for (const auto& c : canaries) DeleteFileW(Widen(c).c_str());
}

// Paths over 260 characters and names outside the code page, in folders, files and registry keys.
TEST_F(RulesRunTest, LongPathsAndNamesOutsideTheCodePage) {
    const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9";  // Japanese and an accent
    std::wstring deep = L"\\\\?\\" + Widen(base + "\\" + name);
    CreateDirectoryW(deep.c_str(), nullptr);
    // Six levels, each a backslash and 50 copies of one letter from a to f, add 306 characters and
    // push the path past 300.
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    ASSERT_GT(deep.size(), 300u);
    // The file is named after its folder plus .log, so the *.log pattern has to match a name
    // outside the code page.
    const std::wstring file = deep + L"\\" + Widen(name) + L".log";
    // CREATE_NEW fails on an existing file; base was emptied in SetUp, so none exists.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Widen(kKey + "\\" + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size 4 is the bytes of L"v" with its terminator.
    RegSetValueExW(key, Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L"v"), 4);
    // A second value, x, must survive, which shows that the rule removes only the value it names.
    RegSetValueExW(key, L"x", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"v"), 4);
    RegCloseKey(key);
    // REMOVESELF means the whole named folder must go; the RegKey names one value, inside a key
    // whose name is also outside the code page.
    RunRules("\xEF\xBB\xBF[Unicode]\r\nFileKey1=%LocalAppData%\\VlRules\\" + name + "|*.log|REMOVESELF\r\n" +
             "RegKey1=HKCU\\" + kKey + "\\" + name + "|" + name + "\r\n");
    // The file is checked through its prefixed long path; the folder check that follows covers the
    // tree as a whole.
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Exists(base + "\\" + name));
    HKEY check;
    // The key itself must remain, because the rule names a value and not the key.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Widen(kKey + "\\" + name).c_str(), 0, KEY_READ, &check), ERROR_SUCCESS);
    EXPECT_NE(RegQueryValueExW(check, Widen(name).c_str(), nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(check, L"x", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(check);
    for (const LogRow& r : run.log.Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
}

// REMOVESELF on the temporary folder empties it and leaves the folder itself.
TEST_F(RulesRunTest, TheTemporaryFolderIsEmptiedNotRemoved) {
    wchar_t buf[MAX_PATH + 1];
    std::string temp = Narrow(std::wstring(buf, GetTempPathW(MAX_PATH + 1, buf)));
    while (temp.size() > 3 && temp.back() == '\\') temp.pop_back();
    // The rule matches everything in %Temp%, not only this subfolder; only the subfolder and the
    // folder itself are checked.
    Write(temp + "\\VlRulesSub\\a.tmp");
    RunRules("[Temp]\r\nFileKey1=%Temp%|*.*|REMOVESELF\r\n");
    EXPECT_FALSE(Exists(temp + "\\VlRulesSub"));
    EXPECT_TRUE(Exists(temp));
}

// Two folder links lead outside: one inside L, which REMOVESELF empties, and Root, which a FileKey
// targets directly; a third key recurses through every folder of base.
TEST_F(RulesRunTest, LinksAreNeverFollowed) {
    const std::string outside = vt::OutsideTheDrives() + "\\rules-links";
    MakeFolders(outside);
    // target.log is reachable from base only through the links, so if it is lost a link was
    // followed.
    Write(outside + "\\target.log");
    Write(base + "\\L\\own.log");
    ASSERT_TRUE(vt::MakeFolderLink(outside, base + "\\L\\Link"));
    ASSERT_TRUE(vt::MakeFolderLink(outside, base + "\\Root"));
    RunRules(
        "[Links]\r\nFileKey1=%LocalAppData%\\VlRules\\L|*|REMOVESELF\r\n"
        "FileKey2=%LocalAppData%\\VlRules\\Root|*.log\r\nFileKey3=%LocalAppData%\\VlRules\\*|*.log|RECURSE\r\n");
    EXPECT_TRUE(Exists(outside + "\\target.log"));
    EXPECT_FALSE(Exists(base + "\\L\\own.log"));
    EXPECT_TRUE(Exists(base + "\\L")) << "a folder holding a link is not empty";
    // The links are removed before TearDown deletes base, so the tree removal never meets them.
    vt::RemoveLink(base + "\\L\\Link");
    vt::RemoveLink(base + "\\Root");
}

// Each case reseeds the same keys under kKey, walks them before and after the run, and expects
// exactly the listed keys and values to vanish.
TEST_F(RulesRunTest, RegistryKeysValuesAndExclusions) {
    // SetValue must create the missing key path too, since the walk later expects intermediate
    // keys such as Tree\Sub to exist.
    auto set = [](const std::string& key, const std::string& name) {
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, key, name, "x", REG_SZ).Ok()) << "seeding";
    };
    // reset drops kKey and rebuilds it: Tree with a value, a Sub\Deep branch and a Keep\Below
    // branch, Values with two values, and Beside.
    auto reset = [&] {
        (void)vt::DropKey(HKEY_CURRENT_USER, kKey);
        set(kKey + "\\Tree", "TreeValue");
        set(kKey + "\\Tree\\Sub\\Deep", "d");
        set(kKey + "\\Tree\\Keep", "k");
        set(kKey + "\\Tree\\Keep\\Below", "b");
        set(kKey + "\\Values", "Last");
        set(kKey + "\\Values", "Other");
        set(kKey + "\\Beside", "s");
    };
    // K uses the short HKCU root; the last case spells out HKEY_CURRENT_USER.
    const std::string K = "HKCU\\" + kKey;
    const struct {
        const char* label;
        std::vector<std::string> keys;
        std::vector<std::string> gone;  // below kKey: "Key" or "Key,value"
    } cases[] = {
        {"a key and all below it",
         {"RegKey1=" + K + "\\Tree"},
         {"Tree", "Tree,TreeValue", "Tree\\Sub", "Tree\\Sub\\Deep", "Tree\\Sub\\Deep,d", "Tree\\Keep", "Tree\\Keep,k",
          "Tree\\Keep\\Below", "Tree\\Keep\\Below,b"}},
        {"one value", {"RegKey1=" + K + "\\Values|Last"}, {"Values,Last"}},
        {"a value that is not there", {"RegKey1=" + K + "\\Values|Nothing", "RegKey2=" + K + "\\Missing"}, {}},
        {"a kept key below",
         {"RegKey1=" + K + "\\Tree", "ExcludeKey1=REG|" + K + "\\Tree\\Keep"},
         {"Tree,TreeValue", "Tree\\Sub", "Tree\\Sub\\Deep", "Tree\\Sub\\Deep,d"}},
        {"a kept key keeps its values", {"RegKey1=" + K + "\\Values|Last", "ExcludeKey1=REG|" + K + "\\Values"}, {}},
        {"a long root name", {"RegKey1=HKEY_CURRENT_USER\\" + kKey + "\\Beside"}, {"Beside", "Beside,s"}},
    };
    // In "a kept key below", Tree itself must stay because its child Keep is excluded, while
    // Tree's own value and the Sub branch go.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reset();
        run.log.Clear();
        std::set<std::string> before, after;
        // before holds kKey and every key and value below it, as upper-cased HKEY_CURRENT_USER
        // paths.
        WalkKeys(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, before);
        std::string text = "[Reg]\r\n";
        for (const auto& k : c.keys) text += k + "\r\n";
        RunRules(text);
        WalkKeys(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, after);
        // The expected set is before minus the listed entries, so anything else removed, or
        // anything added, fails the comparison.
        std::set<std::string> expected = before;
        for (const auto& g : c.gone) expected.erase(ToUpperSystem(kHKCU + kKey + "\\" + g));
        EXPECT_EQ(after, expected);
        for (const LogRow& r : run.log.Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
    }
}

// A machine key named under Software is also cleaned in the 32-bit view, where 32-bit programs keep it; an
// exclusion keeps it there too.
TEST_F(RulesRunTest, MachineKeysInThe32BitView) {
    // make writes through the 32-bit view of HKEY_LOCAL_MACHINE, which needs the rights to write
    // machine keys.
    auto make = [](const wchar_t* key, const wchar_t* value) {
        HKEY h;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &h,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"v"), 4);
        RegCloseKey(h);
    };
    // exists opens keys through the same 32-bit view, so it sees the keys that make wrote.
    auto exists = [](const wchar_t* key) {
        HKEY h;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, &h) != ERROR_SUCCESS) return false;
        RegCloseKey(h);
        return true;
    };
    make(L"Software\\VlRules32\\Recent", L"a");
    make(L"Software\\VlRules32\\Keep", L"b");
    make(L"Software\\VlRules32\\Settings", L"Last");
    // The rules name plain HKLM\Software paths, while the checks look only in the 32-bit view, so
    // a removal there shows the run reached that view too.
    RunRules(
        "[Machine]\r\nRegKey1=HKLM\\Software\\VlRules32\\Recent\r\nRegKey2=HKLM\\Software\\VlRules32\\Keep\r\n"
        "RegKey3=HKLM\\Software\\VlRules32\\Settings|Last\r\nExcludeKey1=REG|HKLM\\Software\\VlRules32\\Keep\r\n");
    EXPECT_FALSE(exists(L"Software\\VlRules32\\Recent"));
    EXPECT_TRUE(exists(L"Software\\VlRules32\\Keep"));
    HKEY h;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VlRules32\\Settings", 0, KEY_READ | KEY_WOW64_32KEY, &h),
              ERROR_SUCCESS);
    EXPECT_NE(RegQueryValueExW(h, L"Last", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(h);
    for (const LogRow& r : run.log.Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
    // In the 64-bit view the 32-bit keys live under WOW6432Node, so the tree is removed through
    // that path.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\WOW6432Node\\VlRules32");
}

// Calls RuleDetected directly on one parsed entry per case, so nothing is removed and only the
// detect lines matter.
TEST_F(RulesRunTest, Detection) {
    Write(base + "\\Det\\app.exe");
    MakeFolders(base + "\\Det\\Folder");
    Write(base + "\\Prof1\\cache\\x.tmp");
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, kKey + "\\Det").Ok()) << "seeding";
    // A key created only in the 32-bit view stands in for a 32-bit program's machine key.
    HKEY view32 = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VlRulesTest32", 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &view32, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(view32);
    // The variables are read once and reused for every case.
    const RuleVariables vars = CurrentRuleVariables();
    const std::string D = "%LocalAppData%\\VlRules\\Det";
    const struct {
        const char* label;
        std::string keys;
        bool detected;
    } cases[] = {
        {"no detection at all", "", true},
        {"a key", "Detect=HKCU\\" + kKey + "\\Det", true},
        {"a missing key", "Detect=HKCU\\" + kKey + "\\Nope", false},
        {"a second key that is there", "Detect1=HKCU\\" + kKey + "\\Nope\r\nDetect2=HKCU\\" + kKey + "\\Det", true},
        {"a machine key of a 32-bit program", "Detect=HKLM\\Software\\VlRulesTest32", true},
        {"a file", "DetectFile=" + D + "\\app.exe", true},
        {"a folder", "DetectFile=" + D + "\\Folder", true},
        {"a wildcard in the last part", "DetectFile=" + D + "\\app*", true},
        {"a wildcard in a folder", "DetectFile=%LocalAppData%\\VlRules\\Prof*\\cache", true},
        {"a wildcard that matches nothing", "DetectFile=" + D + "\\zz*", false},
        {"a missing file", "DetectFile=" + D + "\\none.exe", false},
        {"a file and a missing key", "Detect=HKCU\\" + kKey + "\\Nope\r\nDetectFile=" + D + "\\app.exe", true},
        {"an old enough system", "DetectOS=5.1|", true},
        {"a system too new", "DetectOS=|5.1", false},
        {"a future system", "DetectOS=99.0|", false},
        {"a system that fits, no program", "DetectOS=5.1|\r\nDetect=HKCU\\" + kKey + "\\Nope", false},
    };
    // By the outcomes, an entry with no detect line is detected, a single hit among Detect and
    // DetectFile lines is enough, DetectOS takes a lower|upper range, and a fitting range still
    // needs the program detection to hold.
    for (const auto& c : cases) {
        const RuleDatabase db = ParseRules("[D]\r\n" + c.keys + "\r\n");
        ASSERT_EQ(db.rules.size(), 1u) << c.label;
        EXPECT_EQ(RuleDetected(db.rules[0], vars), c.detected) << c.label;
    }
    // KEY_WOW64_32KEY removes the key from the 32-bit view where it was made.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VlRulesTest32", KEY_WOW64_32KEY, 0);
}

// The file as the program finds it: missing (no database, no problem), too large (not read), readable.
TEST_F(RulesRunTest, TheFileBesideTheProgram) {
    const std::string path = base + "\\winapp2.ini";
    RuleDatabase missing = ReadRuleFile(path);
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(missing.problems.empty());
    // Moving the file pointer one byte past kRuleFileLimit and setting the end makes the oversized
    // file without writing any data.
    HANDLE big = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(big, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(kRuleFileLimit) + 1;
    SetFilePointerEx(big, size, nullptr, FILE_BEGIN);
    SetEndOfFile(big);
    CloseHandle(big);
    RuleDatabase tooLarge = ReadRuleFile(path);
    EXPECT_FALSE(tooLarge.loaded);
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    // Write replaces the oversized file with one entry's text, which must load as one rule.
    Write(path, "[A]\r\nFileKey1=%Temp%\\A|*.tmp\r\n");
    RuleDatabase read = ReadRuleFile(path);
    EXPECT_TRUE(read.loaded);
    EXPECT_EQ(read.rules.size(), 1u);
}

// DetectFile names a folder that is never created, so the ticked entry is not detected: u.log must
// stay, and the log must hold a single row with the not-detected status.
TEST_F(RulesRunTest, ATickedEntryThatIsNotDetectedDoesNothing) {
    Write(base + "\\U\\u.log");
    RunRules(
        "[Undetected]\r\nDetectFile=%LocalAppData%\\VlRules\\NotInstalled\r\nFileKey1=%LocalAppData%\\VlRules\\U|*."
        "log\r\n");
    EXPECT_TRUE(Exists(base + "\\U\\u.log"));
    ASSERT_EQ(run.log.Rows().size(), 1u);
    EXPECT_EQ(run.log.Rows()[0].status, LangText("KESH_RuNotDetected"));
    // An unticked entry is not even looked at.
    run.log.Clear();
    // This time the entry is parsed, but the selection is cleared, leaving it unticked, so the run
    // must write no row at all.
    TheRuleDatabase() = ParseRules("[Unticked]\r\nFileKey1=%LocalAppData%\\VlRules\\U|*.log\r\n");
    TheRuleSelection().Clear();
    RunSelectedRules(run);
    EXPECT_TRUE(Exists(base + "\\U\\u.log"));
    EXPECT_TRUE(run.log.Rows().empty());
}

// A preview changes nothing and names exactly what the clean then removes.
TEST_F(RulesRunTest, PreviewNamesWhatTheCleanRemoves) {
    // The same seeded files, keys and values go through the text twice, first as a preview and
    // then as a clean.
    for (const char* f : kTree) Write(base + "\\" + f);
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kKey + "\\Tree\\Sub", "v", "x", REG_SZ).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kKey + "\\Tree\\Keep", "k", "x", REG_SZ).Ok()) << "seeding";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kKey + "\\Values", "Last", "x", REG_SZ).Ok()) << "seeding";
    // The text mixes REMOVESELF, RECURSE over an overlapping folder, a wildcard folder, a key, a
    // single value and both kinds of exclusion, so overlapping keys could name one thing twice.
    const std::string text =
        "[Everything *]\r\nFileKey1=%LocalAppData%\\VlRules\\A|*.*|REMOVESELF\r\n"
        "FileKey2=%LocalAppData%\\VlRules\\A\\Sub|*.log|RECURSE\r\n"
        "FileKey3=%LocalAppData%\\VlRules\\Prof*\\cache|*.tmp\r\n"
        "RegKey1=HKCU\\" +
        kKey + "\\Tree\r\nRegKey2=HKCU\\" + kKey +
        "\\Values|Last\r\n"
        "ExcludeKey1=PATH|%LocalAppData%\\VlRules\\A\\Sub\\Saved\\|*.dat\r\nExcludeKey2=REG|HKCU\\" +
        kKey + "\\Tree\\Keep\r\n";
    std::set<std::string> filesBefore, keysBefore;
    Walk(base, filesBefore);
    WalkKeys(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, keysBefore);

    RunRules(text, true);
    std::set<std::string> named;
    int64_t previewCount = 0;
    for (const LogRow& r : run.log.Rows()) {
        // Only rows whose status is the preview text for an erased file or a folder count as
        // named.
        if (r.status == PreviewStatus(RemovalKind::ErasedFile) || r.status == PreviewStatus(RemovalKind::Folder)) {
            ASSERT_EQ(r.task.rfind("Everything: ", 0), 0u) << r.task;
            // substr(12) drops the 12-character "Everything: " prefix and leaves the full path.
            named.insert(ToUpperSystem(r.task.substr(12)));
            ++previewCount;
        }
    }
    std::set<std::string> filesAfterPreview, keysAfterPreview;
    Walk(base, filesAfterPreview);
    WalkKeys(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, keysAfterPreview);
    // The preview must leave every file, folder, key and value as it was.
    EXPECT_EQ(filesAfterPreview, filesBefore);
    EXPECT_EQ(keysAfterPreview, keysBefore);
    // A count equal to the set size means no path was named twice.
    EXPECT_EQ(static_cast<size_t>(previewCount), named.size()) << "each thing is named once";

    run.log.Clear();
    RunRules(text, false);
    std::set<std::string> filesAfter, keysAfter, removed;
    Walk(base, filesAfter);
    WalkKeys(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kKey, keysAfter);
    // removed collects every walked file, folder, key and value that the clean took away.
    for (const auto& f : filesBefore)
        if (!filesAfter.count(f)) removed.insert(f);
    for (const auto& k : keysBefore)
        if (!keysAfter.count(k)) removed.insert(k);
    // A key named by the preview takes its values with it.
    std::set<std::string> namedExpanded = named;
    // A named key stands for everything below it, so walked entries that start with the name plus
    // a backslash or a comma are added before comparing.
    for (const auto& k : keysBefore)
        for (const auto& n : named)
            if (k.rfind(n + "\\", 0) == 0 || k.rfind(n + ",", 0) == 0) namedExpanded.insert(k);
    // Equality means the clean removed exactly what the preview named, no more and no less.
    EXPECT_EQ(removed, namedExpanded);
    EXPECT_FALSE(removed.empty());
    // f.dat is kept by the PATH exclusion, although REMOVESELF on A matches it.
    EXPECT_TRUE(Exists(base + "\\A\\Sub\\Saved\\f.dat"));
}

// Once the First entry's completion row exists the yield hook sets abort, so the run must stop
// before Second removes anything.
TEST_F(RulesRunTest, StopEndsTheRunBetweenEntries) {
    Write(base + "\\First\\a.log");
    Write(base + "\\Second\\b.log");
    const std::string firstDone = LangText("KESH_RuEntry") + "First";
    SetYieldHook([&] {
        for (const LogRow& r : run.log.Rows())
            if (r.task == firstDone) run.state.abort = true;
    });
    RunRules(
        "[First]\r\nFileKey1=%LocalAppData%\\VlRules\\First|*.log\r\n[Second]\r\nFileKey1=%LocalAppData%"
        "\\VlRules\\Second|*.log\r\n");
    EXPECT_FALSE(Exists(base + "\\First\\a.log"));
    EXPECT_TRUE(Exists(base + "\\Second\\b.log"));
}

TEST_F(RulesRunTest, BrokenEntriesAreRowsAndTheRestRuns) {
    Write(base + "\\Good\\a.log");
    // A fresh reading (no file beside the test program), then the text in its place: its problems are
    // reported once, by the step.
    LoadRuleDatabase();
    // The first header lacks its closing bracket and must be reported as a file problem, while the
    // Good entry after it still runs.
    TheRuleDatabase() = ParseRules(
        "[Broken\r\nFileKey1=%LocalAppData%\\VlRules\\Good|*.log\r\n"
        "[Good]\r\nFileKey1=%LocalAppData%\\VlRules\\Good|*.log\r\n");
    // Both names are ticked; the broken one must appear as one failed row and must not stop the
    // run.
    TheRuleSelection().SetTicked("Good", true);
    TheRuleSelection().SetTicked("Broken", true);
    RunSelectedRules(run);
    EXPECT_FALSE(Exists(base + "\\Good\\a.log"));
    const auto rows = RowsStarting(LangText("KESH_RuFile") + ", line 1: [Broken]");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].failed);
    run.log.Clear();
    // A second run on the same reading must write no file-problem row at all.
    RunSelectedRules(run);
    EXPECT_TRUE(RowsStarting(LangText("KESH_RuFile")).empty()) << "once per reading";
}

// The ticks live in HKCU\Software\Velloran\Applications, one REG_SZ per entry named as its header; /clean and
// /preview use them.
TEST_F(RulesRunTest, StoredTicksDriveTheCommandLine) {
    // The stored settings are reset and the ordinary clean items stored off, so the command-line
    // runs below act through the rule ticks.
    vt::ResetSettingsStore();
    vt::StoreAllCleanItemsOff();
    TheRuleSelection().Clear();
    TheRuleSelection().SetTicked("Sample Player *", true);
    TheRuleSelection().SetTicked("Unticked Tool", false);
    // Writes "1" or "0" for each name in the selection, the unticked one included.
    SaveRuleSettings();
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\Applications", "Sample Player *"), "1");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, "Software\\Velloran\\Applications", "Unticked Tool"), "0");
    TheRuleSelection().Clear();
    LoadRuleSettings();
    EXPECT_TRUE(TheRuleSelection().Ticked("Sample Player *"));
    // A lower-case lookup succeeds as well, so ticks match names regardless of case.
    EXPECT_TRUE(TheRuleSelection().Ticked("sample player *"));
    EXPECT_FALSE(TheRuleSelection().Ticked("Unticked Tool"));

    Write(base + "\\Player\\a.log");
    Write(base + "\\Tool\\b.log");
    // The rule file is written beside the built program for the child process to read, and it is
    // deleted at the end.
    const std::string ini = JoinPath(ExeFolder(), "winapp2.ini");
    Write(ini,
          "\xEF\xBB\xBF[Sample Player *]\r\nLangSecRef=3023\r\nFileKey1=%LocalAppData%\\VlRules\\Player|*.log\r\n\r\n"
          "[Unticked Tool]\r\nFileKey1=%LocalAppData%\\VlRules\\Tool|*.log\r\n");
    const vt::ProcessResult preview = vt::RunProcess(JoinPath(ExeFolder(), "Velloran.exe"), "/preview");
    EXPECT_EQ(preview.exitCode, 0u) << preview.err;
    // The preview output must give the entry name without its trailing " *", then the full path
    // and a tab.
    EXPECT_NE(preview.out.find("Sample Player: " + base + "\\Player\\a.log\t"), std::string::npos) << preview.out;
    // The absence of b.log shows that the unticked entry was not previewed.
    EXPECT_EQ(preview.out.find("b.log"), std::string::npos) << preview.out;
    EXPECT_TRUE(Exists(base + "\\Player\\a.log"));
    // /clean must then remove only the ticked entry's file.
    const vt::ProcessResult clean = vt::RunProcess(JoinPath(ExeFolder(), "Velloran.exe"), "/clean");
    EXPECT_EQ(clean.exitCode, 0u) << clean.err;
    EXPECT_FALSE(Exists(base + "\\Player\\a.log"));
    EXPECT_TRUE(Exists(base + "\\Tool\\b.log"));
    DeleteFileW(Widen(ini).c_str());
    vt::ResetSettingsStore();
}

// Generated files from a fixed seed: random bytes, control characters, marks and other encodings in the lines
// of entries that all point inside a fuzz area. Nothing may crash, and canaries outside the area (beside it, and
// behind a link inside it) and a registry canary keep their content.
TEST_F(RulesRunTest, GeneratedFilesTouchNothingOutsideTheirArea) {
    // area holds every target of the generated entries; canary sits under local application data,
    // outside VlRules.
    const std::string area = base + "\\Fuzz", canary = local + "\\VlRulesCanary";
    RemoveTree(canary);
    Write(canary + "\\c.log", "canary");
    // The registry canary is a sibling key, kKey with Canary appended, so no template's key
    // reaches it.
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kKey + "Canary", "v", "canary", REG_SZ).Ok()) << "seeding";
    const std::string A = "%LocalAppData%\\VlRules\\Fuzz";
    // The templates cover every line kind, each aimed inside the area or kKey, and include an
    // empty pattern and a wildcard folder.
    const std::vector<std::string> templates = {"FileKey1=" + A + "\\a|*.log",
                                                "FileKey2=" + A + "\\b|*.*|RECURSE",
                                                "FileKey3=" + A + "\\c||REMOVESELF",
                                                "FileKey4=" + A + "\\*|*.tmp;*.log|RECURSE",
                                                "RegKey1=HKCU\\" + kKey + "\\Fuzz",
                                                "RegKey2=HKCU\\" + kKey + "|v",
                                                "ExcludeKey1=PATH|" + A + "\\b\\|*.dat",
                                                "ExcludeKey2=REG|HKCU\\" + kKey + "\\Fuzz\\Keep",
                                                "Detect=HKCU\\" + kKey,
                                                "DetectFile=" + A + "\\a",
                                                "LangSecRef=3021",
                                                "Warning=w",
                                                "DetectOS=5.0|"};
    // Never a backslash, a wildcard, a dot, a bar, a semicolon or a line end: a line grows odd, but never names
    // another folder level, more files, or a folder above its own.
    const char pool[] = {'\0',   '\t',   '\x01', '\x1B', '\x7F', '\xEF', '\xBB', '\xBF', '\xFF', '\xFE',
                         '\xE9', '\x80', ' ',    ',',    '%',    '=',    '[',    ']',    'A'};
    // A fixed seed makes every round, and any failure, reproducible.
    std::mt19937 rng(20261213);
    size_t loaded = 0;
    // Sixty rounds; each rebuilds the area, links the canary folder into b and reseeds the
    // excluded key.
    for (int round = 0; round < 60; ++round) {
        RemoveTree(area);
        for (const char* f : {"a\\x.log", "b\\y.txt", "b\\s\\z.dat", "c\\d\\w.bin", "e\\v.tmp"}) Write(area + "\\" + f);
        // The link under b puts the canary within reach of the RECURSE key on b and of the
        // wildcard key, so following it would change the canary.
        ASSERT_TRUE(vt::MakeFolderLink(canary, area + "\\b\\link"));
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kKey + "\\Fuzz\\Keep", "k", "x", REG_SZ).Ok()) << "seeding";
        std::string text = (rng() % 3 == 0) ? "\xEF\xBB\xBF" : "";
        // Four entries of six lines each give 24 template lines a round.
        for (int e = 0; e < 4; ++e) {
            text += "[Fuzz " + std::to_string(e) + "]\r\n";
            for (int k = 0; k < 6; ++k) {
                std::string line = templates[rng() % templates.size()];
                // A third of the lines get one or two changes, so that most entries still load and run.
                for (int m = rng() % 3 == 0 ? 1 + rng() % 2 : 0; m > 0; --m) {
                    // at can equal the line size: an insertion there goes at the end, and a
                    // deletion there is skipped.
                    const size_t at = rng() % (line.size() + 1);
                    // Deletions skip backslashes, wildcards, dots, bars and semicolons, so the
                    // path and pattern structure stays intact.
                    if (rng() % 2)
                        line.insert(line.begin() + at, pool[rng() % sizeof pool]);
                    else if (at < line.size() && std::string("\\*.|;").find(line[at]) == std::string::npos)
                        line.erase(at, 1);
                }
                // One line in five ends with a bare line feed instead of CR LF.
                text += line + (rng() % 5 ? "\r\n" : "\n");
            }
        }
        // Parse problems are allowed here; whichever entries load are ticked and run.
        TheRuleDatabase() = ParseRules(text);
        for (const Rule& r : TheRuleDatabase().rules) TheRuleSelection().SetTicked(r.name, true);
        // Half the rounds preview and half clean.
        run.NewTally(rng() % 2 == 0);
        RunSelectedRules(run);
        // The ASSERT stops at the first round that changes a canary and names that round.
        ASSERT_EQ(vt::ReadFileBytes(canary + "\\c.log"), "canary") << "round " << round;
        ASSERT_EQ(ReadStringValue(HKEY_CURRENT_USER, kKey + "Canary", "v"), "canary") << "round " << round;
        // loaded sums the entries across rounds; the sum must exceed 40 to show that mutation left
        // enough runnable entries.
        loaded += TheRuleDatabase().rules.size();
        // The link goes before the area is emptied: nothing here removes a tree through a link.
        ASSERT_TRUE(vt::RemoveLink(area + "\\b\\link"));
    }
    EXPECT_GT(loaded, 40u) << "the mutations left too few entries to run";
    RemoveTree(canary);
    (void)vt::DropKey(HKEY_CURRENT_USER, kKey + "Canary");
}

}  // namespace
