// The settings store as Velloran.ini beside the program (the test's C:\velloran\), the registry store's
// export and import, and both from the Options page and the command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "app/MainWindow.h"
#include "app/SettingsLifecycle.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "ui/controls/Factory.h"
#include "engine/SecureLists.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// Fixed locations. SetUp asserts that the portable store resolves to exactly kIni.
const std::string kIni = "C:\\velloran\\Velloran.ini";
const std::string kExe = "C:\\velloran\\Velloran.exe";

// The portable tests expect this to stay false, which shows that nothing reached the registry
// store.
bool StoreKeyExists() { return KeyExists(HKEY_CURRENT_USER, SettingsStoreKey()); }

// Looks in one root's Run key. Callers try both roots, since either one may hold the entry.
bool RunEntryExists(HKEY root) { return ReadStringValue(root, kRunKey, AutoStartValueName()).has_value(); }

// Plants a REG_BINARY value, which the store cannot read as text, and creates the key if it is
// absent.
void SetBinaryValue(const std::string& subkey, const char* name) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, Widen(subkey).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const BYTE junk[3] = {1, 2, 3};
    RegSetValueExW(key, Widen(name).c_str(), 0, REG_BINARY, junk, 3);
    RegCloseKey(key);
}

// A value for every setting of the catalogue that is not its default, and differs from setting to setting
// where the setting is free text.
std::string OtherValue(const SettingDef& d) {
    // Settings that need a value of a particular form get one picked by hand. Every other setting
    // is taken as a 0/1 flag and flipped: a default of "1" gives "0", and any other default, an
    // empty one included, gives "1".
    const std::string def = d.defaultValue;
    if (std::string(d.name) == "NoOverWrites") return "7";
    if (std::string(d.name) == "ScheduleMin") return "25";
    if (std::string(d.name) == "ScheduledTime") return "6:05 PM";
    if (std::string(d.name) == "LastRunTime") return "10:11:12";
    if (std::string(d.name) == "Language") return "de";
    return def == "1" ? "0" : "1";
}

// Each in-memory global is replaced by a default-constructed one, so the next read starts from
// defaults.
void ResetModel() {
    TheSettings() = Settings{};
    TheBrowserSelections() = BrowserSelections{};
    TheProfileItemSelections() = ProfileItemSelections{};
    TheSecureLists() = SecureLists{};
}

class PortableSettingsTest : public ::testing::Test {
protected:
    // The order matters. An earlier test may have left the file read-only, so it is made writable
    // and emptied first. Only then is the store chosen, so the choice sees the file, and the last
    // assertion confirms that the portable store was picked.
    void SetUp() override {
        vt::ResetSettingsStore();
        SetFileAttributesW(Widen(kIni).c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(vt::WriteFileBytes(kIni, ""));
        ChooseSettingsStoreForTesting();
        ResetModel();
        ASSERT_EQ(PortableSettingsFile(), kIni);
    }
    // The file is deleted before the store is chosen again, so the next choice is made without it.
    void TearDown() override {
        SetFileAttributesW(Widen(kIni).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Widen(kIni).c_str());
        ChooseSettingsStoreForTesting();
        ResetModel();
        vt::ResetSettingsStore();
    }
    vt::ScriptedDialogs prompts;
};

TEST_F(PortableSettingsTest, EverySettingOfTheCatalogueRoundTripsThroughTheFileAndNotTheRegistry) {
    // Every setting gets a value that differs from its default, so a read that fell back to the
    // default shows up as a mismatch.
    for (const SettingDef& d : SettingsCatalogue())
        ASSERT_TRUE(SaveSetting(d.section, d.name, OtherValue(d))) << d.name;
    // A section the catalogue does not know is carried like any other.
    ASSERT_TRUE(SaveSetting("Applications", "Notepad++ *", "1"));

    // A new process reads the file afresh.
    ChooseSettingsStoreForTesting();
    for (const SettingDef& d : SettingsCatalogue()) {
        // how reports where the result came from. Requiring Value shows the entry was found in the
        // file and not supplied as the "?" fallback.
        SettingRead how;
        EXPECT_EQ(GetSetting(d.section, d.name, "?", &how), OtherValue(d)) << d.section << "\\" << d.name;
        EXPECT_EQ(how, SettingRead::Value) << d.name;
    }
    EXPECT_EQ(GetSetting("Applications", "notepad++ *", "?"), "1");  // names without regard to case
    // A name that is not there returns the caller's fallback unchanged.
    EXPECT_EQ(GetSetting(kCleanSettings, "NoSuchValue", "dflt"), "dflt");

    // The file is plain INI: one section per settings section, Name=value lines.
    const std::string text = vt::ReadFileBytes(kIni);
    // Each line is searched for with its CR LF, and each value line with the line break before it,
    // so a match cannot be the tail of a longer name.
    for (const char* line :
         {"[CleanSettings]\r\n", "[BrowserSettings]\r\n", "[Startup]\r\n", "[Scheduling]\r\n", "[HotKeyActions]\r\n",
          "[Applications]\r\n", "\r\nRunHistory=0\r\n", "\r\nScheduledTime=6:05 PM\r\n", "\r\nNotepad++ *=1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Saving to the file must not create the registry key as a side effect.
    EXPECT_FALSE(StoreKeyExists());
}

TEST_F(PortableSettingsTest, SaveAndReadAllSettingsUseTheFileAndTheRunEntryStillGoesToTheRunKey) {
    Settings& s = TheSettings();
    // Browser settings are left out here because the selection boxes carry them, and those boxes
    // are flipped separately below.
    for (const SettingDef& d : SettingsCatalogue())
        if (std::string(d.section) != kBrowserSettings) s.Set(d.section, d.name, OtherValue(d));
    s.Set(kScheduling, "NoSchedule", "0");  // the scheduler is not this test's
    s.Set(kStartup, "LoadStartup", "1");
    // noOverWrites is a field of its own, apart from the catalogue strings, so it is set directly
    // and checked on its own after the reload.
    s.noOverWrites = 7;
    for (bool& box : TheBrowserSelections().firefox) box = !box;
    for (auto& panel : TheProfileItemSelections().boxes)
        for (bool& box : panel) box = !box;
    // ResetModel wipes the globals, so copies are taken here to compare against the reloaded
    // model.
    const Settings saved = s;
    const BrowserSelections browsers = TheBrowserSelections();
    const ProfileItemSelections profiles = TheProfileItemSelections();

    SaveAllSettings();
    // Save, wipe, choose the store again and read back: the same path a restarted program takes.
    ResetModel();
    ChooseSettingsStoreForTesting();
    ReadAllSettings();

    for (const SettingDef& d : SettingsCatalogue()) {
        // Written only by the message box and the scheduler.
        if (std::string(d.name) == "DonotShowMessBox" || std::string(d.name) == "LastRunTime") continue;
        if (std::string(d.section) == kBrowserSettings) continue;  // the boxes' selections, compared below
        EXPECT_EQ(TheSettings().Get(d.section, d.name), saved.Get(d.section, d.name)) << d.section << "\\" << d.name;
    }
    EXPECT_EQ(TheSettings().noOverWrites, 7);
    EXPECT_EQ(TheBrowserSelections().firefox, browsers.firefox);
    for (int panel = 0; panel < kItemPanelCount; ++panel)
        EXPECT_EQ(TheProfileItemSelections().boxes[panel], profiles.boxes[panel]) << panel;
    EXPECT_FALSE(StoreKeyExists());

    // Windows reads the start-with-Windows entry from its Run key only: it is written there all the same.
    EXPECT_TRUE(RunEntryExists(HKEY_LOCAL_MACHINE) || RunEntryExists(HKEY_CURRENT_USER));
    // LoadStartup goes back to 0 and the entry is registered again, so the Run entry follows the
    // off state before the next test.
    TheSettings().Set(kStartup, "LoadStartup", "0");
    RegisterAutoStart();
}

TEST_F(PortableSettingsTest, AValueOfTheWrongFormKeepsItsDefaultAndIsNotWrittenBack) {
    // Each line is a malformed EmailHistory entry. "EmailHistory=1" is 14 characters, so a length
    // of 15 keeps the \x01 byte, and 16 keeps the embedded NUL and the x after it.
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"a control character", std::string("EmailHistory=1\x01", 15)},
        {"a NUL", std::string("EmailHistory=1\0x", 16)},
        {"a quote never closed", "EmailHistory=\"1"},
        {"bytes that are not UTF-8",
         "EmailHistory=\xFF\xFE"
         "1"},
    };
    for (const Case& c : cases) {
        // The bad line is surrounded by a comment, a value with blanks around it and an unrelated
        // section, so the save afterwards can be checked to keep all three.
        const std::string file =
            "; kept as it is\r\n[CleanSettings]\r\n" + c.line + "\r\nRecBin = 0 \r\n\r\n[Other]\r\nx=y\r\n";
        ASSERT_TRUE(vt::WriteFileBytes(kIni, file));
        ChooseSettingsStoreForTesting();
        ResetModel();
        ReadAllSettings();
        EXPECT_EQ(TheSettings().Clean("EmailHistory"), "0") << c.what;  // the default
        EXPECT_EQ(TheSettings().Clean("RecBin"), "0") << c.what;        // blanks around a value do not count

        // Changing another value forces a real save. That save must rewrite RecBin, leave the
        // malformed line byte for byte, and add no fresh EmailHistory=0.
        TheSettings().Set(kCleanSettings, "RecBin", "1");
        SaveAllSettings();
        const std::string after = vt::ReadFileBytes(kIni);
        EXPECT_NE(after.find("\r\n" + c.line + "\r\n"), std::string::npos) << c.what;
        // rfind at position 0 checks that the comment is still the first line of the file.
        EXPECT_EQ(after.rfind("; kept as it is\r\n", 0), 0u) << c.what;
        EXPECT_NE(after.find("\r\nRecBin=1\r\n"), std::string::npos) << c.what;
        EXPECT_NE(after.find("[Other]\r\nx=y\r\n"), std::string::npos) << c.what;
        EXPECT_EQ(after.find("\nEmailHistory=0"), std::string::npos) << c.what;
        // Once the user mends it, it is read.
        ASSERT_TRUE(vt::WriteFileBytes(kIni, "[CleanSettings]\r\nEmailHistory=1\r\n"));
        ChooseSettingsStoreForTesting();
        ReadAllSettings();
        EXPECT_EQ(TheSettings().Clean("EmailHistory"), "1") << c.what;
    }
    // No malformed value may cause a message to be shown.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PortableSettingsTest, AReadOnlyFileGetsOneMessageAndTheProgramGoesOnWithWhatItRead) {
    const std::string file = "[CleanSettings]\r\nRecBin=0\r\n[Startup]\r\nLanguage=de\r\n";
    ASSERT_TRUE(vt::WriteFileBytes(kIni, file));
    // The attribute makes every write fail while reads still work.
    ASSERT_TRUE(SetFileAttributesW(Widen(kIni).c_str(), FILE_ATTRIBUTE_READONLY));
    ChooseSettingsStoreForTesting();
    ReadAllSettings();
    EXPECT_EQ(TheSettings().Clean("RecBin"), "0");

    TheSettings().Set(kCleanSettings, "RecBin", "1");
    SaveAllSettings();
    SaveAllSettings();
    // After two failed full saves, a single-setting save also returns false, yet exactly one
    // message has been shown, and it names the file.
    EXPECT_FALSE(SaveSetting(kStartup, "DonotShowMessBox", "1"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find(kIni), std::string::npos) << prompts.shown[0].text;
    EXPECT_EQ(vt::ReadFileBytes(kIni), file);
    EXPECT_EQ(GetSetting(kCleanSettings, "RecBin", "?"), "0");  // the store still says what the file says
    EXPECT_EQ(TheSettings().Clean("RecBin"), "1");              // the window keeps what the user chose
    EXPECT_FALSE(StoreKeyExists());
    // A failed save must leave no ".new" file beside the ini.
    EXPECT_FALSE(vt::PathExists(kIni + ".new"));
}

// A section of thousands of values (one tick per application rule) is written in one save and read in one
// pass, in either store.
TEST_F(PortableSettingsTest, AThousandsStrongSectionSavesAndReadsInOnePass) {
    // The start time for the 20-second bound checked at the end.
    const ULONGLONG began = GetTickCount64();
    {
        // The batch lasts only for this scope, so the 3000 saves inside it belong to one batch
        // that ends with the closing brace. Rule i gets "1" when i is a multiple of 3.
        SettingsWriteBatch batch;
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(SaveSetting("Applications", "Rule " + std::to_string(i) + " *", i % 3 ? "0" : "1"));
    }
    // These saves are outside the batch. Of rules 0, 500, ... 2500, only 0 and 1500 were "1", so
    // those two flip to 0.
    for (int i = 0; i < 3000; i += 500)
        ASSERT_TRUE(SaveSetting("Applications", "Rule " + std::to_string(i) + " *", "0"));
    ChooseSettingsStoreForTesting();
    // The section name is matched without regard to case, and the order of the result follows the
    // rule numbers. Rule 3 reads "1" (3 % 3 == 0), rule 500 reads "0", and rule 2997, also a
    // multiple of 3, reads "1" through an upper-case name.
    auto values = ReadSettingsSection("applications");
    ASSERT_EQ(values.size(), 3000u);
    EXPECT_EQ(values[1].first, "Rule 1 *");
    EXPECT_EQ(values[1].second, "0");
    EXPECT_EQ(values[3].second, "1");
    EXPECT_EQ(values[500].second, "0");
    EXPECT_EQ(GetSetting("Applications", "RULE 2997 *", "?"), "1");
    EXPECT_LT(GetTickCount64() - began, 20000u);
    EXPECT_FALSE(StoreKeyExists());
}

// The program itself, started beside Velloran.ini and closed as the user closes it: its start reads the file
// (the language with it) and its end saves every setting there, and the registry never gets the store's key.
TEST_F(PortableSettingsTest, APortableRunOfTheProgramKeepsEverySettingInTheFile) {
    // A "de" language setting is planted so that the Start button's caption can show the file was
    // read at start-up.
    ASSERT_TRUE(vt::WriteFileBytes(kIni, "[Startup]\r\nLanguage=de\r\n[CleanSettings]\r\nRecBin=0\r\n"));
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"C:\\velloran\\Velloran.exe\"";
    // CreateProcessW may write into its command-line buffer, so a writable wstring is passed
    // rather than a literal.
    ASSERT_TRUE(CreateProcessW(L"C:\\velloran\\Velloran.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    HWND main = nullptr;
    // Polls up to 300 times with 100 ms sleeps, about 30 seconds in all, for a visible window of
    // the main class.
    for (int i = 0; i < 300 && !main; ++i) {
        HWND found = FindWindowW(L"VelloranMain", nullptr);
        if (found && IsWindowVisible(found))
            main = found;
        else
            Sleep(100);
    }
    std::wstring start(64, L'\0');
    // The caption is read before the close is posted, and resize trims the buffer to the length
    // GetWindowTextW returns.
    if (main) start.resize(GetWindowTextW(GetDlgItem(main, MainWindow::kIdStart), start.data(), 64));
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    // Waits up to 60 seconds for the program to exit, and ends it otherwise. The assertions come
    // only after the handles are closed, so a failure cannot leave the process or its handles
    // behind.
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    ASSERT_TRUE(main) << "the main window did not come up";
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(Narrow(start), "&Reinigung starten");

    // After the program's own save on exit, every setting must be in the file except the two that
    // only the message box and the scheduler write.
    const IniFile saved = IniFile::Parse(vt::ReadFileBytes(kIni));
    for (const SettingDef& d : SettingsCatalogue()) {
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox") continue;
        EXPECT_TRUE(saved.Find(d.section, d.name)) << d.section << "\\" << d.name;
    }
    EXPECT_EQ(saved.Find(kCleanSettings, "RecBin")->value, "0");
    EXPECT_EQ(saved.Find(kStartup, "Language")->value, "de");
    EXPECT_FALSE(StoreKeyExists());
}

TEST(IniFileText, QuotesBlanksAndNamesTheFormatCannotHold) {
    // The input starts with a UTF-8 mark and uses bare LF line ends. Section and key are found
    // without regard to case, and the quotes are stripped while the blanks inside them stay.
    IniFile ini = IniFile::Parse("\xEF\xBB\xBF[A]\nx = \" padded \"\n; c\n");
    ASSERT_TRUE(ini.Find("a", "X"));
    EXPECT_EQ(ini.Find("a", "X")->value, " padded ");
    EXPECT_TRUE(ini.Set("A", "y", " lead"));
    EXPECT_TRUE(ini.Set("B", "z", "\"q\""));
    // Set refuses anything that could not be read back as one entry: a name holding '=', a value
    // with a line break, and an empty section name.
    EXPECT_FALSE(ini.Set("A", "bad=name", "1"));
    EXPECT_FALSE(ini.Set("A", "n", "two\r\nlines"));
    EXPECT_FALSE(ini.Set("", "n", "1"));
    // Parsing Bytes() again shows that the leading blank and the embedded quotes survive a round
    // trip.
    IniFile again = IniFile::Parse(ini.Bytes());
    EXPECT_EQ(again.Find("A", "y")->value, " lead");
    EXPECT_EQ(again.Find("B", "z")->value, "\"q\"");
    EXPECT_EQ(ini.Bytes().rfind("\xEF\xBB\xBF[A]\r\n", 0), 0u);  // the mark stays
    // Notepad's "Unicode": UTF-16 with its mark, read and written back so.
    const std::string utf16("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xE4\0", 18);
    IniFile wide = IniFile::Parse(utf16);
    EXPECT_EQ(wide.Find("A", "k")->value, "\xC3\xA4");
    EXPECT_EQ(wide.Bytes().substr(0, 2), "\xFF\xFE");
}

// ---- Export and import (the registry store) ---------------------------------------------------------

class SettingsExchangeTest : public ::testing::Test {
protected:
    // The ini is deleted before the store is chosen, so these tests start without it.
    // ResetSettingsStore then empties whatever store was chosen.
    void SetUp() override {
        DeleteFileW(Widen(kIni).c_str());
        ChooseSettingsStoreForTesting();
        vt::ResetSettingsStore();
        ResetModel();
        DeleteFileW(Widen(kFile).c_str());
    }
    void TearDown() override {
        vt::ResetSettingsStore();
        ResetModel();
        DeleteFileW(Widen(kFile).c_str());
    }
    // The name contains a space, which the command-line test quotes when it passes the path.
    const std::string kFile = "C:\\velloran\\exported settings.ini";
    vt::ScriptedDialogs prompts;
};

TEST_F(SettingsExchangeTest, ExportThenImportOnAFreshStoreGivesTheSameSettings) {
    for (const SettingDef& d : SettingsCatalogue()) ASSERT_TRUE(SaveSetting(d.section, d.name, OtherValue(d)));
    ASSERT_TRUE(SaveSetting("Applications", "7-Zip *", "1"));
    // A value the store cannot read is not carried.
    SetBinaryValue(SettingsStoreKey() + "\\Applications", "Broken");

    std::string why;
    ASSERT_TRUE(ExportSettings(kFile, &why)) << why;
    const IniFile exported = IniFile::Parse(vt::ReadFileBytes(kFile));
    // The unreadable binary value must be dropped from the export, not written as some text.
    EXPECT_FALSE(exported.Find("Applications", "Broken"));

    vt::ResetSettingsStore();
    // It starts at -1, so the check below shows that ReadSettingsImport wrote the count.
    int skipped = -1;
    // Reading only computes the changes against the emptied store. ApplySettingChanges writes them
    // and returns how many it applied.
    auto changes = ReadSettingsImport(kFile, &why, &skipped);
    ASSERT_TRUE(changes) << why;
    EXPECT_EQ(skipped, 0);
    // Every setting differs from its default, and the extra one is new.
    EXPECT_EQ(changes->size(), SettingsCatalogue().size() + 1);
    EXPECT_EQ(ApplySettingChanges(*changes), static_cast<int>(changes->size()));
    for (const SettingDef& d : SettingsCatalogue())
        EXPECT_EQ(GetSetting(d.section, d.name, "?"), OtherValue(d)) << d.section << "\\" << d.name;
    EXPECT_EQ(GetSetting("Applications", "7-Zip *", "?"), "1");

    // A second import changes nothing.
    changes = ReadSettingsImport(kFile, &why);
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->empty());
}

TEST_F(SettingsExchangeTest, ASectionIsReadInOnePassWithTheValuesASettingCanBe) {
    ASSERT_TRUE(SaveSetting("Applications", "Paint *", "1"));
    SetBinaryValue(SettingsStoreKey() + "\\Applications", "Broken");
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, Widen(SettingsStoreKey() + "\\Applications").c_str(), 0, KEY_SET_VALUE, &key),
        ERROR_SUCCESS);
    // A REG_DWORD is readable and comes back as decimal text, while the binary value is left out
    // of the section.
    const DWORD one = 1;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : ReadSettingsSection("Applications")) values[name] = value;
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"Number", "1"}, {"Paint *", "1"}}));
    // A section that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ReadSettingsSection("NoSuchSection").empty());
}

TEST_F(SettingsExchangeTest, ImportListsOnlyWhatDiffersAndLeavesOutBrokenValues) {
    ASSERT_TRUE(SaveSetting(kCleanSettings, "RecBin", "1"));
    // The file holds recbin in another case with the stored value, TempFiles twice, an unclosed
    // quote, and a section name containing a backslash.
    ASSERT_TRUE(vt::WriteFileBytes(kFile,
                                   "[CleanSettings]\r\nrecbin=1\r\nTempFiles=0\r\nClipboard=\"0\r\n"
                                   "TempFiles=1\r\n[Bad\\Section]\r\nx=1\r\n"));
    int skipped = 0;
    auto changes = ReadSettingsImport(kFile, nullptr, &skipped);
    ASSERT_TRUE(changes);
    // Only TempFiles is listed. recbin=1 matches the stored RecBin=1 without regard to case, so it
    // is no change. Of the two TempFiles lines, the first (0) is the one taken, and before holds
    // the store's current value.
    ASSERT_EQ(changes->size(), 1u);
    EXPECT_EQ((*changes)[0].section, kCleanSettings);
    EXPECT_EQ((*changes)[0].name, "TempFiles");
    EXPECT_EQ((*changes)[0].before, "1");
    EXPECT_EQ((*changes)[0].after, "0");
    EXPECT_EQ(skipped, 2);  // the open quote and the section the registry would nest
    std::string why;
    // A file that cannot be read gives no result and fills why with the reason.
    EXPECT_FALSE(ReadSettingsImport("C:\\velloran\\no such file.ini", &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(SettingsExchangeTest, TheOptionsPageExportsAndImportsThroughTheDialogs) {
    MainWindow::Options options;
    options.quitWhenGone = false;
    auto window = MainWindow::Create(GetModuleHandleW(nullptr), options);
    ASSERT_TRUE(window);
    vt::PumpMessages();
    // Sends the command of link kIdLinkFirst + 4 so that the page with the Export and Import
    // buttons is shown.
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kIdLinkFirst + 4, STN_CLICKED), 0);
    // The pump after BM_CLICK lets the page's handlers finish before the next step.
    auto click = [&](int id) {
        SendMessageW(window->control(id), BM_CLICK, 0, 0);
        vt::PumpMessages();
    };

    // The window's choice, not yet saved, is what is exported; the name gets its extension.
    click(OptionsPage::kIdStartup + 1);  // Load to system tray
    click(OptionsPage::kIdLanguage + 1);
    // The name has no extension. The export must add ".ini", which the read of the ".ini" path
    // below relies on.
    prompts.saveName = "C:\\velloran\\from window";
    // This one as the user does it, with the pointer.
    HWND exportButton = window->control(OptionsPage::kIdExport);
    SetForegroundWindow(window->hwnd());
    RECT r;
    GetWindowRect(exportButton, &r);
    // Puts the real cursor at the button's centre and sends a press and a release through the
    // input queue. That input reaches the button only if the window is in the foreground, which is
    // why it was brought there first.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, press, sizeof(INPUT)), 2u);
    // SendInput only queues the input. The loop pumps for up to about 2 seconds (100 × 20 ms)
    // until the first message appears.
    for (int i = 0; i < 100 && prompts.shown.empty(); ++i) {
        vt::PumpMessages();
        Sleep(20);
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    const IniFile exported = IniFile::Parse(vt::ReadFileBytes("C:\\velloran\\from window.ini"));
    ASSERT_TRUE(exported.Find(kStartup, "LoadMin"));
    EXPECT_EQ(exported.Find(kStartup, "LoadMin")->value, "1");
    EXPECT_EQ(exported.Find(kStartup, "Language")->value, "de");

    // Import: the question lists the change; No leaves everything, Yes takes it and the page shows it.
    ASSERT_TRUE(vt::WriteFileBytes(kFile, "[Startup]\r\nLoadMin=0\r\nLanguage=de\r\n[Scheduling]\r\nShutdown=1\r\n"));
    prompts.openFile = kFile;
    // No is the answer to the import question, and the page must still show the tray choice that
    // has not been saved.
    prompts.answers = {IDNO};
    click(OptionsPage::kIdImport);
    ASSERT_EQ(prompts.shown.size(), 2u);
    const std::string question = prompts.shown[1].text;
    EXPECT_NE(question.find("Startup\\LoadMin: 1 -> 0"), std::string::npos) << question;
    EXPECT_NE(question.find("Scheduling\\Shutdown: 0 -> 1"), std::string::npos) << question;
    EXPECT_EQ(question.find("Language"), std::string::npos) << question;  // unchanged
    EXPECT_TRUE(controls::IsChecked(window->control(OptionsPage::kIdStartup + 1)));

    prompts.answers = {IDYES};
    click(OptionsPage::kIdImport);
    EXPECT_EQ(GetSetting(kStartup, "LoadMin", "?"), "0");
    EXPECT_EQ(GetSetting(kScheduling, "Shutdown", "?"), "1");
    EXPECT_FALSE(controls::IsChecked(window->control(OptionsPage::kIdStartup + 1)));
    // After Yes the page shows the stored values: the tray option is unticked and the next option
    // in its group is ticked.
    EXPECT_TRUE(controls::IsChecked(window->control(OptionsPage::kIdStartup + 2)));
    EXPECT_TRUE(controls::IsChecked(window->control(OptionsPage::kIdLanguage + 1)));

    // Cancelled dialogs do nothing.
    const size_t shown = prompts.shown.size();
    // An unset save name and an empty open name act as the user cancelling each dialog, and
    // neither may lead to a message.
    prompts.saveName.reset();
    prompts.openFile.clear();
    click(OptionsPage::kIdExport);
    click(OptionsPage::kIdImport);
    EXPECT_EQ(prompts.shown.size(), shown);
    // Destroying the window and then pumping lets its last messages run before the exported file
    // is deleted.
    window.reset();
    vt::PumpMessages();
    DeleteFileW(L"C:\\velloran\\from window.ini");
}

TEST_F(SettingsExchangeTest, TheCommandLineExportsAndImportsWithoutAsking) {
    ASSERT_TRUE(SaveSetting(kCleanSettings, "RecBin", "0"));
    // Runs the real program with the switch, and its output streams come back in out.
    vt::ProcessResult out = vt::RunProcess(kExe, "/export \"" + kFile + "\"");
    EXPECT_EQ(out.exitCode, 0u) << out.err;
    EXPECT_NE(out.out.find("settings exported to " + kFile), std::string::npos) << out.out;
    EXPECT_EQ(IniFile::Parse(vt::ReadFileBytes(kFile)).Find(kCleanSettings, "RecBin")->value, "0");

    // The import runs in another process against the emptied store. It reports RecBin going from
    // the store's current value to the file's, and the new value is then read back here.
    vt::ResetSettingsStore();
    out = vt::RunProcess(kExe, "/import \"" + kFile + "\"");
    EXPECT_EQ(out.exitCode, 0u) << out.err;
    EXPECT_NE(out.out.find("CleanSettings\\RecBin: 1 -> 0\r\n"), std::string::npos) << out.out;
    EXPECT_EQ(GetSetting(kCleanSettings, "RecBin", "?"), "0");
    EXPECT_TRUE(prompts.shown.empty());

    out = vt::RunProcess(kExe, "/import \"C:\\velloran\\missing.ini\"");
    // An unreadable file ends with exit code 1, and the switch without a file name ends with 2.
    EXPECT_EQ(out.exitCode, 1u);
    EXPECT_NE(out.err.find("could not be read"), std::string::npos) << out.err;
    out = vt::RunProcess(kExe, "/import");
    EXPECT_EQ(out.exitCode, 2u);
}

}  // namespace
