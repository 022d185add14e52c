// The main window's lifecycle: initialization, creation, load, activation, resize, the hand-over of later
// starts, query-unload, unload and the end of the Windows session.
#include <stdexcept>

#include "app/MainWindow.h"
#include "app/MainWindowParts.h"
#include "app/Manifest.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "cookies/CookieManager.h"
#include "core/Cleaning.h"
#include "core/DebugLog.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/MessageLoop.h"
#include "platform/Text.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "ui/AppIcon.h"
#include "ui/CommonControls.h"
#include "ui/ListActions.h"

namespace vl {

using frame::kHandOverData;
using frame::kHandOverMessage;
using frame::kModule;
using frame::Log;
using frame::Quietly;
using frame::Step;

namespace {

constexpr wchar_t kClass[] = L"VelloranMain";
constexpr char kAppPathKey[] = "Software\\Quorvane Zirovir";

// Files handed to the window (the shell's "/sh"): erased for the window's own settings, log and state, or
// queued, as the user answers.
void EraseHandedOver(const std::string& paths) {
    RunContext window;
    RemovalSink removals(window.log, window.state);
    QueueOrEraseFiles(Cleaning{window.settings, window.log, window.state, removals}, paths);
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
            if (!paths.empty()) EraseHandedOver(paths);
            securePage_.ShowLists();
        });
    }
    takingHandOvers_ = false;
}

MainWindow::~MainWindow() {
    // The window and its controls go first; the fonts, menus and accelerators they used go with the members.
    Destroy();
}

// ---- Initialization ------------------------------------------------------------------------------

void MainWindow::Initialize() {
    Quietly([] { DebugLogStart(); });
    try {
        Log("Application start", "form_Initialize");
        Log("call makenewmanifest", "form init");
        WriteManifest();
        Log("use XP theme", "form_Initialize");
        if (!InitCommonControlClasses(ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES))
            throw std::runtime_error("InitCommonControlsEx");
    } catch (const std::exception&) {
        Quietly([] {
            Log("error occured.. ", "form_Initialize");
            WriteManifest();
        });
    }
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
        if (!paths.empty()) EraseHandedOver(paths);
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

bool MainWindow::ReceiveHandOver(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kHandOverData || unloaded_) return false;
    std::wstring text;
    if (data->lpData && data->cbData >= sizeof(wchar_t))
        text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    handOvers_.push_back(Narrow(text));
    bringForward_ = true;
    PostMessageW(hwnd(), kHandOverMessage, 0, 0);
    return true;
}

void MainWindow::EndSession() {
    SessionEndDialogs quiet;
    Dialogs* previous = &TheDialogs();
    SetDialogs(&quiet);
    Close(kUnloadSessionEnding);
    SetDialogs(previous);
}

bool MainWindow::OnActivate(WPARAM state, HWND other) {
    if (LOWORD(state) != WA_INACTIVE) {
        if (needsActivation_ && loaded_) {
            needsActivation_ = false;
            Activate();
        }
        // Back from another program, the keyboard is where the user left it, as in a dialog box.
        if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) && IsWindowVisible(lastFocus_) &&
            IsWindowEnabled(lastFocus_) && !IsIconic(hwnd())) {
            SetFocus(lastFocus_);
            return true;
        }
    } else {
        if (IsOwnWindow(other) && !IsSystemDialog(other)) needsActivation_ = true;
        HWND focus = GetFocus();
        lastFocus_ = focus && IsChild(hwnd(), focus) ? focus : nullptr;
    }
    return false;
}

}  // namespace vl
