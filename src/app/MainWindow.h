#pragma once
// frmMain: the main window's frame (header, navigation links, command buttons, menus, tray icon), its
// seven pages and its lifecycle (initialization, load, activation, resize, query-unload, unload). The
// lifecycle steps are public so that tests can drive a window inside their own process.
// MainWindow.cpp holds the frame and the navigation; MainWindowMenus.cpp the menus, keys and tray menu;
// MainWindowLifecycle.cpp the lifecycle; MainWindowRun.cpp the window around a run; MainWindowAutomation.cpp
// the scheduler and hot keys; MainWindowKeyboard.cpp the keys that work anywhere. Each page sets its own
// captions (Page::ApplyTexts).
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "automation/HotKeys.h"
#include "platform/Handles.h"
#include "ui/LoadingScreen.h"
#include "ui/TrayIcon.h"
#include "ui/Wnd.h"
#include "ui/pages/BrowsersPage.h"
#include "ui/pages/MainPage.h"
#include "ui/pages/NetscapePage.h"
#include "ui/pages/OptionsPage.h"
#include "ui/pages/PluginsPage.h"
#include "ui/pages/SecureDeletionPage.h"
#include "ui/pages/WindowsHistoriesPage.h"

namespace vl {

// How the window was asked to close (the query-unload step is told which).
enum UnloadMode : int {
    kUnloadCloseBox = 0,
    kUnloadByProgram = 1,
    kUnloadSessionEnding = 2,
    kUnloadTaskManager = 3,
    kUnloadOwnerClosing = 4,
};

class MainWindow : public Wnd, private RunObserver {
public:
    struct Options {
        int show = SW_SHOWNORMAL;
        std::string startupArgument;  // "/sh" followed by CR LF-separated paths: the shell's hand-over
        bool quitWhenGone = true;     // post WM_QUIT when the window is destroyed (the process's own window)
    };

    // Runs initialization, creates the window, runs the load step and shows the window (or leaves it
    // hidden in the tray). nullptr when the window cannot be created.
    static std::unique_ptr<MainWindow> Create(HINSTANCE instance, const Options& options);
    ~MainWindow() override;

    // A second start of the program: brings the window of the one already running in this session forward
    // and hands it `argument` (the shell's "/sh" hand-over, or nothing). False when no such window answers.
    static bool HandOver(const std::string& argument);

    // The lifecycle steps.
    static void Initialize();
    void Load();
    void Activate();
    void Resize();
    void QueryUnload(int mode);
    void Unload();
    // Query-unload with `mode`, then unload and destroy (what every exit path does).
    void Close(int mode);
    // The close button: unload, then end the message loop whatever windows remain.
    void CloseButtonClick();

    void ApplyMainWindowTexts();
    // HideAllPages: hides all seven pages and enables the navigation links.
    void ResetPages();
    void ShowPage(int index);
    // The page switch of navigation link `link` (0 lnkMain .. 4 lnkOptions): every page hidden, the link
    // disabled, its page shown and the heading set.
    void Navigate(int link);
    // The keys of the hidden menus (F5, Ctrl+X) for a message of the loop; true when it was one.
    bool HandleAccelerator(MSG& msg);
    // The next linked page (`step` 1) or the one before (-1), as Ctrl+Tab and Ctrl+Shift+Tab show them.
    void CyclePages(int step);

    // What tests look at.
    const LogListView& logList() const { return mainPage_.log(); }
    const TrayIcon& tray() const { return tray_; }
    // A control of the frame or of any page, by its id.
    HWND control(int id) const;
    bool pageVisible(int index) const;
    int activations() const { return activations_; }
    bool busy() const { return busy_; }
    // What the window shows around a run.
    RunObserver& runObserver() { return *this; }
    const ProgressStrip& progress() const { return mainPage_.progress(); }
    const PluginListView& pluginList() const { return pluginsPage_.list(); }
    const BrowsersPage& browsersPage() const { return browsersPage_; }
    HMENU toolsMenu() const { return toolsMenu_; }
    // Which side-bar entries show their hover picture (0 .. 4 the links' image buttons, 5 the help image).
    bool hot(int entry) const { return entry >= 0 && entry <= kLinkCount && hot_[entry]; }

    // The frame's control ids; each page numbers its own controls (Page::FirstId).
    enum : int {
        kIdStart = 100,  // cmdStartCleaning
        kIdAbort,        // cmdAbort
        kIdClose,        // cmdClose
        kIdLabel1,
        kIdMode,              // cmdMode
        kIdHelp,              // cmdHelp
        kIdIcon,              // imgIcon
        kIdSectionHeading,    // lblSectionHeading
        kIdStatusBar,         // StatusBar1
        kIdHelpImage,         // imgHelp
        kIdPreview,           // shows what a cleaning would remove
        kIdLinkFirst = 120,   // lnkMain, lnkCleanSettings, lnkIEhistories, lnkPlugins, lnkOptions
        kIdImageFirst = 130,  // imgBtnMain, imgBtnHistory, imgBtnIEHistory, imgBtnPlugin, imgBtnOption
        kIdPageFirst = 140,   // picFrames 0 to 6
        kIdMenuFirst = 200,
    };
    // The hidden menus' entries.
    enum MenuId : int {
        kMnuMain = kIdMenuFirst,
        kMnuStartCleaning,
        kMnuExit,
        kMnuSettings,
        kMnuCleanSettings,
        kMnuAdvanced,
        kMnuPlugins,
        kMnuWindows,
        kMnuPanic,
        kMnuHideOmbrix,
        kMnuMinimizeWindows,
        kMnuLogoff,
        kMnuShutDown,
        kMnuNetscape,
        kMnuSecureDeletion,
        kMnuRightClick,
        kMnuOpen,
        kMnuRCCleaning,
        kMnuRCExit,
        kMnuRCPanic,
        kMnuRCMinAllWind,
        kMnuRCLogoff,
        kMnuRCShutDown,
    };
    static constexpr int kPageCount = 7;
    static constexpr int kLinkCount = 5;

    // Automation (MainWindowAutomation.cpp): the scheduler's timer, the hot keys' poll, hiding.
    enum TimerId : UINT_PTR { kTimerScheduler = 1, kTimerHotKeys = 2 };
    static constexpr UINT kHotKeyPollMs = 10;
    // One tick of each timer, as WM_TIMER brings it.
    void SchedulerTick();
    void HotKeyTick();
    // The hide command (mnuHideOmbrix): off the task list, no tray icon, no window, then the notice. The
    // panic command minimizes every window first.
    void HideProgram(bool minimizeAll);
    // Ctrl+Alt+U: the window, the tray icon and the task-list entry back.
    void BringBack();
    HMENU trayMenu() const { return trayMenu_.get(); }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    explicit MainWindow(const Options& options) : options_(options) {}
    void CreateControls();
    void CreateMenus();
    void ApplyMenuTexts();
    // A later start's WM_COPYDATA: queued for TakeHandOvers; false when it is none.
    bool ReceiveHandOver(const COPYDATASTRUCT* data);
    // The Windows session ends: the window closes without a question or a box.
    void EndSession();
    // WM_ACTIVATE: the activation step when the window comes back from one of the program's own windows, and
    // the keyboard back where the user left it. True when the focus was set.
    bool OnActivate(WPARAM state, HWND other);
    // The run seen on the window; nothing once the window is unloaded.
    void RunStarted() override;
    void RunFinished(const RunSummary& summary) override;
    void ShowLogPage() override;
    void StartProgress() override;
    void StopProgress() override;
    // A run with this window watching; the end message is the window's to show.
    void RunAndTell();
    void OnCommand(int id, int code);
    // Pages without a link (the Tools pop-up shows them): every link enabled, the page and its heading.
    void ShowUnlinkedPage(int index, const char* heading);
    void SetHeading(const std::string& heading);
    void OnPointerOver(HWND over);
    void SetHot(int entry, bool hot);
    LRESULT ControlColor(HDC dc, HWND control);
    void PaintBackground(HDC dc);
    void ShowToolsMenu();
    // Every message of the program's loops passes here before it is dispatched (MainWindowKeyboard.cpp):
    // the keys that mean the same wherever the focus is. True when it took the message.
    bool OnLoopMessage(const MSG& msg);
    // After a page or panel switch by keyboard: the focus, when the switch hid or disabled it, to the
    // first control of `page`.
    void KeepFocusOn(HWND page);
    void OpenHelp();
    Page* PageOwning(int id) const;
    void OnTrayEvent(UINT mouseMessage);
    void ShowFromTray();
    void PlacePages();
    void StartAutomation();
    void StopAutomation();
    void FollowSchedulerTimer();
    bool OnAutomationCommand(int id);
    // The cleaning at the end of the Windows session: no question and no box, nothing that waits.
    void RunAtSessionEnd();
    // What later starts of the program handed over: the window comes forward, "/sh" files are queued or
    // erased. Waits while the window loads or a run goes.
    void TakeHandOvers();
    // Paints the frame and the page on show now, before long work keeps the loop away.
    void PaintNow();

    Options options_;
    UniqueFont font_;
    UniqueFont headerFont_;   // Label1, Verdana
    UniqueFont headingFont_;  // lblSectionHeading, Georgia
    HICON icon_ = nullptr;
    UniqueMenu menus_;  // the hidden top-level menus: Action, Settings, Tools (the Tools pop-up goes with them)
    HMENU toolsMenu_ = nullptr;
    UniqueMenu trayMenu_;
    UniqueAccelerators accelerators_;
    std::array<HWND, kLinkCount> links_{};
    std::array<HWND, kLinkCount> images_{};
    std::array<bool, kLinkCount + 1> hot_{};
    RECT sideBar_ = {};
    MainPage mainPage_;
    WindowsHistoriesPage windowsPage_;
    BrowsersPage browsersPage_;
    NetscapePage netscapePage_;
    SecureDeletionPage securePage_;
    PluginsPage pluginsPage_;
    OptionsPage optionsPage_;
    // picFrames: the pages by their index.
    const std::array<Page*, kPageCount> pages_ = {&mainPage_,   &windowsPage_, &browsersPage_, &netscapePage_,
                                                  &securePage_, &pluginsPage_, &optionsPage_};
    TrayIcon tray_;
    LoadingScreen loading_;
    bool loaded_ = false;
    bool closing_ = false;
    bool unloaded_ = false;
    bool needsActivation_ = true;
    bool busy_ = false;
    int activations_ = 0;
    HotKeyPoll hotKeys_;
    bool inSchedulerTick_ = false;
    std::vector<std::string> handOvers_;
    HWND lastFocus_ = nullptr;  // the control that had the keyboard when another window was activated
    bool keyboardInput_ = false;  // the last key or button press of the window was a key
    bool takingHandOvers_ = false;
    bool bringForward_ = false;
};

}  // namespace vl
