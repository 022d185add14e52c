// The cleaning log's report and its two buttons: the layout byte for byte, the file on disk, the
// questions and messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/StartupInfo.h"
#include "engine/Report.h"
#include "platform/Text.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/LogActions.h"

using namespace vl;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t eol; (eol = text.find("\r\n", start)) != std::string::npos; start = eol + 2)
        lines.push_back(text.substr(start, eol - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

const std::string kRule(55, '-');

class Report : public ::testing::Test {
protected:
    void SetUp() override { TheLog().Clear(); }
    void TearDown() override { TheLog().Clear(); }
    vt::ScriptedDialogs prompts;
};

TEST_F(Report, LayoutByteForByte) {
    ReportHeader h{"Velloran cleaning report", "Saturday, December 12, 2026  2:14:05 PM", "Windows 7", "root"};
    std::vector<LogRow> rows = {
        {"Run history cleared", "Saturday, December 12, 2026 @ 2:14:05 PM"},
        {"  C:\\users\\root\\Temp\\a.tmp erased  ", "  done \t"},
        {std::string("key\tname\r\nnext\0end", 18), "bad\x01"},
        {"Finished", ""},
    };
    std::string text = BuildReportText(h, rows);
    EXPECT_EQ(text,
              "Velloran cleaning report\r\n"
              "Saturday, December 12, 2026  2:14:05 PM\r\n"
              "\r\n"
              "Windows 7\r\n"
              "root\r\n"
              "-------------------------------------------------------\r\n"
              "Run history cleared, Saturday, December 12, 2026 @ 2:14:05 PM\r\n"
              "C:\\users\\root\\Temp\\a.tmp erased, done \\t\r\n"
              "key\\tname\\r\\nnext\\0end, bad\\x01\r\n"
              "Finished, \r\n");
    EXPECT_EQ(Lines(text).size(), 10u);
    EXPECT_EQ(Lines(text)[5], kRule);
    // No rows: the heading block alone.
    EXPECT_EQ(Lines(BuildReportText(h, {})).size(), 6u);
}

TEST_F(Report, FileBytesStayInTheCodePageUnlessANameWouldBeLost) {
    EXPECT_EQ(ReportFileBytes("plain, ascii\r\n"), "plain, ascii\r\n");
    // A name the code page cannot hold: UTF-8 with a byte-order mark, nothing turned into "?".
    std::string cjk = "C:\\\xE6\x96\x87\xE4\xBB\xB6.txt erased, now\r\n";
    if (GetACP() != 936 && GetACP() != 54936 && GetACP() != 65001) {
        EXPECT_EQ(ReportFileBytes(cjk), "\xEF\xBB\xBF" + cjk);
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(ReportFileBytes("caf\xC3\xA9\r\n"), "caf\xE9\r\n");
    }
}

TEST_F(Report, SaveWritesTheLogAndReplacesAnExistingFile) {
    const std::string path = "C:\\reports\\log.txt";
    CreateDirectoryW(L"C:\\reports", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(path, std::string(5000, 'x')));
    AddLogRow(" Clipboard cleared ", "Saturday @ 1:00");
    AddLogRow("Finished", "");

    ASSERT_TRUE(SaveLogReport(path));

    std::vector<std::string> lines = Lines(vt::ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], LangText("KESH_LRep"));
    EXPECT_FALSE(lines[0].empty());
    EXPECT_NE(lines[1].find("  "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], TheStartupInfo().windowsVersionName);
    EXPECT_EQ(lines[4], TheStartupInfo().userName);
    EXPECT_EQ(lines[5], kRule);
    EXPECT_EQ(lines[6], "Clipboard cleared, Saturday @ 1:00");
    EXPECT_EQ(lines[7], "Finished, ");
    EXPECT_EQ(TheLog().Rows().size(), 2u);  // saving leaves the log as it is

    EXPECT_FALSE(SaveLogReport("C:\\no such folder\\log.txt"));
}

TEST_F(Report, SaveButton) {
    vt::ScriptedDialogs& dialog = prompts;
    const std::string path = "C:\\reports\\button.txt";
    CreateDirectoryW(L"C:\\reports", nullptr);
    DeleteFileW(Widen(path).c_str());

    // An empty log: no dialog, no message.
    SaveLogWithDialog();
    EXPECT_TRUE(dialog.saveFilters.empty());
    EXPECT_TRUE(prompts.shown.empty());

    AddLogRow("Run history cleared", "now");
    // Cancelled, or a name of blanks only: nothing written, nothing shown.
    for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("   ")}) {
        dialog.saveName = answer;
        SaveLogWithDialog();
        EXPECT_TRUE(prompts.shown.empty());
    }
    EXPECT_FALSE(vt::PathExists(path));
    ASSERT_EQ(dialog.saveFilters.size(), 2u);
    EXPECT_EQ(dialog.saveFilters[0], LangText("KESH_TXTF") + "(*.txt)|*.txt");

    // A name: the report under exactly that name, then the confirmation.
    dialog.saveName = path;
    SaveLogWithDialog();
    EXPECT_EQ(Lines(vt::ReadFileBytes(path)).back(), "Run history cleared, now");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Report saved to " + path);
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_LRep7"));
    EXPECT_EQ(prompts.shown[0].flags, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));

    // The message names the file as written: with the extension the dialog's name lacked, and in full when the
    // name was a bare one.
    struct Case {
        std::string given, written;
    } cases[] = {{"C:\\reports\\noext", "C:\\reports\\noext.txt"},
                 {"C:\\reports\\sub\\..\\dotted.", "C:\\reports\\dotted.txt"}};
    for (const Case& c : cases) {
        prompts.shown.clear();
        DeleteFileW(Widen(c.written).c_str());
        dialog.saveName = c.given;
        SaveLogWithDialog();
        EXPECT_TRUE(vt::PathExists(c.written)) << c.given;
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, "Report saved to " + c.written) << c.given;
    }

    // A file that cannot be written is not reported as saved.
    prompts.shown.clear();
    dialog.saveName = "C:\\no such folder\\button.txt";
    SaveLogWithDialog();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text, LangText("KESH_LRep6"));
    EXPECT_NE(prompts.shown[0].text.find("C:\\no such folder\\button.txt"), std::string::npos);
    EXPECT_TRUE(prompts.shown[0].flags & MB_ICONEXCLAMATION);
}

// Control characters inside a row are shown escaped, so a row stays one line with one tab (console) or
// one ", " (report); backslashes stay single.
TEST(RowText, ControlCharactersAreEscaped) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"C:\\plain\\path.txt", "C:\\plain\\path.txt"},
        {"a\tb", "a\\tb"},
        {"a\r\nb", "a\\r\\nb"},
        {std::string("a\0b", 3), "a\\0b"},
        {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 bytes are no control characters
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeRowText(c.text), c.shown) << c.shown;
    EXPECT_EQ(ConsoleRowLine({"t\ta\nsk", "st\r"}), "t\\ta\\nsk\tst\\r\r\n");
}

// A read-only report file is one the user keeps: never replaced, and the user hears why.
TEST_F(Report, ReadOnlyFileIsNotReplacedAndANameGetsTxt) {
    vt::ScriptedDialogs& dialog = prompts;
    CreateDirectoryW(L"C:\\reports", nullptr);
    const std::string kept = "C:\\reports\\kept.txt";
    SetFileAttributesW(Widen(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(vt::WriteFileBytes(kept, "mine"));
    ASSERT_TRUE(SetFileAttributesW(Widen(kept).c_str(), FILE_ATTRIBUTE_READONLY));
    AddLogRow("Run history cleared", "now");

    EXPECT_FALSE(SaveLogReport(kept));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    dialog.saveName = kept;
    SaveLogWithDialog();
    EXPECT_EQ(vt::ReadFileBytes(kept), "mine");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find(SystemErrorText(ERROR_ACCESS_DENIED)), std::string::npos);
    SetFileAttributesW(Widen(kept).c_str(), FILE_ATTRIBUTE_NORMAL);

    // A name without an extension gets ".txt"; one with an extension keeps it.
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"C:\\reports\\plain", "C:\\reports\\plain.txt"},
        {"C:\\reports\\dotted.", "C:\\reports\\dotted.txt"},
        {"C:\\reports\\named.log", "C:\\reports\\named.log"},
        {"C:\\reports\\old.dir\\inner", "C:\\reports\\old.dir\\inner.txt"},
    };
    CreateDirectoryW(L"C:\\reports\\old.dir", nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(WithReportExtension(c.chosen), c.written) << c.chosen;
        DeleteFileW(Widen(c.written).c_str());
        dialog.saveName = c.chosen;
        SaveLogWithDialog();
        EXPECT_EQ(Lines(vt::ReadFileBytes(c.written)).back(), "Run history cleared, now") << c.chosen;
    }
    EXPECT_FALSE(vt::PathExists("C:\\reports\\plain"));
}

TEST_F(Report, ClearButtonAsksAndClearsOnYesOnly) {
    ClearLogWithConfirmation();  // empty: no question
    EXPECT_TRUE(prompts.shown.empty());

    AddLogRow("a", "b");
    AddLogRow("Finished", "");
    prompts.answers = {IDNO, IDYES};
    ClearLogWithConfirmation();
    EXPECT_EQ(TheLog().Rows().size(), 2u);
    ClearLogWithConfirmation();
    EXPECT_TRUE(TheLog().Rows().empty());

    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_ClearLogC"));
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_Confirm"));
    EXPECT_EQ(prompts.shown[0].flags, static_cast<unsigned>(MB_YESNO));  // no icon
}

}  // namespace
