// The boxes explain themselves: every check box of the main window's pages (and each deletion level) has a
// description in both languages, and resting the pointer on a box shows it as a tooltip.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <memory>
#include <set>
#include <string>

#include "app/MainWindow.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/OlderBrowserItems.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "platform/Text.h"
#include "ui/PluginListView.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/pages/BoxTips.h"
#include "plugins/Plugins.h"
#include "ui/pages/BrowsersPage.h"
#include "ui/pages/PluginsPage.h"
#include "ui/pages/SecureDeletionPage.h"
#include "ui/pages/WindowsHistoriesPage.h"

using namespace vl;

namespace {

using GetValueForIdFn = short(__stdcall*)(const char*, char*, short);

// A library's own answer for a key ("" for none), without the program's fallback to English.
std::string LibraryText(const wchar_t* library, const char* key) {
    HMODULE module = LoadLibraryW(library);
    if (!module) return {};
    auto fn = reinterpret_cast<GetValueForIdFn>(GetProcAddress(module, "GetValueForID"));
    char buffer[256] = {};
    const bool answered = fn && fn(key, buffer, 0);
    FreeLibrary(module);
    return answered ? std::string(buffer) : std::string();
}

std::string ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return Narrow(name);
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}
std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The tooltip of this thread that is on show, or nullptr.
BOOL CALLBACK FindShownTip(HWND hwnd, LPARAM param) {
    if (ClassOf(hwnd) == "tooltips_class32" && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    return TRUE;
}
HWND ShownTip() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&found));
    return found;
}
int gMoves = 0;
LRESULT CALLBACK CountProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (m == WM_MOUSEMOVE) ++gMoves;
    return DefSubclassProc(h, m, w, l);
}
std::string TipText(HWND tip) {
    wchar_t text[1024] = {};
    SendMessageW(tip, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

class BoxTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        TheLog().Clear();
        TheSettings() = Settings{};
        TheBrowserSelections() = BrowserSelections{};
        TheProfileItemSelections() = ProfileItemSelections{};
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
    }
    void TearDown() override {
        SetLanguage("en");
        window.reset();
        vt::PumpMessages();
    }
    void Command(int id, int code = BN_CLICKED) { SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0); }

    // Rests the pointer on `control` until a tooltip shows; its text, or "" when none came.
    std::string Hover(HWND control) {
        // Away first, so that the tooltip sees the pointer arrive; then the pointer rests, as a reader's does
        // (each move would start the tooltip's wait again).
        vt::MoveTo(window->hwnd(), {2, 2});
        for (int i = 0; i < 10 && ShownTip(); ++i) vt::SettleInput();
        vt::MoveTo(control, {12, 8});
        for (int i = 0; i < 40; ++i) {
            if (HWND tip = ShownTip()) return TipText(tip);
            vt::SettleInput();
        }
        return {};
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(BoxTipsTest, EveryBoxOfEveryPageHasADescriptionInBothLanguages) {
    std::set<int> boxes;
    for (HWND control : Descendants(window->hwnd()))
        if (ClassOf(control) == "VelloranCheckBox") boxes.insert(GetDlgCtrlID(control));
    for (int i = 0; i < 3; ++i) boxes.insert(SecureDeletionPage::kIdDelLevel + i);
    // The Windows, browser, Netscape and options pages' boxes are all there.
    EXPECT_GE(boxes.size(), 10u + 8 + 7 + 5 + 5 + 4 * kBrowserItemCount + 6 + 3 + 5);

    std::string missing;
    for (int id : boxes) {
        const char* key = BoxTipKey(id);
        HWND box = window->control(id);
        wchar_t text[256] = {};
        if (box) GetWindowTextW(box, text, 256);
        if (!key) {
            missing += "\n  " + std::to_string(id) + " \"" + Narrow(text) + "\": no key";
            continue;
        }
        if (LibraryText(L"C:\\velloran\\lang.dll", key).empty()) missing += std::string("\n  ") + key + " (English)";
        if (LibraryText(L"C:\\velloran\\lang-de.dll", key).empty()) missing += std::string("\n  ") + key + " (German)";
    }
    EXPECT_TRUE(missing.empty()) << "boxes without a description:" << missing;

    // The deletion levels name their passes.
    const char* const passes[] = {"0", "7", "20"};
    for (int i = 0; i < 3; ++i)
        for (const wchar_t* library : {L"C:\\velloran\\lang.dll", L"C:\\velloran\\lang-de.dll"})
            EXPECT_NE(LibraryText(library, BoxTipKey(SecureDeletionPage::kIdDelLevel + i)).find(passes[i]),
                      std::string::npos)
                << i;
}

// The pointer resting on a box shows its description in the language of the moment; another box shows its own.
TEST_F(BoxTipsTest, RestingThePointerOnABoxShowsWhatItRemoves) {
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    struct Case {
        int link;   // the page's command
        int panel;  // the browser panel brought to the front, or -1
        int box;
    } cases[] = {
        {MainWindow::kIdLinkFirst + 1, -1, WindowsHistoriesPage::kIdCleanSettings + 9},
        {MainWindow::kIdLinkFirst + 1, -1, WindowsHistoriesPage::kIdCleanSettings + 7},
        {MainWindow::kIdLinkFirst + 2, BrowsersPage::kMozilla, BrowsersPage::ProfileItemId(0, 6)},
        {MainWindow::kMnuSecureDeletion, -1, SecureDeletionPage::kIdDelLevel + 2},
    };
    for (const Case& c : cases) {
        Command(c.link, 0);
        if (c.panel >= 0) Command(BrowsersPage::LabelId(c.panel), STN_CLICKED);
        vt::SettleInput();
        HWND box = window->control(c.box);
        ASSERT_TRUE(box && IsWindowVisible(box)) << c.box;
        EXPECT_EQ(Hover(box), LangText(BoxTipKey(c.box))) << c.box;
    }
    // The e-mail box says whose mail it empties.
    EXPECT_NE(LangText(BoxTipKey(WindowsHistoriesPage::kIdCleanSettings + 9)).find("Outlook"), std::string::npos);

    // German, without making the window again.
    SetLanguage("de");
    Command(MainWindow::kIdLinkFirst + 1, 0);
    const std::string german = Hover(window->control(WindowsHistoriesPage::kIdCleanSettings + 4));
    EXPECT_EQ(german, LangText("KESH_TipWin4"));
    EXPECT_NE(german.find("Papierkorb"), std::string::npos) << german;
}

// A plug-in's row shows its description and what it removes, as its file lists them.
TEST_F(BoxTipsTest, APluginRowShowsItsDescriptionAndWhatItRemoves) {
    const std::string file = PluginFilePath("Tip test");
    ASSERT_TRUE(vt::WriteFileBytes(file,
                                   "[Info]\r\nDescription=Forgets the test program's recent files\r\nSelected=0\r\n"
                                   "DelRegKeyList1=HKEY_CURRENT_USER\\Software\\TipTest\\Recent\r\n"
                                   "DelRegValue1=HKEY_CURRENT_USER\\Software\\TipTest,Last\r\n"
                                   "DelFile1=%APPDATA%\\TipTest\\*.log\r\n"));
    LoadPlugins();
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    Command(MainWindow::kIdLinkFirst + 3, 0);
    vt::SettleInput();
    HWND list = window->control(PluginsPage::kIdPluginList);
    ASSERT_TRUE(list);
    HWND view = FindWindowExW(list, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(view);
    int row = -1;
    for (size_t i = 0; i < ThePluginList().Rows().size(); ++i)
        if (ThePluginList().Rows()[i].name == "Tip test") row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    // Resting on a row: its tip; moving on to another row: that row's own.
    auto rowTip = [&](int row) {
        RECT rect = {LVIR_LABEL};
        SendMessageW(view, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        vt::MoveTo(view, {rect.left + 20, (rect.top + rect.bottom) / 2});
        std::string text;
        for (int i = 0; i < 40 && text.empty(); ++i) {
            if (HWND tip = ShownTip()) text = TipText(tip);
            vt::SettleInput();
        }
        return text;
    };
    vt::MoveTo(window->hwnd(), {2, 2});
    const std::string text = rowTip(row);
    EXPECT_NE(text.find("Forgets the test program's recent files"), std::string::npos) << text;
    EXPECT_NE(text.find("every key below HKEY_CURRENT_USER\\Software\\TipTest\\Recent"), std::string::npos) << text;
    EXPECT_NE(text.find("the value Last (HKEY_CURRENT_USER\\Software\\TipTest)"), std::string::npos) << text;
    EXPECT_NE(text.find("files %APPDATA%\\TipTest\\*.log"), std::string::npos) << text;
    const int other = row == 0 ? 1 : 0;
    ASSERT_LT(other, static_cast<int>(ThePluginList().Rows().size()));
    const std::string next = rowTip(other);
    EXPECT_NE(next.find(ThePluginList().Rows()[other].description), std::string::npos) << next;
    EXPECT_EQ(next.find("TipTest"), std::string::npos) << next;
    DeleteFileW(Widen(file).c_str());
}

// Import on the Plugins page, clicked: the question shows what the plug-in removes before anything is added;
// No adds nothing, Yes adds it unticked.
TEST_F(BoxTipsTest, ImportShowsWhatAPluginRemovesBeforeItIsAdded) {
    const std::string chosen = "C:\\VellorandImport\\Clicked.eep";
    CreateDirectoryW(L"C:\\VellorandImport", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(chosen,
                                   "[Info]\r\nDescription=Clears Clicked's history\r\nSelected=1\r\n"
                                   "DelFile1=%WIN%\\Clicked\\*.his\r\n"));
    DeleteFileW(Widen(PluginFilePath("Clicked")).c_str());
    LoadPlugins();
    vt::ScriptedDialogs dialogs;
    dialogs.openFile = chosen;
    ASSERT_TRUE(vt::BringToFront(window->hwnd()));
    Command(MainWindow::kIdLinkFirst + 3, 0);
    vt::SettleInput();
    HWND import = window->control(PluginsPage::kIdImport);
    ASSERT_TRUE(import && IsWindowVisible(import));
    auto rowOf = [] {
        for (size_t i = 0; i < ThePluginList().Rows().size(); ++i)
            if (ThePluginList().Rows()[i].name == "Clicked") return static_cast<int>(i);
        return -1;
    };

    dialogs.answers = {IDNO};
    vt::Click(import);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Clears Clicked's history"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_NE(dialogs.shown[0].text.find("files %WIN%\\Clicked\\*.his"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(rowOf(), -1);
    EXPECT_FALSE(vt::PathExists(PluginFilePath("Clicked")));

    dialogs.answers = {IDYES};
    vt::Click(import);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    const int row = rowOf();
    ASSERT_GE(row, 0);
    EXPECT_FALSE(ThePluginList().Rows()[row].checked);
    HWND view = FindWindowExW(window->control(PluginsPage::kIdPluginList), nullptr, WC_LISTVIEWW, nullptr);
    EXPECT_FALSE(IsItemChecked(view, row));
    DeleteFileW(Widen(PluginFilePath("Clicked")).c_str());
    DeleteFileW(Widen(chosen).c_str());
}

}  // namespace
