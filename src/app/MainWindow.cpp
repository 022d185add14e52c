#include "app/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <exception>
#include <stdexcept>

#include "app/Manifest.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "cookies/CookieManager.h"
#include "core/CleaningLog.h"
#include "core/DebugLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "engine/Report.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "ui/CookiesWindow.h"
#include "ui/ListActions.h"
#include "ui/LogActions.h"

namespace vl {

namespace {

constexpr char kModule[] = "frmMain";
constexpr wchar_t kClass[] = L"VelloranMain";
constexpr wchar_t kPageClass[] = L"VelloranPage";
constexpr UINT_PTR kTimerProgress = 1;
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

constexpr const char* kLinkKeys[MainWindow::kLinkCount] = {"KESH_Main", "KESH_WinHist", "KESH_IEHist", "KESH_Plugin",
                                                           "KESH_Opt"};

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

void SetText(HWND hwnd, const std::string& text) {
    if (hwnd) SetWindowTextW(hwnd, Widen(text).c_str());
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

LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return SendMessageW(GetParent(hwnd), msg, wp, lp);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeChild(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance, const Options& options) {
    Initialize();

    std::unique_ptr<MainWindow> window(new MainWindow(options));
    window->instance_ = instance;

    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    WNDCLASSEXW pc = {sizeof pc};
    pc.lpfnWndProc = PageProc;
    pc.hInstance = instance;
    pc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    pc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    pc.lpszClassName = kPageClass;
    RegisterClassExW(&pc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT rc = {0, 0, 0, 0};
    HWND created = CreateWindowExW(WS_EX_CONTROLPARENT, kClass, L"Velloran", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                   rc.right, rc.bottom, nullptr, nullptr, instance, window.get());
    if (!created) return nullptr;

    window->Load();
    if (!window->alive()) return window;
    if (TheSettings().Get(kStartup, "LoadMin") != "1") {
        ShowWindow(window->hwnd_, options.show);
        UpdateWindow(window->hwnd_);
    }
    return window;
}

MainWindow::~MainWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
    if (trayMenu_) DestroyMenu(trayMenu_);
}

HWND MainWindow::control(int id) const {
    if (!hwnd_) return nullptr;
    if (HWND direct = GetDlgItem(hwnd_, id)) return direct;
    for (HWND page : pages_)
        if (HWND inner = page ? GetDlgItem(page, id) : nullptr) return inner;
    return nullptr;
}

bool MainWindow::pageVisible(int index) const {
    return index >= 0 && index < kPageCount && pages_[index] &&
           (GetWindowLongPtrW(pages_[index], GWL_STYLE) & WS_VISIBLE);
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

// ---- Controls ------------------------------------------------------------------------------------

void MainWindow::CreateControls() {
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    icon_ = LoadIconW(nullptr, IDI_APPLICATION);

    const int pageLeft = Twips(kPageLeftTwips, true), pageTop = Twips(kPageTopTwips, false);
    RECT client = {0, 0, pageLeft + kPageWidth + 12, pageTop + kPageHeight + 12};
    CreateMenus();
    AdjustWindowRectEx(&client, GetWindowLongW(hwnd_, GWL_STYLE), TRUE, GetWindowLongW(hwnd_, GWL_EXSTYLE));
    SetWindowPos(hwnd_, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const int width = pageLeft + kPageWidth;
    MakeChild(L"STATIC", L"Protect your internet security and online privacy", WS_VISIBLE, 12, 10, width, 22, hwnd_,
              kIdLabel1);
    MakeChild(L"STATIC", L"", WS_VISIBLE, 12, 38, width, pageTop - 50, hwnd_, kIdLabel2);

    for (int i = 0; i < kLinkCount; ++i)
        links_[i] = MakeChild(L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 12, pageTop + i * 32,
                              pageLeft - 30, 28, hwnd_, kIdLinkFirst + i);
    const int buttonsTop = pageTop + kLinkCount * 32 + 24;
    MakeChild(L"BUTTON", L"&Start cleaning", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 12, buttonsTop, pageLeft - 30,
              32, hwnd_, kIdStart);
    MakeChild(L"BUTTON", L"Stop (Esc)", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 12, buttonsTop + 40, pageLeft - 30, 32,
              hwnd_, kIdAbort);
    MakeChild(L"BUTTON", L"&Close", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 12, buttonsTop + 80, pageLeft - 30, 32,
              hwnd_, kIdClose);

    for (int i = 0; i < kPageCount; ++i)
        pages_[i] = CreateWindowExW(
            WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPCHILDREN, pageLeft, pageTop, kPageWidth,
            kPageHeight, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdPageFirst + i)), instance_, nullptr);

    // Page 0: the cleaning log.
    HWND page = pages_[0];
    MakeChild(L"STATIC", L"Cleaning progress:", WS_VISIBLE, 0, 3, 120, 20, page, kIdLabel4);
    progress_.Create(page, kIdProgress, 125, 0, 140, 20);
    log_.Create(page, kIdLog, 0, 26, kPageWidth, kPageHeight - 70);
    MakeChild(L"BUTTON", L"Save &Log", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kPageHeight - 36, 110, 30, page,
              kIdSaveLog);
    MakeChild(L"BUTTON", L"Clea&r Log", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 120, kPageHeight - 36, 110, 30, page,
              kIdClearLog);
    log_.Attach();

    // Page 2: the browser page's way to the cookie manager.
    MakeChild(L"BUTTON", L"Cookies...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kPageHeight - 36, 110, 30, pages_[2],
              kIdCookiesCust);

    // Page 5: the plug-in list and its buttons.
    page = pages_[5];
    MakeChild(L"STATIC", L"Select a plugin to clear program's Recent files, logs etc. ", WS_VISIBLE, 0, 3, kPageWidth,
              20, page, kIdLabel7);
    plugins_.Create(page, RECT{0, 26, kPageWidth, kPageHeight - 44}, kIdPluginList);
    const wchar_t* const pluginButtons[] = {L"&Select all", L"&Deselect all", L"Import", L"Download"};
    for (int i = 0; i < 4; ++i)
        MakeChild(L"BUTTON", pluginButtons[i], WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, i * 120, kPageHeight - 36, 110,
                  30, page, kIdSelectAllPlugins + i);

    if (font_) {
        EnumChildWindows(
            hwnd_,
            [](HWND child, LPARAM font) -> BOOL {
                SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(font_));
    }
    InstallRunHooks();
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
    SetMenu(hwnd_, menuBar_);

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

void MainWindow::InstallRunHooks() {
    RunUiHooks& hooks = TheRunUiHooks();
    hooks.runStarted = [this] {
        busy_ = true;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        EnableWindow(control(kIdAbort), TRUE);
        ShowWindow(control(kIdSaveLog), SW_HIDE);
        ShowWindow(control(kIdClearLog), SW_HIDE);
        // Esc reaches the abort through the log list while the run yields.
        if (IsWindowVisible(hwnd_) && GetActiveWindow() == hwnd_) SetFocus(log_.hwnd());
    };
    hooks.runFinished = [this] {
        busy_ = false;
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        EnableWindow(control(kIdAbort), FALSE);
        ShowWindow(control(kIdSaveLog), SW_SHOW);
        ShowWindow(control(kIdClearLog), SW_SHOW);
        EnableWindow(hwnd_, TRUE);
    };
    hooks.showLogPage = [this] {
        ResetPages();
        EnableWindow(links_[0], FALSE);
        ShowWindow(pages_[0], SW_SHOW);
    };
    hooks.startProgress = [this] {
        progress_.Start();
        SetTimer(hwnd_, kTimerProgress, 100, nullptr);
    };
    hooks.stopProgress = [this] {
        progress_.Stop();
        if (hwnd_) KillTimer(hwnd_, kTimerProgress);
    };
}

// ---- Texts and pages -----------------------------------------------------------------------------

void MainWindow::ApplyMainWindowTexts() {
    if (!hwnd_) return;
    auto apply = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
        }
    };
    apply([&] { SetText(control(kIdAbort), LangText("KESH_Cmd1")); });
    apply([&] { SetText(control(kIdClearLog), LangText("KESH_Cmd3")); });
    apply([&] { SetText(control(kIdClose), LangText("KESH_Cmd4")); });
    apply([&] { SetText(control(kIdClearLog), LangText("KESH_Cmd3")); });
    apply([&] { SetText(control(kIdSaveLog), LangText("KESH_Cmd14")); });
    apply([&] { SetText(control(kIdStart), LangText("KESH_Cmd15")); });
    apply([&] { SetText(control(kIdCookiesCust), LangText("KESH_Cmd5")); });
    apply([&] { SetText(control(kIdSelectAllPlugins), LangText("KESH_Cmd9")); });
    apply([&] { SetText(control(kIdDeSelectAllPlugins), LangText("KESH_Cmd6")); });
    apply([&] { SetText(control(kIdImport), LangText("KESH_Cmd10")); });
    apply([&] { SetText(control(kIdDownload), LangText("KESH_Cmd7")); });
    apply([&] { SetText(control(kIdLabel7), LangText("KESH_Lbl5")); });
    apply([&] { plugins_.ApplyTexts(); });
    apply([&] { SetText(control(kIdLabel1), LangText("KESH_Lbl1")); });
    apply([&] { SetText(control(kIdLabel2), LangText("KESH_Lbl2")); });
    apply([&] { SetText(control(kIdLabel4), LangText("KESH_Lbl4")); });
    for (int i = 0; i < kLinkCount; ++i) apply([&] { SetText(links_[i], LangText(kLinkKeys[i])); });
    apply([&] { log_.SetColumnHeaders(LangText("KESH_lst1"), LangText("KESH_lst2")); });
    apply([&] { SetText(hwnd_, LangText("TTL_Kesh")); });
    for (const MenuName& menu : kMenus) {
        apply([&] {
            std::wstring text = Widen(LangText(std::string("KESH_") + menu.name));
            MENUITEMINFOW item = {sizeof item};
            item.fMask = MIIM_STRING;
            item.dwTypeData = text.data();
            if (!SetMenuItemInfoW(menuBar_, menu.id, FALSE, &item)) SetMenuItemInfoW(trayMenu_, menu.id, FALSE, &item);
        });
    }
    DrawMenuBar(hwnd_);
}

void MainWindow::ResetPages() {
    for (HWND page : pages_)
        if (page) ShowWindow(page, SW_HIDE);
    for (HWND link : links_)
        if (link) EnableWindow(link, TRUE);
}

void MainWindow::ShowPage(int index) {
    if (index < 0 || index >= kPageCount || !pages_[index]) return;
    ShowWindow(pages_[index], SW_SHOW);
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
    Step(proc, [&] { log_.MakeHeaderFlat(); });
    Step(proc, [&] { EnableListCheckBoxes(plugins_.List()); });
    Step(proc, [&] { DoEvents(); });
    Step(proc, [&] {
        loading_.Show(instance_);
        Log("In between form loading", proc);
    });
    Step(proc, [&] {
        RECT rc;
        GetWindowRect(hwnd_, &rc);
        int left = (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2;
        int top = (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2;
        SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    Step(proc, [&] {
        Log("loadding frmCookies", proc);
        LoadCookies();
    });
    Step(proc, [&] {
        Log("unloading frmLoading", proc);
        loading_.Unload();
    });
    Step(proc, [&] { log_.SetColumnWidths(Twips(4500, true), Twips(4000, true)); });
    Step(proc, [&] {
        StartupInfo& info = TheStartupInfo();
        info.windowsVersionName = WindowsVersionName();
        info.userName = CurrentUserName();
        Log("Geting spceial folder path", proc);
        info.windowsFolder = WindowsFolderPath();
        info.localAppData = LocalAppDataOrFallback(LocalAppDataPath(), info.windowsFolder);
    });
    // The tray menu was never part of the menu bar.
    Step(proc, [&] { tray_.Fill(hwnd_, icon_); });
    Step(proc, [&] {
        tray_.Add();
        if (TheSettings().Get(kStartup, "LoadMin") == "1") ShowWindow(hwnd_, SW_HIDE);
    });
    Step(proc, [&] {
        if (TheSettings().Get(kStartup, "Startup") == "1") RunCleaning();
    });
    Step(proc, [&] { SetWindowTextW(hwnd_, L"Velloran"); });
    Step(proc, [&] { EnableWindow(control(kIdAbort), FALSE); });
    Step(proc, [&] {
        const int left = Twips(kPageLeftTwips, true), top = Twips(kPageTopTwips, false);
        for (HWND page : pages_)
            SetWindowPos(page, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(pages_[0], SW_SHOW);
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
        ShowPage(0);
    });
    Step(proc, [&] { Log("going in out of function", proc); });
}

void MainWindow::Resize() {
    const char* const proc = "form_resize";
    Step(proc, [&] { Log("going in resize controls", proc); });
    Step(proc, [&] {
        const int left = Twips(kPageLeftTwips, true), top = Twips(kPageTopTwips, false);
        for (HWND page : pages_)
            SetWindowPos(page, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EnableWindow(links_[0], FALSE);
    });
    Step(proc, [&] {
        // Minimizing never ends the program: the window lives on behind the tray icon.
        if (!IsIconic(hwnd_)) return;
        ShowWindow(hwnd_, SW_HIDE);
        Log("going out resize controls", proc);
    });
}

// ---- Closing -------------------------------------------------------------------------------------

void MainWindow::QueryUnload(int mode) {
    const char* const proc = "form Query unload";
    Step(proc, [&] {
        if (mode == kUnloadSessionEnding && TheSettings().Get(kScheduling, "Shutdown") == "1") RunCleaning();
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
        if (hwnd_) KillTimer(hwnd_, kTimerProgress);
        log_.Detach();
        TheRunUiHooks() = RunUiHooks{};
    });
}

void MainWindow::Close(int mode) {
    if (closing_ || !hwnd_) return;
    closing_ = true;
    QueryUnload(mode);
    if (hwnd_) DestroyWindow(hwnd_);
}

void MainWindow::CloseButtonClick() {
    Close(kUnloadByProgram);
    if (options_.quitWhenGone) PostQuitMessage(0);
}

// ---- Commands ------------------------------------------------------------------------------------

void MainWindow::ShowFromTray() {
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

void MainWindow::OnTrayEvent(UINT mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP) {
        ShowFromTray();
    } else if (mouseMessage == WM_RBUTTONUP) {
        if (IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) return;
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow(hwnd_);
        TrackPopupMenu(GetSubMenu(trayMenu_, 0), TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
        PostMessageW(hwnd_, WM_NULL, 0, 0);
    }
}

void MainWindow::OnCommand(int id) {
    switch (id) {
        case kIdStart:
        case kMnuStartCleaning:
        case kMnuRCCleaning:
            StartCleaningWithConfirmation();
            return;
        case kIdAbort:
        case IDCANCEL:
            if (IsWindowEnabled(control(kIdAbort))) AbortButtonClick();
            return;
        case kIdClose:
            CloseButtonClick();
            return;
        case kIdSaveLog:
            SaveLogWithDialog();
            return;
        case kIdClearLog:
            ClearLogWithConfirmation();
            return;
        case kIdCookiesCust:
            ShowCookieManager(hwnd_);
            return;
        case kIdSelectAllPlugins:
            ThePluginList().SelectAll();
            return;
        case kIdDeSelectAllPlugins:
            ThePluginList().DeselectAll();
            return;
        case kIdImport:
            ImportPlugin(hwnd_);
            return;
        case kIdDownload:
            OpenPluginDownloadPage(hwnd_);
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
        // lnkMain, lnkCleanSettings, lnkIEhistories, lnkPlugins, lnkOptions
        static constexpr int kLinkPage[kLinkCount] = {0, 1, 2, 5, 6};
        ResetPages();
        EnableWindow(links_[id - kIdLinkFirst], FALSE);
        ShowPage(kLinkPage[id - kIdLinkFirst]);
    }
}

// ---- Window procedure ----------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MainWindow* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = reinterpret_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND hwnd = hwnd_;
    switch (msg) {
        case WM_CREATE:
            CreateControls();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wp));
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lp);
            if (header->idFrom == static_cast<UINT_PTR>(kIdLog) && header->code == LVN_KEYDOWN &&
                reinterpret_cast<NMLVKEYDOWN*>(lp)->wVKey == VK_ESCAPE)
                OnCommand(IDCANCEL);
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
        case WM_TIMER:
            if (wp == kTimerProgress) progress_.Tick();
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
            hwnd_ = nullptr;
            pages_ = {};
            links_ = {};
            if (options_.quitWhenGone) PostQuitMessage(0);
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace vl
