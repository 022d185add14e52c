#include "app/MainWindow.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>

#include "app/Manifest.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "cookies/CookieManager.h"
#include "core/DebugLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"
#include "platform/ShellOpen.h"
#include "registry/Registry.h"
#include "ui/AppIcon.h"
#include "ui/CommonControls.h"
#include "ui/Skin.h"
#include "ui/controls/Factory.h"
#include "ui/ListActions.h"

namespace vl {

namespace {

constexpr char kModule[] = "frmMain";
constexpr wchar_t kClass[] = L"VelloranMain";
constexpr char kAppPathKey[] = "Software\\Quorvane Zirovir";

// Panel and window geometry: twips where the layout gives them, 96-DPI units (ui/Wnd.h) elsewhere.
constexpr int kPageLeftTwips = 3195, kPageTopTwips = 2430;
constexpr int kPageWidth = 600, kPageHeight = 380;
constexpr int kMargin = 12, kHeaderHeight = 112, kEntryPitch = 46, kButtonHeight = 32;
constexpr COLORREF kHeaderColor = RGB(255, 255, 255);

struct MenuName {
    int id;
    const char* name;
};
// Every menu entry in the window's order; separators carry no name and keep no caption.
constexpr MenuName kMenus[] = {
    {MainWindow::kMnuMain, "mnuMain"},
    {MainWindow::kMnuStartCleaning, "mnuStartCleaning"},
    {MainWindow::kMnuExit, "mnuExit"},
    {MainWindow::kMnuSettings, "mnuSettings"},
    {MainWindow::kMnuCleanSettings, "mnuCleanSettings"},
    {MainWindow::kMnuAdvanced, "mnuAdvanced"},
    {MainWindow::kMnuPlugins, "mnuPlugins"},
    {MainWindow::kMnuWindows, "mnuWindows"},
    {MainWindow::kMnuPanic, "mnuPanic"},
    {MainWindow::kMnuHideOmbrix, "mnuHideOmbrix"},
    {MainWindow::kMnuMinimizeWindows, "mnuMinimizeWindows"},
    {MainWindow::kMnuLogoff, "mnuLogoff"},
    {MainWindow::kMnuShutDown, "mnuShutDown"},
    {MainWindow::kMnuNetscape, "mnuNetscape"},
    {MainWindow::kMnuSecureDeletion, "mnuSecureDeletion"},
    {MainWindow::kMnuRightClick, "mnuRightClick"},
    {MainWindow::kMnuOpen, "mnuOpen"},
    {MainWindow::kMnuRCCleaning, "mnuRCCleaning"},
    {MainWindow::kMnuRCExit, "mnuRCExit"},
    {MainWindow::kMnuRCPanic, "mnuRCPanic"},
    {MainWindow::kMnuRCMinAllWind, "mnuRCMinAllWind"},
    {MainWindow::kMnuRCLogoff, "mnuRCLogoff"},
    {MainWindow::kMnuRCShutDown, "mnuRCShutDown"},
};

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

// The captions the language table gives, in the order they are applied: check boxes, buttons (the
// clear-log button twice), frames, labels, links, option buttons.
struct Caption {
    int id;
    std::string key;
};
std::vector<Caption> CaptionOrder() {
    std::vector<Caption> order;
    auto array = [&](int first, int count, const char* key) {
        for (int i = 0; i < count; ++i) order.push_back({first + i, key + std::to_string(i)});
    };
    array(WindowsHistoriesPage::kIdCleanSettings, WindowsHistoriesPage::kBoxes, "KESH_Clean");
    array(BrowsersPage::kIdIESettings, 8, "KESH_IESet");
    array(NetscapePage::kIdNetScape, NetscapePage::kBoxes, "KESH_NetSet");
    order.push_back({OptionsPage::kIdScheduling, "KESH_SchedCap"});
    array(OptionsPage::kIdStartup, 4, "KESH_StartSet");
    const Caption buttons[] = {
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
        {MainPage::kIdClearLog, "KESH_Cmd3"},
        {WindowsHistoriesPage::kIdFrame1, "KESH_Frm1"},
        {BrowsersPage::kIdPanelFirst + BrowsersPage::kIE, "KESH_Frm2"},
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
        {MainWindow::kIdLinkFirst + 1, "KESH_WinHist"},
        {MainWindow::kIdLinkFirst + 2, "KESH_IEHist"},
        {MainWindow::kIdLinkFirst + 0, "KESH_Main"},
        {MainWindow::kIdLinkFirst + 4, "KESH_Opt"},
        {MainWindow::kIdLinkFirst + 3, "KESH_Plugin"},
    };
    order.insert(order.end(), std::begin(buttons), std::end(buttons));
    array(SecureDeletionPage::kIdDelLevel, 3, "KESH_DelSet");
    array(OptionsPage::kIdOptScheduling, 3, "KESH_SHCSet");
    return order;
}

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

bool IsEditControl(HWND hwnd) {
    wchar_t name[16] = {};
    return hwnd && GetClassNameW(hwnd, name, 16) && _wcsicmp(name, L"Edit") == 0;
}

void Log(const char* message, const char* procedure) { DebugLog(message, procedure, kModule); }

// Runs one step of a lifecycle phase; a failing step is skipped and the next one runs.
template <typename Fn>
void Step(const char* procedure, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        try {
            DebugLog(std::string("error occured.. ") + e.what(), procedure, kModule);
        } catch (...) {
        }
    } catch (...) {
        try {
            DebugLog("error occured.. ", procedure, kModule);
        } catch (...) {
        }
    }
}

// Captions are set one by one; one that fails leaves the others.
template <typename Fn>
void Quietly(Fn&& fn) {
    try {
        fn();
    } catch (...) {
    }
}

// A later start's hand-over (WM_COPYDATA), and the window's note to itself to take it once the sender's
// call has returned (taking it may ask a question).
constexpr ULONG_PTR kHandOverData = 0x564C5348;
constexpr UINT kHandOverMessage = WM_APP + 2;

// The shell announces itself with this when it starts (again): every program adds its icon anew.
UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// While the Windows session ends nothing may wait for a person: a question gets its safe answer and a
// notice goes to the debug log instead of the screen.
class SessionEndDialogs : public Dialogs {
public:
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        Quietly([&] { DebugLog("not shown at session end: " + caption + ": " + text, "form Query unload", kModule); });
        switch (flags & MB_TYPEMASK) {
            case MB_YESNO:
                return IDNO;
            case MB_OK:
                return IDOK;
            default:
                return IDCANCEL;
        }
    }
    std::string OpenFile(const std::string&, unsigned) override { return {}; }
    std::optional<std::string> SaveFile(const std::string&) override { return std::nullopt; }
    std::string PickFolder(const std::string&) override { return {}; }
    void OpenAddress(const std::string&) override {}
};

bool IsOwnWindow(HWND hwnd) {
    if (!hwnd) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid == GetCurrentProcessId();
}

// Message boxes and common dialogs: returning from them is no return to the main window.
bool IsSystemDialog(HWND hwnd) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return wcscmp(name, L"#32770") == 0;
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance, const Options& options) {
    Initialize();

    std::unique_ptr<MainWindow> window(new MainWindow(options));
    WndClass cls = {kClass, GetSysColorBrush(COLOR_BTNFACE)};
    cls.icon = LoadAppIcon();
    cls.instance = instance;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    if (!window->CreateWnd(cls, WS_EX_CONTROLPARENT, style, "Velloran", {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, nullptr))
        return nullptr;

    window->Load();
    if (!window->alive()) return window;
    if (TheSettings().Get(kStartup, "LoadMin") != "1") {
        ShowWindow(window->hwnd(), options.show);
        UpdateWindow(window->hwnd());
    }
    return window;
}

bool MainWindow::HandOver(const std::string& argument) {
    std::wstring text = Widen(argument);
    COPYDATASTRUCT data = {kHandOverData, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), text.data()};
    // The first start may still be making its window: a few seconds for it to come.
    for (int attempt = 0; attempt < 50; ++attempt) {
        for (HWND w = FindWindowExW(nullptr, nullptr, kClass, nullptr); w;
             w = FindWindowExW(nullptr, w, kClass, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == GetCurrentProcessId()) continue;
            // This start is what the user just did: it may hand the foreground on to the window it wakes.
            AllowSetForegroundWindow(pid);
            DWORD_PTR answer = FALSE;
            if (SendMessageTimeoutW(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                                    &answer) &&
                answer == TRUE)
                return true;
        }
        Sleep(100);
    }
    return false;
}

void MainWindow::TakeHandOvers() {
    if (!loaded_ || unloaded_ || takingHandOvers_ || !hwnd()) return;
    takingHandOvers_ = true;
    if (bringForward_) {
        bringForward_ = false;
        Quietly([&] {
            // Wherever the program was (in the tray, hidden on purpose): back, and in front with whatever
            // window of it is open (a question, the cookie manager).
            BringBack();
            HWND front = GetLastActivePopup(hwnd());
            SetForegroundWindow(front ? front : hwnd());
        });
    }
    // Files wait while a run goes or one of the program's windows or questions is open: the run's end or
    // the window's return takes them.
    while (!handOvers_.empty() && !unloaded_ && !busy_ && IsWindowEnabled(hwnd())) {
        const std::string argument = Trim(handOvers_.front());
        handOvers_.erase(handOvers_.begin());
        if (argument.compare(0, 3, "/sh") != 0) continue;
        const std::string paths = Trim(argument.substr(3));
        Quietly([&] {
            if (!paths.empty()) QueueOrEraseFiles(paths);
            securePage_.ShowLists();
        });
    }
    takingHandOvers_ = false;
}

void MainWindow::PaintNow() {
    if (hwnd() && IsWindowVisible(hwnd())) RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

MainWindow::~MainWindow() {
    Destroy();
    for (HFONT font : {font_, headerFont_, headingFont_})
        if (font) DeleteObject(font);
    if (menus_) DestroyMenu(menus_);
    if (trayMenu_) DestroyMenu(trayMenu_);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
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

// ---- Initialization ------------------------------------------------------------------------------

void MainWindow::Initialize() {
    try {
        DebugLogStart();
    } catch (...) {
    }
    try {
        Log("Application start", "form_Initialize");
        Log("call makenewmanifest", "form init");
        WriteManifest();
        Log("use XP theme", "form_Initialize");
        if (!InitCommonControlClasses(ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES))
            throw std::runtime_error("InitCommonControlsEx");
    } catch (...) {
        try {
            Log("error occured.. ", "form_Initialize");
            WriteManifest();
        } catch (...) {
        }
    }
}

// ---- Frame ---------------------------------------------------------------------------------------

void MainWindow::CreateControls() {
    // Laid out in units; every control is scaled to the window's DPI at the end.
    const int dpi = WindowDpi(hwnd());
    font_ = CreateMessageFont(dpi);
    headerFont_ = MakeFont(L"Verdana", 13, FW_BOLD, dpi);
    headingFont_ = MakeFont(L"Georgia", 16, FW_BOLD, dpi);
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
            reinterpret_cast<LPARAM>(font_));
    }
    SendMessageW(control(kIdLabel1), WM_SETFONT, reinterpret_cast<WPARAM>(headerFont_), FALSE);
    SendMessageW(control(kIdSectionHeading), WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_), FALSE);
    // Esc stops a run whichever control has the focus: the run pumps messages itself, so no dialog key
    // handling or accelerator would see the key.
    SetMessageFilter([this](const MSG& msg) {
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || unloaded_ || !busy_ || !hwnd()) return false;
        if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
        OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    });
}

void MainWindow::CreateMenus() {
    // No menu is ever on the window: the top-level menus are hidden, two of them serve as pop-ups.
    menus_ = CreateMenu();
    auto popup = [](HMENU bar, int id, const wchar_t* caption) {
        HMENU menu = CreatePopupMenu();
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
        item.wID = id;
        item.hSubMenu = menu;
        item.dwTypeData = const_cast<wchar_t*>(caption);
        InsertMenuItemW(bar, GetMenuItemCount(bar), TRUE, &item);
        return menu;
    };
    HMENU action = popup(menus_, kMnuMain, L"Action");
    AppendMenuW(action, MF_STRING, kMnuStartCleaning, L"Start cleaning\tF5");
    AppendMenuW(action, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(action, MF_STRING, kMnuExit, L"E&xit\tCtrl+X");
    HMENU settings = popup(menus_, kMnuSettings, L"Settings");
    AppendMenuW(settings, MF_STRING, kMnuCleanSettings, L"Windows histories");
    AppendMenuW(settings, MF_STRING, kMnuAdvanced, L"Advanced settings");
    AppendMenuW(settings, MF_STRING, kMnuPlugins, L"Plugins");

    toolsMenu_ = popup(menus_, kMnuWindows, L"Tools");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuPanic, L"Hide this program and minimize all windows");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuHideOmbrix, L"Hide this program");
    AppendMenuW(toolsMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(toolsMenu_, MF_STRING, kMnuMinimizeWindows, L"Minimize all windows");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuLogoff, L"Log off user");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuShutDown, L"Shut down Windows");
    // The two pages no link shows.
    AppendMenuW(toolsMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(toolsMenu_, MF_STRING, kMnuNetscape, L"Netscape histories...");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuSecureDeletion, L"Secure deletion...");

    trayMenu_ = CreateMenu();
    HMENU tray = popup(trayMenu_, kMnuRightClick, L"Right Click Menu");
    AppendMenuW(tray, MF_STRING, kMnuOpen, L"Open");
    AppendMenuW(tray, MF_STRING, kMnuRCCleaning, L"Perform cleaning");
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_STRING, kMnuRCPanic, L"Hide this program");
    AppendMenuW(tray, MF_STRING, kMnuRCMinAllWind, L"Minimize all windows");
    AppendMenuW(tray, MF_STRING, kMnuRCLogoff, L"Log off User");
    AppendMenuW(tray, MF_STRING, kMnuRCShutDown, L"Shutdown Windows");
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_STRING, kMnuRCExit, L"E&xit");

    ACCEL keys[] = {{FVIRTKEY, VK_F5, static_cast<WORD>(kMnuStartCleaning)},
                    {FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(kMnuExit)}};
    accelerators_ = CreateAcceleratorTableW(keys, 2);
}

bool MainWindow::HandleAccelerator(MSG& msg) {
    if (!hwnd() || !accelerators_ || (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd))) return false;
    // Ctrl+X in a text box cuts text there; it does not end the program.
    if (IsEditControl(GetFocus()) && msg.message == WM_KEYDOWN && msg.wParam == 'X') return false;
    return ::TranslateAcceleratorW(hwnd(), accelerators_, &msg) != 0;
}

void MainWindow::RunStarted() {
    if (unloaded_ || !hwnd()) return;
    busy_ = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    EnableWindow(control(kIdAbort), TRUE);
    // One run at a time, and the buttons say so.
    EnableWindow(control(kIdStart), FALSE);
    EnableWindow(control(kIdPreview), FALSE);
    mainPage_.ShowLogButtons(false);
    // Esc reaches the abort through the log list while the run yields.
    if (IsWindowVisible(hwnd()) && GetActiveWindow() == hwnd()) SetFocus(mainPage_.log().hwnd());
    // The first cleaner may keep the loop away for a while: the page shows its log and buttons first.
    PaintNow();
}

void MainWindow::RunFinished(const RunSummary&) {
    if (unloaded_ || !hwnd()) return;
    busy_ = false;
    // The last rows show as the run ends, not at the list's next catch-up.
    mainPage_.log().Flush();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EnableWindow(control(kIdAbort), FALSE);
    EnableWindow(control(kIdStart), TRUE);
    EnableWindow(control(kIdPreview), TRUE);
    mainPage_.ShowLogButtons(true);
    EnableWindow(hwnd(), TRUE);
    // A run empties the secure-deletion lists as it erases them.
    securePage_.ShowLists();
    // What later starts handed over during the run.
    if (!handOvers_.empty()) PostMessageW(hwnd(), kHandOverMessage, 0, 0);
}

void MainWindow::ShowLogPage() {
    if (unloaded_ || !hwnd()) return;
    // The settings are saved next: the minutes box must hold what is saved.
    Quietly([&] { optionsPage_.CommitMinutes(); });
    // The log page stays up when it is on show already: hiding it first would blank the page area.
    for (Page* page : pages_)
        if (page != &mainPage_ && page->hwnd()) ShowWindow(page->hwnd(), SW_HIDE);
    for (HWND link : links_)
        if (link) EnableWindow(link, TRUE);
    EnableWindow(links_[0], FALSE);
    ShowPage(MainPage::kIndex);
    PaintNow();
}

void MainWindow::StartProgress() {
    if (!unloaded_) mainPage_.progress().Start();
}

void MainWindow::StopProgress() {
    if (!unloaded_) mainPage_.progress().Stop();
}

void MainWindow::RunAndTell() {
    RunContext run;
    run.observer = this;
    RunSummary summary = RunCleaning(run);
    if (summary.ran) ShowRunEndMessage(summary);
}

void MainWindow::ApplyMainWindowTexts() {
    if (!hwnd()) return;
    for (const Caption& caption : CaptionOrder())
        Quietly([&] { controls::SetCaption(control(caption.id), LangText(caption.key)); });
    // The image buttons say what their links say, for whoever reads the window.
    for (int i = 0; i < kLinkCount; ++i)
        Quietly([&] { controls::SetCaption(images_[i], controls::Caption(links_[i])); });
    Quietly([&] { mainPage_.ApplyTexts(); });
    Quietly([&] { securePage_.ApplyTexts(); });
    Quietly([&] { pluginsPage_.ApplyTexts(); });
    Quietly([&] { optionsPage_.ApplyTexts(); });
    Quietly([&] { controls::SetCaption(hwnd(), LangText("TTL_Kesh")); });
    for (const MenuName& menu : kMenus) {
        Quietly([&] {
            std::wstring text = Widen(LangText(std::string("KESH_") + menu.name));
            // The hidden Action menu shows its keys beside its entries, should it ever be shown.
            if (menu.id == kMnuStartCleaning) text += L"\tF5";
            if (menu.id == kMnuExit) text += L"\tCtrl+X";
            MENUITEMINFOW item = {sizeof item};
            item.fMask = MIIM_STRING;
            item.dwTypeData = text.data();
            if (!SetMenuItemInfoW(menus_, menu.id, FALSE, &item)) SetMenuItemInfoW(trayMenu_, menu.id, FALSE, &item);
        });
    }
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

void MainWindow::ShowToolsMenu() {
    POINT pt;
    GetCursorPos(&pt);
    TrackPopupMenu(toolsMenu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd(), nullptr);
}

void MainWindow::OpenHelp() {
    OpenDocument(hwnd(), JoinPath(JoinPath(ExeFolder(), "help"), "Help.htm"), SW_SHOWMAXIMIZED);
}

// ---- Load ----------------------------------------------------------------------------------------

void MainWindow::Load() {
    const char* const proc = "form load";
    Step(proc, [&] {
        Log("loadding lang. in from load", proc);
        ApplyMainWindowTexts();
    });
    Step(proc, [&] {
        // A start-up value nothing of this program reads back: a failure to write it is no reason to stop.
        (void)CreateKey(HKEY_CURRENT_USER, kAppPathKey);
        (void)SetValue(HKEY_CURRENT_USER, kAppPathKey, "App.Path", JoinPath(ExeFolder(), Trim(ExeBaseName())) + ".exe",
                       REG_SZ);
    });
    Step(proc, [&] { mainPage_.log().MakeHeaderFlat(); });
    Step(proc, [&] { EnableListCheckBoxes(pluginsPage_.list().List()); });
    Step(proc, [&] { DoEvents(); });
    Step(proc, [&] {
        loading_.Show();
        Log("In between form loading", proc);
    });
    Step(proc, [&] {
        RECT rc;
        GetWindowRect(hwnd(), &rc);
        int left = (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2;
        int top = (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2;
        SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    Step(proc, [&] {
        Log("loadding gGetSetting", proc);
        ReadAllSettings();
    });
    Step(proc, [&] {
        Log("loadding Erasesettings", proc);
        LoadEraseSettings();
    });
    Step(proc, [&] {
        Log("loadding General Settings", proc);
        LoadGeneralSettings();
    });
    for (Page* page : pages_) Step(proc, [&] { page->ShowSettings(); });
    Step(proc, [&] {
        Log("loadding frmCookies", proc);
        LoadCookies();
    });
    Step(proc, [&] {
        Log("unloading frmLoading", proc);
        loading_.Unload();
    });
    Step(proc, [&] { mainPage_.log().SetColumnWidths(Page::Twips(4500, true), Page::Twips(4000, true)); });
    Step(proc, [&] {
        StartupInfo& info = TheStartupInfo();
        info.windowsVersionName = WindowsVersionName();
        info.userName = CurrentUserName();
        Log("Geting spceial folder path", proc);
        info.windowsFolder = WindowsFolderPath();
        info.localAppData = LocalAppDataOrFallback(LocalAppDataPath(), info.windowsFolder);
    });
    // The tray menu was never part of the menu bar.
    Step(proc, [&] { tray_.Fill(hwnd(), LoadAppIcon(GetSystemMetrics(SM_CXSMICON))); });
    Step(proc, [&] {
        tray_.Add();
        if (TheSettings().Get(kStartup, "LoadMin") == "1") ShowWindow(hwnd(), SW_HIDE);
    });
    Step(proc, [&] {
        if (TheSettings().Get(kStartup, "Startup") == "1") RunAndTell();
    });
    Step(proc, [&] { SetWindowTextW(hwnd(), L"Velloran"); });
    Step(proc, [&] { EnableWindow(control(kIdAbort), FALSE); });
    Step(proc, [&] {
        PlacePages();
        ShowPage(MainPage::kIndex);
    });
    loaded_ = true;
    // Later starts that came while the window loaded.
    if (!handOvers_.empty()) PostMessageW(hwnd(), kHandOverMessage, 0, 0);
}

// ---- Activation and resize -----------------------------------------------------------------------

void MainWindow::Activate() {
    ++activations_;
    const char* const proc = "form_Activate";
    Step(proc, [&] { Log("Languaze Module", proc); });
    Step(proc, [&] { ApplyMainWindowTexts(); });
    Step(proc, [&] {
        // The shell's hand-over: "/sh" and the paths to erase.
        std::string argument = Trim(options_.startupArgument);
        if (argument.compare(0, 3, "/sh") != 0) return;
        options_.startupArgument.clear();
        std::string paths = Trim(argument.substr(3));
        if (!paths.empty()) QueueOrEraseFiles(paths);
        // The queued files show on their page at once.
        securePage_.ShowLists();
    });
    Step(proc, [&] { LoadPlugins(); });
    Step(proc, [&] {
        ResetPages();
        ShowPage(MainPage::kIndex);
    });
    Step(proc, [&] { Log("going in out of function", proc); });
}

void MainWindow::Resize() {
    const char* const proc = "form_resize";
    Step(proc, [&] { Log("going in resize controls", proc); });
    Step(proc, [&] {
        PlacePages();
        ShowWindow(control(kIdStatusBar), SW_HIDE);
        EnableWindow(links_[0], FALSE);
    });
    Step(proc, [&] {
        // Minimizing never ends the program: the window lives on behind the tray icon.
        if (!IsIconic(hwnd())) return;
        ShowWindow(hwnd(), SW_HIDE);
        Log("going out resize controls", proc);
    });
}

// ---- Closing -------------------------------------------------------------------------------------

void MainWindow::QueryUnload(int mode) {
    const char* const proc = "form Query unload";
    Step(proc, [&] {
        if (mode == kUnloadSessionEnding && TheSettings().Get(kScheduling, "Shutdown") == "1") RunAtSessionEnd();
    });
    Step(proc, [&] {
        // Closing the window stops a run that is yielding; it ends at its next abort test.
        if (Run().running) Run().abort = true;
    });
    Step(proc, [&] { Log("clossing application", proc); });
}

void MainWindow::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    const char* const proc = "form unload";
    Step(proc, [&] { Log("unloading main form", proc); });
    Step(proc, [&] { optionsPage_.CommitMinutes(); });
    Step(proc, [&] { SaveAllSettings(); });
    Step(proc, [&] { tray_.Remove(); });
    Step(proc, [&] { StopAutomation(); });
    Step(proc, [&] { UnloadCookieManager(); });
    Step(proc, [&] {
        mainPage_.progress().Stop();
        mainPage_.log().Detach();
        SetMessageFilter(nullptr);
    });
}

void MainWindow::Close(int mode) {
    if (closing_ || !hwnd()) return;
    closing_ = true;
    QueryUnload(mode);
    // The tray icon's removal goes on while the window is taken down, instead of one waiting for the other
    // (each can take the shell or the window manager a moment); the unload then finds no icon to remove.
    // Unloaded while the window still shows, so that destroying it finds nothing left to do either.
    if (!unloaded_) tray_.RemoveWhileClosing();
    Unload();
    Destroy();
}

void MainWindow::CloseButtonClick() {
    Close(kUnloadByProgram);
    if (options_.quitWhenGone) PostQuitMessage(0);
}

// ---- Commands ------------------------------------------------------------------------------------

void MainWindow::ShowFromTray() {
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
}

void MainWindow::OnTrayEvent(UINT mouseMessage) {
    Log("I am in mouse move", "form mouse move");
    if (mouseMessage == WM_LBUTTONUP) {
        ShowFromTray();
    } else if (mouseMessage == WM_RBUTTONUP) {
        if (IsWindowVisible(hwnd()) && !IsIconic(hwnd())) return;
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow(hwnd());
        TrackPopupMenu(GetSubMenu(trayMenu_, 0), TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd(), nullptr);
        PostMessageW(hwnd(), WM_NULL, 0, 0);
    }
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
        if (code == STN_CLICKED) Navigate(id - kIdLinkFirst);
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
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            if (!data || data->dwData != kHandOverData || unloaded_) return FALSE;
            std::wstring text;
            if (data->lpData && data->cbData >= sizeof(wchar_t))
                text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0') text.pop_back();
            handOvers_.push_back(Narrow(text));
            bringForward_ = true;
            PostMessageW(hwnd(), kHandOverMessage, 0, 0);
            return TRUE;
        }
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
            if (LOWORD(wp) != WA_INACTIVE) {
                if (needsActivation_ && loaded_) {
                    needsActivation_ = false;
                    Activate();
                }
                // Back from another program, the keyboard is where the user left it, as in a dialog box.
                if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) && IsWindowVisible(lastFocus_) &&
                    IsWindowEnabled(lastFocus_) && !IsIconic(hwnd())) {
                    SetFocus(lastFocus_);
                    return 0;
                }
            } else {
                HWND other = reinterpret_cast<HWND>(lp);
                if (IsOwnWindow(other) && !IsSystemDialog(other)) needsActivation_ = true;
                HWND focus = GetFocus();
                lastFocus_ = focus && IsChild(hwnd(), focus) ? focus : nullptr;
            }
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
            if (wp) {
                SessionEndDialogs quiet;
                Dialogs* previous = &TheDialogs();
                SetDialogs(&quiet);
                Close(kUnloadSessionEnding);
                SetDialogs(previous);
            }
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
