// The windows at 150% and at 100%: run in a prefix whose DPI is 144 or 96 (the test's environment asks winerun
// for it), the main window with each of its pages and browser panels, the cookie manager and the message box
// are walked in every language: every visible control lies inside its parent's client area, no two siblings
// overlap unless the layout means them to, and every caption fits its control in the control's own font.
#include <gtest/gtest.h>
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/Text.h"
#include "ui/CookiesWindow.h"
#include "ui/MessageBox.h"
#include "ui/Wnd.h"
#include "support/AppHarness.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// The prefix's DPI, as winerun was asked to set it.
const int kDpi = [] {
    const char* dpi = getenv("VELLORAN_DPI");
    return dpi && atoi(dpi) > 0 ? atoi(dpi) : 144;
}();

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Name(HWND hwnd) {
    std::ostringstream out;
    std::wstring cls = ClassOf(hwnd), text = TextOf(hwnd);
    out << std::string(cls.begin(), cls.end()) << " #" << GetDlgCtrlID(hwnd) << " \"";
    for (wchar_t c : text) out << (c < 128 ? static_cast<char>(c) : '?');
    out << "\"";
    return out.str();
}

RECT RectIn(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

bool IsButtonKind(HWND hwnd, LONG_PTR kind) {
    return ClassOf(hwnd) == L"Button" && (Style(hwnd) & BS_TYPEMASK) == kind;
}

// Siblings that share room on purpose: a frame or a tab around what it groups, the stacked browser panels,
// and the controls that stand in the scheduling options' captions.
bool MeantToOverlap(HWND a, HWND b) {
    for (auto [outer, inner] : {std::pair{a, b}, std::pair{b, a}}) {
        const bool container = IsButtonKind(outer, BS_GROUPBOX) || ClassOf(outer) == WC_TABCONTROLW;
        if (container && Contains(RectIn(outer, GetParent(outer)), RectIn(inner, GetParent(inner)))) return true;
    }
    if (ClassOf(a) == L"VelloranPage" && ClassOf(b) == L"VelloranPage") return true;
    const int ids[2] = {GetDlgCtrlID(a), GetDlgCtrlID(b)};
    const struct {
        int option, inside;
    } inCaption[] = {
        {OptionsPage::kIdOptScheduling + 0, OptionsPage::kIdTime},
        {OptionsPage::kIdOptScheduling + 2, OptionsPage::kIdMinutes},
        {OptionsPage::kIdOptScheduling + 2, OptionsPage::kIdUpDown},
    };
    for (const auto& pair : inCaption)
        if ((ids[0] == pair.option && ids[1] == pair.inside) || (ids[1] == pair.option && ids[0] == pair.inside))
            return true;
    return false;
}

// The room a caption needs beside its text: the box or round mark before it, a frame's indent, a button's
// edges. 0: a control without a caption to measure.
struct CaptionRoom {
    int beside;     // units of width besides the text
    bool wraps;     // the text may wrap onto more lines within the control's height
    bool measured;  // false: nothing to measure
};

CaptionRoom RoomFor(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    if (cls == L"VelloranCheckBox") return {19, false, true};
    if (cls == L"VelloranButton") return {8, true, true};
    if (cls == L"Button") {
        if (IsButtonKind(hwnd, BS_GROUPBOX)) return {16, false, true};
        if (IsButtonKind(hwnd, BS_AUTORADIOBUTTON) || IsButtonKind(hwnd, BS_RADIOBUTTON)) return {20, false, true};
        return {8, false, true};
    }
    if (cls == L"Static") {
        const LONG_PTR type = Style(hwnd) & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return {0, false, false};
        // A link is one line, centred on its height.
        return {0, !(Style(hwnd) & SS_CENTERIMAGE), true};
    }
    return {0, false, false};
}

// Collects what is wrong with the controls under `parent`, into `faults`.
void Walk(HWND parent, std::vector<std::string>& faults) {
    RECT client;
    GetClientRect(parent, &client);
    std::vector<HWND> shown;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) shown.push_back(child);

    for (HWND child : shown) {
        const RECT r = RectIn(child, parent);
        if (!Contains(client, r))
            faults.push_back(Name(child) + " outside " + Name(parent) + " (" + std::to_string(r.right) + "x" +
                             std::to_string(r.bottom) + " in " + std::to_string(client.right) + "x" +
                             std::to_string(client.bottom) + ")");

        const CaptionRoom room = RoomFor(child);
        const std::wstring text = TextOf(child);
        if (room.measured && !text.empty()) {
            RECT inside;
            GetClientRect(child, &inside);
            HDC dc = GetDC(child);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
            const UINT prefix = (ClassOf(child) == L"Static" && (Style(child) & SS_NOPREFIX)) ? DT_NOPREFIX : 0;
            const int width = inside.right - Scale(room.beside, kDpi);
            RECT need = {0, 0, width, 0};
            if (room.wraps) {
                DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | prefix);
                if (need.bottom > inside.bottom || need.right > width)
                    faults.push_back(Name(child) + " needs " + std::to_string(need.right) + "x" +
                                     std::to_string(need.bottom) + ", has " + std::to_string(width) + "x" +
                                     std::to_string(inside.bottom));
            } else {
                DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE | prefix);
                if (need.right > width || need.bottom > inside.bottom)
                    faults.push_back(Name(child) + " needs " + std::to_string(need.right) + "x" +
                                     std::to_string(need.bottom) + ", has " + std::to_string(width) + "x" +
                                     std::to_string(inside.bottom));
            }
            SelectObject(dc, old);
            ReleaseDC(child, dc);
        }
    }

    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT a = RectIn(shown[i], parent), b = RectIn(shown[j], parent), both;
            if (IntersectRect(&both, &a, &b) && !MeantToOverlap(shown[i], shown[j]))
                faults.push_back(Name(shown[i]) + " overlaps " + Name(shown[j]));
        }

    // Into the windows whose children are laid out here; a standard control's own parts are its business.
    for (HWND child : shown) {
        const std::wstring cls = ClassOf(child);
        if (cls == L"VelloranPage" || cls == L"VelloranPluginList") Walk(child, faults);
    }
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    return all;
}

class DpiLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SetLanguage(GetParam());
        vt::ResetSettingsStore();
        TheLog().Clear();
        vl::Run() = RunState{};
        TheSettings() = Settings{};
        MainWindow::Options options;
        options.quitWhenGone = false;
        window = MainWindow::Create(GetModuleHandleW(nullptr), options);
        ASSERT_TRUE(window);
        vt::PumpMessages();
    }
    void TearDown() override {
        window.reset();
        vt::PumpMessages();
    }
    void Command(int id, int code = BN_CLICKED) {
        SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, code), 0);
        vt::PumpMessages();
    }
    std::unique_ptr<MainWindow> window;
};

TEST_P(DpiLayoutTest, TheWindowsAreAtThePrefixDpi) {
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), kDpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), kDpi);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(WindowDpi(window->hwnd()), kDpi);
    // The client area is the 96-DPI one scaled: 825 by 598 units.
    RECT client;
    GetClientRect(window->hwnd(), &client);
    EXPECT_EQ(client.right, Scale(825, kDpi));
    EXPECT_EQ(client.bottom, Scale(598, kDpi));
}

TEST_P(DpiLayoutTest, EveryPageAndPanelFits) {
    struct Shown {
        int command;
        int code;
        const char* what;
    } views[] = {
        {MainWindow::kIdLinkFirst + 0, STN_CLICKED, "main page"},
        {MainWindow::kIdLinkFirst + 1, STN_CLICKED, "Windows histories"},
        {MainWindow::kIdLinkFirst + 2, STN_CLICKED, "browsers: IE panel"},
        {BrowsersPage::kIdLabelFirst + BrowsersPage::kMozilla, STN_CLICKED, "browsers: Mozilla panel"},
        {BrowsersPage::kIdLabelFirst + BrowsersPage::kChrome, STN_CLICKED, "browsers: Chrome panel"},
        {BrowsersPage::kIdLabelFirst + BrowsersPage::kOpera, STN_CLICKED, "browsers: Opera panel"},
        {MainWindow::kMnuNetscape, BN_CLICKED, "Netscape histories"},
        {MainWindow::kMnuSecureDeletion, BN_CLICKED, "secure deletion"},
        {MainWindow::kIdLinkFirst + 3, STN_CLICKED, "plug-ins"},
        {MainWindow::kIdLinkFirst + 4, STN_CLICKED, "options"},
    };
    for (const Shown& view : views) {
        Command(view.command, view.code);
        std::vector<std::string> faults;
        Walk(window->hwnd(), faults);
        EXPECT_TRUE(faults.empty()) << view.what << ":" << Joined(faults);
    }
    // Kept in Velloran.ini, the options page says so, in a longer text.
    ASSERT_TRUE(vt::WriteFileBytes("C:\\velloran\\Velloran.ini", ""));
    ChooseSettingsStoreForTesting();
    window->Activate();
    Command(MainWindow::kIdLinkFirst + 4, STN_CLICKED);
    std::vector<std::string> portable;
    Walk(window->hwnd(), portable);
    EXPECT_TRUE(portable.empty()) << "options, portable:" << Joined(portable);
    DeleteFileW(L"C:\\velloran\\Velloran.ini");
    ChooseSettingsStoreForTesting();
    window->Activate();

    // A run shows the progress strip beside its caption; it must stay clear of it.
    window->runObserver().StartProgress();
    Command(MainWindow::kIdLinkFirst + 0, STN_CLICKED);
    std::vector<std::string> faults;
    Walk(window->hwnd(), faults);
    EXPECT_TRUE(faults.empty()) << "main page while running:" << Joined(faults);
    window->runObserver().StopProgress();
}

// A caption left in its built-in English is never measured in the language walked: the never-delete group
// must show the language's texts before its fit means anything.
TEST_P(DpiLayoutTest, TheNeverDeleteGroupSpeaksTheLanguage) {
    Command(MainWindow::kMnuSecureDeletion);
    HWND page = nullptr;
    for (HWND child = GetWindow(window->hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, SecureDeletionPage::kIdFrameKeep)) page = child;
    ASSERT_TRUE(page);
    const std::pair<int, const char*> captions[] = {{SecureDeletionPage::kIdFrameKeep, "KESH_KeepTitle"},
                                                    {SecureDeletionPage::kIdKeepAddFile, "KESH_KeepAddFile"},
                                                    {SecureDeletionPage::kIdKeepAddDir, "KESH_KeepAddDir"},
                                                    {SecureDeletionPage::kIdKeepAddKey, "KESH_KeepAddKey"},
                                                    {SecureDeletionPage::kIdKeepRemove, "KESH_KeepRemove"}};
    for (const auto& [id, key] : captions) {
        ASSERT_FALSE(LangText(key).empty()) << key;
        EXPECT_EQ(TextOf(GetDlgItem(page, id)), Widen(LangText(key))) << key;
    }
}

TEST_P(DpiLayoutTest, TheLogColumnsAndTheCookieManagerAndMessageBoxFit) {
    // The log's columns follow the DPI.
    HWND log = window->logList().hwnd();
    EXPECT_EQ(ListView_GetColumnWidth(log, 0), MulDiv(4500, kDpi, 1440));
    EXPECT_EQ(ListView_GetColumnWidth(log, 1), MulDiv(4000, kDpi, 1440));

    struct Dialog {
        const char* what;
        HWND (*make)(HWND owner);
    } dialogs[] = {
        {"cookie manager", [](HWND owner) { return CreateCookieWindow(owner); }},
        {"message box",
         [](HWND owner) {
             // The notice the program shows in it.
             const std::string message = "Velloran" + LangText("KESH_SMode") + "\r\n" + LangText("KESH_PB");
             MessBox* box = MessBox::Create(owner, LangText("KESH_HKInfo"), message);
             return box ? box->hwnd() : nullptr;
         }},
    };
    for (const Dialog& d : dialogs) {
        HWND hwnd = d.make(window->hwnd());
        ASSERT_TRUE(hwnd) << d.what;
        std::vector<std::string> faults;
        Walk(hwnd, faults);
        EXPECT_TRUE(faults.empty()) << d.what << ":" << Joined(faults);
        DestroyWindow(hwnd);
        vt::PumpMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DpiLayoutTest, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
