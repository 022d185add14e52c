// The never-touch list in the window, driven with real mouse input: "Never delete" on a log row, and the
// list's buttons on the Secure deletion page. Each change reaches Keep.dat at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "core/CleaningLog.h"
#include "core/KeepList.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "platform/Text.h"
#include "support/AppHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/pages/MainPage.h"
#include "ui/pages/SecureDeletionPage.h"

using namespace vl;

namespace {

// Moves the pointer to the middle of `r` (screen coordinates) and clicks there with SendInput.
void ClickAt(const RECT& r) {
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    SetCursorPos(x, y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    for (int i = 0; i < 20; ++i) {
        vt::PumpMessages();
        Sleep(10);
    }
}

void ClickControl(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    ClickAt(r);
}

std::vector<std::string> ListTexts(HWND list) {
    std::vector<std::string> texts;
    const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[1024] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        texts.push_back(Narrow(buf));
    }
    return texts;
}

class KeepWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vt::ResetSettingsStore();
        DeleteFileW(Widen(KeepListPath()).c_str());
        TheKeepList().Entries().clear();
        TheKeepList().Changed();
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        TheSecureLists() = SecureLists{};
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        ShowWindow(window->hwnd(), SW_SHOWNORMAL);
        SetForegroundWindow(window->hwnd());
        vt::PumpMessages();
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
        DeleteFileW(Widen(KeepListPath()).c_str());
        TheKeepList().Entries().clear();
        TheKeepList().Changed();
    }
    HWND Control(int id) const { return window->control(id); }
    std::string Stored() const { return vt::ReadFileBytes(KeepListPath()); }

    vt::ScriptedDialogs prompts;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(KeepWindow, NeverDeleteOnALogRowAddsItsPath) {
    CreateDirectoryW(L"C:\\kw", nullptr);
    ASSERT_TRUE(vt::WriteFileBytes("C:\\kw\\note.txt", "x"));
    window->ShowPage(MainPage::kIndex);
    AddLogRow("HKEY_CURRENT_USER\\Software\\KwApp,Recent", LangText("KESH_PvDelete"));
    AddLogRow("C:\\kw\\note.txt" + LangText("KESH_Stat7"), TimeStamp());
    AddLogRow("Finished", "Removed: ...");
    const LogListView& log = window->logList();
    ASSERT_EQ(log.RowCount(), 3);

    // A click on the second row selects it; "Never delete" adds the file it names.
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(log.hwnd(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    MapWindowPoints(log.hwnd(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    ClickAt(row);
    ASSERT_EQ(SendMessageW(log.hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    ClickControl(Control(MainPage::kIdNeverDelete));
    EXPECT_EQ(TheKeepList().Entries(), TextList{"C:\\kw\\note.txt"});
    EXPECT_EQ(Stored(), "C:\\kw\\note.txt\r\n");
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, LangText("KESH_KeepAdded") + "C:\\kw\\note.txt");

    // A value's row adds its key; the last row names nothing that can be kept, and says so.
    SendMessageW(log.hwnd(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&(row = RECT{LVIR_BOUNDS})));
    MapWindowPoints(log.hwnd(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    ClickAt(row);
    ClickControl(Control(MainPage::kIdNeverDelete));
    EXPECT_EQ(TheKeepList().Entries(), (TextList{"C:\\kw\\note.txt", "HKEY_CURRENT_USER\\Software\\KwApp"}));
    SendMessageW(log.hwnd(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&(row = RECT{LVIR_BOUNDS})));
    MapWindowPoints(log.hwnd(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    ClickAt(row);
    ClickControl(Control(MainPage::kIdNeverDelete));
    EXPECT_EQ(TheKeepList().Entries().size(), 2u);
    EXPECT_EQ(prompts.shown.back().text, LangText("KESH_KeepRowBad"));

    // The Secure deletion page shows what was added.
    window->ShowPage(SecureDeletionPage::kIndex);
    vt::PumpMessages();
    EXPECT_EQ(ListTexts(Control(SecureDeletionPage::kIdKeep)), TheKeepList().Entries());
    DeleteFileW(L"C:\\kw\\note.txt");
    RemoveDirectoryW(L"C:\\kw");
}

TEST_F(KeepWindow, ThePagesButtonsAddAndRemoveEntries) {
    using P = SecureDeletionPage;
    window->ResetPages();
    window->ShowPage(P::kIndex);
    vt::PumpMessages();
    const HWND list = Control(P::kIdKeep);
    EXPECT_TRUE(ListTexts(list).empty());
    EXPECT_FALSE(IsWindowEnabled(Control(P::kIdKeepRemove)));

    prompts.openFile = "C:\\kw2\\a.txt";
    ClickControl(Control(P::kIdKeepAddFile));
    prompts.folder = "C:\\kw2\\dir";
    ClickControl(Control(P::kIdKeepAddDir));
    prompts.text = "hkcu\\Software\\KwApp\\";
    ClickControl(Control(P::kIdKeepAddKey));
    ASSERT_EQ(prompts.textPrompts.size(), 1u)
        << ListTexts(list).size() << " " << prompts.openAsks.size() << " " << prompts.folderTitles.size();
    EXPECT_EQ(prompts.textPrompts[0], LangText("KESH_KeepKeyPrompt"));
    // Text that is no key with its root is refused with a message; a cancel adds nothing.
    prompts.text = "Software\\KwApp";
    ClickControl(Control(P::kIdKeepAddKey));
    EXPECT_EQ(prompts.shown.back().text, LangText("KESH_KeepKeyBad"));
    prompts.text.reset();
    ClickControl(Control(P::kIdKeepAddKey));
    const TextList added{"C:\\kw2\\a.txt", "C:\\kw2\\dir\\", "HKEY_CURRENT_USER\\Software\\KwApp"};
    EXPECT_EQ(ListTexts(list), added);
    EXPECT_EQ(TheKeepList().Entries(), added);
    EXPECT_EQ(Stored(), "C:\\kw2\\a.txt\r\nC:\\kw2\\dir\\\r\nHKEY_CURRENT_USER\\Software\\KwApp\r\n");

    // A click on an entry enables Remove, which takes it off the list and the file.
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    ClickAt(item);
    EXPECT_TRUE(IsWindowEnabled(Control(P::kIdKeepRemove)));
    ClickControl(Control(P::kIdKeepRemove));
    EXPECT_EQ(ListTexts(list), (TextList{"C:\\kw2\\a.txt", "HKEY_CURRENT_USER\\Software\\KwApp"}));
    EXPECT_EQ(Stored(), "C:\\kw2\\a.txt\r\nHKEY_CURRENT_USER\\Software\\KwApp\r\n");
    EXPECT_FALSE(IsWindowEnabled(Control(P::kIdKeepRemove)));
    // What the list keeps now counts at once.
    EXPECT_TRUE(TheKeepList().KeepsKey("HKEY_CURRENT_USER\\Software\\KwApp\\Sub"));
    EXPECT_FALSE(TheKeepList().KeepsPath("C:\\kw2\\dir\\x.txt"));
}

namespace {

// Types `text` and then `finalKey` into whatever has the keyboard focus, as a user would.
void TypeInto(const std::wstring& text, WORD finalKey) {
    std::vector<INPUT> keys;
    for (wchar_t c : text) {
        INPUT down{}, up{};
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wScan = up.ki.wScan = c;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        keys.push_back(down);
        keys.push_back(up);
    }
    INPUT down{}, up{};
    down.type = up.type = INPUT_KEYBOARD;
    down.ki.wVk = up.ki.wVk = finalKey;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(down);
    keys.push_back(up);
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// Answers the text dialog from another thread once it is up: types, then Enter or Esc.
struct DialogTyper {
    DialogTyper(std::wstring text, WORD key) : text_(std::move(text)), key_(key) {
        thread_ = CreateThread(nullptr, 0, &DialogTyper::Run, this, 0, nullptr);
    }
    ~DialogTyper() {
        WaitForSingleObject(thread_, 30000);
        CloseHandle(thread_);
    }
    std::atomic<bool> found{false};

private:
    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<DialogTyper*>(p);
        for (int i = 0; i < 300 && !self->found; ++i) {
            Sleep(50);
            HWND box = FindWindowW(L"#32770", L"Keep test");
            if (!box || !IsWindowVisible(box)) continue;
            self->found = true;
            SetForegroundWindow(box);
            Sleep(200);
            TypeInto(self->text_, self->key_);
        }
        return 0;
    }
    std::wstring text_;
    WORD key_;
    HANDLE thread_;
};

}  // namespace

// The system's own text dialog (the registry key's): what is typed comes back on Enter; Esc cancels.
TEST(KeepTextDialog, TypedTextComesBackAndEscapeCancels) {
    SetDialogs(nullptr);
    {
        DialogTyper typer(L"HKCU\\Software\\Typed \u00e4", VK_RETURN);
        const auto text = TheDialogs().AskText("Registry key to keep:", "Keep test");
        ASSERT_TRUE(typer.found);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, "HKCU\\Software\\Typed \xC3\xA4");
    }
    {
        DialogTyper typer(L"ignored", VK_ESCAPE);
        const auto text = TheDialogs().AskText("Registry key to keep:", "Keep test");
        ASSERT_TRUE(typer.found);
        EXPECT_FALSE(text.has_value());
    }
}
