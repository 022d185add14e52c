// The main window's frame: its header, side bar and command buttons, the pages and the navigation between
// them, the colours of the frame's own controls and the commands that reach the frame.
#include "app/MainWindow.h"

#include <commctrl.h>

#include "app/MainWindowParts.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "ui/AppIcon.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"

namespace vl {

using frame::kHandOverMessage;
using frame::Log;
using frame::Quietly;
using frame::Step;

namespace {

// Panel and window geometry: twips where the layout gives them, 96-DPI units (ui/Wnd.h) elsewhere.
constexpr int kPageLeftTwips = 3195, kPageTopTwips = 2430;
constexpr int kPageWidth = 600, kPageHeight = 380;
constexpr int kMargin = 12, kHeaderHeight = 112, kEntryPitch = 46, kButtonHeight = 32;
constexpr COLORREF kHeaderColor = RGB(255, 255, 255);

// The navigation links in their order: the page each shows, its caption's key, the page's heading and
// the keys of its image button's pictures.
struct Navigation {
    int page;
    const char* linkKey;
    const char* heading;
    const char* image;  // "main" gives "main1" and "main2"
};
constexpr Navigation kNavigation[MainWindow::kLinkCount] = {
    {MainPage::kIndex, "KESH_Main", "General", "main"},
    {WindowsHistoriesPage::kIndex, "KESH_WinHist", "Windows histories", "winHistory"},
    {BrowsersPage::kIndex, "KESH_IEHist", "IE histories", "IE"},
    {PluginsPage::kIndex, "KESH_Plugin", "Plugin's", "Plugin"},
    {OptionsPage::kIndex, "KESH_Opt", "Options", "Option"},
};
constexpr int kHelpEntry = MainWindow::kLinkCount;

HFONT MakeFont(const wchar_t* face, int points, int weight, int dpi) {
    LOGFONTW lf = {};
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = weight;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

// A page's heading in the language of the table; the designed English one when the table has none.
std::string HeadingText(const std::string& heading) {
    static const std::pair<const char*, const char*> kKeys[] = {
        {"General", "KESH_HdGeneral"},           {"Windows histories", "KESH_HdWinHist"},
        {"IE histories", "KESH_HdIE"},           {"Plugin's", "KESH_HdPlugins"},
        {"Options", "KESH_HdOptions"},           {"Netscape histories", "KESH_HdNetscape"},
        {"Secure deletion", "KESH_HdSecure"},
    };
    for (const auto& [english, key] : kKeys)
        if (heading == english) {
            std::string text = LangText(key);
            return text.empty() ? heading : text;
        }
    return heading;
}

// The shell announces itself with this when it starts (again): every program adds its icon anew.
UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

}  // namespace

void MainWindow::PaintNow() {
    if (hwnd() && IsWindowVisible(hwnd())) RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HWND MainWindow::control(int id) const {
    if (!hwnd()) return nullptr;
    if (HWND direct = GetDlgItem(hwnd(), id)) return direct;
    for (const Page* page : pages_)
        if (HWND inner = page->control(id)) return inner;
    return nullptr;
}

bool MainWindow::pageVisible(int index) const {
    return index >= 0 && index < kPageCount && pages_[index]->hwnd() &&
           (GetWindowLongPtrW(pages_[index]->hwnd(), GWL_STYLE) & WS_VISIBLE);
}

// ---- Frame ---------------------------------------------------------------------------------------

void MainWindow::CreateControls() {
    // Laid out in units; every control is scaled to the window's DPI at the end.
    const int dpi = WindowDpi(hwnd());
    font_.reset(CreateMessageFont(dpi));
    headerFont_.reset(MakeFont(L"Verdana", 13, FW_BOLD, dpi));
    headingFont_.reset(MakeFont(L"Georgia", 16, FW_BOLD, dpi));
    icon_ = LoadAppIcon(Scale(48, dpi));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadAppIcon(GetSystemMetrics(SM_CXSMICON))));
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadAppIcon()));

    const int pageLeft = TwipsToUnits(kPageLeftTwips), pageTop = TwipsToUnits(kPageTopTwips);
    const int buttonsTop = pageTop + kPageHeight + kMargin;
    const int clientWidth = pageLeft + kPageWidth + kMargin, clientHeight = buttonsTop + kButtonHeight + kMargin;
    RECT client = {0, 0, Scale(clientWidth, dpi), Scale(clientHeight, dpi)};
    CreateMenus();
    AdjustWindowRectEx(&client, GetWindowLongW(hwnd(), GWL_STYLE), FALSE, GetWindowLongW(hwnd(), GWL_EXSTYLE));
    SetWindowPos(hwnd(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT inside;
    GetClientRect(hwnd(), &inside);
    const int sideBarWidth = pageLeft - 2 * kMargin;
    sideBar_ = {0, Scale(kHeaderHeight, dpi), Scale(sideBarWidth, dpi), inside.bottom};

    // The header: the program's icon, the slogan and the heading of the page on show.
    controls::Picture(hwnd(), kIdIcon, icon_, {kMargin + 4, (kHeaderHeight - 48) / 2, 48, 48});
    controls::Label(hwnd(), kIdLabel1, "Protect your internet security and online privacy",
                    {kMargin + 68, 24, clientWidth - kMargin - 80, 60});
    controls::Label(hwnd(), kIdSectionHeading, HeadingText("General"),
                    {pageLeft, kHeaderHeight + 8, kPageWidth, pageTop - kHeaderHeight - 12});

    // The side bar: an image button with its link label per page, and the help image below them.
    const int linkLeft = kMargin + kSkinImageSize + 8, linkWidth = sideBarWidth - linkLeft - 8;
    for (int i = 0; i < kLinkCount; ++i) {
        const int y = pageTop + i * kEntryPitch;
        images_[i] = controls::ImageButton(hwnd(), kIdImageFirst + i, kNavigation[i].heading,
                                           SkinImage(std::string(kNavigation[i].image) + "1"),
                                           {kMargin, y, kSkinImageSize, kSkinImageSize});
        links_[i] = controls::Link(hwnd(), kIdLinkFirst + i, "", {linkLeft, y + 4, linkWidth, kSkinImageSize - 8});
    }
    controls::ImageButton(hwnd(), kIdHelpImage, "Help", SkinImage("help1"),
                          {kMargin, buttonsTop - 4, kSkinImageSize, kSkinImageSize});

    // The command buttons along the bottom, under the pages.
    struct ButtonDef {
        int id;
        const char* caption;
        int width;
    } buttons[] = {{kIdStart, "&Start cleaning", 130},
                   {kIdPreview, "&Preview", 90},
                   {kIdAbort, "Stop (Esc)", 100},
                   {kIdMode, "&Mode", 76},
                   {kIdHelp, "&Help", 76},
                   {kIdClose, "&Close", 76}};
    int x = pageLeft;
    for (const ButtonDef& b : buttons) {
        controls::PushButton(hwnd(), b.id, b.caption, {x, buttonsTop, b.width, kButtonHeight}, b.id == kIdStart);
        x += b.width + 10;
    }
    HWND status = controls::StatusBar(hwnd(), kIdStatusBar);
    ShowWindow(status, SW_HIDE);

    for (Page* page : pages_)
        page->Create(hwnd(), kIdPageFirst + page->index(), {pageLeft, pageTop, kPageWidth, kPageHeight});
    // Export writes what the window shows; an import is shown as the window shows a start.
    optionsPage_.saveAll = [] { SaveAllSettings(); };
    optionsPage_.reloadAll = [this] {
        ReadAllSettings();
        LoadGeneralSettings();
        for (Page* page : pages_) Step("settings import", [&] { page->ShowSettings(); });
    };
    ScaleChildren(hwnd(), dpi);

    if (font_) {
        EnumChildWindows(
            hwnd(),
            [](HWND child, LPARAM font) -> BOOL {
                SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(font_.get()));
    }
    SendMessageW(control(kIdLabel1), WM_SETFONT, reinterpret_cast<WPARAM>(headerFont_.get()), FALSE);
    SendMessageW(control(kIdSectionHeading), WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_.get()), FALSE);
    SetMessageFilter([this](const MSG& msg) { return OnLoopMessage(msg); });
}

void MainWindow::ApplyMainWindowTexts() {
    if (!hwnd()) return;
    const std::pair<int, const char*> captions[] = {
        {kIdAbort, "KESH_Cmd1"},  {kIdClose, "KESH_Cmd4"},    {kIdHelp, "KESH_Cmd8"},   {kIdMode, "KESH_Cmd11"},
        {kIdStart, "KESH_Cmd15"}, {kIdPreview, "KESH_Cmd16"}, {kIdLabel1, "KESH_Lbl1"},
    };
    for (const auto& [id, key] : captions) Quietly([&] { controls::SetCaption(control(id), LangText(key)); });
    for (int i = 0; i < kLinkCount; ++i)
        Quietly([&] {
            controls::SetCaption(links_[i], LangText(kNavigation[i].linkKey));
            // The image buttons say what their links say, for whoever reads the window.
            controls::SetCaption(images_[i], controls::Caption(links_[i]));
        });
    for (Page* page : pages_) Quietly([&] { page->ApplyTexts(); });
    Quietly([&] { controls::SetCaption(hwnd(), LangText("TTL_Kesh")); });
    ApplyMenuTexts();
}

// ---- Navigation ----------------------------------------------------------------------------------

void MainWindow::ResetPages() {
    for (Page* page : pages_)
        if (page->hwnd()) ShowWindow(page->hwnd(), SW_HIDE);
    for (HWND link : links_)
        if (link) EnableWindow(link, TRUE);
}

void MainWindow::ShowPage(int index) {
    if (index < 0 || index >= kPageCount || !pages_[index]->hwnd()) return;
    ShowWindow(pages_[index]->hwnd(), SW_SHOW);
}

void MainWindow::SetHeading(const std::string& heading) {
    controls::SetCaption(control(kIdSectionHeading), HeadingText(heading));
}

void MainWindow::Navigate(int link) {
    if (link < 0 || link >= kLinkCount) return;
    ResetPages();
    EnableWindow(links_[link], FALSE);
    ShowPage(kNavigation[link].page);
    SetHeading(kNavigation[link].heading);
}

void MainWindow::CyclePages(int step) {
    int current = -1;
    for (int i = 0; i < kLinkCount; ++i)
        if (pageVisible(kNavigation[i].page)) current = i;
    // From a page no link shows, the first (or last) linked page.
    const int next =
        current < 0 ? (step > 0 ? 0 : kLinkCount - 1) : ((current + step) % kLinkCount + kLinkCount) % kLinkCount;
    Navigate(next);
}

void MainWindow::ShowUnlinkedPage(int index, const char* heading) {
    ResetPages();
    ShowPage(index);
    SetHeading(heading);
}

Page* MainWindow::PageOwning(int id) const {
    for (Page* page : pages_)
        if (page->Owns(id)) return page;
    return nullptr;
}

void MainWindow::PlacePages() {
    const int dpi = WindowDpi(hwnd());
    const int left = Scale(TwipsToUnits(kPageLeftTwips), dpi), top = Scale(TwipsToUnits(kPageTopTwips), dpi);
    for (Page* page : pages_)
        SetWindowPos(page->hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Side bar, colours and background ------------------------------------------------------------

void MainWindow::SetHot(int entry, bool hot) {
    if (hot_[entry] == hot) return;
    hot_[entry] = hot;
    const std::string key = std::string(entry == kHelpEntry ? "help" : kNavigation[entry].image) + (hot ? "2" : "1");
    HWND image = entry == kHelpEntry ? control(kIdHelpImage) : images_[entry];
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(SkinImage(key)));
    if (entry != kHelpEntry) InvalidateRect(links_[entry], nullptr, TRUE);
}

void MainWindow::OnPointerOver(HWND over) {
    if (over == hwnd()) {
        // Over the window's own background: every entry back to normal.
        for (int entry = 0; entry <= kHelpEntry; ++entry) SetHot(entry, false);
        return;
    }
    for (int i = 0; i < kLinkCount; ++i)
        if (over == images_[i]) SetHot(i, true);
    if (over == control(kIdHelpImage)) SetHot(kHelpEntry, true);
}

LRESULT MainWindow::ControlColor(HDC dc, HWND ctl) {
    for (int i = 0; i < kLinkCount; ++i) {
        if (ctl != links_[i]) continue;
        SetTextColor(dc, hot_[i] ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SetBkColor(dc, hot_[i] ? kHighlightColor : kSideBarColor);
        return reinterpret_cast<LRESULT>(SolidBrush(hot_[i] ? kHighlightColor : kSideBarColor));
    }
    const int id = GetDlgCtrlID(ctl);
    if (GetParent(ctl) == hwnd() && (id == kIdLabel1 || id == kIdIcon)) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, kHeaderColor);
        return reinterpret_cast<LRESULT>(SolidBrush(kHeaderColor));
    }
    if (GetParent(ctl) == hwnd() && id == kIdSectionHeading) {
        SetTextColor(dc, kHeadingColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return 0;
}

void MainWindow::PaintBackground(HDC dc) {
    RECT rc;
    GetClientRect(hwnd(), &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    const int dpi = WindowDpi(hwnd()), headerHeight = Scale(kHeaderHeight, dpi);
    RECT header = {0, 0, rc.right, headerHeight};
    FillRect(dc, &header, SolidBrush(kHeaderColor));
    RECT rule = {0, headerHeight - Scale(3, dpi), rc.right, headerHeight};
    FillRect(dc, &rule, SolidBrush(kHighlightColor));
    FillRect(dc, &sideBar_, SolidBrush(kSideBarColor));
}

void MainWindow::OpenHelp() {
    TheDialogs().OpenDocument(hwnd(), JoinPath(JoinPath(ExeFolder(), "help"), "Help.htm"));
}

void MainWindow::OnCommand(int id, int code) {
    if (OnAutomationCommand(id)) return;
    switch (id) {
        case kIdStart:
        case kMnuStartCleaning:
        case kMnuRCCleaning: {
            RunContext run;
            run.observer = this;
            StartCleaningWithConfirmation(run);
            return;
        }
        case kIdPreview: {
            RunContext run;
            run.observer = this;
            StartPreview(run);
            return;
        }
        case kIdAbort:
        case IDCANCEL:
            if (IsWindowEnabled(control(kIdAbort))) AbortButtonClick(Run());
            return;
        case kIdClose:
            CloseButtonClick();
            return;
        case kMnuExit:
        case kMnuRCExit:
            Close(kUnloadByProgram);
            return;
        case kMnuOpen:
            ShowFromTray();
            return;
        case kIdMode:
            ShowToolsMenu();
            return;
        case kIdHelp:
            OpenHelp();
            return;
        case kMnuNetscape:
            ShowUnlinkedPage(NetscapePage::kIndex, "Netscape histories");
            return;
        case kMnuSecureDeletion:
            ShowUnlinkedPage(SecureDeletionPage::kIndex, "Secure deletion");
            return;
    }
    // A link, or its image button, which performs the link's click even while the link is disabled. A
    // link also reports being enabled or disabled (STN_ENABLE, STN_DISABLE): only a click switches.
    if (id >= kIdLinkFirst && id < kIdLinkFirst + kLinkCount) {
        if (code != STN_CLICKED) return;
        // Opened by keyboard, the link is disabled under the focus: the keyboard goes on to the page.
        const bool focused = GetFocus() == links_[id - kIdLinkFirst];
        Navigate(id - kIdLinkFirst);
        if (focused) KeepFocusOn(pages_[kNavigation[id - kIdLinkFirst].page]->hwnd());
        return;
    }
    if (id >= kIdImageFirst && id < kIdImageFirst + kLinkCount) {
        if (code == BN_CLICKED) Navigate(id - kIdImageFirst);
        return;
    }
    // A page's id sent to the frame (as a test or an accelerator does) is the page's business.
    if (Page* page = PageOwning(id)) page->OnCommand(id, code);
}

// ---- Window procedure ----------------------------------------------------------------------------

LRESULT MainWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == TaskbarCreatedMessage() && msg != 0) {
        if (loaded_ && !unloaded_) tray_.Restore();
        return 0;
    }
    switch (msg) {
        case WM_COPYDATA:
            return ReceiveHandOver(reinterpret_cast<const COPYDATASTRUCT*>(lp)) ? TRUE : FALSE;
        case kHandOverMessage:
            TakeHandOvers();
            return 0;
        case WM_ENABLE:
            // Back from one of the program's own windows: files handed over meanwhile.
            if (wp && !handOvers_.empty()) PostMessageW(hwnd(), kHandOverMessage, 0, 0);
            break;
        case WM_CREATE:
            CreateControls();
            StartAutomation();
            return 0;
        case WM_TIMER:
            if (wp == kTimerScheduler) SchedulerTick();
            if (wp == kTimerHotKeys) HotKeyTick();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lp);
            if (Page* page = PageOwning(static_cast<int>(header.idFrom))) return page->OnNotify(header);
            return 0;
        }
        case WM_ACTIVATE:
            if (OnActivate(wp, reinterpret_cast<HWND>(lp))) return 0;
            break;
        case WM_SHOWWINDOW:
            if (!wp) needsActivation_ = true;
            break;
        case WM_SIZE:
            if (loaded_) Resize();
            return 0;
        case WM_SETCURSOR:
            // Every control hands this to its parents first, so the frame sees what the pointer is over.
            if (HIWORD(lp) == WM_MOUSEMOVE) OnPointerOver(reinterpret_cast<HWND>(wp));
            if (busy_) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (LRESULT brush = ControlColor(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp))) return brush;
            break;
        case WM_ERASEBKGND:
            PaintBackground(reinterpret_cast<HDC>(wp));
            return TRUE;
        case WM_LBUTTONDOWN:
            // The window follows the pointer from anywhere on its background.
            Log("going in release capture", "form mousemove");
            ReleaseCapture();
            SendMessageW(hwnd(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            return 0;
        case kTrayCallbackMessage:
            OnTrayEvent(static_cast<UINT>(LOWORD(lp)));
            return 0;
        case WM_CLOSE:
            Close(kUnloadCloseBox);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;  // never refuses the end of the session
        case WM_ENDSESSION:
            // The shut-down cleaning runs only when the session really ends, and before we answer.
            if (wp) EndSession();
            return 0;
        case WM_DESTROY:
            Unload();
            return 0;
        case WM_NCDESTROY:
            links_ = {};
            images_ = {};
            if (options_.quitWhenGone) PostQuitMessage(0);
            break;
    }
    return DefaultProc(msg, wp, lp);
}

}  // namespace vl
