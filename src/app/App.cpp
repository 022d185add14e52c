#include "app/App.h"

#include <shellapi.h>

#include "app/MainWindow.h"
#include "app/RunDriver.h"
#include "app/SettingsLifecycle.h"
#include "core/CleaningLog.h"
#include "core/Removal.h"
#include "core/Cleaning.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "core/KeepList.h"
#include "engine/Report.h"
#include "engine/SecureDelete.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"

namespace vl {

namespace {

// A GUI program has no console of its own: write to what the caller redirected, else to the console
// of the caller, else nowhere.
HANDLE StdHandle(DWORD which) {
    HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE) return h;
    static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!attached) return nullptr;
    h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE) return h;
    h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    SetStdHandle(which, h);
    return h;
}

// Text goes out as UTF-8 (as typed on a console), so no path is lost.
void Print(DWORD which, const std::string& text) {
    HANDLE h = StdHandle(which);
    if (!h) return;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(h, &mode)) {
        std::wstring wide = Widen(text);
        WriteConsoleW(h, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void PrintError(const std::string& text) { Print(STD_ERROR_HANDLE, "Velloran: " + text + "\r\n"); }

// Prints every row as it is appended, for as long as it lives. Rows go out a few kilobytes or a few
// milliseconds at a time: a write per row would cost a cleaning of thousands of small files more than
// some of its deletions.
class ConsoleRows : public LogObserver {
public:
    ConsoleRows() { TheLog().AddObserver(this); }
    ~ConsoleRows() override {
        TheLog().RemoveObserver(this);
        Flush();
    }
    ConsoleRows(const ConsoleRows&) = delete;
    ConsoleRows& operator=(const ConsoleRows&) = delete;
    void RowAppended(const LogRow& row) override {
        pending_ += ConsoleRowLine(row);
        if (pending_.size() >= kFlushBytes || GetTickCount64() - lastFlush_ >= kFlushMs) Flush();
    }

private:
    static constexpr size_t kFlushBytes = 16 * 1024;
    static constexpr ULONGLONG kFlushMs = 50;
    void Flush() {
        if (!pending_.empty()) Print(STD_OUTPUT_HANDLE, pending_);
        pending_.clear();
        lastFlush_ = GetTickCount64();
    }
    std::string pending_;
    ULONGLONG lastFlush_ = GetTickCount64();
};

// Ctrl+C or Ctrl+Break: the run stops at its next abort test, as with the abort button.
BOOL WINAPI StopOnControl(DWORD) {
    Run().abort = true;
    return TRUE;
}

std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(Narrow(argv[i]));
    LocalFree(argv);
    return args;
}

bool IsOption(const std::string& arg, const char* option) { return EqualsNoCase(arg, option); }

bool ParsePasses(const std::string& text, int& passes) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 32767) return false;  // the deletion level is a 16-bit number
    passes = value;
    return true;
}

// /clean and /preview: one run with the stored settings; a preview saves nothing back.
int RunUnattendedCleaning(const CommandLine& cl, bool preview) {
    // A preview's reading stores nothing either (the first scheduled start time, say).
    TheSettings().storesNothing = preview;
    // The console shows what loading says too (a list file that cannot be read), not only the report.
    ConsoleRows console;
    ReadAllSettings();
    LoadEraseSettings();
    ComputeStartupInfo();
    SetConsoleCtrlHandler(StopOnControl, TRUE);

    // The secure-deletion lists are one-shot: what a run erased leaves the list files too.
    const bool hadFiles = !TheSecureLists().files.empty(), hadDirs = !TheSecureLists().dirs.empty();
    RunContext run;  // no observer: the run shows nothing, and the command line tells its end by its code
    run.preview = preview;
    const RunSummary summary = RunCleaning(run);
    // Only a clean uses the lists up; a preview leaves their files alone.
    if (!preview && hadFiles) SaveListFile(TheSecureLists().files, JoinPath(ExeFolder(), "files.dat"));
    if (!preview && hadDirs) SaveListFile(TheSecureLists().dirs, JoinPath(ExeFolder(), "dirs.dat"));

    // A row that failed is the caller's business as much as an abort: a script must not take it for success.
    int rc = summary.aborted ? 1 : summary.anyFailed ? 4 : 0;
    if (!cl.report.empty() && !SaveLogReport(cl.report)) {
        PrintError("the report could not be written to " + cl.report);
        rc = 3;
    }
    SetConsoleCtrlHandler(StopOnControl, FALSE);
    return rc;
}

int RunUnattendedErase(const CommandLine& cl) {
    ReadAllSettings();
    // What the never-touch list keeps is not erased by name either.
    LoadKeepList();
    if (cl.passes >= 0) TheSettings().noOverWrites = static_cast<int16_t>(cl.passes);
    ConsoleRows console;

    const std::string path = Narrow(AbsolutePath(cl.eraseFile));
    // The extended form reaches paths longer than MAX_PATH too.
    const std::wstring wpath = ApiPath(path);
    DWORD attributes = GetFileAttributesW(wpath.c_str());
    int rc = 1;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        PrintError("no such file: " + path);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        PrintError("not a file: " + path);
    } else {
        Run().abort = false;
        // The program's own settings, log and state; a sink of this erase's own.
        RemovalSink removals(TheLog(), Run());
        const Cleaning run{TheSettings(), TheLog(), Run(), removals};
        SetConsoleCtrlHandler(StopOnControl, TRUE);
        SecureDeleteFile(run, path);
        SetConsoleCtrlHandler(StopOnControl, FALSE);
        bool gone = GetFileAttributesW(wpath.c_str()) == INVALID_FILE_ATTRIBUTES &&
                    (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
        rc = gone ? 0 : 1;
        if (!gone) PrintError("the file is still there: " + path);
    }
    return rc;
}

// One window program per user session: a second start hands its "/sh" files to the first, which comes
// forward, instead of adding a second tray icon and a second scheduler.
constexpr wchar_t kRunningMutex[] = L"Local\\Velloran.Window";

// The settings file's failure, told on standard error rather than in a box nobody waits for.
void PrintSettingsNotice(const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    PrintError(line);
}

int RunSettingsExport(const CommandLine& cl) {
    const std::string path = Narrow(AbsolutePath(cl.settingsFile));
    std::string why;
    if (!ExportSettings(path, &why)) {
        PrintError("the settings could not be exported to " + path + ": " + why);
        return 1;
    }
    Print(STD_OUTPUT_HANDLE, "settings exported to " + path + "\r\n");
    return 0;
}

// No question: what changes is printed, one line per setting.
int RunSettingsImport(const CommandLine& cl) {
    const std::string path = Narrow(AbsolutePath(cl.settingsFile));
    std::string why;
    int skipped = 0;
    auto changes = ReadSettingsImport(path, &why, &skipped);
    if (!changes) {
        PrintError("the settings file could not be read: " + path + ": " + why);
        return 1;
    }
    if (skipped > 0)
        PrintError(std::to_string(skipped) + " value(s) of the file left out: not in a form a setting can take");
    std::string lines;
    for (const SettingChange& c : *changes)
        lines += c.section + "\\" + c.name + ": " + c.before + " -> " + c.after + "\r\n";
    const int written = ApplySettingChanges(*changes);
    if (written != static_cast<int>(changes->size())) {
        PrintError("the settings could not be written; nothing was imported");
        return 1;
    }
    Print(STD_OUTPUT_HANDLE, lines + std::to_string(written) + " setting(s) changed\r\n");
    // The start-with-Windows entry follows an imported choice at once, as a save from the window does.
    for (const SettingChange& c : *changes)
        if (EqualsNoCase(c.section, kStartup) && EqualsNoCase(c.name, "LoadStartup")) {
            TheSettings().Set(kStartup, "LoadStartup", Trim(c.after));
            RegisterAutoStart();
        }
    return 0;
}

int RunWindow(HINSTANCE instance, int show, const CommandLine& cl) {
    UniqueHandle running(CreateMutexW(nullptr, FALSE, kRunningMutex));
    if (running && GetLastError() == ERROR_ALREADY_EXISTS && MainWindow::HandOver(cl.shellArgument)) return 0;
    MainWindow::Options options;
    options.show = show;
    options.startupArgument = cl.shellArgument;
    std::unique_ptr<MainWindow> window = MainWindow::Create(instance, options);
    if (!window) return 1;
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (FilterMessage(msg)) continue;
        if (window->HandleAccelerator(msg)) continue;
        if (window->hwnd() && IsDialogMessageW(window->hwnd(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

std::string UsageText() {
    return "Usage:\r\n"
           "  Velloran.exe                         starts the program\r\n"
           "  Velloran.exe /clean [/report FILE]   runs one cleaning with the stored settings, without a window or\r\n"
           "                                       a question; each log row goes to standard output as\r\n"
           "                                       TASK<TAB>STATUS; /report also saves the cleaning report\r\n"
           "                                       (the stored settings include the entries ticked among the\r\n"
           "                                       application rules of winapp2.ini beside the program)\r\n"
           "  Velloran.exe /preview [/report FILE] shows what /clean would remove, and removes nothing: a row per\r\n"
           "                                       file, folder, registry key or value, cache entry...\r\n"
           "                                       (\"would erase\", \"would delete\"), a summary row per item\r\n"
           "                                       with its count and bytes, and the total; nothing is saved\r\n"
           "  Velloran.exe /erase FILE [/passes N] erases one file securely, overwritten N times (default: the\r\n"
           "                                       stored deletion level)\r\n"
           "  Velloran.exe /sh PATH...             erases or queues the files, then starts the program\r\n"
           "  Velloran.exe /export FILE            writes every setting to FILE (an INI file; as Velloran.ini\r\n"
           "                                       beside the program it makes the program portable)\r\n"
           "  Velloran.exe /import FILE            takes the settings of FILE without asking, and prints each\r\n"
           "                                       one it changed as SECTION\\NAME: OLD -> NEW\r\n"
           "  Velloran.exe /?                      shows this text\r\n"
           "Exit codes: 0 done; 1 the cleaning was aborted (Ctrl+C) or the file is still there; 2 the command\r\n"
           "line was not understood; 3 the report could not be written; 4 /clean or /preview ran to its end\r\n"
           "but some row tells of a failure (something that could not be removed, read or started).\r\n"
           "/export and /import: 0 done; 1 the file could not be read or written, or the settings could not be\r\n"
           "stored.\r\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&](const std::string& why) {
        cl.mode = CommandLine::kError;
        cl.error = why;
        return cl;
    };
    if (args.empty()) return cl;
    // The start-with-Windows entry starts the program with "m".
    if (args.size() == 1 && IsOption(args[0], "m")) return cl;
    if (args.size() == 1 && (args[0] == "/?" || args[0] == "-?")) {
        cl.mode = CommandLine::kUsage;
        return cl;
    }
    // /export FILE and /import FILE stand alone.
    if (IsOption(args[0], "/export") || IsOption(args[0], "/import")) {
        const std::string option = IsOption(args[0], "/export") ? "/export" : "/import";
        if (args.size() != 2 || args[1].empty()) return fail(option + " needs one file name and nothing else");
        cl.mode = option == "/export" ? CommandLine::kExport : CommandLine::kImport;
        cl.settingsFile = args[1];
        return cl;
    }
    if (IsOption(args[0], "/sh")) {
        std::string paths;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i].empty()) continue;
            if (!paths.empty()) paths += "\r\n";
            paths += args[i];
        }
        if (paths.empty()) return fail("/sh needs a path");
        cl.shellArgument = "/sh" + paths;
        return cl;
    }

    bool clean = false, preview = false, erase = false, report = false, passes = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        if (IsOption(a, "/clean") && !clean) {
            clean = true;
        } else if (IsOption(a, "/preview") && !preview) {
            preview = true;
        } else if (IsOption(a, "/report") && !report) {
            if (!value(cl.report)) return fail("/report needs a file name");
            report = true;
        } else if (IsOption(a, "/erase") && !erase) {
            if (!value(cl.eraseFile)) return fail("/erase needs a file name");
            erase = true;
        } else if (IsOption(a, "/passes") && !passes) {
            std::string text;
            if (!value(text) || !ParsePasses(text, cl.passes)) return fail("/passes needs a number from 0 to 32767");
            passes = true;
        } else {
            return fail("unknown or repeated option: " + a);
        }
    }
    if (clean && erase) return fail("/clean and /erase cannot be combined");
    if (preview && (clean || erase)) return fail("/preview cannot be combined with /clean or /erase");
    if (report && !clean && !preview) return fail("/report goes with /clean or /preview");
    // "com1.txt" or "NUL" in any folder is a device: the report would be sent to it.
    if (report && IsDevicePath(cl.report)) return fail("/report names a device, not a file: " + cl.report);
    if (passes && !erase) return fail("/passes goes with /erase");
    cl.mode = clean ? CommandLine::kClean : preview ? CommandLine::kPreview : CommandLine::kErase;
    return cl;
}

int AppMain(HINSTANCE instance, int show) {
    CommandLine cl = ParseCommandLine(Arguments());
    // The window's thread is a single-threaded apartment, as windows, the shell's dialogs and drag and drop
    // need. Without a window a multithreaded apartment does: it needs no window of its own, so a cleaning
    // from the command line never waits for the desktop to start (Wine starts one for the first window
    // class a process registers). The cleaners' own single-threaded scopes then simply join it.
    const bool windowless = cl.mode == CommandLine::kClean || cl.mode == CommandLine::kErase ||
                            cl.mode == CommandLine::kExport || cl.mode == CommandLine::kImport;
    if (cl.mode != CommandLine::kWindow) SetSettingsWriteFailureNotice(PrintSettingsNotice);
    ListBrowserCookieHosts();
    ComScope com(windowless ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
    switch (cl.mode) {
        case CommandLine::kUsage:
            Print(STD_OUTPUT_HANDLE, UsageText());
            return 0;
        case CommandLine::kError:
            PrintError(cl.error);
            Print(STD_ERROR_HANDLE, UsageText());
            return 2;
        case CommandLine::kClean:
            return RunUnattendedCleaning(cl, false);
        case CommandLine::kPreview:
            return RunUnattendedCleaning(cl, true);
        case CommandLine::kErase:
            return RunUnattendedErase(cl);
        case CommandLine::kExport:
            return RunSettingsExport(cl);
        case CommandLine::kImport:
            return RunSettingsImport(cl);
        case CommandLine::kWindow:
            break;
    }
    return RunWindow(instance, show, cl);
}

}  // namespace vl
