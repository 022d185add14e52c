/*
 * Tests the cookie manager, which lists the current cookie cache entries beside a keep list read
 * from a file. It also tests its window, and what happens when the program closes while the
 * manager's loops yield. Every fixture resets process-wide state before and after each test: the
 * yield hook, the loaded manager, the keep-list and debug-log files, the URL cache and the run
 * state. Model tests plant cache entries, write the keep file, then call TheCookieManager(), which
 * loads both lists. Edits stay in memory until Apply or Ok writes the file, and Cancel or
 * unloading discards them. Window tests drive the same model through WM_COMMAND messages and
 * through real mouse and keyboard input.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "cookies/CookieManager.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Settings.h"
#include "core/DebugLog.h"
#include "core/RunState.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "support/AppHarness.h"
#include "support/RealInput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"
#include "support/UrlCacheFixture.h"
#include "ui/CookiesWindow.h"
#include "ui/TrayIcon.h"
#include "ui/controls/Factory.h"

using namespace vl;
using namespace vt;

namespace {

// Base fixture whose helpers plant cookies and read or write the keep file directly, so tests can
// check the manager against the bytes on disk.
class CookieManagerModel : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs from both SetUp and TearDown because every item it clears is shared by the whole
    // process, so a failing test cannot leak lists, files or an abort flag into the next one.
    static void Reset() {
        // A hook left from a finished test could capture that test's locals, so it is cleared
        // before anything else runs.
        SetYieldHook(nullptr);
        // Unloading makes the next TheCookieManager() call load afresh from the cache and file as
        // they are then.
        UnloadCookieManager();
        DeleteFileW(Widen(CookieManager::KeepListPath()).c_str());
        DeleteFileW(Widen(DebugLogPath()).c_str());
        EmptyUrlCache();
        vl::Run() = RunState{};
    }
    // Each host gets the entry "Cookie:root@host/" with local file "root@host[1].txt", and that
    // file name is the key the manager lists. An empty returned name counts as a failed add.
    static void PlantCookies(std::initializer_list<const char*> hosts) {
        for (const char* host : hosts)
            ASSERT_FALSE(
                AddCookieEntry(std::string("Cookie:root@") + host + "/", std::string("root@") + host + "[1].txt", "v=1")
                    .name.empty());
    }
    static std::string KeepFile() { return ReadFileBytes(CookieManager::KeepListPath()); }
    static void SetKeepFile(const std::string& bytes) {
        ASSERT_TRUE(WriteFileBytes(CookieManager::KeepListPath(), bytes));
    }
};

TEST_F(CookieManagerModel, ShowsCurrentCookiesLessTheKeepList) {
    PlantCookies({"one.com", "two.com", "three.com"});
    // Other capitals and blanks around a key; a kept key with no current cookie stays on the list.
    SetKeepFile(" ROOT@TWO.COM[1].TXT \r\nroot@stale.com[1].txt\r\n");

    CookieManager& m = TheCookieManager();

    TextList cookies = m.Cookies();
    // Sorted because only which cookies are listed is checked here, not the order the cache gives
    // them.
    std::sort(cookies.begin(), cookies.end());
    EXPECT_EQ(cookies, (TextList{"root@one.com[1].txt", "root@three.com[1].txt"}));
    EXPECT_EQ(m.KeepList(), (TextList{" ROOT@TWO.COM[1].TXT ", "root@stale.com[1].txt"}));
}

TEST_F(CookieManagerModel, KeepListFileRoundTripsCommasAndEmptyLines) {
    SetKeepFile("a,b[1].txt\r\n\r\nroot@x.com[1].txt\r\n");

    CookieManager& m = TheCookieManager();
    // A comma is part of the key; an empty line names no cookie.
    EXPECT_EQ(m.KeepList(), (TextList{"a,b[1].txt", "root@x.com[1].txt"}));
    SetKeepFile("");  // Apply must write the list, not keep the old file
    m.Apply();
    // Each key ends with CRLF and the empty line from the loaded file is not written back.
    EXPECT_EQ(KeepFile(), "a,b[1].txt\r\nroot@x.com[1].txt\r\n");

    // A missing file is an empty list, without a message.
    DeleteFileW(Widen(CookieManager::KeepListPath()).c_str());
    // Refresh rereads the file rather than keeping the list already in memory.
    m.Refresh();
    EXPECT_TRUE(m.KeepList().empty());
}

// A keep list held open by another program is neither saved over nor taken for an empty one: cleaning
// spares every cookie while it cannot be read.
TEST_F(CookieManagerModel, UnreadableKeepListIsKeptAndSparesEveryCookie) {
    PlantCookies({"one.com", "two.com"});
    SetKeepFile("root@one.com[1].txt\r\n");
    // Share mode 0 stops any other open of the file while this handle lives, and the manager loads
    // inside that window.
    HANDLE held =
        CreateFileW(Widen(CookieManager::KeepListPath()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CookieManager& m = TheCookieManager();
    CloseHandle(held);
    // The list reads as empty, yet IsKeptCookie answers yes even for a key the file never named.
    EXPECT_TRUE(m.KeepList().empty());
    EXPECT_TRUE(IsKeptCookie("root@two.com[1].txt"));
    EXPECT_TRUE(KeepsAnyCookie());

    // The keep list is edited after the handle is closed, yet Apply still leaves the file with its
    // original bytes.
    m.AddToSafe(0);
    m.Apply();
    EXPECT_EQ(KeepFile(), "root@one.com[1].txt\r\n");

    // Refresh reads it again, now that it can be read.
    m.Refresh();
    EXPECT_EQ(m.KeepList(), (TextList{"root@one.com[1].txt"}));
    // Once the file is read, only the key it names is spared.
    EXPECT_FALSE(IsKeptCookie("root@two.com[1].txt"));
    EXPECT_TRUE(IsKeptCookie("root@one.com[1].txt"));
}

TEST_F(CookieManagerModel, AddAllThenCancelLeavesTheFileAndRestoresTheLists) {
    PlantCookies({"one.com", "two.com"});
    SetKeepFile("root@kept.com[1].txt\r\n");
    CookieManager& m = TheCookieManager();
    const TextList cookiesBefore = m.Cookies();

    m.AddAll();
    // AddAll moves every listed cookie to the keep list, leaving the cookie list empty.
    EXPECT_TRUE(m.Cookies().empty());
    // Cancel drops the moves, so the file is untouched and both lists return to their loaded
    // contents.
    m.Cancel();

    EXPECT_EQ(KeepFile(), "root@kept.com[1].txt\r\n");
    EXPECT_EQ(m.Cookies(), cookiesBefore);
    EXPECT_EQ(m.KeepList(), (TextList{"root@kept.com[1].txt"}));
}

TEST_F(CookieManagerModel, AddAllThenApplyWritesEveryCookieInListOrder) {
    PlantCookies({"one.com", "two.com", "three.com"});
    SetKeepFile("root@kept.com[1].txt\r\n");
    CookieManager& m = TheCookieManager();
    const TextList order = m.Cookies();
    ASSERT_EQ(order.size(), 3u);

    m.AddAll();
    m.Apply();

    // New keys follow the kept entry in cookie-list order, e.g. kept, order[0], order[1],
    // order[2], each ended by CRLF.
    EXPECT_EQ(KeepFile(), "root@kept.com[1].txt\r\n" + order[0] + "\r\n" + order[1] + "\r\n" + order[2] + "\r\n");
    EXPECT_TRUE(m.Cookies().empty());
}

TEST_F(CookieManagerModel, MovesBetweenTheListsWithoutDuplicateChecks) {
    PlantCookies({"one.com"});
    SetKeepFile("root@one.com[1].txt\r\nroot@other.com[1].txt\r\n");
    CookieManager& m = TheCookieManager();
    ASSERT_TRUE(m.Cookies().empty());

    EXPECT_FALSE(m.AddToSafe(-1));  // "&Add" with nothing selected
    // Index 0 of an empty cookie list and index 5 of a two-row keep list both fail and change
    // nothing.
    EXPECT_FALSE(m.AddToSafe(0));
    EXPECT_FALSE(m.RemoveCookie(5));
    EXPECT_EQ(m.KeepList().size(), 2u);

    // Keep row 1 (other.com) moves to the cookie list; then AddToSafe(0) appends it to the end of
    // the keep list.
    EXPECT_TRUE(m.RemoveCookie(1));
    EXPECT_EQ(m.Cookies(), (TextList{"root@other.com[1].txt"}));
    EXPECT_TRUE(m.AddToSafe(0));
    EXPECT_EQ(m.KeepList(), (TextList{"root@one.com[1].txt", "root@other.com[1].txt"}));

    // RemoveAll moves every kept key back to the cookie list in keep-list order.
    m.RemoveAll();
    EXPECT_EQ(m.Cookies(), (TextList{"root@one.com[1].txt", "root@other.com[1].txt"}));
    EXPECT_TRUE(m.KeepList().empty());
    // Trace: cookies [one, other], keep [] → keep [one] → keep [one, other] → RemoveCookie(0)
    // gives cookies [one], keep [other] → keep [other, one].
    m.AddToSafe(0);
    m.AddToSafe(0);
    m.RemoveCookie(0);
    m.AddToSafe(0);  // the same key twice on the keep list: nothing prevents it
    EXPECT_EQ(m.KeepList(), (TextList{"root@other.com[1].txt", "root@one.com[1].txt"}));
}

TEST_F(CookieManagerModel, OkSavesAndClosingUnsavedDiscards) {
    PlantCookies({"one.com", "two.com"});
    CookieManager& m = TheCookieManager();
    m.AddToSafe(0);
    const std::string chosen = m.KeepList()[0];
    // Ok writes the keep list to the file.
    m.Ok();
    EXPECT_EQ(KeepFile(), chosen + "\r\n");

    // AddAll edits the same loaded manager; unloading it, as the window's close does, drops that
    // edit.
    TheCookieManager().AddAll();  // then closed from the title bar
    UnloadCookieManager();
    EXPECT_EQ(KeepFile(), chosen + "\r\n");
    // The reloaded manager reads the saved file, so one cookie is kept and the other is still
    // listed.
    EXPECT_EQ(TheCookieManager().KeepList(), (TextList{chosen}));
    EXPECT_EQ(TheCookieManager().Cookies().size(), 1u);
}

TEST_F(CookieManagerModel, LoadingWritesItsStepsAndTakesTheTexts) {
    PlantCookies({"one.com", "two.com"});
    int yields = 0;
    // The hook is called at each point where the manager's loops yield, so the count shows how
    // often loading and RemoveAll yield.
    SetYieldHook([&] { ++yields; });

    CookieManager& m = TheCookieManager();
    m.RemoveAll();

    EXPECT_EQ(yields, 1);  // once per cookie after the first; none for an empty keep list
    const std::string log = ReadFileBytes(DebugLogPath());
    const char* steps[] = {"I am in Form_load ",
                           "I am in LoadCookes",
                           "load saflist item",
                           "FindFirstURLCacheEntry",
                           "Loop Until there are not more items",
                           "Going OUt from loadcookies",
                           "I am in LangLoad",
                           "Going Out from LangLoad",
                           "Going out from form load",
                           "Revove All Cookies click"};
    // Each search starts where the previous step was found, so the steps must appear in this order
    // in the log.
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = log.find(std::string("Msg: ") + step + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order";
        at = found;
    }
    EXPECT_NE(log.find("File: frmCookies\r\nFunction: LoadCookes\r\nMsg: I am in LoadCookes"), std::string::npos);
    EXPECT_NE(log.find("Function: cmdRemoveAllCookies_Click\r\nMsg: Revove All"), std::string::npos);

    // These texts come from the language load that the log shows running inside form load.
    EXPECT_EQ(m.Texts().addAll, "A&dd all");
    EXPECT_EQ(m.Texts().description, "Add freindly cookies to keep list. Cookies in keep list are not eliminated");
    EXPECT_EQ(m.Texts().apply, "Apply");
}

TEST_F(CookieManagerModel, ListIsWholeEvenWhenTheRunIsAborted) {
    PlantCookies({"one.com", "two.com", "three.com"});
    // Aborting the run must not cut short the list that LoadCookies builds.
    vl::Run().abort = true;
    LoadCookies();  // as the run calls it after the cookie cleaner
    EXPECT_EQ(TheCookieManager().Cookies().size(), 3u);
}

// Returns a list box's rows in display order, read through LB_GETTEXT into a 512-character buffer
// and narrowed.
std::vector<std::string> ListBoxItems(HWND window, int id) {
    HWND list = GetDlgItem(window, id);
    std::vector<std::string> items;
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[512] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(Narrow(text));
    }
    return items;
}

// Sends the window the notification a button press would, without moving the mouse or needing
// focus.
void Click(HWND window, int id) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST_F(CookieManagerModel, WindowMirrorsTheListsAndItsButtonsActOnThem) {
    PlantCookies({"one.com", "two.com"});
    SetKeepFile("root@kept.com[1].txt\r\n");
    HWND w = CreateCookieWindow(nullptr);
    ASSERT_NE(w, nullptr);
    const TextList cookies = TheCookieManager().Cookies();
    EXPECT_EQ(ListBoxItems(w, kIdCookies), cookies);
    EXPECT_EQ(ListBoxItems(w, kIdSafeList), (TextList{"root@kept.com[1].txt"}));

    // With no cookie row selected, Add leaves both lists as they were.
    Click(w, kIdAddToSafe);  // nothing selected: nothing moves
    EXPECT_EQ(ListBoxItems(w, kIdCookies).size(), 2u);
    SendMessageW(GetDlgItem(w, kIdCookies), LB_SETCURSEL, 1, 0);
    Click(w, kIdAddToSafe);
    // The selected row 1 is appended after the kept entry on the keep list.
    EXPECT_EQ(ListBoxItems(w, kIdSafeList), (TextList{"root@kept.com[1].txt", cookies[1]}));
    EXPECT_EQ(ListBoxItems(w, kIdCookies), (TextList{cookies[0]}));
    Click(w, kIdApply);
    EXPECT_EQ(KeepFile(), "root@kept.com[1].txt\r\n" + cookies[1] + "\r\n");

    Click(w, kIdAddAll);
    // Cancel destroys the window but keeps the manager, and its lists are back at the last Apply.
    Click(w, kIdCancel);  // unsaved: thrown away, the window goes, the manager stays
    EXPECT_FALSE(IsWindow(w));
    ASSERT_TRUE(CookieManagerLoaded());
    EXPECT_EQ(TheCookieManager().Cookies(), (TextList{cookies[0]}));

    w = CreateCookieWindow(nullptr);
    Click(w, kIdRemoveAllCookies);
    // Unlike Cancel, WM_CLOSE unloads the manager, so RemoveAllCookies never reaches the file.
    SendMessageW(w, WM_CLOSE, 0, 0);  // the title bar's close discards the manager
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(CookieManagerLoaded());
    EXPECT_EQ(KeepFile(), "root@kept.com[1].txt\r\n" + cookies[1] + "\r\n");
}

// ---- The window under a user's mouse and keyboard ------------------------------------------------

int SelectedRow(HWND window, int id) {
    // LB_GETCURSEL returns -1 (LB_ERR) when no row is selected.
    return static_cast<int>(SendMessageW(GetDlgItem(window, id), LB_GETCURSEL, 0, 0));
}

// LB_GETITEMRECT gives the row's rectangle in the list box's client coordinates, so the centre is
// where ClickAt aims within that control.
POINT RowCentre(HWND window, int id, int row) {
    RECT r{};
    SendMessageW(GetDlgItem(window, id), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// "root@two.com[1].txt" is the key of the entry "Cookie:root@two.com/".
std::string EntryOfKey(const std::string& key) { return "Cookie:" + key.substr(0, key.find('[')) + "/"; }

// Adds a shown window with three planted cookies, brought to the front so synthesized mouse and
// keyboard input reaches it.
class CookieWindowInput : public CookieManagerModel {
protected:
    void SetUp() override {
        CookieManagerModel::SetUp();
        PlantCookies({"one.com", "two.com", "three.com"});
        window = CreateCookieWindow(nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(vt::BringToFront(window));
        cookies = TheCookieManager().Cookies();
        ASSERT_EQ(cookies.size(), 3u);
    }
    void TearDown() override {
        // Ok, Cancel or a close may already have destroyed the window.
        if (IsWindow(window)) DestroyWindow(window);
        CookieManagerModel::TearDown();
    }
    HWND Item(int id) const { return GetDlgItem(window, id); }
    HWND window = nullptr;
    TextList cookies;
};

TEST_F(CookieWindowInput, AClickedRowIsKeptByAddAndACleaningSparesIt) {
    vt::ClickAt(Item(kIdCookies), RowCentre(window, kIdCookies, 1));
    // The click must select the row under the pointer, not just focus the list.
    EXPECT_EQ(SelectedRow(window, kIdCookies), 1);  // the click's selection stays

    vt::Click(Item(kIdAddToSafe));
    EXPECT_EQ(ListBoxItems(window, kIdSafeList), (TextList{cookies[1]}));
    EXPECT_EQ(ListBoxItems(window, kIdCookies), (TextList{cookies[0], cookies[2]}));
    // Index 1 now holds cookies[2], so a second Add would keep that one.
    EXPECT_EQ(SelectedRow(window, kIdCookies), 1);  // on the next row, for the next Add

    vt::Click(Item(kIdOk));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(KeepFile(), cookies[1] + "\r\n");

    // A cleaning of the cookies, with the manager as the next start finds it (loaded from the file).
    UnloadCookieManager();
    // The cleaning deletes each cookie entry whose key is not on the loaded keep list.
    ClearIECookies(vt::TestRun());
    EXPECT_TRUE(CacheHas(EntryOfKey(cookies[1])));
    EXPECT_FALSE(CacheHas(EntryOfKey(cookies[0])));
    EXPECT_FALSE(CacheHas(EntryOfKey(cookies[2])));
}

TEST_F(CookieWindowInput, ArrowKeysDoubleClicksAndDistinctAccessKeysMoveRows) {
    // Every button has an access key of its own.
    std::string keys;
    // Walks the ids from kIdAddToSafe to kIdApply and takes the lowercased letter after '&'.
    // Captions with no '&', or with '&' last, add no key.
    for (int id = kIdAddToSafe; id <= kIdApply; ++id) {
        const std::string caption = controls::Caption(Item(id));
        const size_t amp = caption.find('&');
        if (amp == std::string::npos || amp + 1 >= caption.size()) continue;
        const char key = static_cast<char>(tolower(static_cast<unsigned char>(caption[amp + 1])));
        EXPECT_EQ(keys.find(key), std::string::npos) << caption << " shares its access key";
        keys += key;
    }
    EXPECT_EQ(keys.size(), 4u);  // Add, Add all, Remove, Remove All

    vt::ClickAt(Item(kIdCookies), RowCentre(window, kIdCookies, 0));
    // From row 0, two downs reach row 2 and the following up comes back to row 1.
    vt::PressKey(VK_DOWN);
    vt::PressKey(VK_DOWN);
    EXPECT_EQ(SelectedRow(window, kIdCookies), 2);
    vt::PressKey(VK_UP);
    vt::PressKey('A', {VK_MENU});  // "&Add": the selected row only
    EXPECT_EQ(ListBoxItems(window, kIdSafeList), (TextList{cookies[1]}));

    // A double-click moves a row to the other list, both ways.
    vt::ClickAt(Item(kIdCookies), RowCentre(window, kIdCookies, 1), true);
    EXPECT_EQ(ListBoxItems(window, kIdSafeList), (TextList{cookies[1], cookies[2]}));
    vt::ClickAt(Item(kIdSafeList), RowCentre(window, kIdSafeList, 0), true);
    EXPECT_EQ(ListBoxItems(window, kIdSafeList), (TextList{cookies[2]}));
    EXPECT_EQ(ListBoxItems(window, kIdCookies), (TextList{cookies[0], cookies[1]}));

    // "&Remove" takes the selected kept row back; "A&dd all" keeps everything.
    vt::ClickAt(Item(kIdSafeList), RowCentre(window, kIdSafeList, 0));
    vt::PressKey('R', {VK_MENU});
    EXPECT_TRUE(ListBoxItems(window, kIdSafeList).empty());
    // Alt+D is "A&dd all", which moves the two rows still in the cookie list, making three kept.
    vt::PressKey('D', {VK_MENU});
    EXPECT_TRUE(ListBoxItems(window, kIdCookies).empty());
    EXPECT_EQ(ListBoxItems(window, kIdSafeList).size(), 3u);
    EXPECT_TRUE(KeepFile().empty());  // nothing is saved before OK or Apply
}

// ---- Closing the program while the manager's loops yield -------------------------------------------

class CloseWhileBusy : public CookieManagerModel {
protected:
    void SetUp() override {
        CookieManagerModel::SetUp();
        vt::ResetSettingsStore();
        vt::StoreAllCleanItemsOff();
        TheSettings() = Settings{};
        TheLog().Clear();
    }
    vt::ScriptedDialogs prompts;
};

TEST_F(CloseWhileBusy, ClosingTheMainWindowMidLoopEndsTheManagerAfterItsLoop) {
    // Enough of both lists that every loop yields a few times.
    for (int i = 0; i < 24; ++i) {
        const std::string host = "host" + std::to_string(i) + ".com";
        ASSERT_FALSE(AddCookieEntry("Cookie:root@" + host + "/", "root@" + host + "[1].txt", "v=1").name.empty());
    }
    std::string keep;
    for (int i = 0; i < 24; ++i) keep += "root@kept" + std::to_string(i) + ".com[1].txt\r\n";

    // Each way the program ends, during one of the loops that yield.
    struct Case {
        const char* closing;
        int loop;  // the button that starts it
        std::function<void(MainWindow&)> close;
    };
    // Each entry pairs one way of closing the program with the button whose loop is running when
    // it happens.
    const Case cases[] = {
        {"close box", kIdRefresh, [](MainWindow& w) { SendMessageW(w.hwnd(), WM_CLOSE, 0, 0); }},
        {"Exit", kIdAddAll, [](MainWindow& w) { SendMessageW(w.hwnd(), WM_COMMAND, MainWindow::kMnuExit, 0); }},
        {"tray Exit", kIdRemoveAllCookies,
         [](MainWindow& w) { SendMessageW(w.hwnd(), WM_COMMAND, MainWindow::kMnuRCExit, 0); }},
        {"session end", kIdAddAll,
         [](MainWindow& w) {
             // Sent in the order Windows uses: the query first, then the end with TRUE.
             SendMessageW(w.hwnd(), WM_QUERYENDSESSION, 0, 0);
             SendMessageW(w.hwnd(), WM_ENDSESSION, TRUE, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        // Each case rewrites the keep file and unloads the manager, so every loop starts with 24
        // cookies and 24 kept keys.
        SetKeepFile(keep);
        UnloadCookieManager();
        MainWindow::Options options;
        // With this option off, destroying the main window leaves the test free to keep pumping
        // messages for the next case.
        options.quitWhenGone = false;
        std::unique_ptr<MainWindow> main = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(main);
        vt::PumpMessages();
        HWND cookiesWindow = CreateCookieWindow(main->hwnd());
        ASSERT_NE(cookiesWindow, nullptr);

        int yields = 0;
        SetYieldHook([&] {
            // Closes on the third yield only, while the main window is still alive, so the close
            // lands inside the loop.
            if (++yields == 3 && main->alive()) c.close(*main);
        });
        // SendMessageW returns only after the clicked loop has run to its end, despite the close
        // made during it.
        SendMessageW(cookiesWindow, WM_COMMAND, MAKEWPARAM(c.loop, BN_CLICKED), 0);
        SetYieldHook(nullptr);

        EXPECT_GE(yields, 3);
        EXPECT_FALSE(main->alive());
        EXPECT_FALSE(IsWindow(cookiesWindow));
        EXPECT_FALSE(CookieManagerLoaded());  // gone once its loop returned, unsaved
        // The manager ended unsaved, so the file still holds the 24 kept keys.
        EXPECT_EQ(KeepFile(), keep);
        main.reset();
        // Lets messages still queued from this case be handled before the next main window is
        // created.
        vt::PumpMessages();
    }
}

}  // namespace
