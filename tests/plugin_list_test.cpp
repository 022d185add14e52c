/*
 * Exercises the plug-in list against real *.eep files in the fixture's plugins folder: loading and
 * ordering rows, selecting and saving the "Selected" key while keeping each file's encoding, the
 * ini helper, importing with its question, the download page and the list view window. Each test
 * writes files and calls LoadPlugins to rebuild the shared model returned by ThePluginList. It
 * then drives that model through SelectAll, SetChecked, SavePluginSettings, RunSelectedPlugins or
 * ImportPlugin. Dialogs are scripted: prompts.answers supplies replies in order and prompts.shown
 * records every message, so message counts are part of what is checked. The model is shared state
 * that outlives the list view.
 */
#include "plugin_test_support.h"
// after windows.h
#include <commctrl.h>

#include "core/Language.h"
#include "plugins/Ini.h"
#include "ui/PluginListView.h"
#include "support/TestSupport.h"

using namespace vl;
using namespace vt;

namespace {

class PluginListTest : public PluginFixture {
protected:
    ScriptedDialogs& shell = prompts;  // the import dialog and the web address
    // Raw bytes of a plug-in file, so its encoding can be checked without going through the ini
    // reader.
    std::string Bytes(const std::string& name) { return ReadFileBytes(PluginFilePath(name)); }
};

// Row names in list order, so a whole order can be compared in one assertion.
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& r : ThePluginList().Rows()) out.push_back(r.name);
    return out;
}

// Rows come from the *.eep files, ordered without regard to case, with the raw "Selected" as status.
TEST_F(PluginListTest, LoadListsPluginFilesInNameOrder) {
    WritePlugin("beta", {"Description=Second", "Selected=1"});
    WritePlugin("Alpha", {"Description=First", "Selected=0"});
    WritePlugin("gamma", {"Selected=yes"});
    WritePlugin("Delta", {"Description=No selection"});
    // The expected names show that a .txt file, a .eepx file, a hidden .eep file and a folder
    // named folder.eep are all left out.
    WriteText(PluginsFolder() + "\\notes.txt", "[Info]\r\nSelected=1\r\n");
    WriteText(PluginsFolder() + "\\long.eepx", "[Info]\r\nSelected=1\r\n");
    WriteText(PluginsFolder() + "\\hidden.eep", "[Info]\r\nSelected=1\r\n");
    SetFileAttributesW(Widen(PluginsFolder() + "\\hidden.eep").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(Widen(PluginsFolder() + "\\folder.eep").c_str(), nullptr);
    LoadPlugins();
    // The folder is removed right after loading so later tests do not meet it.
    RemoveDirectoryW(Widen(PluginsFolder() + "\\folder.eep").c_str());
    // Case-blind order: a plain byte sort would give Alpha, Delta, beta, gamma instead.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
    // checked is true only for the exact status "1": "yes" stays unticked but keeps its text, and
    // a missing key gives an empty status.
    struct Expect {
        const char* name;
        const char* description;
        const char* status;
        bool checked;
    } expected[] = {{"Alpha", "First", "0", false},
                    {"beta", "Second", "1", true},
                    {"Delta", "No selection", "", false},
                    {"gamma", "", "yes", false}};
    for (const auto& e : expected) {
        const PluginRow* row = FindRow(e.name);
        ASSERT_TRUE(row) << e.name;
        EXPECT_EQ(row->description, e.description) << e.name;
        EXPECT_EQ(row->status, e.status) << e.name;
        EXPECT_EQ(row->checked, e.checked) << e.name;
    }
    // A reload reads the folder again.
    DeleteFileW(Widen(PluginFilePath("beta")).c_str());
    LoadPlugins();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Delta", "gamma"}));
}

// Selecting, deselecting and saving must cope with zero rows and add none.
TEST_F(PluginListTest, EmptyFolderGivesEmptyList) {
    LoadPlugins();
    EXPECT_EQ(ThePluginList().Count(), 0u);
    ThePluginList().SelectAll();
    ThePluginList().DeselectAll();
    SavePluginSettings();
    EXPECT_EQ(ThePluginList().Count(), 0u);
}

// Select all / deselect all set box and status together; saving writes only "Selected", in the file's
// own code page, and a run follows the selection.
TEST_F(PluginListTest, SelectionIsSavedIntoTheFiles) {
    // Scratch registry key, dropped first so values left by an earlier run cannot change what the
    // plug-ins remove.
    const std::string key = "Software\\VellorandListTest";
    (void)vt::DropKey(HKEY_CURRENT_USER, key);
    SetString(HKEY_CURRENT_USER, key + "\\One", "v");
    SetString(HKEY_CURRENT_USER, key + "\\Two", "v");
    const std::string accented = "Caf\xC3\xA9 notes";  // UTF-8 inside; the file holds the code page's bytes
    WritePlugin("One",
                {"Description=" + accented, "Selected=yes", "DelRegValueList1=HKEY_CURRENT_USER\\" + key + "\\One"});
    WritePlugin("Two", {"Selected=0", "DelRegValueList1=HKEY_CURRENT_USER\\" + key + "\\Two"});
    LoadPlugins();
    // Reading turns the code-page bytes back into UTF-8, so the row equals the UTF-8 text.
    EXPECT_EQ(FindRow("One")->description, accented);

    ThePluginList().SelectAll();
    for (const auto& r : ThePluginList().Rows()) {
        EXPECT_TRUE(r.checked);
        EXPECT_EQ(r.status, "1");
    }
    ThePluginList().DeselectAll();
    for (const auto& r : ThePluginList().Rows()) {
        EXPECT_FALSE(r.checked);
        EXPECT_EQ(r.status, "0");
    }
    // Nothing is saved yet, but the run follows the deselected model: the value stays and the log
    // is empty.
    RunSelectedPlugins(run);
    EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, key + "\\One", "v"));
    EXPECT_TRUE(run.log.Rows().empty());

    // Rows are sorted, so index 1 is Two; One keeps the "0" that DeselectAll gave it.
    ThePluginList().SetChecked(1, true);
    SavePluginSettings();
    clsIni ini;
    ini.SetIniPath(PluginFilePath("One"));
    EXPECT_EQ(ini.GetIniSetting("Info", "Selected"), "0") << "'yes' becomes '0' on the next save";
    ini.SetIniPath(PluginFilePath("Two"));
    EXPECT_EQ(ini.GetIniSetting("Info", "Selected"), "1");
    std::string bytes = Bytes("One");
    // ToAcp gives the code-page bytes, so finding them shows the save did not rewrite the file as
    // UTF-8; the next check shows other keys survive.
    EXPECT_NE(bytes.find(ToAcp(accented)), std::string::npos) << "the file stays in its code page";
    EXPECT_NE(bytes.find("DelRegValueList1=HKEY_CURRENT_USER\\" + key + "\\One"), std::string::npos);

    // Ticked again but not saved: the run still removes both values and logs one row per plug-in.
    ThePluginList().SelectAll();
    RunSelectedPlugins(run);
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, key + "\\One", "v"));
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, key + "\\Two", "v"));
    EXPECT_EQ(run.log.Rows().size(), 2u);
    (void)vt::DropKey(HKEY_CURRENT_USER, key);
}

// A Unicode (UTF-16) plug-in file is read and written in that form.
TEST_F(PluginListTest, UnicodeFilesStayUnicode) {
    // A UTF-16LE file starting with its byte order mark, written byte for byte at two bytes per
    // wchar_t.
    std::wstring text = L"\xFEFF[Info]\r\nDescription=\x0416\x0443\x0440\x043D\x0430\x043B\r\nSelected=0\r\n";
    WriteText(PluginFilePath("Wide"), std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    LoadPlugins();
    ASSERT_EQ(ThePluginList().Count(), 1u);
    EXPECT_EQ(ThePluginList().Rows()[0].description, Narrow(L"\x0416\x0443\x0440\x043D\x0430\x043B"));
    ThePluginList().SelectAll();
    SavePluginSettings();
    std::string bytes = Bytes("Wide");
    ASSERT_GE(bytes.size(), 2u);
    // The saved file still starts with the little-endian byte order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Skip the two mark bytes and read the rest as UTF-16 code units.
    std::wstring after(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_NE(after.find(L"Selected=1"), std::wstring::npos);
    EXPECT_NE(after.find(L"\x0416\x0443\x0440\x043D\x0430\x043B"), std::wstring::npos);
}

// A plug-in removed while listed comes back on save with its one key (nothing else is invented).
TEST_F(PluginListTest, SavingARemovedPluginWritesOnlyItsSelection) {
    // The file is deleted after loading, so only the in-memory row is left when saving.
    WritePlugin("Removed", {"Selected=1", "Description=x"});
    LoadPlugins();
    DeleteFileW(Widen(PluginFilePath("Removed")).c_str());
    SavePluginSettings();
    clsIni ini;
    ini.SetIniPath(PluginFilePath("Removed"));
    EXPECT_EQ(ini.GetIniSetting("Info", "Selected"), "1");
    EXPECT_EQ(ini.GetIniSetting("Info", "Description"), "");
}

TEST_F(PluginListTest, IniAccess) {
    // A fixed path outside the plugins folder, deleted first so the no-file case holds on a rerun.
    const std::string path = "C:\\VellorandIni\\test.ini";
    DeleteFileW(Widen(path).c_str());
    clsIni ini;
    EXPECT_EQ(ini.GetIniSetting("Info", "Key"), "") << "no path";
    ini.SetIniPath(path);
    EXPECT_EQ(ini.IniPath(), path);
    EXPECT_EQ(ini.GetIniSetting("Info", "Key"), "") << "no file";
    // Saving needs the folder to exist, so the test makes it.
    MakeFolders("C:\\VellorandIni");
    // A 1000-character value reads back cut to kIniValueLimit characters, with section and key
    // matched regardless of case.
    ini.SaveIniSetting("Info", "Key", std::string(1000, 'v'));
    EXPECT_EQ(ini.GetIniSetting("info", "KEY"), std::string(kIniValueLimit, 'v'));
    EXPECT_EQ(ini.GetIniSetting("Other", "Key"), "");
    // The first delete removes the file with no message; the second finds nothing and shows one.
    ini.DeleteIni();
    EXPECT_FALSE(PathExists(path));
    EXPECT_TRUE(prompts.shown.empty());
    ini.DeleteIni();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The file in the IniPath property was not found!");
    // With a .eep path DeleteIni refuses, shows an error and keeps the file.
    ini.SetIniPath("C:\\VellorandIni\\test.eep");
    ini.SaveIniSetting("Info", "Key", "v");
    ini.DeleteIni();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "The file in the IniPath property is not an ini file or doesn't exist!");
    EXPECT_EQ(prompts.shown[1].caption, "Error");
    EXPECT_TRUE(PathExists("C:\\VellorandIni\\test.eep"));
    ini.ClearAllValues();
    EXPECT_EQ(ini.IniPath(), "");
}

// A tick set just before an import survives the reload; the imported plug-in shows its own file.
TEST_F(PluginListTest, ImportKeepsTicksNotYetSaved) {
    WritePlugin("Alpha", {"Description=A", "Selected=0"});
    WritePlugin("Beta", {"Description=B", "Selected=1"});
    WritePlugin("Tool", {"Description=Old", "Selected=0"});
    LoadPlugins();
    ThePluginList().SetChecked(0, true);   // Alpha ticked
    ThePluginList().SetChecked(1, false);  // Beta unticked
    ThePluginList().SetChecked(2, true);   // Tool ticked, then replaced by the import
    // Same name as Tool but outside the plugins folder, unticked in its file.
    WriteText("C:\\VellorandImport\\Tool.eep", "[Info]\r\nDescription=New\r\nSelected=0\r\n");

    shell.openFile = "C:\\VellorandImport\\Tool.eep";
    // One scripted Yes answers the question shown before the import.
    prompts.answers = {IDYES};
    ASSERT_TRUE(ImportPlugin(nullptr));
    // The reload keeps the unsaved ticks of Alpha and Beta with matching status, while Tool is
    // read fresh from the copied file.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "Tool"}));
    EXPECT_TRUE(FindRow("Alpha")->checked);
    EXPECT_EQ(FindRow("Alpha")->status, "1");
    EXPECT_FALSE(FindRow("Beta")->checked);
    EXPECT_EQ(FindRow("Beta")->status, "0");
    EXPECT_FALSE(FindRow("Tool")->checked);
    EXPECT_EQ(FindRow("Tool")->description, "New");

    // Saved as shown.
    SavePluginSettings();
    // Reading back from disk shows the save wrote the ticks as shown.
    LoadPlugins();
    EXPECT_TRUE(FindRow("Alpha")->checked);
    EXPECT_FALSE(FindRow("Beta")->checked);
}

// Expected failure message: two language texts around the program name.
std::string ImportFailureText() { return LangText("KESH_ImpERR") + "Velloran" + LangText("KESH_ImpERR2"); }

// Import copies into the plugins folder, replacing a same-named plug-in; a file in the folder itself
// is refused and left whole; a cancelled dialog does nothing.
TEST_F(PluginListTest, Import) {
    WritePlugin("Tool", {"Description=Old", "Selected=1"});
    LoadPlugins();
    WriteText("C:\\VellorandImport\\Tool.eep", "[Info]\r\nDescription=New\r\nSelected=0\r\n");
    WriteText("C:\\VellorandImport\\Extra.eep", "[Info]\r\nDescription=Extra\r\n");

    shell.openFile = "C:\\VellorandImport\\Tool.eep";
    // One Yes for each of the two imports that succeed below.
    prompts.answers = {IDYES, IDYES};
    EXPECT_TRUE(ImportPlugin(nullptr));
    ASSERT_EQ(shell.openAsks.size(), 1u);
    EXPECT_EQ(shell.openAsks[0].first, LangText("KESH_PF") + "(*.eep)|*.eep");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tool"}));
    EXPECT_EQ(FindRow("Tool")->description, "New");
    // The source is copied, not moved.
    EXPECT_TRUE(PathExists("C:\\VellorandImport\\Tool.eep"));

    shell.openFile = "C:\\VellorandImport\\Extra.eep";
    EXPECT_TRUE(ImportPlugin(nullptr));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Extra", "Tool"}));
    // Each was asked about first.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].caption, LangText("KESH_PImportTitle"));

    // Snapshot of Tool, compared after each refused import.
    const std::string before = Bytes("Tool");
    // The same file named directly and through a .. segment in upper case; both must be recognised
    // as the folder's own file and refused with one error box.
    for (std::string self : {PluginFilePath("Tool"), PluginsFolder() + "\\..\\plugins\\TOOL.EEP"}) {
        prompts.shown.clear();
        shell.openFile = self;
        EXPECT_FALSE(ImportPlugin(nullptr)) << self;
        ASSERT_EQ(prompts.shown.size(), 1u) << self;
        EXPECT_EQ(prompts.shown[0].text, ImportFailureText());
        EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_ImpFail"));
        EXPECT_EQ(prompts.shown[0].flags, unsigned(MB_OK | MB_ICONERROR));
        EXPECT_EQ(Bytes("Tool"), before) << "importing a plug-in onto itself keeps it whole";
    }

    prompts.shown.clear();
    // A missing source fails with one message and leaves no copy behind.
    shell.openFile = "C:\\VellorandImport\\Missing.eep";
    EXPECT_FALSE(ImportPlugin(nullptr));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(PathExists(PluginFilePath("Missing")));

    prompts.shown.clear();
    // An empty or blank path counts as a cancelled dialog: no message and no change to the list.
    for (const char* cancelled : {"", "   "}) {
        shell.openFile = cancelled;
        EXPECT_FALSE(ImportPlugin(nullptr));
    }
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Extra", "Tool"}));
}

// A plugins folder the user removed is made again by the import.
TEST_F(PluginListTest, ImportRecreatesAMissingPluginsFolder) {
    // Removing the folder only works while it is empty, so this also shows no plug-in is left from
    // setup.
    ASSERT_TRUE(RemoveDirectoryW(Widen(PluginsFolder()).c_str()));
    WriteText("C:\\VellorandImport\\Again.eep", "[Info]\r\nDescription=Again\r\n");
    shell.openFile = "C:\\VellorandImport\\Again.eep";
    prompts.answers = {IDYES};
    EXPECT_TRUE(ImportPlugin(nullptr));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Again"}));
    EXPECT_EQ(prompts.shown.size(), 1u);  // the question before it was added
}

// The question before an import names the plug-in, its description and what it removes; No adds nothing,
// Yes adds it unticked whatever its file says, and the chosen file itself stays as it was.
TEST_F(PluginListTest, ImportAsksWithWhatThePluginRemovesAndAddsItUnticked) {
    // One entry of each removal kind, so the question must describe each kind.
    const std::string source =
        "[Info]\r\nDescription=Forgets Viewer's recent files\r\nSelected=1\r\n"
        "DelRegKeyList1=HKEY_CURRENT_USER\\Software\\Viewer\\MRU\r\n"
        "DelRegValueList1=HKEY_CURRENT_USER\\Software\\Viewer\\Recent\r\n"
        "DelRegValue1=HKEY_CURRENT_USER\\Software\\Viewer,LastFile\r\n"
        "DelFile1=%APPDATA%\\Viewer\\*.tmp\r\n";
    WriteText("C:\\VellorandImport\\Viewer.eep", source);
    shell.openFile = "C:\\VellorandImport\\Viewer.eep";

    // Answering No fails the import, copies nothing and leaves the list empty.
    prompts.answers = {IDNO};
    EXPECT_FALSE(ImportPlugin(nullptr));
    ASSERT_EQ(prompts.shown.size(), 1u);
    const vt::ShownMessage& asked = prompts.shown[0];
    for (const char* part :
         {"Viewer\r\n", "Forgets Viewer's recent files",
          "Removes:", "every key below HKEY_CURRENT_USER\\Software\\Viewer\\MRU",
          "every value of HKEY_CURRENT_USER\\Software\\Viewer\\Recent",
          "the value LastFile (HKEY_CURRENT_USER\\Software\\Viewer)", "files %APPDATA%\\Viewer\\*.tmp"})
        EXPECT_NE(asked.text.find(part), std::string::npos) << part << "\n" << asked.text;
    // Yes/No with a question icon and No as the default button.
    EXPECT_EQ(asked.flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(PathExists(PluginFilePath("Viewer")));
    EXPECT_TRUE(Names().empty());

    prompts.answers = {IDYES};
    EXPECT_TRUE(ImportPlugin(nullptr));
    ASSERT_NE(FindRow("Viewer"), nullptr);
    // Unticked although the source says Selected=1.
    EXPECT_FALSE(FindRow("Viewer")->checked);
    // Still unticked after the list is read from the files again; the chosen file was not written to.
    LoadPlugins();
    EXPECT_FALSE(FindRow("Viewer")->checked);
    // Byte-for-byte equal, so the unticking went into the copy only.
    EXPECT_EQ(vt::ReadFileBytes("C:\\VellorandImport\\Viewer.eep"), source);

    // A file that names nothing to remove says so.
    WriteText("C:\\VellorandImport\\Empty.eep", "[Info]\r\n");
    shell.openFile = "C:\\VellorandImport\\Empty.eep";
    prompts.answers = {IDNO};
    EXPECT_FALSE(ImportPlugin(nullptr));
    EXPECT_NE(prompts.shown.back().text.find(LangText("KESH_PImportNothing")), std::string::npos);
}

TEST_F(PluginListTest, DownloadOpensTheConfiguredAddress) {
    // The address is saved and restored so later tests see the configured one, which contains
    // /download.htm.
    std::string saved = PluginDownloadAddress();
    EXPECT_NE(saved.find("/download.htm"), std::string::npos);
    SetPluginDownloadAddress("https://plugins.example.org/download.htm");
    // An arbitrary handle value; only the address recorded by the scripted shell is checked.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    OpenPluginDownloadPage(owner);
    SetPluginDownloadAddress(saved);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], "https://plugins.example.org/download.htm");
}

// The list window mirrors the model both ways.
TEST_F(PluginListTest, ListViewMirrorsTheModel) {
    WritePlugin("First", {"Description=one", "Selected=1"});
    WritePlugin("Second", {"Description=two", "Selected=yes"});
    WritePlugin("Third", {"Description=three"});
    LoadPlugins();

    // Plain host window for the list view, destroyed at the end.
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host);
    {
        // Scoped so the view is destroyed before its host window.
        PluginListView view;
        ASSERT_TRUE(view.Create(host, RECT{0, 0, 600, 300}));
        HWND list = view.List();
        // Reads one cell through the list view message into a 256-character buffer and returns it
        // as UTF-8.
        auto text = [&](int row, int column) {
            wchar_t buf[256] = {};
            LVITEMW item = {};
            item.iSubItem = column;
            item.pszText = buf;
            item.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
            return Narrow(buf);
        };
        ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        // Columns are name, description and status; the status cell shows the raw text.
        EXPECT_EQ(text(0, 0), "First");
        EXPECT_EQ(text(1, 1), "two");
        EXPECT_EQ(text(1, 2), "yes");
        // Only status "1" ticks a box.
        EXPECT_TRUE(IsItemChecked(list, 0));
        EXPECT_FALSE(IsItemChecked(list, 1));
        EXPECT_FALSE(IsItemChecked(list, 2));
        LVCOLUMNW c = {};
        wchar_t header[64] = {};
        c.mask = LVCF_TEXT;
        c.pszText = header;
        c.cchTextMax = 64;
        SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&c));
        EXPECT_EQ(Narrow(header), LangText("KESH_plug1"));
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 0) << "the status column is hidden";

        // A box toggled in the window (as the space bar does) sets the row's status.
        SetItemChecked(list, 2, true);
        EXPECT_EQ(ThePluginList().Rows()[2].status, "1");
        EXPECT_TRUE(ThePluginList().Rows()[2].checked);
        SetItemChecked(list, 0, false);
        EXPECT_EQ(ThePluginList().Rows()[0].status, "0");

        // Select all in the model ticks every box in the window.
        ThePluginList().SelectAll();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsItemChecked(list, i)) << i;
        // The status cell text follows the model.
        EXPECT_EQ(text(1, 2), "1");

        // A click on the text of a row leaves its box alone, takes the status from it and selects it.
        LoadPlugins();
        // The reload drops the unsaved SelectAll, so row 1 is back to status "yes" with its box
        // unticked.
        ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        RECT label = {};
        label.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
        NMITEMACTIVATE click = {};
        click.hdr.hwndFrom = list;
        click.hdr.code = NM_CLICK;
        click.iItem = 1;
        // Four pixels inside the label's left edge, halfway down, so the click lands on the text
        // and not on the box.
        click.ptAction = POINT{label.left + 4, (label.top + label.bottom) / 2};
        // The notification goes to the view's own window, which handles the list's clicks.
        SendMessageW(view.Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
        // Taking the status from the unticked box turns "yes" into "0".
        EXPECT_EQ(ThePluginList().Rows()[1].status, "0") << "the box is unticked";
        EXPECT_FALSE(IsItemChecked(list, 1));
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
    }
    DestroyWindow(host);
    // The model outlives the window.
    ThePluginList().SelectAll();
    EXPECT_EQ(ThePluginList().Rows()[1].status, "1");
}

}  // namespace
