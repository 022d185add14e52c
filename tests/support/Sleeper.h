// A copy of the test program that stands in for a running program (a browser, say): started with
// kSleeperArg it only sleeps, before the test framework even starts.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/AppPaths.h"
#include "platform/Text.h"

namespace vt {

inline constexpr const wchar_t* kSleeperArg = L"--velloran-sleeper";
// Each test program that includes this checks its command line before main.
[[maybe_unused]] static const bool kIsSleeper = [] {
    if (std::wcsstr(GetCommandLineW(), kSleeperArg)) {
        Sleep(10 * 60 * 1000);
        ExitProcess(7);
    }
    return false;
}();

// Starts a copy of this program named `image` (in a "sleepers" folder beside it); ends it when it goes.
class Sleeper {
public:
    explicit Sleeper(const std::string& image) {
        const std::wstring folder = vl::Widen(vl::JoinPath(vl::ExeFolder(), "sleepers"));
        CreateDirectoryW(folder.c_str(), nullptr);
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        path_ = folder + L"\\" + vl::Widen(image);
        CopyFileW(self, path_.c_str(), FALSE);
        std::wstring cmd = L"\"" + path_ + L"\" " + kSleeperArg;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(path_.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
            id_ = pi.dwProcessId;
        }
    }
    ~Sleeper() {
        if (!process_) return;
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
        CloseHandle(process_);
    }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    bool Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    // True once the process has ended; the close step does not promise to wait for it.
    bool EndsWithin(DWORD ms) const { return WaitForSingleObject(process_, ms) == WAIT_OBJECT_0; }

private:
    std::wstring path_;
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace vt
