#pragma once
// frmMain: the main window and its lifecycle (initialization, load, activation, resize, query-unload,
// unload). The lifecycle steps are public so that tests can drive a window inside their own process.
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "ui/LoadingScreen.h"
#include "ui/LogListView.h"
#include "ui/ProgressStrip.h"
#include "ui/TrayIcon.h"

namespace vl {

// How the window was asked to close (the query-unload step is told which).
enum UnloadMode : int {
    kUnloadCloseBox = 0,
    kUnloadByProgram = 1,
    kUnloadSessionEnding = 2,
    kUnloadTaskManager = 3,
    kUnloadOwnerClosing = 4,
};

class MainWindow {
  public:
    struct Options {
        int show = SW_SHOWNORMAL;
        std::string startupArgument;  // "/sh" followed by CR LF-separated paths: the shell's hand-over
        bool quitWhenGone = true;     // post WM_QUIT when the window is destroyed (the process's own window)
    };

    // Runs initialization, creates the window, runs the load step and shows the window (or leaves it
    // hidden in the tray). nullptr when the window cannot be created.
    static std::unique_ptr<MainWindow> Create(HINSTANCE instance, const Options& options);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    bool alive() const { return hwnd_ != nullptr; }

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
    // Hides all seven pages and enables the navigation links.
    void ResetPages();
    void ShowPage(int index);
    // The save-log button once a file name is chosen: writes the report and says how it went.
    void SaveLogTo(const std::string& path);

    // What tests look at.
    const LogListView& logList() const { return log_; }
    const TrayIcon& tray() const { return tray_; }
    HWND control(int id) const;
    bool pageVisible(int index) const;
    int activations() const { return activations_; }
    bool busy() const { return busy_; }
    const ProgressStrip& progress() const { return progress_; }

    // Control identifiers.
    enum : int {
        kIdLog = 100,
        kIdStart,
        kIdAbort,
        kIdClose,
        kIdSaveLog,
        kIdClearLog,
        kIdProgress,
        kIdLabel1,
        kIdLabel2,
        kIdLabel4,
        kIdLinkFirst = 120,  // lnkMain, lnkCleanSettings, lnkIEhistories, lnkPlugins, lnkOptions
        kIdPageFirst = 140,  // picFrames 0 to 6
        kIdPageTitleFirst = 160,
        kIdMenuFirst = 200,
    };
    static constexpr int kPageCount = 7;
    static constexpr int kLinkCount = 5;

  private:
    explicit MainWindow(const Options& options) : options_(options) {}
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void CreateControls();
    void CreateMenus();
    void OnCommand(int id);
    void OnTrayEvent(UINT mouseMessage);
    void ShowFromTray();
    void InstallRunHooks();
    void SaveLogClick();
    void ClearLogClick();
    int Twips(int twips, bool horizontal) const;

    Options options_;
    HINSTANCE instance_ = nullptr;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HICON icon_ = nullptr;
    HMENU menuBar_ = nullptr;
    HMENU trayMenu_ = nullptr;
    std::array<HWND, kPageCount> pages_{};
    std::array<HWND, kLinkCount> links_{};
    LogListView log_;
    ProgressStrip progress_;
    TrayIcon tray_;
    LoadingScreen loading_;
    bool loaded_ = false;
    bool closing_ = false;
    bool unloaded_ = false;
    bool needsActivation_ = true;
    bool busy_ = false;
    int activations_ = 0;
};

}  // namespace vl
