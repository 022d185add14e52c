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
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "ui/controls/Factory.h"
#include "ui/ListActions.h"

namespace vl {

namespace {

constexpr char kModule[] = "frmMain";
constexpr wchar_t kClass[] = L"VelloranMain";
constexpr char kAppPathKey[] = "Software\\Quorvane Zirovir";

// Panel and window geometry (twips where the layout gives them, pixels inside the panels).
constexpr int kPageLeftTwips = 3195, kPageTopTwips = 2430;
constexpr int kPageWidth = 600, kPageHeight = 380;

enum MenuId : int {
    kMnuMain = MainWindow::kIdMenuFirst,
    kMnuStartCleaning,
    kMnuExit,
    kMnuRightClick,
    kMnuOpen,
    kMnuRCCleaning,
    kMnuRCExit,
};

struct MenuName {
    int id;
    const char* name;
};
// Menu entries in their order; separators carry no name and keep no caption.
constexpr MenuName kMenus[] = {
    {kMnuMain, "mnuMain"},     {kMnuStartCleaning, "mnuStartCleaning"},
    {kMnuExit, "mnuExit"},     {kMnuRightClick, "mnuRightClick"},
    {kMnuOpen, "mnuOpen"},     {kMnuRCCleaning, "mnuRCCleaning"},
    {kMnuRCExit, "mnuRCExit"},
};

// The navigation links in their order: the page each shows, its caption's key and the page's heading.
struct Navigation {
    int page;
    const char* linkKey;
    const char* heading;
};
constexpr Navigation kNavigation[MainWindow::kLinkCount] = {
    {MainPage::kIndex, "KESH_Main", "General"},
    {WindowsHistoriesPage::kIndex, "KESH_WinHist", "Windows histories"},
    {BrowsersPage::kIndex, "KESH_IEHist", "IE histories"},
    {PluginsPage::kIndex, "KESH_Plugin", "Plugin's"},
    {OptionsPage::kIndex, "KESH_Opt", "Options"},
};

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
    cls.icon = LoadIconW(nullptr, IDI_APPLICATION);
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

MainWindow::~MainWindow() {
    Destroy();
    if (font_) DeleteObject(font_);
    if (trayMenu_) DestroyMenu(trayMenu_);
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

int MainWindow::Twips(int twips, bool horizontal) const {
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, horizontal ? LOGPIXELSX : LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return MulDiv(twips, dpi ? dpi : 96, 1440);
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
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        if (!InitCommonControlsEx(&icc)) throw std::runtime_error("InitCommonControlsEx");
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
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    icon_ = LoadIconW(nullptr, IDI_APPLICATION);

    const int pageLeft = Twips(kPageLeftTwips, true), pageTop = Twips(kPageTopTwips, false);
    RECT client = {0, 0, pageLeft + kPageWidth + 12, pageTop + kPageHeight + 12};
    CreateMenus();
    AdjustWindowRectEx(&client, GetWindowLongW(hwnd(), GWL_STYLE), TRUE, GetWindowLongW(hwnd(), GWL_EXSTYLE));
    SetWindowPos(hwnd(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const int width = pageLeft + kPageWidth, sideWidth = pageLeft - 30;
    controls::Label(hwnd(), kIdLabel1, "Protect your internet security and online privacy", {12, 10, width, 22});
    controls::Label(hwnd(), kIdLabel2, "", {12, 38, width, pageTop - 50});
    for (int i = 0; i < kLinkCount; ++i)
        links_[i] = controls::PushButton(hwnd(), kIdLinkFirst + i, "", {12, pageTop + i * 32, sideWidth, 28});
    const int buttonsTop = pageTop + kLinkCount * 32 + 24;
    controls::PushButton(hwnd(), kIdStart, "&Start cleaning", {12, buttonsTop, sideWidth, 32}, true);
    controls::PushButton(hwnd(), kIdAbort, "Stop (Esc)", {12, buttonsTop + 40, sideWidth, 32});
    controls::PushButton(hwnd(), kIdClose, "&Close", {12, buttonsTop + 80, sideWidth, 32});

    for (Page* page : pages_)
        page->Create(hwnd(), kIdPageFirst + page->index(), {pageLeft, pageTop, kPageWidth, kPageHeight});

    if (font_) {
        EnumChildWindows(
            hwnd(),
            [](HWND child, LPARAM font) -> BOOL {
                SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(font_));
    }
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
    menuBar_ = CreateMenu();
    HMENU action = CreatePopupMenu();
    AppendMenuW(action, MF_STRING, kMnuStartCleaning, L"Start cleaning");
    AppendMenuW(action, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(action, MF_STRING, kMnuExit, L"E&xit");
    MENUITEMINFOW item = {sizeof item};
    item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
    item.wID = kMnuMain;
    item.hSubMenu = action;
    item.dwTypeData = const_cast<wchar_t*>(L"Action");
    InsertMenuItemW(menuBar_, 0, TRUE, &item);
    SetMenu(hwnd(), menuBar_);

    // The tray menu lives outside the menu bar.
    trayMenu_ = CreatePopupMenu();
    HMENU tray = CreatePopupMenu();
    AppendMenuW(tray, MF_STRING, kMnuOpen, L"Open");
    AppendMenuW(tray, MF_STRING, kMnuRCCleaning, L"Perform cleaning");
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_STRING, kMnuRCExit, L"E&xit");
    item.wID = kMnuRightClick;
    item.hSubMenu = tray;
    item.dwTypeData = const_cast<wchar_t*>(L"Right Click Menu");
    InsertMenuItemW(trayMenu_, 0, TRUE, &item);
}

void MainWindow::RunStarted() {
    if (unloaded_ || !hwnd()) return;
    busy_ = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    EnableWindow(control(kIdAbort), TRUE);
    mainPage_.ShowLogButtons(false);
    // Esc reaches the abort through the log list while the run yields.
    if (IsWindowVisible(hwnd()) && GetActiveWindow() == hwnd()) SetFocus(mainPage_.log().hwnd());
}

void MainWindow::RunFinished(const RunSummary&) {
    if (unloaded_ || !hwnd()) return;
    busy_ = false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EnableWindow(control(kIdAbort), FALSE);
    mainPage_.ShowLogButtons(true);
    EnableWindow(hwnd(), TRUE);
}

void MainWindow::ShowLogPage() {
    if (unloaded_ || !hwnd()) return;
    ResetPages();
    EnableWindow(links_[0], FALSE);
    ShowPage(MainPage::kIndex);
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
    Quietly([&] { controls::SetCaption(control(kIdAbort), LangText("KESH_Cmd1")); });
    Quietly([&] { controls::SetCaption(control(kIdClose), LangText("KESH_Cmd4")); });
    Quietly([&] { controls::SetCaption(control(kIdStart), LangText("KESH_Cmd15")); });
    for (Page* page : pages_) Quietly([&] { page->ApplyTexts(); });
    Quietly([&] { controls::SetCaption(control(kIdLabel1), LangText("KESH_Lbl1")); });
    Quietly([&] { controls::SetCaption(control(kIdLabel2), LangText("KESH_Lbl2")); });
    for (int i = 0; i < kLinkCount; ++i)
        Quietly([&] { controls::SetCaption(links_[i], LangText(kNavigation[i].linkKey)); });
    Quietly([&] { controls::SetCaption(hwnd(), LangText("TTL_Kesh")); });
    for (const MenuName& menu : kMenus) {
        Quietly([&] {
            std::wstring text = Widen(LangText(std::string("KESH_") + menu.name));
            MENUITEMINFOW item = {sizeof item};
            item.fMask = MIIM_STRING;
            item.dwTypeData = text.data();
            if (!SetMenuItemInfoW(menuBar_, menu.id, FALSE, &item)) SetMenuItemInfoW(trayMenu_, menu.id, FALSE, &item);
        });
    }
    DrawMenuBar(hwnd());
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

void MainWindow::Navigate(int link) {
    ResetPages();
    EnableWindow(links_[link], FALSE);
    ShowPage(kNavigation[link].page);
}

Page* MainWindow::PageOwning(int id) const {
    for (Page* page : pages_)
        if (page->Owns(id)) return page;
    return nullptr;
}

void MainWindow::PlacePages() {
    const int left = Twips(kPageLeftTwips, true), top = Twips(kPageTopTwips, false);
    for (Page* page : pages_)
        SetWindowPos(page->hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Load ----------------------------------------------------------------------------------------

void MainWindow::Load() {
    const char* const proc = "form load";
    Step(proc, [&] {
        Log("loadding lang. in from load", proc);
        ApplyMainWindowTexts();
    });
    Step(proc, [&] {
        CreateKey(HKEY_CURRENT_USER, kAppPathKey);
        SetValue(HKEY_CURRENT_USER, kAppPathKey, "App.Path", JoinPath(ExeFolder(), Trim(ExeBaseName())) + ".exe",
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
    Step(proc, [&] { mainPage_.log().SetColumnWidths(Twips(4500, true), Twips(4000, true)); });
    Step(proc, [&] {
        StartupInfo& info = TheStartupInfo();
        info.windowsVersionName = WindowsVersionName();
        info.userName = CurrentUserName();
        Log("Geting spceial folder path", proc);
        info.windowsFolder = WindowsFolderPath();
        info.localAppData = LocalAppDataOrFallback(LocalAppDataPath(), info.windowsFolder);
    });
    // The tray menu was never part of the menu bar.
    Step(proc, [&] { tray_.Fill(hwnd(), icon_); });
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
        if (mode == kUnloadSessionEnding && TheSettings().Get(kScheduling, "Shutdown") == "1") RunAndTell();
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
    Step(proc, [&] { SaveAllSettings(); });
    Step(proc, [&] { tray_.Remove(); });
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
    switch (id) {
        case kIdStart:
        case kMnuStartCleaning:
        case kMnuRCCleaning: {
            RunContext run;
            run.observer = this;
            StartCleaningWithConfirmation(run);
            return;
        }
        case kIdAbort:
        case IDCANCEL:
            if (IsWindowEnabled(control(kIdAbort))) AbortButtonClick();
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
    }
    if (id >= kIdLinkFirst && id < kIdLinkFirst + kLinkCount) {
        Navigate(id - kIdLinkFirst);
        return;
    }
    // A page's id sent to the frame (as a test or an accelerator does) is the page's business.
    if (Page* page = PageOwning(id)) page->OnCommand(id, code);
}

// ---- Window procedure ----------------------------------------------------------------------------

LRESULT MainWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            CreateControls();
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
            } else {
                HWND other = reinterpret_cast<HWND>(lp);
                if (IsOwnWindow(other) && !IsSystemDialog(other)) needsActivation_ = true;
            }
            break;
        case WM_SHOWWINDOW:
            if (!wp) needsActivation_ = true;
            break;
        case WM_SIZE:
            if (loaded_) Resize();
            return 0;
        case WM_SETCURSOR:
            if (busy_) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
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
            if (wp) Close(kUnloadSessionEnding);
            return 0;
        case WM_DESTROY:
            Unload();
            return 0;
        case WM_NCDESTROY:
            links_ = {};
            if (options_.quitWhenGone) PostQuitMessage(0);
            break;
    }
    return DefaultProc(msg, wp, lp);
}

}  // namespace vl
