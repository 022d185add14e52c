// The command line: Velloran.exe started from the test with its output redirected, and the parser.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "app/App.h"
#include "core/DebugLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/Settings.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

// Every process test starts this copy of the program, and the fixture deletes and later checks
// debug.txt and the manifest in this same folder, so the path and those checks have to move
// together.
const std::string kExe = "C:\\velloran\\Velloran.exe";

// Lines cuts the text at each CRLF pair; a lone LF stays inside its line. A trailing CRLF adds no
// empty last line, because the loop stops once pos reaches the size: "a\r\nb\r\n" and "a\r\nb"
// both give {"a", "b"}, the second taking "b" through the npos branch. Empty text gives an empty
// vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            // Without this break, pos would never move past the last piece and the loop would not
            // end.
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        // Skip both characters of the separator, so the next line does not start with LF.
        pos = end + 2;
    }
    return lines;
}

// SetUp resets the settings store and turns every clean item off, so a process run cleans only
// what its test stores. It also removes the two files that only a windowed start writes.
// CleanFollowsTheStoredSettings calls SetUp again by hand for each of its cases.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        vt::StoreAllCleanItemsOff();
        // What a windowed test left beside the program: the command line must be seen to write neither.
        DeleteFileW(L"C:\\velloran\\debug.txt");
        DeleteFileW(L"C:\\velloran\\Velloran.exe.manifest");
    }
};

// Checks the parser alone, with no process. The rows lay out its rules: option names ignore case
// ("/CLEAN", "/Preview"); /report may come before or after its mode, but never alone or without a
// path; each mode may be given once; /passes goes only with /erase and must be a number the parser
// takes (7 and 20 pass; "x", "-1" and "40000" fail); "m" is accepted only alone; "/sh" needs a
// path.
TEST(ParseCommandLine, ModesAndErrors) {
    using CL = CommandLine;
    // Each case pairs one argument vector with the mode ParseCommandLine must choose for it.
    struct Case {
        std::vector<std::string> args;
        CL::Mode mode;
    } cases[] = {
        {{}, CL::kWindow},
        {{"m"}, CL::kWindow},  // the start-with-Windows entry
        {{"/?"}, CL::kUsage},
        {{"/clean"}, CL::kClean},
        {{"/CLEAN", "/report", "C:\\r.txt"}, CL::kClean},
        {{"/report", "C:\\r.txt", "/clean"}, CL::kClean},
        {{"/erase", "C:\\a b.txt"}, CL::kErase},
        {{"/erase", "C:\\a.txt", "/passes", "7"}, CL::kErase},
        {{"/sh", "C:\\a.txt"}, CL::kWindow},
        {{"/bogus"}, CL::kError},
        {{"m", "/clean"}, CL::kError},
        {{"/clean", "/clean"}, CL::kError},
        {{"/report", "C:\\r.txt"}, CL::kError},
        {{"/clean", "/report"}, CL::kError},
        {{"/erase"}, CL::kError},
        {{"/passes", "3"}, CL::kError},
        {{"/erase", "C:\\a.txt", "/passes", "x"}, CL::kError},
        {{"/erase", "C:\\a.txt", "/passes", "-1"}, CL::kError},
        {{"/erase", "C:\\a.txt", "/passes", "40000"}, CL::kError},
        {{"/clean", "/erase", "C:\\a.txt"}, CL::kError},
        {{"/sh"}, CL::kError},
        {{"/?", "/clean"}, CL::kError},
        {{"/preview"}, CL::kPreview},
        {{"/Preview", "/report", "C:\\r.txt"}, CL::kPreview},
        {{"/preview", "/clean"}, CL::kError},
        {{"/preview", "/preview"}, CL::kError},
        {{"/preview", "/erase", "C:\\a.txt"}, CL::kError},
        {{"/preview", "/passes", "3"}, CL::kError},
        // A device name is no report file.
        {{"/clean", "/report", "com1.txt"}, CL::kError},
        {{"/preview", "/report", "C:\\velloran\\NUL"}, CL::kError},
        {{"/clean", "/report", "CON.log"}, CL::kError},
        {{"/clean", "/report", "C:\\reports\\lpt9 .txt"}, CL::kError},
        {{"/clean", "/report", "\\\\.\\pipe\\x"}, CL::kError},
        {{"/clean", "/report", "C:\\reports\\com10.txt"}, CL::kClean},
        {{"/clean", "/report", "C:\\reports\\console.txt"}, CL::kClean},
        {{"/clean", "/report", "\\\\?\\C:\\reports\\r.txt"}, CL::kClean},
    };
    // joined lists the arguments, each followed by a blank, so a failing row names its own input.
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(ParseCommandLine(c.args).mode, c.mode) << joined;
    }
    // Besides the mode, the parsed fields hold the values as given: the erase path, the pass count
    // and the report path.
    CommandLine erase = ParseCommandLine({"/erase", "C:\\a.txt", "/passes", "20"});
    EXPECT_EQ(erase.eraseFile, "C:\\a.txt");
    EXPECT_EQ(erase.passes, 20);
    // Without /passes the count stays -1, which separates "not given" from any count a user could
    // type, 0 included.
    EXPECT_EQ(ParseCommandLine({"/erase", "C:\\a.txt"}).passes, -1);
    EXPECT_EQ(ParseCommandLine({"/clean", "/report", "C:\\r.txt"}).report, "C:\\r.txt");
    // The shell's hand-over keeps each path whole, one per line.
    EXPECT_EQ(ParseCommandLine({"/sh", "C:\\a b.txt", "C:\\c.txt"}).shellArgument, "/shC:\\a b.txt\r\nC:\\c.txt");
}

// /? prints the usage on stdout, exits 0 and writes nothing on stderr. Each malformed line exits
// 2, leaves stdout empty and sends the usage to stderr, so a script can tell a usage error from a
// run.
TEST_F(CommandLineTest, UsageAndUnknownOptions) {
    vt::ProcessResult help = vt::RunProcess(kExe, "/?");
    EXPECT_EQ(help.exitCode, 0u);
    EXPECT_NE(help.out.find("/clean"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("/erase FILE [/passes N]"), std::string::npos) << help.out;
    // The help text must name exit code 4, the code a finished run that had a failed row returns.
    EXPECT_NE(help.out.find("4 /clean or /preview ran to its end"), std::string::npos) << help.out;
    EXPECT_TRUE(help.err.empty());

    // Each string is one whole command-line tail; together they repeat several error rows of the
    // parser table, this time through the real program.
    for (const char* args : {"/bogus", "/report C:\\r.txt", "/erase", "/passes 3", "/clean /erase C:\\x.txt"}) {
        vt::ProcessResult r = vt::RunProcess(kExe, args);
        EXPECT_EQ(r.exitCode, 2u) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    }
    // Nothing of the window ran.
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\debug.txt"));
}

// With every item off after SetUp, /clean still prints rows. Each row is "task<TAB>status", the
// last one starts "Finished\tRemoved: ", and the output ends with CRLF.
TEST_F(CommandLineTest, CleanRunsOnceWithoutAWindowAndPrintsEveryRow) {
    vt::ProcessResult r = vt::RunProcess(kExe, "/clean");
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // Guarantees at least two characters, so the substr below cannot start before the beginning.
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    // A row without a tab would have no boundary between its task and its status.
    for (const auto& line : lines) EXPECT_NE(line.find('\t'), std::string::npos) << line;
    EXPECT_EQ(lines.back().rfind("Finished\tRemoved: ", 0), 0u) << lines.back();
    // No window: no lifecycle entries, no manifest.
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\debug.txt"));
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\Velloran.exe.manifest"));
}

// Each case stores one TypedURLs value and an IntelliForms subkey, sets the two settings, runs
// /clean, then checks which data went and which rows were printed.
TEST_F(CommandLineTest, CleanFollowsTheStoredSettings) {
    const std::string typed = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
    const std::string forms = "Software\\Microsoft\\Internet Explorer\\IntelliForms";
    // Both gates test the numeric value: " 1" and "01" select, "2" does not.
    struct Case {
        const char* typedUrls;
        const char* intelliForms;
        bool typedGoes, formsGo;
    } cases[] = {{"1", "0", true, false}, {"0", "1", false, true}, {" 1", "01", true, true}, {"2", "", false, false}};
    for (const Case& c : cases) {
        // TEST_F runs SetUp only once; each case needs a fresh store with every item off before it
        // writes its own two settings.
        SetUp();
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, typed, "url1", "http://example.com/typed", REG_SZ).Ok());
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, forms + "\\Storage1", "entry", "form data", REG_SZ).Ok());
        SaveSetting(kCleanSettings, "NetTypedUrls", c.typedUrls);
        SaveSetting(kCleanSettings, "IEAutoPass", c.intelliForms);
        const bool typedGoes = c.typedGoes, formsGo = c.formsGo;

        vt::ProcessResult r = vt::RunProcess(kExe, "/clean");
        EXPECT_EQ(r.exitCode, 0u) << r.err;
        // The TypedURLs value goes only when its item is selected; for IntelliForms the whole key
        // must go, not just the Storage1 subkey.
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, typed, "url1").has_value(), !typedGoes) << c.typedUrls;
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, forms), !formsGo) << c.intelliForms;
        // Each cleaner that ran printed its row, as it was appended, before the final one.
        std::vector<std::string> lines = Lines(r.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("Finished\tRemoved: ", 0), 0u) << lines.back();
        bool typedRow = false, formsRow = false;
        for (const auto& line : lines) {
            // A cleared row starts with the item's name and the KESH_Stat4 text joined without a
            // separator, followed by a tab.
            typedRow |= line.rfind(LangText("KESH_Obj3") + LangText("KESH_Stat4") + "\t", 0) == 0;
            formsRow |= line.rfind(LangText("KESH_Obj25") + LangText("KESH_Stat4") + "\t", 0) == 0;
        }
        EXPECT_EQ(typedRow, typedGoes) << r.out;
        EXPECT_EQ(formsRow, formsGo) << r.out;
        // Dropping both keys lets the next case start from nothing left over by this one.
        EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, typed));
        EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, forms));
    }
}

// The preview prints what /clean would remove, and removes and saves nothing: not the listed file, not the
// key, not the list file; the report holds the same rows.
TEST_F(CommandLineTest, PreviewPrintsWhatWouldGoAndChangesNothing) {
    const std::string typed = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, typed, "url1", "http://example.com/typed", REG_SZ).Ok());
    SaveSetting(kCleanSettings, "NetTypedUrls", "1");
    // Scheduling on without a first start time: reading the settings would store one, a preview does not.
    SaveSetting(kScheduling, "NoSchedule", "1");
    // listed.txt holds 13 bytes, and so does pvdir\in.txt; the 26 Bytes in the total below is 13 +
    // 13. The files.dat item alone gives the TallyText(1, 13) row.
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\listed.txt", "listed secret"));
    // A list file holds one path per CRLF-ended line; dirs.dat names its folder with a trailing
    // backslash.
    const std::string list = "C:\\velloran\\listed.txt\r\n";
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", list));
    CreateDirectoryW(L"C:\\velloran\\pvdir", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\pvdir\\in.txt", "listed folder"));
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\dirs.dat", "C:\\velloran\\pvdir\\\r\n"));
    // The report is deleted first, so anything found in it below can only come from this run.
    DeleteFileW(L"C:\\velloran\\preview.txt");
    // Not even rewritten with the same bytes.
    auto written = [](const wchar_t* path) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(path, GetFileExInfoStandard, &data);
        return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    };
    const uint64_t filesWritten = written(L"C:\\velloran\\files.dat"), dirsWritten = written(L"C:\\velloran\\dirs.dat");
    // The short pause means a rewrite during the run would carry a later time than the one just
    // read.
    Sleep(20);

    vt::ProcessResult r = vt::RunProcess(kExe, "/preview /report C:\\velloran\\preview.txt");
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\listed.txt"), "listed secret");
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\files.dat"), list);
    EXPECT_EQ(written(L"C:\\velloran\\files.dat"), filesWritten);
    EXPECT_EQ(written(L"C:\\velloran\\dirs.dat"), dirsWritten);
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\pvdir\\in.txt"), "listed folder");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, typed, "url1"), "http://example.com/typed");
    // The default "none" coming back shows that the preview wrote no LastRunTime.
    EXPECT_EQ(GetSetting(kStartup, "LastRunTime", "none"), "none");
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u);
    // The last line is the total for the whole run, and the line before it carries the
    // KESH_PvTotal label.
    EXPECT_EQ(lines.back().rfind("Finished\tWould remove: 3 files and folders (26 Bytes)", 0), 0u) << lines.back();
    EXPECT_EQ(lines[lines.size() - 2].rfind(LangText("KESH_PvTotal") + "\t", 0), 0u) << r.out;
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("C:\\velloran\\listed.txt\t" + LangText("KESH_PvErase"))) << r.out;
    EXPECT_TRUE(has("HKEY_CURRENT_USER\\" + typed + ",url1\t" + LangText("KESH_PvDelete"))) << r.out;
    EXPECT_TRUE(has(LangText("KESH_PvFiles") + "\t" + TallyText(1, 13))) << r.out;
    // No row may carry the cleared status, since a preview removes nothing.
    for (const auto& line : lines) EXPECT_EQ(line.find(LangText("KESH_Stat4") + "\t"), std::string::npos) << line;
    const std::string report = vt::ReadFileBytes("C:\\velloran\\preview.txt");
    EXPECT_NE(report.find("C:\\velloran\\listed.txt"), std::string::npos) << report;
    EXPECT_NE(report.find(LangText("KESH_PvErase")), std::string::npos) << report;
    // The run's opening row, with its date, leads the output and the report's rows alike.
    EXPECT_EQ(lines.front().rfind(LangText("KESH_LogPreviewStart") + "\t", 0), 0u) << r.out;
    // In the report, the opening row starts a line and is followed by ", " with its date, instead
    // of the tab used on the console.
    EXPECT_NE(report.find("\r\n" + LangText("KESH_LogPreviewStart") + ", "), std::string::npos) << report;

    // The clean that follows removes them.
    r = vt::RunProcess(kExe, "/clean");
    // The real run opens with the run-start row in place of the preview-start row, then removes
    // the file, the value and the whole folder.
    EXPECT_EQ(Lines(r.out).front().rfind(LangText("KESH_LogRunStart") + "\t", 0), 0u) << r.out;
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\listed.txt"));
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, typed, "url1").has_value());
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\pvdir"));
    // The list files and the report are removed so later tests start without these entries.
    DeleteFileW(L"C:\\velloran\\files.dat");
    DeleteFileW(L"C:\\velloran\\dirs.dat");
    DeleteFileW(L"C:\\velloran\\preview.txt");
}

// A listed name holding control characters keeps each console row one line with one tab.
TEST_F(CommandLineTest, CleanRowsStayOneLineWithOneTab) {
    // The name holds a tab and the control byte 0x01. The console shows them as the text \t and
    // \x01, so the row "C:\velloran\odd\tname\x01.txt<TAB>..." keeps a single real tab.
    const std::string entry = "C:\\velloran\\odd\tname\x01.txt";
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", entry + "\r\n"));
    vt::ProcessResult r = vt::RunProcess(kExe, "/clean");
    // The list file is deleted straight after the run, so a failed expectation below cannot leave
    // it behind for the next test.
    DeleteFileW(L"C:\\velloran\\files.dat");
    EXPECT_EQ(r.exitCode, 4u) << r.err;  // the refused entry is a failed row
    bool refused = false;
    for (const auto& line : Lines(r.out)) {
        // Exactly one tab on every line: the separator between task and status.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 1) << line;
        refused |= line == "C:\\velloran\\odd\\tname\\x01.txt\t" + LangText("KESH_SDControl");
    }
    EXPECT_TRUE(refused) << r.out;
}

TEST_F(CommandLineTest, CleanReportsAReportThatCannotBeWritten) {
    // The report's folder does not exist. The run still cleans and prints its Finished row, then
    // exits 3, which tells a lost report apart from usage error 2 and a failed row 4.
    vt::ProcessResult r = vt::RunProcess(kExe, "/clean /report \"C:\\no such folder\\report.txt\"");
    EXPECT_EQ(r.exitCode, 3u);
    EXPECT_NE(r.err.find("C:\\no such folder\\report.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Finished\tRemoved: "), std::string::npos) << r.out;
}

// A report path naming a device is refused before anything runs: nothing is cleaned, nothing written.
TEST_F(CommandLineTest, ReportPathNamingADeviceIsRefused) {
    // listed.txt is a canary: if either mode started before the report path was refused, a /clean
    // would erase it.
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\listed.txt", "listed"));
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", "C:\\velloran\\listed.txt\r\n"));
    // Besides the forms in the parser table, the device namespace path \\.\COM1 is also refused;
    // every path is passed in quotes.
    for (const char* report : {"com1.txt", "C:\\velloran\\NUL", "CON.log", "\\\\.\\COM1"}) {
        for (const char* mode : {"/clean", "/preview"}) {
            vt::ProcessResult r = vt::RunProcess(kExe, std::string(mode) + " /report \"" + report + "\"");
            EXPECT_EQ(r.exitCode, 2u) << report;
            EXPECT_TRUE(r.out.empty()) << r.out;
            // The error output names the refused path, so the user sees which argument was wrong.
            EXPECT_NE(r.err.find(report), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\listed.txt"), "listed");
    DeleteFileW(L"C:\\velloran\\files.dat");
    DeleteFileW(L"C:\\velloran\\listed.txt");
}

// A list file that cannot be read is told on the console, not only in the report.
TEST_F(CommandLineTest, UnreadableListFileIsToldOnTheConsole) {
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", "C:\\velloran\\kept.txt\r\n"));
    // Opening the list with share mode 0 keeps it locked, so the program's read fails with
    // ERROR_SHARING_VIOLATION. The expected row is the path, a tab, the KESH_ListUnread text, and
    // then that system error text.
    HANDLE held = CreateFileW(L"C:\\velloran\\files.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string row =
        "C:\\velloran\\files.dat\t" + LangText("KESH_ListUnread") + SystemErrorText(ERROR_SHARING_VIOLATION);
    for (const char* mode : {"/clean", "/preview"}) {
        vt::ProcessResult r = vt::RunProcess(kExe, std::string(mode) + " /report C:\\velloran\\lists.txt");
        const std::vector<std::string> lines = Lines(r.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << mode << "\n" << r.out;
        EXPECT_NE(vt::ReadFileBytes("C:\\velloran\\lists.txt").find(LangText("KESH_ListUnread")), std::string::npos);
    }
    CloseHandle(held);
    // After the handle is closed the list is byte for byte as written: neither mode rewrote it.
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\files.dat"), "C:\\velloran\\kept.txt\r\n");
    DeleteFileW(L"C:\\velloran\\files.dat");
    DeleteFileW(L"C:\\velloran\\lists.txt");
}

// TEMP and TMP as the program inherits them: set to system32 or Documents, neither /clean nor /preview touches
// a file there or claims the item cleared; a file link in a real temporary folder is left, and the preview
// says so, at both levels.
TEST_F(CommandLineTest, TemporaryFilesFollowTheGuardsFromTheCommandLine) {
    // The child inherits this process's variables.
    struct Env {
        // Env saves TMP and TEMP, sets both to the value for the child to inherit, and puts them
        // back when it goes out of scope. n of 0 means the variable is unset, and n of 1024 or
        // more is the size that was needed, so in both cases no old value is kept; those variables
        // are then removed by passing nullptr.
        explicit Env(const std::string& value) {
            for (int i = 0; i < 2; ++i) {
                wchar_t buf[1024];
                const DWORD n = GetEnvironmentVariableW(kNames[i], buf, 1024);
                had[i] = n > 0 && n < 1024;
                if (had[i]) old[i] = buf;
                SetEnvironmentVariableW(kNames[i], Widen(value).c_str());
            }
        }
        ~Env() {
            for (int i = 0; i < 2; ++i) SetEnvironmentVariableW(kNames[i], had[i] ? old[i].c_str() : nullptr);
        }
        const wchar_t* kNames[2] = {L"TMP", L"TEMP"};
        bool had[2] = {};
        std::wstring old[2];
    };
    // GetSystemDirectoryW returns 0 on failure, which would leave the folder unset.
    wchar_t systemFolder[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(systemFolder, MAX_PATH), 0u);
    const std::string system32 = Narrow(systemFolder);
    const std::string documents = "C:\\users\\root\\Documents";
    // One canary in each refused folder; the end of the test checks that both are unchanged after
    // every run.
    ASSERT_TRUE(vt::WriteFileBytes(system32 + "\\vl-canary.dll", "system"));
    ASSERT_TRUE(vt::WriteFileBytes(documents + "\\vl-letter.txt", "a letter"));
    // This target lies outside the drives and is reachable only through the file link placed in
    // the real temporary folder.
    const std::string outside = vt::OutsideTheDrives() + "\\cl-temp-canary.txt";
    ASSERT_TRUE(vt::WriteFileBytes(outside, "outside the drives"));
    CreateDirectoryW(L"C:\\vl-cltemp", nullptr);
    ASSERT_TRUE(vt::MakeFileLink(outside, "C:\\vl-cltemp\\link.tmp"));
    SaveSetting(kCleanSettings, "TempFiles", "1");
    const std::string cleared = LangText("KESH_Obj16") + LangText("KESH_Stat4") + "\t";
    const std::string failed = LangText("KESH_Obj16") + "\t" + LangText("KESH_Stat3");
    // Every combination runs: two deletion levels, both modes, and both refused folders as TEMP.
    for (const char* passes : {"0", "7"}) {
        SaveSetting(kCleanSettings, "NoOverWrites", passes);
        for (const char* mode : {"/preview", "/clean"}) {
            for (const std::string& refused : {system32, documents}) {
                SCOPED_TRACE(std::string(mode) + " " + refused + " at " + passes);
                Env env(refused);
                vt::ProcessResult r = vt::RunProcess(kExe, mode);
                const std::vector<std::string> lines = Lines(r.out);
                // The failed row must match exactly: the item's name, a tab and KESH_Stat3. No row
                // may claim the item cleared or list a file to erase.
                EXPECT_NE(std::find(lines.begin(), lines.end(), failed), lines.end()) << r.out;
                EXPECT_EQ(r.out.find(cleared), std::string::npos) << r.out;
                EXPECT_EQ(r.out.find(LangText("KESH_PvErase")), std::string::npos) << r.out;
            }
            // Then TEMP points to a real temporary folder holding both a plain file and the link.
            SCOPED_TRACE(std::string(mode) + " at " + passes);
            // own.tmp is written again on every pass, because a /clean removes it.
            ASSERT_TRUE(vt::WriteFileBytes("C:\\vl-cltemp\\own.tmp", "own"));
            Env env("C:\\vl-cltemp");
            vt::ProcessResult r = vt::RunProcess(kExe, mode);
            const std::vector<std::string> lines = Lines(r.out);
            // mode[1] tells "/preview" from "/clean" by its second letter; each mode words the
            // kept link in its own way.
            const std::string linkRow = std::string("C:\\vl-cltemp\\link.tmp\t") +
                                        LangText(mode[1] == 'p' ? "KESH_PvLinkAlone" : "KESH_SDLinkKept");
            EXPECT_NE(std::find(lines.begin(), lines.end(), linkRow), lines.end()) << r.out;
            // own.tmp survives only the preview; the clean removes it.
            EXPECT_EQ(vt::PathExists("C:\\vl-cltemp\\own.tmp"), mode[1] == 'p');
            EXPECT_EQ(vt::ReadFileBytes(outside), "outside the drives");
            // The link still reads through to its target, so neither the link nor the target was
            // touched.
            EXPECT_EQ(vt::ReadFileBytes("C:\\vl-cltemp\\link.tmp"), "outside the drives");
        }
    }
    EXPECT_EQ(vt::ReadFileBytes(system32 + "\\vl-canary.dll"), "system");
    EXPECT_EQ(vt::ReadFileBytes(documents + "\\vl-letter.txt"), "a letter");
    DeleteFileW(Widen(system32 + "\\vl-canary.dll").c_str());
    DeleteFileW(Widen(documents + "\\vl-letter.txt").c_str());
}

// Erases a 100000-byte file with 7 passes, and checks that a file next to it survives and that
// stdout names the erased file in a tabbed row.
TEST_F(CommandLineTest, EraseOverwritesAndDeletesOneFile) {
    const std::string path = "C:\\velloran\\erase me.txt";
    ASSERT_TRUE(vt::WriteFileBytes(path, std::string(100000, 'x')));
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\keep me.txt", "keep"));
    vt::ProcessResult r = vt::RunProcess(kExe, "/erase \"" + path + "\" /passes 7");
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_FALSE(vt::PathExists(path));
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\keep me.txt"), "keep");
    EXPECT_NE(r.out.find("erase me.txt"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\t"), std::string::npos) << r.out;
    // A relative name is taken from the current folder, with the stored deletion level.
    ASSERT_TRUE(vt::WriteFileBytes(path, "again"));
    // A relative name with no /passes: the parser gives -1, and the stored level of 20 is the one
    // meant to apply.
    SaveSetting(kCleanSettings, "NoOverWrites", "20");
    wchar_t previous[MAX_PATH];
    // The current folder is changed only for this one run and restored at once, so the tests after
    // it keep theirs.
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(L"C:\\velloran");
    vt::ProcessResult relative = vt::RunProcess(kExe, "/erase \"erase me.txt\"");
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(relative.exitCode, 0u) << relative.err;
    EXPECT_FALSE(vt::PathExists(path));
}

TEST_F(CommandLineTest, EraseTakesPathsLongerThanMaxPath) {
    std::string folder = "C:\\velloran\\" + std::string(150, 'd');
    std::string deeper = folder + "\\" + std::string(150, 'e');
    CreateDirectoryW((L"\\\\?\\" + Widen(folder)).c_str(), nullptr);
    CreateDirectoryW((L"\\\\?\\" + Widen(deeper)).c_str(), nullptr);
    const std::string path = deeper + "\\long.txt";
    ASSERT_GT(path.size(), 300u);
    ASSERT_TRUE(vt::WriteFileBytes("\\\\?\\" + path, "long"));
    vt::ProcessResult r = vt::RunProcess(kExe, "/erase \"" + path + "\" /passes 7");
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_FALSE(vt::PathExists("\\\\?\\" + path));
}

// A file link (Wine shows it as a plain file) is left with its target, at every level.
TEST_F(CommandLineTest, EraseLeavesAFileLinkAndItsTarget) {
    // The link points outside the drives. At levels 0 and 7, /erase must exit 1, print the link
    // row with KESH_SDLinkKept, name the link on stderr, and leave both contents unchanged.
    const std::string target = vt::OutsideTheDrives() + "\\cl-canary.txt";
    const std::string link = "C:\\velloran\\linked.txt";
    ASSERT_TRUE(vt::WriteFileBytes(target, "outside the drives"));
    ASSERT_TRUE(vt::MakeFileLink(target, link));
    for (const char* passes : {"0", "7"}) {
        vt::ProcessResult r = vt::RunProcess(kExe, "/erase \"" + link + "\" /passes " + passes);
        EXPECT_EQ(r.exitCode, 1u) << passes;
        EXPECT_NE(r.out.find(link + "\t" + LangText("KESH_SDLinkKept")), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("linked.txt"), std::string::npos) << r.err;
        EXPECT_EQ(vt::ReadFileBytes(target), "outside the drives") << passes;
        EXPECT_EQ(vt::ReadFileBytes(link), "outside the drives") << passes;
    }
}

// A missing path and a folder both exit 1; the folder must still exist afterwards.
TEST_F(CommandLineTest, EraseRefusesWhatIsNoFile) {
    vt::ProcessResult missing = vt::RunProcess(kExe, "/erase \"C:\\velloran\\not there.txt\"");
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_NE(missing.err.find("not there.txt"), std::string::npos) << missing.err;

    // An existing folder left by an earlier run counts as success.
    ASSERT_TRUE(CreateDirectoryW(L"C:\\velloran\\a folder", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    vt::ProcessResult folder = vt::RunProcess(kExe, "/erase \"C:\\velloran\\a folder\" /passes 0");
    EXPECT_EQ(folder.exitCode, 1u);
    EXPECT_TRUE(vt::PathExists("C:\\velloran\\a folder"));
}

// Starts a windowed program with this command line, waits for its main window, closes it; the exit code.
static DWORD StartAndClose(const std::wstring& commandLine) {
    // Checks up to 300 times for a visible VelloranMain window, waiting 100 ms on the process
    // between checks and stopping early if it ends. Returns 98 if the start failed and 97 if no
    // window came up. If the process has not ended within 60 s, the code read is STILL_ACTIVE, not
    // 0.
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = commandLine;
    // With no application name, the system takes the program from the command line itself, which
    // is how it runs a stored start entry, so quoting decides which file is started.
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 98;
    HWND main = nullptr;
    for (int i = 0; i < 300 && !main; ++i) {
        HWND found = FindWindowW(L"VelloranMain", nullptr);
        if (found && IsWindowVisible(found))
            main = found;
        else if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
            break;
    }
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return main ? code : 97;
}

// A copy of the program in a folder with blanks registers itself to start with Windows, and the command
// it stores starts it again (unquoted, the path would split and the start would not be understood).
TEST_F(CommandLineTest, StartWithWindowsEntryStartsAProgramInAFolderWithBlanks) {
    // A copy in a folder with blanks; lang.dll is copied next to it. Any old Run value is dropped
    // first, so the check sees only what this start writes.
    const std::wstring folder = L"C:\\Program Files\\Vell test copy\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(L"C:\\velloran\\Velloran.exe", (folder + L"Velloran.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(L"C:\\velloran\\lang.dll", (folder + L"lang.dll").c_str(), FALSE));
    const std::string valueName = "Velloran - 6.0";
    EXPECT_TRUE(vt::DropValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\", valueName));
    SaveSetting(kStartup, "LoadStartup", "1");

    // A windowed start with LoadStartup on stores the Run entry, with the path quoted and " m"
    // after it.
    EXPECT_EQ(StartAndClose(L"\"" + folder + L"Velloran.exe\" m"), 0u);
    const std::string command =
        ReadStringValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\", valueName)
            .value_or("<none>");
    EXPECT_EQ(command, "\"C:\\Program Files\\Vell test copy\\Velloran.exe\" m");

    // The stored command line, as the system would run it.
    DeleteFileW((folder + L"debug.txt").c_str());
    EXPECT_EQ(StartAndClose(Widen(command)), 0u);
    std::vector<vt::DebugEntry> entries = vt::ReadDebugEntries(Narrow(folder) + "debug.txt");
    ASSERT_FALSE(entries.empty());
    // A last entry of "unloading main form" shows that the stored command started the program and
    // that it shut down normally.
    EXPECT_EQ(entries.back().message, "unloading main form");

    // Turning the setting off and dropping the value leaves no start entry for later tests.
    SaveSetting(kStartup, "LoadStartup", "0");
    EXPECT_TRUE(vt::DropValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\", valueName));
}

TEST_F(CommandLineTest, WindowedStartEndsWhenTheMainWindowCloses) {
    // "m" is what the start-with-Windows entry passes.
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // Here the application name is given, so cmd only supplies the arguments.
    std::wstring cmd = L"\"C:\\velloran\\Velloran.exe\" m";
    ASSERT_TRUE(CreateProcessW(L"C:\\velloran\\Velloran.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    HWND main = nullptr;
    // Unlike StartAndClose, this loop does not stop when the process ends; the assert reports a
    // missing window after about 30 s.
    for (int i = 0; i < 300 && !main; ++i) {
        HWND found = FindWindowW(L"VelloranMain", nullptr);
        if (found && IsWindowVisible(found))
            main = found;
        else
            Sleep(100);
    }
    ASSERT_TRUE(main) << "the main window did not come up";
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // WAIT_OBJECT_0 means the program ended within 60 s of WM_CLOSE, with exit code 0.
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 0u);
    std::vector<vt::DebugEntry> entries = vt::ReadDebugEntries("C:\\velloran\\debug.txt");
    ASSERT_FALSE(entries.empty());
    // The first entry marks the start and the last one the unload, so the whole window lifetime
    // was logged.
    EXPECT_TRUE(entries.front().started);
    EXPECT_EQ(entries.back().message, "unloading main form");
    // Unloading saved the settings.
    EXPECT_EQ(GetSetting(kStartup, "LoadMin", "unsaved"), "0");
}

}  // namespace

namespace {

// HasLine compares whole lines, so a row only counts when its task and status both match.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The issue a user met: a temporary file that cannot be deleted gets its row, the item must not then say
// "cleared", and the exit code must not say all went well. /preview sees the same refusal.
TEST_F(CommandLineTest, AFailedRowMakesCleanAndPreviewExitWithFour) {
    // GetTempPathW returns the path with a trailing backslash, so the file names are appended
    // directly.
    wchar_t buf[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buf);
    const std::string temp = Narrow(buf);
    const std::string stuck = temp + "stuck.tmp", loose = temp + "loose.tmp";
    ASSERT_TRUE(vt::WriteFileBytes(stuck, "cannot go"));
    ASSERT_TRUE(vt::WriteFileBytes(loose, "goes"));
    // A read-only file cannot be deleted and fails with ERROR_ACCESS_DENIED. The preview shows
    // that same row and exits 4, while removing nothing: loose.tmp still exists.
    ASSERT_TRUE(SetFileAttributesW(Widen(stuck).c_str(), FILE_ATTRIBUTE_READONLY));
    vt::StoreSetting(kCleanSettings, "TempFiles", "1");

    vt::ProcessResult preview = vt::RunProcess(kExe, "/preview");
    EXPECT_EQ(preview.exitCode, 4u) << preview.out;
    EXPECT_TRUE(HasLine(Lines(preview.out), stuck + "\t" + SystemErrorText(ERROR_ACCESS_DENIED))) << preview.out;
    EXPECT_TRUE(vt::PathExists(loose));

    vt::ProcessResult clean = vt::RunProcess(kExe, "/clean");
    EXPECT_EQ(clean.exitCode, 4u) << clean.out;
    const std::vector<std::string> lines = Lines(clean.out);
    EXPECT_TRUE(HasLine(lines, stuck + "\t" + SystemErrorText(ERROR_ACCESS_DENIED))) << clean.out;
    bool partly = false, cleared = false;
    for (const auto& line : lines) {
        // The item's row reads "Partly failed: " and never the cleared status.
        partly |= line.rfind(LangText("KESH_Obj16") + "\tPartly failed: ", 0) == 0;
        cleared |= line.rfind(LangText("KESH_Obj16") + LangText("KESH_Stat4") + "\t", 0) == 0;
    }
    EXPECT_TRUE(partly) << clean.out;
    EXPECT_FALSE(cleared) << clean.out;
    // loose.tmp is gone although stuck.tmp failed: one refused entry does not stop the item.
    EXPECT_FALSE(vt::PathExists(loose));
    EXPECT_TRUE(vt::PathExists(stuck));

    // Once nothing stands in the way, the same run succeeds.
    ASSERT_TRUE(SetFileAttributesW(Widen(stuck).c_str(), FILE_ATTRIBUTE_NORMAL));
    clean = vt::RunProcess(kExe, "/clean");
    EXPECT_EQ(clean.exitCode, 0u) << clean.out;
    EXPECT_FALSE(vt::PathExists(stuck));
    EXPECT_EQ(Lines(clean.out).back().rfind("Finished\t", 0), 0u);
}

// A URL-cache walk that gives up (another program holds the cache's index without sharing it) leaves the
// cache's entries unseen: a failure row, no "cleared", exit 4.
TEST_F(CommandLineTest, ACacheWalkThatGaveUpIsAFailure) {
    wchar_t path[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE creates the cache folder if it is missing. index.dat in Content.IE5 is
    // then opened with share mode 0, so no one else can open it.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    const std::wstring folder = std::wstring(path) + L"\\Content.IE5";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    HANDLE held = CreateFileW((folder + L"\\index.dat").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // IETempFiles is stored, and the rows below are looked up under KESH_Obj16, as in the
    // temporary-file test.
    vt::StoreSetting(kCleanSettings, "IETempFiles", "1");

    vt::ProcessResult r = vt::RunProcess(kExe, "/clean");
    // The handle is released and the index deleted right after the run, before any expectation can
    // end the test.
    CloseHandle(held);
    DeleteFileW((folder + L"\\index.dat").c_str());
    EXPECT_EQ(r.exitCode, 4u) << r.out;
    bool gaveUp = false, cleared = false;
    for (const auto& line : Lines(r.out)) {
        // The failure row is the name, a tab and KESH_Stat3, followed by the reason in
        // parentheses.
        gaveUp |= line.rfind(LangText("KESH_Obj16") + "\t" + LangText("KESH_Stat3") + " (", 0) == 0;
        cleared |= line.rfind(LangText("KESH_Obj16") + LangText("KESH_Stat4") + "\t", 0) == 0;
    }
    EXPECT_TRUE(gaveUp) << r.out;
    EXPECT_FALSE(cleared) << r.out;

    // With the index free, the same run exits 0 and ends with its Finished row.
    r = vt::RunProcess(kExe, "/clean");
    EXPECT_EQ(r.exitCode, 0u) << r.out;
    EXPECT_EQ(Lines(r.out).back().rfind("Finished\t", 0), 0u);
}

}  // namespace
