#pragma once
// Helpers for tests that start the main window inside the test process or run Velloran.exe beside it.
#include <windows.h>

#include <string>
#include <vector>

namespace vt {

// One framed entry of debug.txt: the start entry has only `started` set.
struct DebugEntry {
    bool started = false;
    std::string module, procedure, message;
};
std::vector<DebugEntry> ReadDebugEntries(const std::string& path);

// Empties the settings store and turns every cleaning item off, so a run touches nothing by choice.
void ResetSettingsStore();
void StoreAllCleanItemsOff();
void StoreSetting(const std::string& section, const std::string& name, const std::string& value);

// Handles what is queued for this thread's windows.
void PumpMessages();

struct ProcessResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
};
// Starts a program with its standard output and error redirected and waits for it (at most `timeoutMs`).
ProcessResult RunProcess(const std::string& exe, const std::string& arguments, DWORD timeoutMs = 300000);

}  // namespace vt
