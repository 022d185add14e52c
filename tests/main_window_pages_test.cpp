// The main window's pages driven inside the test process: navigation, the boxes and options bound to the
// settings, the select buttons, the secure-deletion lists, the scheduling frame, the captions, the side
// bar and the browser boxes remembered across a restart.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <map>

#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "automation/Scheduler.h"
#include "browsers/ProfileBrowsers.h"
#include "engine/CleaningLog.h"
#include "engine/RunState.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/FilePickers.h"
#include "platform/ShellOpen.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"
#include "support/AppHarness.h"
#include "support/Prompts.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

std::string Text(HWND hwnd) { return controls::Caption(hwnd); }
bool Visible(HWND hwnd) { return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE); }

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        DeleteFileW(L"C:\\velloran\\files.dat");
        DeleteFileW(L"C:\\velloran\\dirs.dat");
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        TheBrowserSelections() = BrowserSelections{};
        TheSecureLists() = SecureLists{};
        TheSchedulerTimer() = SchedulerTimer{};
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
    }
    void Start() {
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
    }
    // Closing the window saves every setting, as the program's end does.
    void Restart() {
        window.reset();
        vt::PumpMessages();
        TheSettings() = Settings{};
        TheBrowserSelections() = BrowserSelections{};
        TheSecureLists() = SecureLists{};
        Start();
    }
    HWND Control(int id) const { return window->control(id); }
    // A click as the user makes it: the box toggles, then its parent hears of it.
    void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
    void Command(int id, int code = BN_CLICKED) {
        SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    bool Checked(int id) const { return controls::IsChecked(Control(id)); }
    bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    int VisiblePage() const {
        int shown = -1;
        for (int i = 0; i < MainWindow::kPageCount; ++i)
            if (window->pageVisible(i)) {
                EXPECT_EQ(shown, -1) << "two pages on show";
                shown = i;
            }
        return shown;
    }
    std::string Heading() const { return Text(Control(MainWindow::kIdSectionHeading)); }
    HWND Link(int i) const { return Control(MainWindow::kIdLinkFirst + i); }

    vt::ScriptedPrompter prompts;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PagesTest, PageSwitchShowsOnePageSetsTheHeadingAndDisablesItsLink) {
    Start();
    // The window opens on the main page with the heading "General" and every link enabled.
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Heading(), "General");
    struct Case {
        int id;
        int page;
        const char* heading;
        int disabledLink;  // -1: every link enabled
    } cases[] = {
        {MainWindow::kIdLinkFirst + 1, 1, "Windows histories", 1},
        {MainWindow::kIdLinkFirst + 2, 2, "IE histories", 2},
        {MainWindow::kIdLinkFirst + 3, 5, "Plugin's", 3},
        {MainWindow::kIdLinkFirst + 4, 6, "Options", 4},
        {MainWindow::kIdLinkFirst + 0, 0, "General", 0},
        // The image button of the page on show still switches, with the same result.
        {MainWindow::kIdImageFirst + 4, 6, "Options", 4},
        {MainWindow::kIdImageFirst + 4, 6, "Options", 4},
        {MainWindow::kIdImageFirst + 1, 1, "Windows histories", 1},
        // The Tools pop-up's entries reach the two pages no link shows.
        {MainWindow::kMnuNetscape, 3, "Netscape histories", -1},
        {MainWindow::kMnuSecureDeletion, 4, "Secure deletion", -1},
    };
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_EQ(VisiblePage(), c.page) << c.id;
        EXPECT_EQ(Heading(), c.heading) << c.id;
        for (int link = 0; link < MainWindow::kLinkCount; ++link)
            EXPECT_EQ(IsWindowEnabled(Link(link)) == FALSE, link == c.disabledLink) << c.id << " link " << link;
    }

    // Activation returns to the main page and keeps the heading; every link is enabled.
    window->Activate();
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Heading(), "Secure deletion");
    for (int link = 0; link < MainWindow::kLinkCount; ++link) EXPECT_TRUE(IsWindowEnabled(Link(link)));
    // Every resize disables the main link, whichever page is on show.
    Command(MainWindow::kIdLinkFirst + 4);
    SendMessageW(window->hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    EXPECT_FALSE(IsWindowEnabled(Link(0)));
    EXPECT_FALSE(IsWindowEnabled(Link(4)));
    EXPECT_FALSE(Visible(Control(MainWindow::kIdStatusBar)));
}

}  // namespace

namespace {

TEST_F(PagesTest, BoxesShowTheirSettingsAndAClickIsSaved) {
    // What the store holds shows in the boxes: numeric value 1 ticks a box.
    vt::StoreSetting(kCleanSettings, "RecBin", "0");
    vt::StoreSetting(kCleanSettings, "ScanDiscFiles", "01");
    vt::StoreSetting(kCleanSettings, "EmailHistory", "2");
    vt::StoreSetting(kCleanSettings, "IEAutopass", "0");  // read whatever the letter case
    vt::StoreSetting(kCleanSettings, "NSEmailHistory", "1");
    vt::StoreSetting(kStartup, "LoadMin", "0");
    vt::StoreSetting(kScheduling, "Shutdown", " 1");
    Start();
    struct Case {
        int id;
        const char* section;
        const char* name;
        bool shown;
    } cases[] = {
        {WindowsHistoriesPage::kIdCleanSettings + 4, kCleanSettings, "RecBin", false},
        {WindowsHistoriesPage::kIdCleanSettings + 8, kCleanSettings, "ScanDiscFiles", true},
        {WindowsHistoriesPage::kIdCleanSettings + 9, kCleanSettings, "EmailHistory", false},
        {WindowsHistoriesPage::kIdCleanSettings + 0, kCleanSettings, "RecentDocs", true},
        {BrowsersPage::kIdIESettings + 7, kCleanSettings, "IEAutoPass", false},
        {BrowsersPage::kIdIESettings + 5, kCleanSettings, "IndexDatFiles", true},
        {NetscapePage::kIdNetScape + 5, kCleanSettings, "NSEmailHistory", true},
        {NetscapePage::kIdNetScape + 0, kCleanSettings, "NSCache", true},
        {OptionsPage::kIdStartup + 1, kStartup, "LoadMin", false},
        {OptionsPage::kIdStartup + 2, kScheduling, "Shutdown", true},
        {OptionsPage::kIdStartup + 3, kStartup, "Startup", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Checked(c.id), c.shown) << c.name;
        // A click turns the box over and stores its value as "1" or "0"; the model keeps it until the save.
        Click(c.id);
        EXPECT_EQ(Checked(c.id), !c.shown) << c.name;
        EXPECT_EQ(TheSettings().Get(c.section, c.name), c.shown ? "0" : "1") << c.name;
    }
    EXPECT_EQ(GetSetting(kCleanSettings, "RecBin", "?"), "0");
    SaveAllSettings();
    for (const Case& c : cases) EXPECT_EQ(GetSetting(c.section, c.name, "?"), c.shown ? "0" : "1") << c.name;

    // A restart shows what was saved.
    Restart();
    for (const Case& c : cases) EXPECT_EQ(Checked(c.id), !c.shown) << c.name;
}

TEST_F(PagesTest, SelectAllAndDeselectAllSetEveryBoxOfTheirPageAndYieldAfterEach) {
    Start();
    struct Case {
        int select, deselect, first, count;
    } cases[] = {
        {WindowsHistoriesPage::kIdSelectAll, WindowsHistoriesPage::kIdDeselect, WindowsHistoriesPage::kIdCleanSettings,
         10},
        {BrowsersPage::kIdIESelectAll, BrowsersPage::kIdIEDeselectAll, BrowsersPage::kIdIESettings, 8},
        {BrowsersPage::kIdMozillaSelectAll, BrowsersPage::kIdMozillaDeSelectAll, BrowsersPage::kIdMozillaSettings, 7},
        {BrowsersPage::kIdChromeSelectAll, BrowsersPage::kIdChromeDeSelectAll, BrowsersPage::kIdChromeSetting, 5},
        {BrowsersPage::kIdOperaSelectAll, BrowsersPage::kIdOperaDeSelectAll, BrowsersPage::kIdOperaSettings, 5},
    };
    for (const Case& c : cases) {
        Command(c.deselect);
        for (bool on : {true, false}) {
            // Each box is set, and its selection follows, before the next yield: the count of boxes set
            // grows by one per yield.
            std::vector<int> counts;
            SetYieldHook([&] {
                int n = 0;
                for (int i = 0; i < c.count; ++i) n += Checked(c.first + i) == on;
                counts.push_back(n);
            });
            Command(on ? c.select : c.deselect);
            SetYieldHook(nullptr);
            std::vector<int> expected;
            for (int i = 1; i <= c.count; ++i) expected.push_back(i);
            EXPECT_EQ(counts, expected) << c.select << (on ? " select" : " deselect");
        }
        Command(c.select);
    }
    // The model followed every box.
    for (const char* name : {"RecentDocs", "EmailHistory", "NetHistory", "IEAutoPass"})
        EXPECT_EQ(TheSettings().Get(kCleanSettings, name), "1") << name;
    for (bool selected : TheBrowserSelections().firefox) EXPECT_TRUE(selected);

    Command(WindowsHistoriesPage::kIdDeselect);
    Command(BrowsersPage::kIdChromeDeSelectAll);
    for (const char* name : {"RecentDocs", "RunHistory", "ScanDiscFiles", "EmailHistory"})
        EXPECT_EQ(TheSettings().Get(kCleanSettings, name), "0") << name;
    for (bool selected : TheBrowserSelections().chrome) EXPECT_FALSE(selected);
    for (bool selected : TheBrowserSelections().opera) EXPECT_TRUE(selected);
}

TEST_F(PagesTest, TheCookiesButtonFollowsTheInternetExplorerSelectButtonsOnly) {
    Start();
    const int cookies = BrowsersPage::kIdCookiesCust;
    EXPECT_TRUE(Enabled(cookies));
    Command(BrowsersPage::kIdIEDeselectAll);
    EXPECT_FALSE(Enabled(cookies));
    // Ticking the cookie box alone does not bring it back.
    Click(BrowsersPage::kIdIESettings + 2);
    EXPECT_TRUE(Checked(BrowsersPage::kIdIESettings + 2));
    EXPECT_FALSE(Enabled(cookies));
    Command(BrowsersPage::kIdIESelectAll);
    EXPECT_TRUE(Enabled(cookies));
    // Other browsers' buttons leave it alone.
    Command(BrowsersPage::kIdMozillaDeSelectAll);
    EXPECT_TRUE(Enabled(cookies));
}

TEST_F(PagesTest, DeletionLevelOptionsShowAndSetThePassCount) {
    struct Case {
        const char* stored;
        int option;
    } cases[] = {{"0", 0}, {"7", 1}, {"20", 2}, {"3", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        SetUp();
        vt::StoreSetting(kCleanSettings, "NoOverWrites", c.stored);
        Start();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Checked(SecureDeletionPage::kIdDelLevel + i), i == c.option) << c.stored << " option " << i;
        window.reset();
    }
    // A pass count no option stands for stays until an option is clicked.
    SetUp();
    vt::StoreSetting(kCleanSettings, "NoOverWrites", "3");
    Start();
    EXPECT_EQ(TheSettings().noOverWrites, 3);
    const int passes[] = {0, 7, 20};
    for (int option : {2, 1, 0, 1}) {
        Click(SecureDeletionPage::kIdDelLevel + option);
        EXPECT_EQ(TheSettings().noOverWrites, passes[option]) << option;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Checked(SecureDeletionPage::kIdDelLevel + i), i == option);
    }
    SaveAllSettings();
    EXPECT_EQ(GetSetting(kCleanSettings, "NoOverWrites", "?"), "7");
}

// The file and folder pickers answer from a script.
class ScriptedPicker : public PathPicker {
  public:
    ScriptedPicker() { SetPicker(this); }
    ~ScriptedPicker() override { SetPicker(nullptr); }
    std::string PickFile(const std::string& filter, unsigned) override {
        filters.push_back(filter);
        return Next();
    }
    std::string PickFolder(const std::string& title) override {
        titles.push_back(title);
        return Next();
    }
    std::vector<std::string> answers, filters, titles;

  private:
    std::string Next() {
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

std::vector<std::string> ListTexts(HWND list) {
    std::vector<std::string> texts;
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[1024] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        texts.push_back(Narrow(buf));
    }
    return texts;
}

TEST_F(PagesTest, SecureDeletionListsAddAndRemoveThroughTheirButtons) {
    vt::StoreAllCleanItemsOff();  // the run below erases the lists and nothing else
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", "C:\\stored\\one.txt\r\n"));
    CreateDirectoryW(L"C:\\list test", nullptr);
    Start();
    using P = SecureDeletionPage;
    const HWND files = Control(P::kIdFiles), dirs = Control(P::kIdDirs);
    EXPECT_EQ(ListTexts(files), std::vector<std::string>{"C:\\stored\\one.txt"});
    EXPECT_TRUE(Enabled(P::kIdRemoveAllFiles));
    EXPECT_FALSE(Enabled(P::kIdRemoveFile));
    EXPECT_TRUE(ListTexts(dirs).empty());
    EXPECT_FALSE(Enabled(P::kIdRemoveAll));
    EXPECT_FALSE(Enabled(P::kIdRemove));

    ScriptedPicker picker;
    // A new file is added; one listed already (other case, blanks), a blank answer and a cancel are not.
    picker.answers = {"C:\\list test\\two.txt", " c:\\STORED\\one.txt ", "   ", ""};
    for (int i = 0; i < 4; ++i) Click(P::kIdAddFile);
    EXPECT_EQ(ListTexts(files), (std::vector<std::string>{"C:\\stored\\one.txt", "C:\\list test\\two.txt"}));
    ASSERT_EQ(picker.filters.size(), 4u);
    EXPECT_EQ(picker.filters[0], LangText("KESH_AF") + "(*.*)|*.*");
    EXPECT_EQ(TheSecureLists().files.size(), 2u);

    // A folder gets its trailing backslash; the picker has its title.
    picker.answers = {"C:\\list test"};
    Click(P::kIdAdd);
    EXPECT_EQ(ListTexts(dirs), std::vector<std::string>{"C:\\list test\\"});
    EXPECT_EQ(picker.titles.back(), "Select a directory that you want to be stored in list for eradication");
    EXPECT_TRUE(Enabled(P::kIdRemoveAll));
    EXPECT_FALSE(Enabled(P::kIdRemove));

    // Remove follows the selection and takes the selected entry.
    SendMessageW(files, LB_SETCURSEL, 0, 0);
    SendMessageW(GetParent(files), WM_COMMAND, MAKEWPARAM(P::kIdFiles, LBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
    EXPECT_TRUE(Enabled(P::kIdRemoveFile));
    Click(P::kIdRemoveFile);
    EXPECT_EQ(ListTexts(files), std::vector<std::string>{"C:\\list test\\two.txt"});
    EXPECT_EQ(TheSecureLists().files, std::vector<std::string>{"C:\\list test\\two.txt"});
    EXPECT_FALSE(Enabled(P::kIdRemoveFile));

    // Remove all asks first: No keeps the list, Yes empties it.
    prompts.answers = {IDNO, IDYES};
    Click(P::kIdRemoveAllFiles);
    EXPECT_EQ(ListTexts(files).size(), 1u);
    Click(P::kIdRemoveAllFiles);
    EXPECT_TRUE(ListTexts(files).empty());
    EXPECT_FALSE(Enabled(P::kIdRemoveAllFiles));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_AFRem"));
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_AFRemConf"));

    // The lists reach their files with the save, and a run that erases them shows them emptied.
    SaveAllSettings();
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\dirs.dat"), "C:\\list test\\\r\n");
    prompts.answers = {IDYES};
    Command(MainWindow::kIdStart);
    EXPECT_TRUE(TheSecureLists().dirs.empty());
    EXPECT_TRUE(ListTexts(dirs).empty());
    EXPECT_FALSE(Enabled(P::kIdRemoveAll));
    EXPECT_FALSE(vt::PathExists("C:\\list test"));
}

}  // namespace
