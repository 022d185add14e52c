// The main window's lifecycle, driven inside the test process: start-up order, manifest, App.Path,
// cleanings at start-up and at the end of the session, unload, activation, the log list.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include "app/MainWindow.h"
#include "app/Manifest.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "core/CleaningLog.h"
#include "core/DebugLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/StartupInfo.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/LogActions.h"
#include "ui/PluginListView.h"

using namespace vl;
using vt::DebugEntry;

namespace {

// Reads at most 511 wide characters of the title into a zeroed buffer and narrows them. Longer
// titles come back cut short, and a failed read gives an empty string.
std::string WindowText(HWND hwnd) {
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return Narrow(buf);
}

// Tests only the window's own WS_VISIBLE bit, so a child control counts as shown even while its
// parent page is hidden. IsWindowVisible would also require every parent to be visible. A null
// handle gives false.
bool Visible(HWND hwnd) { return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE); }

// LB_FINDSTRINGEXACT with a start index of -1 searches the whole list box for a whole-string match
// that ignores case. The widened temporary lives until the end of the full expression, so its
// pointer stays valid for the synchronous SendMessageW.
bool ListBoxHas(HWND list, const std::string& text) {
    return SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(Widen(text).c_str())) != LB_ERR;
}

// The shell knows the main window's icon.
bool IconShown(HWND window) {
    // NIM_MODIFY succeeds only if the shell already holds an icon for this window under id 1.
    // Rewriting the tip is just the probe, so an icon added under another id would not be found.
    NOTIFYICONDATAW icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_TIP;
    wcscpy(icon.szTip, L"Velloran");
    return Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE;
}

// Puts the process-wide state back to a known start before each test: the settings store, the
// debug log, the two list files, the manifest, the registry key, the cleaning log, the run state
// and the settings. Tests that loop over cases call SetUp() themselves between cases, so it must
// leave no window behind. Each case resets `window` before it calls SetUp() again.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        vt::StoreAllCleanItemsOff();
        // Without this, StepsOf would also read the entries of earlier tests and the expected
        // sequences would never match.
        DeleteFileW(Widen(DebugLogPath()).c_str());
        // The shell hand-over test checks files.dat for a queued name after unload. Deleting it
        // here means only this run's save can put the name there.
        DeleteFileW(L"C:\\velloran\\files.dat");
        DeleteFileW(L"C:\\velloran\\dirs.dat");
        RemoveManifest();
        (void)vt::DropKey(HKEY_CURRENT_USER, "Software\\Quorvane Zirovir");
        TheLog().Clear();
        // Both are global singletons. Assigning fresh values clears flags such as abort and
        // running, and in-memory settings, left over from a test that stopped partway.
        vl::Run() = RunState{};
        TheSettings() = Settings{};
    }
    // The window is destroyed first, then the queue is pumped so messages posted during its
    // destruction are handled now and do not reach the next test. The manifest goes last because
    // start-up writes it.
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
        RemoveManifest();
    }
    // Clearing the attributes first lets DeleteFileW remove a hidden or read-only manifest.
    // DeleteFileW fails on read-only files. RemoveDirectoryW covers the test that puts an empty
    // folder in the file's place. Whichever call does not match fails, and that is harmless.
    static void RemoveManifest() {
        std::wstring path = Widen(ManifestPath());
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        RemoveDirectoryW(path.c_str());
    }
    // startupArgument is read here, so a test sets it before calling Start. ASSERT_TRUE leaves
    // only this helper on failure, and the caller goes on with a null `window`. The pump lets the
    // activation and any start-up cleaning finish before the caller checks anything.
    void Start() {
        MainWindow::Options options;
        options.quitWhenGone = false;
        options.startupArgument = startupArgument;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
    }
    // `rfind(prefix, 0) == 0` is a starts-with test. A prompt whose text begins with
    // kSuccessMessage counts as one, and any text after the prefix is ignored.
    int SuccessMessages() const {
        int n = 0;
        for (const auto& m : prompts.shown) n += m.text.rfind(kSuccessMessage, 0) == 0;
        return n;
    }
    // Matches the task column exactly, so a row whose task merely contains "Finished" does not
    // count.
    bool LogHasFinished() const {
        for (const auto& row : TheLog().Rows())
            if (row.task == "Finished") return true;
        return false;
    }

    vt::ScriptedDialogs prompts;
    std::unique_ptr<MainWindow> window;
    std::string startupArgument;
};

// Turns debug entries into (procedure, message) pairs. Each start marker becomes "<start>". A run
// of adjacent frmCookies entries becomes one "<frmCookies>" step. For example, start, frmCookies,
// frmCookies, frmMain/form load gives [<start>, <frmCookies>, (form load, …)]. Any other module
// fails the check, but its entry is still kept.
std::vector<std::pair<std::string, std::string>> StepsOf(const std::vector<DebugEntry>& entries,
                                                         bool withResize = false) {
    std::vector<std::pair<std::string, std::string>> steps;
    for (const auto& e : entries) {
        if (e.started) {
            steps.emplace_back("<start>", "");
            continue;
        }
        // The cookie manager's own entries show as one step where it is loaded.
        if (e.module == "frmCookies") {
            // Only adjacent entries merge. frmCookies entries split by a frmMain step would show
            // as two "<frmCookies>" steps.
            if (steps.empty() || steps.back().first != "<frmCookies>") steps.emplace_back("<frmCookies>", "");
            continue;
        }
        EXPECT_EQ(e.module, "frmMain");
        // Resize entries are dropped by default, so the expected lists hold only the other steps.
        // The minimize test asks for them.
        if (!withResize && e.procedure == "form_resize") continue;
        steps.emplace_back(e.procedure, e.message);
    }
    return steps;
}

TEST_F(MainWindowTest, StartUpWritesItsStepsInOrderAndShowsTheMainPage) {
    Start();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"<start>", ""},
        {"form_Initialize", "Application start"},
        {"form init", "call makenewmanifest"},
        {"form_Initialize", "use XP theme"},
        {"form load", "loadding lang. in from load"},
        {"form load", "In between form loading"},
        {"form load", "loadding gGetSetting"},
        {"form load", "loadding Erasesettings"},
        {"form load", "loadding General Settings"},
        {"form load", "loadding frmCookies"},
        {"<frmCookies>", ""},
        {"form load", "unloading frmLoading"},
        {"form load", "Geting spceial folder path"},
        {"form_Activate", "Languaze Module"},
        {"form_Activate", "going in out of function"},
    };
    // Whole-vector equality, so an extra, missing or reordered step fails the test, and so does a
    // changed message text.
    EXPECT_EQ(StepsOf(vt::ReadDebugEntries(DebugLogPath())), expected);

    HWND hwnd = window->hwnd();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // Exactly one activation during start-up. The activation test later counts on this as its
    // starting point.
    EXPECT_EQ(window->activations(), 1);
    EXPECT_EQ(WindowText(hwnd), "Velloran");
    EXPECT_EQ(WindowText(window->control(MainWindow::kIdStart)), "&Start cleaning");
    EXPECT_FALSE(IsWindowEnabled(window->control(MainWindow::kIdAbort)));
    EXPECT_TRUE(window->pageVisible(0));
    // Only page 0 may be visible. The streamed index names the page that broke the rule.
    for (int i = 1; i < MainWindow::kPageCount; ++i) EXPECT_FALSE(window->pageVisible(i)) << i;
    EXPECT_TRUE(window->tray().added());
    // The log's header does not act as buttons.
    HWND header = reinterpret_cast<HWND>(SendMessageW(window->logList().hwnd(), LVM_GETHEADER, 0, 0));
    EXPECT_FALSE(GetWindowLongPtrW(header, GWL_STYLE) & HDS_BUTTONS);
    // The values computed at load.
    EXPECT_FALSE(TheStartupInfo().userName.empty());
    EXPECT_FALSE(TheStartupInfo().localAppData.empty());
    EXPECT_FALSE(TheStartupInfo().windowsFolder.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowTest, StartRecordsAppPath) {
    Start();
    // The value is read straight from the registry after start-up. Comparing without case keeps
    // the check independent of how the path's letters are cased.
    auto value = ReadStringValue(HKEY_CURRENT_USER, "Software\\Quorvane Zirovir", "App.Path");
    ASSERT_TRUE(value);
    EXPECT_TRUE(EqualsNoCase(*value, "C:\\velloran\\startup_test.exe")) << *value;
}

TEST_F(MainWindowTest, ManifestIsWrittenOnceHiddenAndNeverRewritten) {
    Start();
    const std::string path = ManifestPath();
    EXPECT_TRUE(EqualsNoCase(path, "C:\\velloran\\startup_test.exe.manifest")) << path;
    std::string content = vt::ReadFileBytes(path);
    // Byte-for-byte comparison, including the single space separators and the trailing CRLF, so
    // any change in how the text is built shows up here.
    EXPECT_EQ(content,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><assembly "
              "xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><assemblyIdentity "
              "version=\"1.0.0.0\" processorArchitecture=\"X86\" name=\"Marrowby.WindowsXP.Example\" type=\"win32\" "
              "/> <description>An example of windows XP theming.</description> <dependency> <dependentAssembly> "
              "<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
              "processorArchitecture=\"X86\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\" /> "
              "</dependentAssembly> </dependency> </assembly>\r\n");
    EXPECT_TRUE(GetFileAttributesW(Widen(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);

    // A manifest the user changed stays as it is, hidden or not.
    window.reset();
    // Clearing the attributes lets the test write its own content and also shows whether a later
    // start hides the file again.
    SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(vt::WriteFileBytes(path, "mine"));
    Start();
    EXPECT_EQ(vt::ReadFileBytes(path), "mine");
    // The second start neither rewrites an existing manifest nor sets its hidden attribute.
    EXPECT_FALSE(GetFileAttributesW(Widen(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowTest, UnwritableManifestWarnsOnceAndStartsNormally) {
    // A folder in the file's place: it is no manifest, and nothing can be written there.
    ASSERT_TRUE(CreateDirectoryW(Widen(ManifestPath()).c_str(), nullptr));
    Start();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "Themeing Error!");
    EXPECT_EQ(prompts.shown[0].text,
              "Error creating Windows XP theme file. You may be running EXE file from a network drive with which you "
              "dont have write permissions. Themes will not be enabled.");
    // MB_ICONMASK keeps only the icon bits, so the button bits in the flags do not affect the
    // comparison.
    EXPECT_EQ(prompts.shown[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    EXPECT_EQ(window->activations(), 1);
    // The failure is reported only through the warning. No generic error entry goes to the debug
    // log.
    for (const auto& e : vt::ReadDebugEntries(DebugLogPath())) EXPECT_NE(e.message, "error occured.. ");

    // A folder that does not exist: the same message, and no file anywhere.
    prompts.shown.clear();
    // Calls the writer directly with a path whose folder does not exist. The check after it shows
    // the writer does not create missing folders on its way.
    WriteManifestFile("C:\\velloran\\no such folder\\x.exe.manifest");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "Themeing Error!");
    EXPECT_FALSE(vt::PathExists("C:\\velloran\\no such folder"));
}

TEST_F(MainWindowTest, UnloadSavesSettingsAndRemovesTheTrayIcon) {
    // A stored Shutdown of "1" would make a session end clean. The close box below must not act on
    // it.
    vt::StoreSetting(kScheduling, "Shutdown", "1");
    Start();
    TheSettings().Set(kCleanSettings, "RunHistory", "1");
    TheSettings().Set(kStartup, "LoadMin", "1");
    // Set only in memory. Reading it back as "7" from the store after the window is gone shows
    // that unload saves the settings.
    TheSettings().noOverWrites = 7;
    // Built here rather than through IconShown because `icon.hWnd` must keep the handle after
    // window.reset(), when `window->hwnd()` can no longer be called.
    NOTIFYICONDATAW icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window->hwnd();
    icon.uID = 1;
    icon.uFlags = NIF_TIP;
    wcscpy(icon.szTip, L"Velloran");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &icon));  // the shell knows the icon
    // The close box: no cleaning, even with the shut-down cleaning selected.
    SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->alive());
    EXPECT_FALSE(window->tray().added());
    // The removal goes on beside the closing and is over once the window object is: the shell knows the
    // icon no more.
    window.reset();
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &icon));
    EXPECT_EQ(SuccessMessages(), 0);
    // No run happened, so the close added no rows to the log.
    EXPECT_TRUE(TheLog().Rows().empty());
    EXPECT_EQ(GetSetting(kCleanSettings, "RunHistory", "?"), "1");
    EXPECT_EQ(GetSetting(kStartup, "LoadMin", "?"), "1");
    EXPECT_EQ(GetSetting(kCleanSettings, "NoOverWrites", "?"), "7");

    // The last two steps must be query unload then unload. Anything written after them would break
    // this order.
    auto steps = StepsOf(vt::ReadDebugEntries(DebugLogPath()));
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2],
              std::make_pair(std::string("form Query unload"), std::string("clossing application")));
    EXPECT_EQ(steps.back(), std::make_pair(std::string("form unload"), std::string("unloading main form")));
}

// Each case stores a Shutdown value and ends the session. " 1" and "1 " clean because the value is
// trimmed. "01", "0", "", and "2" do not, so the match is on text, not on number.
TEST_F(MainWindowTest, SessionEndCleansOnlyWhenShutdownIsExactlyOne) {
    struct Case {
        const char* stored;
        bool cleans;
    } cases[] = {{"1", true}, {" 1", true}, {"1 ", true}, {"01", false}, {"0", false}, {"", false}, {"2", false}};
    for (const Case& c : cases) {
        // Resets the globals between cases. The previous case's window was already reset at the
        // end of its iteration.
        SetUp();
        prompts.shown.clear();
        vt::StoreSetting(kScheduling, "Shutdown", c.stored);
        Start();
        // A true answer lets the session end. The window must still be alive afterwards, because
        // only WM_ENDSESSION ends it.
        EXPECT_TRUE(SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0)) << c.stored;
        EXPECT_TRUE(window->alive()) << "a query alone ends nothing";
        SendMessageW(window->hwnd(), WM_ENDSESSION, TRUE, 0);
        EXPECT_FALSE(window->alive()) << c.stored;
        EXPECT_EQ(LogHasFinished(), c.cleans) << "'" << c.stored << "'";
        // Nothing waits for a person while the session ends: no question, no end message.
        EXPECT_TRUE(prompts.shown.empty()) << "'" << c.stored << "'";
        // The value saved at the end comes back trimmed. For example, " 1" is stored as " 1" and
        // read back as "1", and "" stays "".
        EXPECT_EQ(GetSetting(kScheduling, "Shutdown", "?"), Trim(c.stored));
        window.reset();
    }
}

// Same trimmed exact-"1" rule for the Startup key, checked at start-up instead of at session end.
TEST_F(MainWindowTest, StartupCleaningRunsBeforeTheWindowShowsWhenStartupIsExactlyOne) {
    struct Case {
        const char* stored;
        bool cleans;
    } cases[] = {{"1", true}, {" 1", true}, {"01", false}, {"0", false}};
    for (const Case& c : cases) {
        SetUp();
        prompts.shown.clear();
        vt::StoreSetting(kStartup, "Startup", c.stored);
        Start();
        EXPECT_EQ(SuccessMessages(), c.cleans ? 1 : 0) << "'" << c.stored << "'";
        EXPECT_EQ(LogHasFinished(), c.cleans) << "'" << c.stored << "'";
        if (c.cleans) {
            // The run's rows are in the log list, and the question was never asked.
            ASSERT_EQ(window->logList().RowCount(), static_cast<int>(TheLog().Rows().size()));
            EXPECT_EQ(window->logList().CellText(window->logList().RowCount() - 1, 0), "Finished");
            ASSERT_FALSE(prompts.shown.empty());
            EXPECT_EQ(prompts.shown[0].text.rfind(kSuccessMessage, 0), 0u);
            EXPECT_EQ(prompts.shown[0].caption, "Velloran");
            EXPECT_EQ(prompts.shown[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
            // It ran inside the load: the load's later steps still came after it.
            EXPECT_FALSE(IsWindowEnabled(window->control(MainWindow::kIdAbort)));
            // The run is over by the time Start returns, so nothing is still busy and Abort is
            // off.
            EXPECT_FALSE(window->busy());
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, LoadMinStartsHiddenWithTheTrayIcon) {
    // A leading space still counts as "1", the same trimming as the other flags.
    vt::StoreSetting(kStartup, "LoadMin", " 1");
    Start();
    EXPECT_FALSE(IsWindowVisible(window->hwnd()));
    EXPECT_TRUE(window->tray().added());
    // Minimizing a shown window hides it again.
    window.reset();
    // SetUp clears LoadMin, so this second start shows the window before the minimize.
    SetUp();
    Start();
    ShowWindow(window->hwnd(), SW_MINIMIZE);
    vt::PumpMessages();
    EXPECT_TRUE(window->alive());
    EXPECT_FALSE(IsWindowVisible(window->hwnd()));
    // Resize steps are kept here, so the last step shows that the minimize went through the resize
    // handler to its end.
    auto steps = StepsOf(vt::ReadDebugEntries(DebugLogPath()), true);
    EXPECT_EQ(steps.back(), std::make_pair(std::string("form_resize"), std::string("going out resize controls")));
}

TEST_F(MainWindowTest, NavigationLinksShowTheirPagesAndThePluginPageMirrorsTheList) {
    // A plug-in in the program's own folder shows as an unticked row of the plug-in page.
    CreateDirectoryW(Widen(JoinPath(ExeFolder(), "plugins")).c_str(), nullptr);
    // "Selected=0" in the plug-in file is what the test expects to show as an unticked row.
    ASSERT_TRUE(vt::WriteFileBytes(JoinPath(ExeFolder(), "plugins\\Nav Test.eep"),
                                   "[Info]\r\nDescription=Nav test\r\nSelected=0\r\n"));
    Start();
    // Link n shows page expectedPage[n], and each click must leave exactly that one page visible.
    const int expectedPage[MainWindow::kLinkCount] = {0, 1, 2, 5, 6};
    for (int link = 0; link < MainWindow::kLinkCount; ++link) {
        SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kIdLinkFirst + link, BN_CLICKED), 0);
        for (int page = 0; page < MainWindow::kPageCount; ++page)
            EXPECT_EQ(window->pageVisible(page), page == expectedPage[link]) << "link " << link << " page " << page;
    }
    HWND list = window->pluginList().List();
    ASSERT_NE(list, nullptr);
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // The list view has exactly one row per plug-in in the global list, in the same order, because
    // row i is read as plug-in i below.
    EXPECT_EQ(rows, static_cast<int>(ThePluginList().Count()));
    bool found = false;
    for (size_t i = 0; i < ThePluginList().Count(); ++i)
        if (ThePluginList().Rows()[i].name == "Nav Test") found = !IsItemChecked(list, static_cast<int>(i));
    EXPECT_TRUE(found);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdSelectAllPlugins, BN_CLICKED), 0);
    for (int i = 0; i < rows; ++i) EXPECT_TRUE(IsItemChecked(list, i)) << i;
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(PluginsPage::kIdDeSelectAllPlugins, BN_CLICKED), 0);
    for (int i = 0; i < rows; ++i) EXPECT_FALSE(IsItemChecked(list, i)) << i;
    // control() also finds controls on other pages, here one on the browsers page.
    EXPECT_NE(window->control(BrowsersPage::kIdCookiesCust), nullptr);
}

TEST_F(MainWindowTest, ReturningFromAnOwnWindowShowsTheMainPageAgain) {
    Start();
    ASSERT_EQ(window->activations(), 1);
    // Page 3 is put on show so the test can see whether the return to the window shows page 0
    // again.
    window->ResetPages();
    window->ShowPage(3);
    // Another window of the program (as the cookie manager) takes the focus, then gives it back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    vt::PumpMessages();
    DestroyWindow(other);
    SetActiveWindow(window->hwnd());
    vt::PumpMessages();
    // The second activation is counted, page 0 comes back and page 3 is hidden again.
    EXPECT_EQ(window->activations(), 2);
    EXPECT_TRUE(window->pageVisible(0));
    EXPECT_FALSE(window->pageVisible(3));

    // A message box of the program is no such return.
    prompts.shown.clear();
    // "#32770" is the system dialog class. A window of that class taking and returning the focus
    // must not count as an activation. The `if` skips the check when the window cannot be created.
    HWND box = CreateWindowExW(0, L"#32770", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (box) {
        SetActiveWindow(box);
        vt::PumpMessages();
        DestroyWindow(box);
        SetActiveWindow(window->hwnd());
        vt::PumpMessages();
        EXPECT_EQ(window->activations(), 2);
    }
}

TEST_F(MainWindowTest, ShellHandOverIsAnsweredAtTheFirstActivationOnly) {
    const std::string a = "C:\\velloran\\shell a.txt", b = "C:\\velloran\\shell b.txt";
    struct Case {
        int answer;
        bool erased, queued;
    } cases[] = {{IDYES, true, false}, {IDNO, false, true}, {IDCANCEL, false, false}};
    for (const Case& c : cases) {
        SetUp();
        TheSecureLists().files.clear();
        ASSERT_TRUE(vt::WriteFileBytes(a, "a") && vt::WriteFileBytes(b, "b"));
        prompts.shown.clear();
        prompts.answers = {c.answer};
        // Two paths after the "/sh" prefix, separated by CRLF. Both must be handled as one
        // hand-over that is asked about once.
        startupArgument = "/sh" + a + "\r\n" + b;
        Start();
        ASSERT_FALSE(prompts.shown.empty());
        // The question must offer Yes, No and Cancel. A non-zero result of the mask is enough.
        EXPECT_NE(prompts.shown[0].flags & MB_YESNOCANCEL, 0u);
        EXPECT_EQ(!vt::PathExists(a) && !vt::PathExists(b), c.erased) << c.answer;
        EXPECT_EQ(ListContains(TheSecureLists().files, a) && ListContains(TheSecureLists().files, b), c.queued);
        // The page shows them at once, not at its next refresh.
        EXPECT_EQ(ListBoxHas(window->control(SecureDeletionPage::kIdFiles), b), c.queued);
        // Cancel and Yes must leave nothing queued at all, not even one of the two paths.
        if (!c.queued) EXPECT_TRUE(TheSecureLists().files.empty());
        // A later activation asks nothing.
        size_t asked = prompts.shown.size();
        window->Activate();
        EXPECT_EQ(prompts.shown.size(), asked);
        window.reset();
        // What was queued is kept for the next run.
        EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\files.dat").find("shell b.txt") != std::string::npos, c.queued);
        DeleteFileW(Widen(a).c_str());
        DeleteFileW(Widen(b).c_str());
    }
    startupArgument.clear();
}

TEST_F(MainWindowTest, ALaterStartBringsTheWindowForwardAndItsFilesShowAtOnce) {
    const std::string a = "C:\\velloran\\handed a.txt";
    ASSERT_TRUE(vt::WriteFileBytes(a, "a"));
    vt::StoreSetting(kStartup, "LoadMin", "1");  // in the tray
    Start();
    ASSERT_FALSE(IsWindowVisible(window->hwnd()));
    // Wraps text in a WM_COPYDATA. cbData counts bytes including the terminator, so L"" sends 2
    // bytes. The pump lets the window finish work it deferred before the checks. The default
    // `kind` is the one the window accepts, and other values are refused.
    auto handOver = [&](const std::wstring& text, ULONG_PTR kind = 0x564C5348) {
        COPYDATASTRUCT data = {kind, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                               const_cast<wchar_t*>(text.c_str())};
        LRESULT taken = SendMessageW(window->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        vt::PumpMessages();
        return taken;
    };
    // Somebody else's data is not a hand-over.
    EXPECT_EQ(handOver(L"/sh" + Widen(a), 42), FALSE);
    EXPECT_FALSE(IsWindowVisible(window->hwnd()));

    // A plain second start: the window comes up, nothing is asked.
    EXPECT_EQ(handOver(L""), TRUE);
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    EXPECT_TRUE(prompts.shown.empty());

    // The shell's files: asked, queued, on the page at once.
    ShowWindow(window->hwnd(), SW_HIDE);
    prompts.answers = {IDNO};
    EXPECT_EQ(handOver(L"/sh" + Widen(a)), TRUE);
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(ListContains(TheSecureLists().files, a));
    EXPECT_TRUE(ListBoxHas(window->control(SecureDeletionPage::kIdFiles), a));
    EXPECT_TRUE(vt::PathExists(a));
    DeleteFileW(Widen(a).c_str());
}

TEST_F(MainWindowTest, TheShellStartingAnewGetsTheIconBackUnlessTheProgramWasHidden) {
    vt::StoreSetting(kStartup, "DonotShowMessBox", "1");
    Start();
    // RegisterWindowMessageW returns the same id for the same string across the system, so this is
    // the message number the window handles.
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_TRUE(IconShown(window->hwnd()));
    // The shell restarts and knows the icon no more.
    NOTIFYICONDATAW gone = {};
    gone.cbSize = sizeof gone;
    gone.hWnd = window->hwnd();
    gone.uID = 1;
    // Deleting the icon ourselves stands for the shell forgetting it. The probe after it confirms
    // the icon is gone before the message is sent.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_FALSE(IconShown(window->hwnd()));
    SendMessageW(window->hwnd(), taskbarCreated, 0, 0);
    EXPECT_TRUE(IconShown(window->hwnd()));

    // Hidden on purpose: the icon stays away.
    window->HideProgram(false);
    ASSERT_FALSE(IconShown(window->hwnd()));
    SendMessageW(window->hwnd(), taskbarCreated, 0, 0);
    EXPECT_FALSE(IconShown(window->hwnd()));
}

TEST_F(MainWindowTest, NoMessageBoxWhileTheSessionEnds) {
    // The start-with-Windows entry cannot be written anywhere: saving would say so.
    const HKEY refusing = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7FFF0000));
    SetAutoStartRootsForTesting(refusing, refusing);
    vt::StoreSetting(kStartup, "LoadStartup", "1");
    Start();
    SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0);
    SendMessageW(window->hwnd(), WM_ENDSESSION, TRUE, 0);
    // Put back right after the session end, so the override does not reach later tests.
    SetAutoStartRootsForTesting(nullptr, nullptr);
    EXPECT_FALSE(window->alive());
    EXPECT_TRUE(prompts.shown.empty());
    // Not lost: the debug log has it.
    EXPECT_NE(vt::ReadFileBytes(DebugLogPath()).find(LangText("KESH_AutoStartFail")), std::string::npos);
}

TEST_F(MainWindowTest, StartButtonAsksThenRunsAndTheLogListMirrorsTheLog) {
    Start();
    HWND start = window->control(MainWindow::kIdStart);
    // No: nothing runs and nothing is saved.
    prompts.answers = {IDNO};
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kIdStart, BN_CLICKED), (LPARAM)start);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, ConfirmationQuestion());
    EXPECT_TRUE(TheLog().Rows().empty());
    // The "unsaved" default comes back only if the key was never written.
    EXPECT_EQ(GetSetting(kStartup, "LoadMin", "unsaved"), "unsaved");

    prompts.shown.clear();
    prompts.answers = {IDYES};
    // Page 2 is shown first so the test can see the run switch back to page 0.
    window->ShowPage(2);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kIdStart, BN_CLICKED), (LPARAM)start);
    EXPECT_TRUE(LogHasFinished());
    EXPECT_EQ(SuccessMessages(), 1);
    // Saved as "0" before the run. The value only exists in the store if the save happened.
    EXPECT_EQ(GetSetting(kStartup, "LoadMin", "unsaved"), "0");  // saved before the run
    EXPECT_TRUE(window->pageVisible(0));
    EXPECT_FALSE(window->pageVisible(2));
    EXPECT_FALSE(Visible(window->progress().hwnd()));
    EXPECT_TRUE(Visible(window->control(MainPage::kIdSaveLog)));

    // The list follows the log row for row, and empties with it.
    AddLogRow("task one", "status one");
    const LogListView& list = window->logList();
    ASSERT_EQ(list.RowCount(), static_cast<int>(TheLog().Rows().size()));
    EXPECT_EQ(list.CellText(list.RowCount() - 1, 0), "task one");
    EXPECT_EQ(list.CellText(list.RowCount() - 1, 1), "status one");

    // Clear log asks first; No keeps the rows.
    prompts.shown.clear();
    // The first Clear click takes No and the second takes Yes, so the rows survive once and are
    // then gone.
    prompts.answers = {IDNO, IDYES};
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainPage::kIdClearLog, BN_CLICKED), 0);
    EXPECT_GT(list.RowCount(), 0);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainPage::kIdClearLog, BN_CLICKED), 0);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(TheLog().Rows().empty());
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_Confirm"));
    // An empty log asks nothing.
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainPage::kIdClearLog, BN_CLICKED), 0);
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(MainWindowTest, AReportThatCannotBeWrittenIsNotReportedAsSaved) {
    Start();
    AddLogRow("task", "status");
    // The scripted save dialog returns a path under a missing folder. The warning must name that
    // path, and the folder must not be created.
    prompts.saveName = "C:\\no such folder\\report.txt";
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainPage::kIdSaveLog, BN_CLICKED), 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].text.find("C:\\no such folder\\report.txt"), std::string::npos);
    EXPECT_EQ(prompts.shown[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_FALSE(vt::PathExists("C:\\no such folder"));
}

TEST_F(MainWindowTest, RunHooksShowTheRunOnTheWindow) {
    Start();
    RunObserver& hooks = window->runObserver();
    // Calling the hooks directly, without a run, is enough to switch the window into and out of
    // its busy state.
    hooks.RunStarted();
    EXPECT_TRUE(window->busy());
    EXPECT_TRUE(IsWindowEnabled(window->control(MainWindow::kIdAbort)));
    EXPECT_FALSE(Visible(window->control(MainPage::kIdSaveLog)));
    EXPECT_FALSE(Visible(window->control(MainPage::kIdClearLog)));

    // The blocks travel from 4 to 104 in ten steps and back in ten.
    hooks.StartProgress();
    EXPECT_TRUE(Visible(window->progress().hwnd()));
    // progress() returns a const reference, and Tick needs a non-const object.
    ProgressStrip& strip = const_cast<ProgressStrip&>(window->progress());
    std::vector<int> positions;
    for (int i = 0; i < 22; ++i) {
        strip.Tick();
        positions.push_back(strip.position());
    }
    std::vector<int> expected = {14, 24, 34, 44, 54, 64, 74, 84, 94, 104, 94,
                                 84, 74, 64, 54, 44, 34, 24, 14, 4,  14,  24};
    EXPECT_EQ(positions, expected);
    hooks.StopProgress();
    EXPECT_FALSE(Visible(window->progress().hwnd()));

    hooks.RunFinished(RunSummary{});
    EXPECT_FALSE(window->busy());
    EXPECT_FALSE(IsWindowEnabled(window->control(MainWindow::kIdAbort)));
    EXPECT_TRUE(Visible(window->control(MainPage::kIdSaveLog)));
    EXPECT_TRUE(Visible(window->control(MainPage::kIdClearLog)));

    // Once the window is unloaded the observer does nothing.
    window->Close(kUnloadByProgram);
    hooks.RunStarted();
    EXPECT_FALSE(window->busy());
}

// A run over steps of our own that yield, so the test can act on the window while it runs.
class RunningWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        steps_ = {{"Yielding", Gate::Always, nullptr, [this](Cleaning&) {
                       for (int i = 0; i < 5 && !vl::Run().abort; ++i) {
                           ++itemsDone;
                           DoEvents();
                       }
                   }}};
        SetRunStepsForTesting(&steps_);
    }
    // The hook and the step lambdas capture test locals by reference. Clearing both before the
    // base teardown stops them running after those locals are gone.
    void TearDown() override {
        SetYieldHook(nullptr);
        SetRunStepsForTesting(nullptr);
        MainWindowTest::TearDown();
    }
    // Sends the click as WM_COMMAND with no control handle, as the menu or a keyboard accelerator
    // would.
    void Click(int id) { SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    std::vector<RunStep> steps_;
    int itemsDone = 0;
};

TEST_F(RunningWindowTest, DuringARunAbortWorksAndASecondStartIsRefused) {
    Start();
    bool abortEnabled = false, saveHidden = false, busy = false, stripShown = false;
    int yields = 0;
    // At the second yield, the hook records the window's state and tries a second Start, which
    // must show no prompt. It then queues Yes and clicks Abort.
    SetYieldHook([&] {
        if (++yields != 2) return;
        abortEnabled = IsWindowEnabled(window->control(MainWindow::kIdAbort));
        saveHidden = !Visible(window->control(MainPage::kIdSaveLog));
        busy = window->busy();
        stripShown = Visible(window->progress().hwnd());
        Click(MainWindow::kIdStart);  // refused without a question
        prompts.answers = {IDYES};
        Click(MainWindow::kIdAbort);
    });
    prompts.answers = {IDYES};
    Click(MainWindow::kIdStart);

    EXPECT_TRUE(abortEnabled);
    EXPECT_TRUE(saveHidden);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(stripShown);
    // Two items: the abort lands during the second yield, so the loop's check stops it before a
    // third item.
    EXPECT_EQ(itemsDone, 2);
    ASSERT_EQ(prompts.shown.size(), 3u);  // the question, the abort question, the end message
    EXPECT_EQ(prompts.shown[0].text, ConfirmationQuestion());
    EXPECT_EQ(prompts.shown[1].text, LangText("KESH_AbortClean"));
    EXPECT_EQ(prompts.shown[2].text.rfind(LangText("KESH_RunStopped"), 0), 0u);
    // A stopped run writes only its opening row and its end row, because the step itself logs
    // nothing.
    ASSERT_EQ(TheLog().Rows().size(), 2u);  // the run's opening row and its end
    EXPECT_EQ(TheLog().Rows()[0].task, LangText("KESH_LogRunStart"));
    EXPECT_EQ(TheLog().Rows()[1].task, LangText("KESH_Stat1"));
    EXPECT_FALSE(IsWindowEnabled(window->control(MainWindow::kIdAbort)));
    EXPECT_FALSE(Visible(window->progress().hwnd()));
    EXPECT_FALSE(window->busy());
}

TEST_F(RunningWindowTest, TheRunShowsItsPageBeforeItsFirstStepAndStartAndPreviewAreOff) {
    Start();
    window->Navigate(4);  // the Options page on show
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    HWND list = window->logList().hwnd();
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    bool logPage = false, painted = false, startOff = false, previewOff = false;
    // Replaces the step after SetUp. The captured flags are set at the step's start, before its
    // first yield, to show what the run put on the screen first.
    steps_ = {{"Looks", Gate::Always, nullptr, [&](Cleaning&) {
                   // Before the step's first yield: what the screen shows now is what stays for its length.
                   logPage = window->pageVisible(MainPage::kIndex) && !window->pageVisible(OptionsPage::kIndex);
                   painted = true;
                   // GetUpdateRect returns non-zero while a window has an unpainted region.
                   // `painted` stays true only if the window, the page, the list and its header
                   // were all painted before the step began.
                   for (HWND w : {window->hwnd(), GetParent(list), list, header})
                       if (GetUpdateRect(w, nullptr, FALSE)) painted = false;
                   startOff = !IsWindowEnabled(window->control(MainWindow::kIdStart));
                   previewOff = !IsWindowEnabled(window->control(MainWindow::kIdPreview));
               }}};
    prompts.answers = {IDYES};
    vt::Click(window->control(MainWindow::kIdStart));
    // Two prompts for a run: the question and the end message.
    ASSERT_EQ(prompts.shown.size(), 2u);  // the question, the end message
    EXPECT_TRUE(logPage);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(startOff);
    EXPECT_TRUE(previewOff);
    EXPECT_TRUE(IsWindowEnabled(window->control(MainWindow::kIdStart)));
    EXPECT_TRUE(IsWindowEnabled(window->control(MainWindow::kIdPreview)));

    // The same for a preview.
    window->Navigate(4);
    vt::PumpMessages();
    vt::Click(window->control(MainWindow::kIdPreview));
    EXPECT_TRUE(logPage);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(startOff && previewOff);
    EXPECT_TRUE(IsWindowEnabled(window->control(MainWindow::kIdPreview)));
}

TEST_F(RunningWindowTest, ALaterStartDuringARunComesForwardAtOnceAndItsFilesWaitForTheEnd) {
    const std::string a = "C:\\velloran\\during a run.txt";
    ASSERT_TRUE(vt::WriteFileBytes(a, "a"));
    Start();
    ShowWindow(window->hwnd(), SW_HIDE);
    bool cameForward = false;
    size_t askedDuringRun = 0;
    int yields = 0;
    // The first yield hands over a file while the window is hidden. The third yield records
    // whether it already came forward and how many prompts were shown so far.
    SetYieldHook([&] {
        ++yields;
        if (yields == 1) {
            std::wstring text = L"/sh" + Widen(a);
            COPYDATASTRUCT data = {0x564C5348, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), text.data()};
            SendMessageW(window->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        } else if (yields == 3) {
            cameForward = IsWindowVisible(window->hwnd()) != FALSE;
            askedDuringRun = prompts.shown.size();
        }
    });
    // The three answers go to the start's question, the end message and then the files' question,
    // in the order they are asked.
    prompts.answers = {IDYES, IDOK, IDNO};  // start; the end message; queue the file
    Click(MainWindow::kIdStart);
    SetYieldHook(nullptr);
    // The files' question comes after the run. The pump lets it run before the checks.
    vt::PumpMessages();
    EXPECT_TRUE(cameForward);
    EXPECT_EQ(askedDuringRun, 1u);  // only the start's question
    ASSERT_GE(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[1].text.rfind(kSuccessMessage, 0), 0u);  // the end message, with the run's account
    EXPECT_NE(prompts.shown[2].flags & MB_YESNOCANCEL, 0u);  // then the files' question
    EXPECT_TRUE(ListBoxHas(window->control(SecureDeletionPage::kIdFiles), a));
    DeleteFileW(Widen(a).c_str());
}

TEST_F(RunningWindowTest, EscStopsTheRunWhicheverControlHasTheFocus) {
    Start();
    int yields = 0;
    SetYieldHook([&] {
        // The key goes to the close button, which knows nothing of Esc; the run pumps the messages.
        if (++yields == 1) PostMessageW(window->control(MainWindow::kIdClose), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // Two Yes answers: the first starts the run, the second confirms the stop that Esc asks about.
    prompts.answers = {IDYES, IDYES};  // start; stop
    Click(MainWindow::kIdStart);

    EXPECT_EQ(itemsDone, 2);  // the key is taken at the next yield
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[1].text, LangText("KESH_AbortClean"));
    EXPECT_EQ(prompts.shown[2].text.rfind(LangText("KESH_RunStopped"), 0), 0u);
    ASSERT_FALSE(TheLog().Rows().empty());
    EXPECT_EQ(TheLog().Rows().back().task, LangText("KESH_Stat1"));

    // Without a run the key asks nothing.
    PostMessageW(window->control(MainWindow::kIdClose), WM_KEYDOWN, VK_ESCAPE, 0);
    DoEvents();
    EXPECT_EQ(prompts.shown.size(), 3u);
}

TEST_F(RunningWindowTest, ClosingTheWindowDuringARunStopsIt) {
    Start();
    // The first yield closes the window. The alive check stops later yields from sending WM_CLOSE
    // to a destroyed window.
    SetYieldHook([&] {
        if (window->alive()) SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    });
    prompts.answers = {IDYES};
    Click(MainWindow::kIdStart);
    EXPECT_FALSE(window->alive());
    // One item done: the close stops the loop at its abort check, and the end row is still logged.
    EXPECT_EQ(itemsDone, 1);
    ASSERT_FALSE(TheLog().Rows().empty());
    EXPECT_EQ(TheLog().Rows().back().task, LangText("KESH_Stat1"));
    EXPECT_FALSE(vl::Run().running);
}

TEST(WindowsVersionName, FollowsThePlatformTable) {
    struct Case {
        unsigned long platform, major, minor, build;
        const char* name;
    } cases[] = {
        {0, 3, 10, 0, "Microsoft Win32s"},
        {1, 4, 0, 950, "Microsoft Windows 95"},
        {1, 4, 10, 1998, "Microsoft Windows 98"},
        {1, 4, 90, 3000, "Microsoft Windows 98"},
        {1, 5, 0, 0, "Microsoft Windows 98"},
        {2, 4, 0, 1381, "Microsoft Windows NT"},
        {2, 3, 51, 1057, "Microsoft Windows NT"},
        {2, 5, 0, 2195, "Microsoft Windows 2000"},
        {2, 5, 1, 2600, "Microsoft Windows XP Build 2600"},
        {2, 5, 2, 3790, "Microsoft Windows 2000"},
        {2, 6, 0, 6002, "Microsoft Windows Vista Build 6002"},
        {2, 6, 1, 7601, "Microsoft Windows 7 Build 7601"},
        {2, 6, 3, 9600, "Microsoft Windows 8.1 Build 9600"},
        {2, 10, 0, 19045, "Microsoft Windows 10 Build 19045"},
        {2, 10, 0, 22631, "Microsoft Windows 11 Build 22631"},
        {2, 11, 0, 30000, "Microsoft Windows NT 11.0 Build 30000"},
        {3, 5, 1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersionNameFor(c.platform, c.major, c.minor, c.build), c.name)
            << c.platform << " " << c.major << "." << c.minor;
    // From NT 6 on, the system's product name where it keeps one.
    struct Named {
        unsigned long major, build;
        const char* product;
        const char* name;
    } named[] = {
        {6, 7601, "Windows 7 Professional", "Microsoft Windows 7 Professional Build 7601"},
        {10, 19045, "Microsoft Windows 10 Pro", "Microsoft Windows 10 Pro Build 19045"},
        {10, 22631, "Windows 10 Pro", "Microsoft Windows 11 Pro Build 22631"},
        {10, 19045, "  ", ""},
        {5, 2600, "Windows XP", ""},
    };
    for (const Named& n : named) EXPECT_EQ(WindowsVersionNameFor(n.major, n.build, n.product), n.name) << n.product;
    // Wine reports an NT version of 6 or later, and a product name: the report's line is never empty.
    const std::string here = WindowsVersionName();
    EXPECT_EQ(here.rfind("Microsoft Windows ", 0), 0u) << here;
    EXPECT_NE(here.find(" Build "), std::string::npos) << here;
}

TEST(LocalAppData, FallsBackToTheWindowsFolder) {
    // A non-empty local folder is returned as it is. An empty one gives the Windows folder plus
    // "\Application Data", and both empty give "".
    EXPECT_EQ(LocalAppDataOrFallback("C:\\users\\root\\AppData\\Local", "C:\\windows"),
              "C:\\users\\root\\AppData\\Local");
    EXPECT_EQ(LocalAppDataOrFallback("", "C:\\windows"), "C:\\windows\\Application Data");
    EXPECT_EQ(LocalAppDataOrFallback("", ""), "");
    // Checks the running environment: the Windows folder, and a local data path and user name that
    // belong to the user "root".
    EXPECT_TRUE(EqualsNoCase(WindowsFolderPath(), "C:\\windows"));
    EXPECT_NE(FindNoCase(LocalAppDataPath(), "root"), std::string::npos) << LocalAppDataPath();
    EXPECT_EQ(CurrentUserName(), "root");
}

}  // namespace
