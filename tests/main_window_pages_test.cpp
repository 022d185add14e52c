// The main window's pages driven inside the test process: navigation, the boxes and options bound to the
// settings, the select buttons, the secure-deletion lists, the scheduling frame, the captions, the side
// bar and the browser boxes remembered across a restart.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <map>

#include "core/Language.h"
#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "core/Settings.h"
#include "automation/Scheduler.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/CleaningLog.h"
#include "core/RunState.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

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
        TheProfileItemSelections() = ProfileItemSelections{};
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
        TheProfileItemSelections() = ProfileItemSelections{};
        TheSecureLists() = SecureLists{};
        Start();
    }
    HWND Control(int id) const { return window->control(id); }
    // A click as the user makes it: the box toggles, then its parent hears of it.
    void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
    void Command(int id, int code = BN_CLICKED) { SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0); }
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

    vt::ScriptedDialogs prompts;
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
        {BrowsersPage::kIdIESettings + 5, kCleanSettings, "IndexDatFiles", false},  // unticked at first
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
            // The browser panels' every-profile boxes follow, one per yield, after the panel's own.
            const bool profileBoxes =
                c.first != WindowsHistoriesPage::kIdCleanSettings && c.first != BrowsersPage::kIdIESettings;
            if (profileBoxes) expected.insert(expected.end(), kBrowserItemCount, c.count);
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

// The cookie manager, as the user reaches it with the mouse from every panel that has a cookie box; a select
// button never greys its button.
std::vector<HWND> gCookieWindows;
void CALLBACK CloseCookieManager(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND cookies = FindWindowW(L"VelloranCookies", nullptr);
    if (!cookies || !IsWindowVisible(cookies)) return;
    gCookieWindows.push_back(cookies);
    KillTimer(nullptr, timer);
    PostMessageW(cookies, WM_CLOSE, 0, 0);
}

TEST_F(PagesTest, EveryPanelWithACookieBoxOpensTheCookieManagerAndNoSelectButtonGreysIt) {
    Start();
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    struct Case {
        int browser, deselect, select;
    } cases[] = {
        {BrowsersPage::kIE, BrowsersPage::kIdIEDeselectAll, BrowsersPage::kIdIESelectAll},
        {BrowsersPage::kMozilla, BrowsersPage::kIdMozillaDeSelectAll, BrowsersPage::kIdMozillaSelectAll},
        {BrowsersPage::kChrome, BrowsersPage::kIdChromeDeSelectAll, BrowsersPage::kIdChromeSelectAll},
        {BrowsersPage::kOpera, BrowsersPage::kIdOperaDeSelectAll, BrowsersPage::kIdOperaSelectAll},
        {BrowsersPage::kEdge, BrowsersPage::kIdEdgeDeselectAll, BrowsersPage::kIdEdgeSelectAll},
    };
    for (const Case& c : cases) {
        // Back from the cookie manager the window shows its Main page.
        Command(MainWindow::kIdLinkFirst + 2, 0);
        vt::SettleInput();
        vt::Click(Control(BrowsersPage::LabelId(c.browser)));
        // The panels' buttons share one place: the panel in front is the one clicked.
        ASSERT_EQ(window->browsersPage().FrontPanel(), c.browser);
        const int cookies = BrowsersPage::CookiesId(c.browser);
        ASSERT_TRUE(IsWindowVisible(Control(cookies))) << c.browser;
        vt::Click(Control(c.deselect));
        EXPECT_TRUE(Enabled(cookies)) << c.browser;
        // The button still opens the manager (a timer closes it once it shows: it runs its own loop).
        gCookieWindows.clear();
        SetTimer(nullptr, 0, 100, CloseCookieManager);
        vt::Click(Control(cookies));
        for (int i = 0; i < 50 && gCookieWindows.empty(); ++i) vt::SettleInput();
        EXPECT_EQ(gCookieWindows.size(), 1u) << c.browser;
        vt::SettleInput();
        EXPECT_EQ(FindWindowW(L"VelloranCookies", nullptr), nullptr) << c.browser;
        Command(MainWindow::kIdLinkFirst + 2, 0);
        vt::SettleInput();
        vt::Click(Control(c.select));
        EXPECT_TRUE(Enabled(cookies)) << c.browser;
    }
}

// The older items and the every-profile boxes that act on the same data start alike, in the model, in the
// settings' defaults and on the panels.
TEST_F(PagesTest, OlderAndEveryProfileBoxesOfTheSameDataAgreeByDefault) {
    Start();
    struct Pair {
        int olderId;
        bool older;  // the model's default
        const char* olderSetting;
        ItemPanel panel;
        BrowserItem item;
    };
    const BrowserSelections model;
    std::vector<Pair> pairs;
    const BrowserItem firefox[7] = {BrowserItem::History,   BrowserItem::Cache,    BrowserItem::Cookies,
                                    BrowserItem::Passwords, BrowserItem::FormData, BrowserItem::FormData,
                                    BrowserItem::Downloads};
    for (int i = 0; i < 7; ++i)
        pairs.push_back({BrowsersPage::kIdMozillaSettings + i, model.firefox[i], kFirefoxSettingNames[i],
                         ItemPanel::Firefox, firefox[i]});
    const BrowserItem chrome[5] = {BrowserItem::History, BrowserItem::Cache, BrowserItem::Cookies, BrowserItem::History,
                                   BrowserItem::Thumbnails};
    const BrowserItem opera[5] = {BrowserItem::History, BrowserItem::Cache, BrowserItem::Cookies, BrowserItem::History,
                                  BrowserItem::Downloads};
    for (int i = 0; i < 5; ++i) {
        pairs.push_back({BrowsersPage::kIdChromeSetting + i, model.chrome[i], kChromeSettingNames[i], ItemPanel::Chrome,
                         chrome[i]});
        pairs.push_back(
            {BrowsersPage::kIdOperaSettings + i, model.opera[i], kOperaSettingNames[i], ItemPanel::Opera, opera[i]});
    }
    const ProfileItemSelections every;
    for (const Pair& p : pairs) {
        const bool current = every.at(p.panel, p.item);
        EXPECT_EQ(p.older, current) << p.olderSetting;
        EXPECT_EQ(std::string(SettingDefault(kBrowserSettings, p.olderSetting)), current ? "1" : "0") << p.olderSetting;
        EXPECT_EQ(Checked(p.olderId), current) << p.olderSetting;
        EXPECT_EQ(Checked(BrowsersPage::ProfileItemId(int(p.panel), int(p.item))), current) << p.olderSetting;
    }
    // Each group stands under its heading: the older items' below "Older versions", the every-profile ones below
    // theirs.
    for (int b : {BrowsersPage::kMozilla, BrowsersPage::kChrome, BrowsersPage::kOpera}) {
        HWND older = Control(BrowsersPage::kIdOlderHeadingFirst + b - 1);
        ASSERT_TRUE(older) << b;
        EXPECT_NE(Text(older).find("Older versions"), std::string::npos) << Text(older);
        RECT heading, firstBox, profileHeading;
        GetWindowRect(older, &heading);
        const int firstId = b == BrowsersPage::kMozilla  ? BrowsersPage::kIdMozillaSettings
                            : b == BrowsersPage::kChrome ? BrowsersPage::kIdChromeSetting
                                                         : BrowsersPage::kIdOperaSettings;
        GetWindowRect(Control(firstId), &firstBox);
        const int panel = b == BrowsersPage::kMozilla ? 0 : b == BrowsersPage::kChrome ? 1 : 3;
        GetWindowRect(Control(BrowsersPage::kIdProfileHeadingFirst + panel), &profileHeading);
        EXPECT_LE(heading.bottom, firstBox.top) << b;
        EXPECT_GT(profileHeading.top, firstBox.bottom) << b;
        EXPECT_NE(Text(Control(BrowsersPage::kIdProfileHeadingFirst + panel)).find("Every"), std::string::npos);
    }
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

    // A new file is added; one listed already (other case, blanks), a blank answer and a cancel are not.
    for (const char* answer : {"C:\\list test\\two.txt", " c:\\STORED\\one.txt ", "   ", ""}) {
        prompts.openFile = answer;
        Click(P::kIdAddFile);
    }
    EXPECT_EQ(ListTexts(files), (std::vector<std::string>{"C:\\stored\\one.txt", "C:\\list test\\two.txt"}));
    ASSERT_EQ(prompts.openAsks.size(), 4u);
    EXPECT_EQ(prompts.openAsks[0].first, LangText("KESH_AF") + "(*.*)|*.*");
    EXPECT_EQ(TheSecureLists().files.size(), 2u);

    // A folder gets its trailing backslash; the picker has its title.
    prompts.folder = "C:\\list test";
    Click(P::kIdAdd);
    EXPECT_EQ(ListTexts(dirs), std::vector<std::string>{"C:\\list test\\"});
    EXPECT_EQ(prompts.folderTitles.back(), "Select a directory that you want to be stored in list for eradication");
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

namespace {

// Preview beside Start cleaning: no question, nothing saved (neither the boxes nor the lists), nothing
// removed, no message at the end; the log page shows what would go, and Stop stops it as it stops a run.
TEST_F(PagesTest, PreviewAsksNothingSavesNothingRemovesNothingAndStops) {
    vt::StoreSetting(kCleanSettings, "RecentDocs", "0");
    CreateDirectoryW(L"C:\\preview test", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes("C:\\preview test\\kept.txt", "secret"));
    const std::string list = "C:\\preview test\\kept.txt\r\n";
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\files.dat", list));
    Start();
    EXPECT_EQ(Text(Control(MainWindow::kIdPreview)), LangText("KESH_Cmd16"));
    Command(MainWindow::kIdLinkFirst + 1);
    Click(WindowsHistoriesPage::kIdCleanSettings + 0);  // ticked, not saved
    ASSERT_EQ(TheSettings().Clean("RecentDocs"), "1");

    Command(MainWindow::kIdPreview);
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown[0].text;
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(vt::ReadFileBytes("C:\\preview test\\kept.txt"), "secret");
    EXPECT_EQ(vt::ReadFileBytes("C:\\velloran\\files.dat"), list);
    EXPECT_EQ(TheSecureLists().files.size(), 1u);
    EXPECT_EQ(GetSetting(kCleanSettings, "RecentDocs", "?"), "0");
    bool would = false;
    for (const LogRow& r : TheLog().Rows())
        would = would || (r.task == "C:\\preview test\\kept.txt" && r.status == LangText("KESH_PvErase"));
    EXPECT_TRUE(would);
    const HWND log = Control(MainPage::kIdLog);
    EXPECT_EQ(static_cast<size_t>(SendMessageW(log, LVM_GETITEMCOUNT, 0, 0)), TheLog().Rows().size());
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    EXPECT_FALSE(Enabled(MainWindow::kIdAbort));

    // Stop during a preview: the question, then the stopped row, and still no message at the end.
    TheLog().Clear();
    prompts.answers = {IDYES};
    bool pressed = false;
    SetYieldHook([&] {
        if (pressed) return;
        pressed = true;
        Command(MainWindow::kIdAbort);
    });
    Command(MainWindow::kIdPreview);
    SetYieldHook(nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_AbortClean"));
    EXPECT_EQ(TheLog().Rows().back().task, LangText("KESH_Stat1"));
    EXPECT_EQ(vt::ReadFileBytes("C:\\preview test\\kept.txt"), "secret");
    DeleteFileW(L"C:\\preview test\\kept.txt");
    RemoveDirectoryW(L"C:\\preview test");
}

TEST_F(PagesTest, SchedulingFrameFollowsItsBoxAndOptions) {
    using O = OptionsPage;
    vt::StoreSetting(kScheduling, "ScheduleMin", "25");
    Start();
    // Scheduling off: the options, the picker and the minutes box are disabled; the timer is off.
    EXPECT_FALSE(Checked(O::kIdScheduling));
    for (int id : std::initializer_list<int>{O::kIdOptScheduling, O::kIdOptScheduling + 1, O::kIdOptScheduling + 2,
                                             O::kIdTime, O::kIdMinutes, O::kIdUpDown})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    EXPECT_EQ(Text(Control(O::kIdMinutes)), "25");

    // Ticking the box switches scheduling on: the options are enabled, the timer runs at 65535 ms.
    TheSchedulerTimer().ticks = 7;
    Click(O::kIdScheduling);
    EXPECT_EQ(TheSettings().Get(kScheduling, "NoSchedule"), "1");
    EXPECT_TRUE(TheSchedulerTimer().enabled);
    EXPECT_EQ(TheSchedulerTimer().intervalMs, 65535u);
    EXPECT_EQ(TheSchedulerTimer().ticks, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Enabled(O::kIdOptScheduling + i));
    EXPECT_FALSE(Enabled(O::kIdTime));
    EXPECT_FALSE(Enabled(O::kIdMinutes));

    struct Case {
        int option;
        const char *day, *hour, *minutes;
        bool picker, box;
    } cases[] = {{0, "1", "0", "0", true, false}, {2, "0", "0", "1", false, true}, {1, "0", "1", "0", false, false}};
    for (const Case& c : cases) {
        Click(O::kIdOptScheduling + c.option);
        EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleDay"), c.day) << c.option;
        EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleHour"), c.hour) << c.option;
        EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMinutes"), c.minutes) << c.option;
        EXPECT_EQ(Enabled(O::kIdTime), c.picker) << c.option;
        EXPECT_EQ(Enabled(O::kIdMinutes), c.box) << c.option;
        EXPECT_EQ(Enabled(O::kIdUpDown), c.box) << c.option;
    }
    // The interval typed before is the one the minutes option takes.
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "25");

    // Clearing the box switches everything off again.
    Click(O::kIdScheduling);
    EXPECT_EQ(TheSettings().Get(kScheduling, "NoSchedule"), "0");
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Enabled(O::kIdOptScheduling + i));

    // What was chosen comes back after a restart.
    Click(O::kIdScheduling);
    Click(O::kIdOptScheduling + 2);
    Restart();
    EXPECT_TRUE(Checked(O::kIdScheduling));
    EXPECT_TRUE(Checked(O::kIdOptScheduling + 2));
    EXPECT_FALSE(Checked(O::kIdOptScheduling));
    EXPECT_TRUE(Enabled(O::kIdMinutes));
    EXPECT_FALSE(Enabled(O::kIdTime));
    EXPECT_TRUE(TheSchedulerTimer().enabled);
}

TEST_F(PagesTest, MinutesBoxTakesDigitsStepsWithinItsRangeAndRefusesOthersOnLeaving) {
    using O = OptionsPage;
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "59");
    Start();
    HWND box = Control(O::kIdMinutes);
    ASSERT_TRUE(IsWindowEnabled(box));
    auto key = [&](UINT vk) { SendMessageW(box, WM_KEYDOWN, vk, 0); };
    auto type = [&](const std::string& text) {
        for (char ch : text) SendMessageW(box, WM_CHAR, static_cast<unsigned char>(ch), 0);
    };
    // Up stops at 60, Down at 1; each step is the interval at once.
    key(VK_UP);
    key(VK_UP);
    EXPECT_EQ(Text(box), "60");
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "60");
    SetWindowTextW(box, L"2");
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(Text(box), "1");
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "1");

    // Only digits get in.
    SetWindowTextW(box, L"");
    type("1a-2 .b");
    EXPECT_EQ(Text(box), "12");

    // The up-down arrows write the number into the box, within the range.
    NMUPDOWN change = {};
    change.hdr.hwndFrom = Control(O::kIdUpDown);
    change.hdr.idFrom = O::kIdUpDown;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = 60;
    change.iDelta = 1;
    SendMessageW(GetParent(box), WM_NOTIFY, O::kIdUpDown, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(Text(box), "60");

    // 75 is refused when the box is left: the range message, the focus stays, the interval is not taken.
    SetActiveWindow(window->hwnd());
    SetFocus(box);
    SetWindowTextW(box, L"");
    type("75");
    SetFocus(Control(O::kIdScheduling));
    vt::PumpMessages();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_RangVal"));
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_ValOut"));
    EXPECT_EQ(prompts.shown[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "60");
    // A number in range is taken when the box is left.
    SetWindowTextW(box, L"45");
    SetFocus(Control(O::kIdScheduling));
    vt::PumpMessages();
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "45");
}

// Another program with a window: Wine's notepad, ended with the test.
class OtherProgram {
public:
    OtherProgram() {
        STARTUPINFOW si = {sizeof si};
        wchar_t cmd[] = L"notepad.exe";
        if (!CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
        WaitForInputIdle(pi_.hProcess, 10000);
        for (int i = 0; i < 100 && !hwnd_; ++i) {
            EnumWindows(
                [](HWND w, LPARAM self) -> BOOL {
                    auto* me = reinterpret_cast<OtherProgram*>(self);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    if (pid != me->pi_.dwProcessId || !IsWindowVisible(w)) return TRUE;
                    me->hwnd_ = w;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(this));
            if (!hwnd_) Sleep(100);
        }
    }
    ~OtherProgram() {
        if (!pi_.hProcess) return;
        TerminateProcess(pi_.hProcess, 0);
        WaitForSingleObject(pi_.hProcess, 10000);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    HWND hwnd() const { return hwnd_; }

private:
    PROCESS_INFORMATION pi_ = {};
    HWND hwnd_ = nullptr;
};

TEST_F(PagesTest, ATypedIntervalIsKeptThroughAltF4AndAnotherProgramAsksNothing) {
    using O = OptionsPage;
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    vt::StoreSetting(kScheduling, "ScheduleMinutes", "1");
    vt::StoreSetting(kScheduling, "ScheduleMin", "10");
    Start();
    window->Navigate(4);
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    auto retype = [&](const wchar_t* text) {
        vt::Click(Control(O::kIdMinutes));
        ASSERT_EQ(GetFocus(), Control(O::kIdMinutes));
        vt::PressKey(VK_END);
        for (int i = 0; i < 4; ++i) vt::PressKey(VK_BACK);
        vt::TypeText(text);
    };

    // Typed, then the window closed at once: the number is what the next start shows.
    retype(L"30");
    vt::PressKey(VK_F4, {VK_MENU});
    ASSERT_FALSE(window->alive());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(GetSetting(kScheduling, "ScheduleMin", "?"), "30");
    Restart();
    EXPECT_EQ(Text(Control(O::kIdMinutes)), "30");

    // Out of range, then over to another program: no message; back in the window, leaving the box asks.
    window->Navigate(4);
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    retype(L"0");
    EXPECT_EQ(TheSettings().Get(kScheduling, "ScheduleMin"), "30");
    OtherProgram other;
    ASSERT_NE(other.hwnd(), nullptr);
    ASSERT_TRUE(vt::BringToFront(other.hwnd()));
    vt::PumpMessages();
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    EXPECT_EQ(GetFocus(), Control(O::kIdMinutes));
    vt::PressKey(VK_TAB);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_RangVal"));

    // Closed with the number still out of range: the interval before it is saved, and shown next time.
    vt::PressKey(VK_F4, {VK_MENU});
    ASSERT_FALSE(window->alive());
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(GetSetting(kScheduling, "ScheduleMin", "?"), "30");
}

TEST_F(PagesTest, PickedDailyTimeIsSaved) {
    vt::StoreSetting(kScheduling, "ScheduledTime", "7:45 PM");
    Start();
    HWND picker = Control(OptionsPage::kIdTime);
    SYSTEMTIME shown = {};
    ASSERT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    EXPECT_EQ(shown.wHour, 19);
    EXPECT_EQ(shown.wMinute, 45);

    // The user picks 6:05 AM: the picker tells its page, as it does on every change.
    NMDATETIMECHANGE change = {};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.idFrom = OptionsPage::kIdTime;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = shown;
    change.st.wHour = 6;
    change.st.wMinute = 5;
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&change.st));
    SendMessageW(GetParent(picker), WM_NOTIFY, OptionsPage::kIdTime, reinterpret_cast<LPARAM>(&change));
    Restart();
    EXPECT_EQ(GetSetting(kScheduling, "ScheduledTime", "?"), "6:05 AM");
    ASSERT_EQ(SendMessageW(Control(OptionsPage::kIdTime), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
              GDT_VALID);
    EXPECT_EQ(shown.wHour, 6);
    EXPECT_EQ(shown.wMinute, 5);
}

TEST(TimeOfDay, ReadsAndWritesTheStoredForm) {
    struct Case {
        const char* text;
        bool ok;
        int hour, minute;
    } cases[] = {{"9:00 AM", true, 9, 0},     {"12:00 AM", true, 0, 0},  {"12:30 PM", true, 12, 30},
                 {"11:59 pm", true, 23, 59},  {"21:05", true, 21, 5},    {"9:00:00 AM", true, 9, 0},
                 {" 7:45 PM ", true, 19, 45}, {"13:00 PM", false, 0, 0}, {"24:00", false, 0, 0},
                 {"9:60 AM", false, 0, 0},    {"nine", false, 0, 0},     {"", false, 0, 0},
                 {"9:00 XM", false, 0, 0}};
    for (const Case& c : cases) {
        int hour = -1, minute = -1;
        EXPECT_EQ(ParseTimeOfDay(c.text, hour, minute), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(hour, c.hour) << c.text;
        EXPECT_EQ(minute, c.minute) << c.text;
    }
    EXPECT_EQ(TimeOfDayText(9, 0), "9:00 AM");
    EXPECT_EQ(TimeOfDayText(0, 5), "12:05 AM");
    EXPECT_EQ(TimeOfDayText(12, 0), "12:00 PM");
    EXPECT_EQ(TimeOfDayText(23, 59), "11:59 PM");
}

}  // namespace

namespace {

std::string MenuText(HMENU menu, int id) {
    wchar_t buf[128] = {};
    GetMenuStringW(menu, id, buf, 128, MF_BYCOMMAND);
    return Narrow(buf);
}

TEST_F(PagesTest, EveryCaptionComesFromTheLanguageTable) {
    Start();
    // Blank every caption, then apply the table again: each control gets its key's text back.
    struct Case {
        int id;
        std::string key;
    };
    std::vector<Case> cases = {
        {MainWindow::kIdAbort, "KESH_Cmd1"},
        {SecureDeletionPage::kIdAdd, "KESH_Cmd2"},
        {SecureDeletionPage::kIdAddFile, "KESH_Cmd2"},
        {MainPage::kIdClearLog, "KESH_Cmd3"},
        {MainWindow::kIdClose, "KESH_Cmd4"},
        {BrowsersPage::kIdCookiesCust, "KESH_Cmd5"},
        {WindowsHistoriesPage::kIdDeselect, "KESH_Cmd6"},
        {PluginsPage::kIdDeSelectAllPlugins, "KESH_Cmd6"},
        {BrowsersPage::kIdIEDeselectAll, "KESH_Cmd6"},
        {PluginsPage::kIdDownload, "KESH_Cmd7"},
        {MainWindow::kIdHelp, "KESH_Cmd8"},
        {BrowsersPage::kIdIESelectAll, "KESH_Cmd9"},
        {WindowsHistoriesPage::kIdSelectAll, "KESH_Cmd9"},
        {PluginsPage::kIdSelectAllPlugins, "KESH_Cmd9"},
        {PluginsPage::kIdImport, "KESH_Cmd10"},
        {MainWindow::kIdMode, "KESH_Cmd11"},
        {SecureDeletionPage::kIdRemove, "KESH_Cmd12"},
        {SecureDeletionPage::kIdRemoveFile, "KESH_Cmd12"},
        {SecureDeletionPage::kIdRemoveAll, "KESH_Cmd13"},
        {SecureDeletionPage::kIdRemoveAllFiles, "KESH_Cmd13"},
        {MainPage::kIdSaveLog, "KESH_Cmd14"},
        {MainWindow::kIdStart, "KESH_Cmd15"},
        {MainWindow::kIdPreview, "KESH_Cmd16"},
        {NetscapePage::kIdFrame3, "KESH_Frm3"},
        {SecureDeletionPage::kIdFrameDelLevel, "KESH_Frm4"},
        {SecureDeletionPage::kIdFrameDirs, "KESH_Frm5"},
        {SecureDeletionPage::kIdFrameFiles, "KESH_Frm6"},
        {OptionsPage::kIdFrameScheduling, "KESH_Frm7"},
        {OptionsPage::kIdFrameStartup, "KESH_Frm8"},
        {MainWindow::kIdLabel1, "KESH_Lbl1"},
        {MainPage::kIdLabel2, "KESH_Lbl2"},
        {SecureDeletionPage::kIdLabel3, "KESH_Lbl3"},
        {MainPage::kIdLabel4, "KESH_Lbl4"},
        {PluginsPage::kIdLabel7, "KESH_Lbl5"},
        {OptionsPage::kIdLbl3, "KESH_Lbl6"},
        {MainWindow::kIdLinkFirst + 0, "KESH_Main"},
        {MainWindow::kIdLinkFirst + 1, "KESH_WinHist"},
        {MainWindow::kIdLinkFirst + 2, "KESH_IEHist"},
        {MainWindow::kIdLinkFirst + 3, "KESH_Plugin"},
        {MainWindow::kIdLinkFirst + 4, "KESH_Opt"},
        {OptionsPage::kIdScheduling, "KESH_SchedCap"},
    };
    auto array = [&](int first, int count, const std::string& key) {
        for (int i = 0; i < count; ++i) cases.push_back({first + i, key + std::to_string(i)});
    };
    array(WindowsHistoriesPage::kIdCleanSettings, 10, "KESH_Clean");
    array(BrowsersPage::kIdIESettings, 8, "KESH_IESet");
    array(NetscapePage::kIdNetScape, 6, "KESH_NetSet");
    array(OptionsPage::kIdStartup, 4, "KESH_StartSet");
    array(SecureDeletionPage::kIdDelLevel, 3, "KESH_DelSet");
    array(OptionsPage::kIdOptScheduling, 3, "KESH_SHCSet");
    for (const Case& c : cases) {
        ASSERT_NE(Control(c.id), nullptr) << c.key;
        controls::SetCaption(Control(c.id), "?");
    }
    window->ApplyMainWindowTexts();
    for (const Case& c : cases) {
        EXPECT_FALSE(LangText(c.key).empty()) << c.key;
        EXPECT_EQ(Text(Control(c.id)), LangText(c.key)) << c.key;
    }
    EXPECT_EQ(Text(window->hwnd()), LangText("TTL_Kesh"));
    // The image buttons read as their links do.
    for (int i = 0; i < MainWindow::kLinkCount; ++i)
        EXPECT_EQ(Text(Control(MainWindow::kIdImageFirst + i)), Text(Link(i)));
    // The Firefox, Chrome and Opera boxes keep their designed captions.
    EXPECT_EQ(Text(Control(BrowsersPage::kIdMozillaSettings + 3)), "Clear Saved Password");
    EXPECT_EQ(Text(Control(BrowsersPage::kIdOperaSettings + 0)), "Clear Opera History");
    // The Tools menu's entries, the two that show the unlinked pages enabled.
    HMENU tools = window->toolsMenu();
    EXPECT_EQ(MenuText(tools, MainWindow::kMnuHideOmbrix), LangText("KESH_mnuHideOmbrix"));
    EXPECT_EQ(MenuText(tools, MainWindow::kMnuSecureDeletion), "Secure deletion...");
    EXPECT_EQ(MenuText(tools, MainWindow::kMnuNetscape), "Netscape histories...");
    EXPECT_FALSE(GetMenuState(tools, MainWindow::kMnuSecureDeletion, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(tools, MainWindow::kMnuNetscape, MF_BYCOMMAND) & MF_GRAYED);
    // No menu bar.
    EXPECT_EQ(GetMenu(window->hwnd()), nullptr);
}

// The pointer over a window, as the system reports it: the window's own WM_SETCURSOR, which every
// control hands up to its parents.
void PointerOver(HWND over) {
    SendMessageW(over, WM_SETCURSOR, reinterpret_cast<WPARAM>(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

HBITMAP Picture(HWND image) { return reinterpret_cast<HBITMAP>(SendMessageW(image, STM_GETIMAGE, IMAGE_BITMAP, 0)); }

TEST_F(PagesTest, SideBarEntriesLightUpUnderThePointerUntilItCrossesTheBackground) {
    Start();
    const char* const keys[] = {"main", "winHistory", "IE", "Plugin", "Option"};
    for (int i = 0; i < MainWindow::kLinkCount; ++i)
        EXPECT_EQ(Picture(Control(MainWindow::kIdImageFirst + i)), SkinImage(std::string(keys[i]) + "1"));
    EXPECT_EQ(Picture(Control(MainWindow::kIdHelpImage)), SkinImage("help1"));

    PointerOver(Control(MainWindow::kIdImageFirst + 2));
    EXPECT_TRUE(window->hot(2));
    EXPECT_EQ(Picture(Control(MainWindow::kIdImageFirst + 2)), SkinImage("IE2"));
    // Straight onto a page: the entry stays lit.
    Command(MainWindow::kIdLinkFirst + 1);
    PointerOver(Control(MainWindow::kIdPageFirst + 1));
    PointerOver(Control(WindowsHistoriesPage::kIdCleanSettings));
    EXPECT_TRUE(window->hot(2));
    PointerOver(Control(MainWindow::kIdHelpImage));
    EXPECT_TRUE(window->hot(MainWindow::kLinkCount));
    EXPECT_EQ(Picture(Control(MainWindow::kIdHelpImage)), SkinImage("help2"));
    // The window's background puts every entry back.
    PointerOver(window->hwnd());
    for (int i = 0; i <= MainWindow::kLinkCount; ++i) EXPECT_FALSE(window->hot(i)) << i;
    EXPECT_EQ(Picture(Control(MainWindow::kIdImageFirst + 2)), SkinImage("IE1"));
    EXPECT_EQ(Picture(Control(MainWindow::kIdHelpImage)), SkinImage("help1"));
    // The help image only lights up: a click on it opens nothing.
    Command(MainWindow::kIdHelpImage);
    EXPECT_TRUE(prompts.documents.empty());
}

TEST_F(PagesTest, BrowserLabelsBringTheirPanelToTheFrontAndLightUp) {
    Start();
    Command(MainWindow::kIdLinkFirst + 2);
    const BrowsersPage& page = window->browsersPage();
    EXPECT_EQ(page.FrontPanel(), BrowsersPage::kOpera);
    // A click on a label brings its panel to the front; the one clicked last is the one seen.
    for (int b : {BrowsersPage::kIE, BrowsersPage::kChrome, BrowsersPage::kMozilla, BrowsersPage::kOpera,
                  BrowsersPage::kMozilla}) {
        SendMessageW(Control(BrowsersPage::kIdLabelFirst + b), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(Control(BrowsersPage::kIdLabelFirst + b), WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(page.FrontPanel(), b);
    }
    // The pointer over a label lights it and shows its icon, until it moves over a panel.
    const HWND icon = Control(BrowsersPage::kIdIconFirst + BrowsersPage::kChrome);
    EXPECT_FALSE(Visible(icon));
    PointerOver(Control(BrowsersPage::kIdLabelFirst + BrowsersPage::kChrome));
    EXPECT_EQ(page.HoveredLabel(), BrowsersPage::kChrome);
    EXPECT_TRUE(Visible(icon));
    PointerOver(Control(BrowsersPage::kIdMozillaSettings));  // a box on a panel: no change
    EXPECT_EQ(page.HoveredLabel(), BrowsersPage::kChrome);
    PointerOver(Control(BrowsersPage::kIdPanelFirst + BrowsersPage::kMozilla));
    EXPECT_EQ(page.HoveredLabel(), -1);
    EXPECT_FALSE(Visible(icon));
    // Returning to the window keeps the panel in front.
    window->Activate();
    Command(MainWindow::kIdLinkFirst + 2);
    EXPECT_EQ(page.FrontPanel(), BrowsersPage::kMozilla);
}

// Edge joins the stack; each panel but Internet Explorer's holds the every-profile boxes, which its select
// buttons set with the rest and which are remembered like the other browser boxes.
TEST_F(PagesTest, EveryProfileBoxesSitOnTheirPanelsAndAreRemembered) {
    Start();
    Command(MainWindow::kIdLinkFirst + 2);
    const BrowsersPage& page = window->browsersPage();
    SendMessageW(Control(BrowsersPage::kIdEdgeLabel), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(Control(BrowsersPage::kIdEdgeLabel), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(page.FrontPanel(), BrowsersPage::kEdge);
    EXPECT_EQ(Text(Control(BrowsersPage::kIdEdgeHeading)), "   Microsoft Edge Histories");
    const int edge = int(ItemPanel::Edge), firefox = int(ItemPanel::Firefox);
    EXPECT_EQ(GetParent(Control(BrowsersPage::ProfileItemId(edge, 0))), Control(BrowsersPage::kIdEdgePanel));
    EXPECT_EQ(GetParent(Control(BrowsersPage::ProfileItemId(firefox, 0))),
              Control(BrowsersPage::kIdPanelFirst + BrowsersPage::kMozilla));
    const int passwords = BrowsersPage::ProfileItemId(edge, int(BrowserItem::Passwords));
    EXPECT_EQ(Text(Control(passwords)), "Saved passwords");
    EXPECT_FALSE(Checked(passwords));  // passwords start unticked
    EXPECT_TRUE(Checked(BrowsersPage::ProfileItemId(edge, int(BrowserItem::History))));
    Click(passwords);
    EXPECT_TRUE(TheProfileItemSelections().at(ItemPanel::Edge, BrowserItem::Passwords));
    Command(BrowsersPage::kIdMozillaDeSelectAll);
    for (int i = 0; i < kBrowserItemCount; ++i)
        EXPECT_FALSE(TheProfileItemSelections().at(ItemPanel::Firefox, BrowserItem(i))) << i;

    Restart();
    EXPECT_TRUE(Checked(passwords));
    for (int i = 0; i < kBrowserItemCount; ++i) EXPECT_FALSE(Checked(BrowsersPage::ProfileItemId(firefox, i))) << i;
    EXPECT_EQ(GetSetting(kBrowserSettings, "EdgeProfilesPasswords", "?"), "1");
    EXPECT_EQ(GetSetting(kBrowserSettings, "FirefoxProfilesHistory", "?"), "0");
    EXPECT_EQ(GetSetting(kBrowserSettings, "ChromeProfilesPasswords", "?"), "0");
}

TEST_F(PagesTest, HelpOpensTheHelpPageBesideTheProgram) {
    Start();
    Click(MainWindow::kIdHelp);
    ASSERT_EQ(prompts.documents.size(), 1u);
    EXPECT_EQ(prompts.documents[0].first, window->hwnd());
    const std::string& path = prompts.documents[0].second;
    EXPECT_TRUE(EqualsNoCase(path, "C:\\velloran\\help\\Help.htm")) << path;
    // The build ships it there.
    std::string page = vt::ReadFileBytes(path);
    EXPECT_NE(page.find("<title>Velloran Help</title>"), std::string::npos);
}

TEST_F(PagesTest, F5StartsACleaningAndCtrlXEndsTheProgramExceptInATextBox) {
    vt::StoreAllCleanItemsOff();
    Start();
    auto press = [&](HWND target, UINT vk, bool control) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg = {target, WM_KEYDOWN, vk, 0};
        bool handled = window->HandleAccelerator(msg);
        if (handled) vt::PumpMessages();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        return handled;
    };
    prompts.answers = {IDNO};
    EXPECT_TRUE(press(Control(MainWindow::kIdStart), VK_F5, false));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, ConfirmationQuestion());

    // In the minutes box Ctrl+X is the box's own.
    vt::StoreSetting(kScheduling, "NoSchedule", "1");
    HWND box = Control(OptionsPage::kIdMinutes);
    SetActiveWindow(window->hwnd());
    SetFocus(box);
    if (GetFocus() == box) EXPECT_FALSE(press(box, 'X', true));
    EXPECT_TRUE(window->alive());
    SetFocus(Control(MainWindow::kIdStart));
    EXPECT_TRUE(press(Control(MainWindow::kIdStart), 'X', true));
    EXPECT_FALSE(window->alive());
}

}  // namespace

namespace {

std::string UserProfile() {
    wchar_t buf[MAX_PATH] = {};
    GetEnvironmentVariableW(L"USERPROFILE", buf, MAX_PATH);
    return Narrow(buf);
}

using vt::MakeDirs;

TEST_F(PagesTest, UntickedBrowserBoxesStayUntickedAfterARestartAndTheirFilesStay) {
    // The compatibility folders the Firefox cleaner reaches the profile through, as Windows lays them out.
    const std::string profile = UserProfile(), roaming = profile + "\\AppData\\Roaming";
    MakeDirs(roaming);
    MakeDirs(profile + "\\Local Settings");
    if (!vt::PathExists("C:\\Documents and Settings"))
        ASSERT_TRUE(vt::MakeFolderLink("C:\\users", "C:\\Documents and Settings"));
    if (!vt::PathExists(profile + "\\Application Data"))
        ASSERT_TRUE(vt::MakeFolderLink(roaming, profile + "\\Application Data"));

    vt::StoreAllCleanItemsOff();
    Start();
    Command(MainWindow::kIdLinkFirst + 2);
    SendMessageW(Control(BrowsersPage::kIdLabelFirst + BrowsersPage::kMozilla), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(Control(BrowsersPage::kIdLabelFirst + BrowsersPage::kMozilla), WM_LBUTTONUP, 0, 0);
    // Saved passwords start unticked; the user ticks them and unticks the download history.
    const int password = BrowsersPage::kIdMozillaSettings + 3, downloads = BrowsersPage::kIdMozillaSettings + 6;
    ASSERT_EQ(Text(Control(password)), "Clear Saved Password");
    ASSERT_EQ(Text(Control(downloads)), "Clear Download History");
    EXPECT_FALSE(Checked(password));
    EXPECT_TRUE(Checked(downloads));
    Click(password);
    Click(downloads);
    EXPECT_TRUE(TheBrowserSelections().firefox[3]);
    EXPECT_FALSE(TheBrowserSelections().firefox[6]);

    // Closing saves them; the next start shows them so again, and every other box as it was.
    Restart();
    EXPECT_TRUE(Checked(password));
    EXPECT_FALSE(Checked(downloads));
    for (int i = 0; i < 7; ++i)
        if (i != 3 && i != 6) EXPECT_TRUE(Checked(BrowsersPage::kIdMozillaSettings + i)) << i;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Checked(BrowsersPage::kIdChromeSetting + i)) << i;
    EXPECT_EQ(GetSetting(kBrowserSettings, "MozillaPasswords", "?"), "1");
    EXPECT_EQ(GetSetting(kBrowserSettings, "MozillaDownloads", "?"), "0");
    EXPECT_EQ(GetSetting(kBrowserSettings, "MozillaHistory", "?"), "1");
    window.reset();
    vt::PumpMessages();

    // An unattended cleaning with the stored choices leaves the download history and takes the passwords.
    const std::string folder = roaming + "\\Mozilla\\Firefox\\Profiles\\k3yt3st1.default";
    MakeDirs(folder);
    for (const char* name : {"key3.db", "downloads.sqlite"})
        ASSERT_TRUE(vt::WriteFileBytes(folder + "\\" + name, name));
    vt::ProcessResult r = vt::RunProcess("C:\\velloran\\Velloran.exe", "/clean");
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_TRUE(vt::PathExists(folder + "\\downloads.sqlite"));
    EXPECT_FALSE(vt::PathExists(folder + "\\key3.db"));
    EXPECT_EQ(r.out.find("Mozilla download history"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Mozilla saved password"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Mozilla Browsing history"), std::string::npos) << r.out;
}

}  // namespace

TEST_F(PagesTest, PaintingEveryPageAgainAndAgainHoldsNoFurtherGdiObjects) {
    Start();
    auto paintEveryPage = [&] {
        for (int i = 0; i < MainWindow::kLinkCount; ++i) {
            Command(MainWindow::kIdLinkFirst + i);
            RedrawWindow(window->hwnd(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            vt::PumpMessages();
        }
    };
    paintEveryPage();  // the pictures, brushes and fonts a first paint makes and keeps
    const int before = vt::GdiObjectCount();
    for (int round = 0; round < 20; ++round) paintEveryPage();
    EXPECT_EQ(vt::GdiObjectCount(), before);
}
