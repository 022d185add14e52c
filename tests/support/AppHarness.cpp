#include "support/AppHarness.h"

#include <thread>

#include "core/Settings.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/TestSupport.h"

namespace vt {

std::vector<DebugEntry> ReadDebugEntries(const std::string& path) {
    std::vector<DebugEntry> entries;
    std::string text = ReadFileBytes(path);
    const std::string rule(56, '=');
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != rule) continue;
        if (i + 2 < lines.size() && lines[i + 1].rfind("Application Started at: ", 0) == 0 && lines[i + 2] == rule) {
            DebugEntry e;
            e.started = true;
            entries.push_back(e);
            i += 2;
        } else if (i + 4 < lines.size() && lines[i + 1].rfind("File: ", 0) == 0 &&
                   lines[i + 2].rfind("Function: ", 0) == 0 && lines[i + 3].rfind("Msg: ", 0) == 0 &&
                   lines[i + 4] == rule) {
            entries.push_back({false, lines[i + 1].substr(6), lines[i + 2].substr(10), lines[i + 3].substr(5)});
            i += 4;
        }
    }
    return entries;
}

void ResetSettingsStore() { vt::DropKey(HKEY_CURRENT_USER, vl::SettingsStoreKey()); }

void StoreSetting(const std::string& section, const std::string& name, const std::string& value) {
    vl::SaveSetting(section, name, value);
}

void StoreAllCleanItemsOff() {
    for (const vl::SettingDef& d : vl::SettingsCatalogue())
        if (std::string(d.section) == vl::kCleanSettings && std::string(d.name) != "NoOverWrites")
            vl::SaveSetting(d.section, d.name, "0");
}

void PumpMessages() {
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

namespace {
void Drain(HANDLE pipe, std::string* into) {
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n) into->append(buf, n);
}
}  // namespace

ProcessResult RunProcess(const std::string& exe, const std::string& arguments, DWORD timeoutMs) {
    ProcessResult result;
    // Under Wine the first process that needs the desktop starts it, and the desktop process inherits that
    // process's standard handles: started by a child writing into these pipes, it would hold them open
    // for as long as this process lives, and the reads below would never end. The desktop comes up here.
    GetDesktopWindow();
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &sa, 0) || !CreatePipe(&errRead, &errWrite, &sa, 0)) return result;
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    vl::UniqueHandle outR(outRead), errR(errRead);

    STARTUPINFOW si = {sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = vl::Widen("\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments));
    BOOL ok = CreateProcessW(vl::Widen(exe).c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!ok) return result;
    vl::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    std::thread errReader([&] { Drain(errR.get(), &result.err); });
    Drain(outR.get(), &result.out);
    errReader.join();
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 99);
        return result;
    }
    GetExitCodeProcess(process.get(), &result.exitCode);
    return result;
}

}  // namespace vt
