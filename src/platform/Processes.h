#pragma once
// Running processes: found and ended through WMI as "winmgmts:" gives it (root\cimv2 of this machine,
// impersonating the caller), and programs started hidden through the shell.
#include <wbemidl.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Handles.h"

namespace vl {

struct WmiProcess {
    std::string name;         // image name as WMI reports it ("chrome.exe")
    DWORD processId = 0;      // the instance's Handle
    std::wstring objectPath;  // the instance's path, for its methods
};

// Connects to WMI. Tests replace the connection to show what happens when WMI cannot be reached.
using WmiConnector = std::function<HRESULT(IWbemServices** services)>;
void SetWmiConnector(WmiConnector connector);  // empty restores the system's service
[[nodiscard]] HRESULT ConnectWmi(ComPtr<IWbemServices>& out);

// Runs a WQL query over Win32_Process; the query must select Name and Handle.
[[nodiscard]] HRESULT QueryProcesses(IWbemServices* wmi, const std::string& wql, std::vector<WmiProcess>& out);

// Ends a process that a query found, with Win32_Process.Terminate(reason). Where the provider has no
// such method (Wine answers WBEM_E_INVALID_METHOD) the process is ended by its id instead, after
// making sure the id still belongs to a program of that name. A process that is already gone counts
// as ended.
[[nodiscard]] HRESULT TerminateWmiProcess(IWbemServices* wmi, const WmiProcess& process, UINT reason);

// Whether a process of one of these image names (compared without regard to case) runs, from the
// system's process list; true when the list cannot be taken, so that a caller asks WMI after all.
bool AnyProcessNamed(const std::vector<std::string>& imageNames);

// A handle to wait for the end of the process with this id, provided the id still belongs to a program
// of that image name; empty otherwise.
UniqueHandle OpenProcessToWait(DWORD processId, const std::string& imageName);
// Waits until every process has ended or the time is up.
void WaitForProcessesToEnd(const std::vector<UniqueHandle>& processes, DWORD totalMs);

// Starts a program without a window and without waiting for it; no error dialog is ever shown.
[[nodiscard]] bool StartProgramHidden(const std::string& path, const std::string& parameters,
                                      const std::string& workingFolder);

// Readable text for a COM or WMI result.
std::string ComErrorText(HRESULT hr);

}  // namespace vl
