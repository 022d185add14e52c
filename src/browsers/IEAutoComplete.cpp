// Internet Explorer traces kept in the registry (typed addresses, saved forms, autocomplete data) and
// the closing of the running browsers before their profiles are cleaned.
#include "browsers/IEAutoComplete.h"

#include <windows.h>

#include <string>
#include <vector>

#include "browsers/InternetExplorer.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/StartupInfo.h"
#include "platform/AppPaths.h"
#include "platform/Processes.h"
#include "platform/Text.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr const char* kTypedUrlsKey = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr const char* kIntelliFormsKey = "Software\\Microsoft\\Internet Explorer\\IntelliForms";
constexpr const char* kProtectedStorageKey =
    "SOFTWARE\\Microsoft\\Protected Storage System Provider\\"
    "%s%\\Data\\e161255a-37c3-11d2-bcaa-00c04fd929db\\"
    "e161255a-37c3-11d2-bcaa-00c04fd929db";

// Closed in this order, one query each.
constexpr const char* kBrowserImages[] = {"chrome.exe", "firefox.exe", "opera.exe",  "IEXPLORE.exe",
                                          "msedge.exe", "brave.exe",   "vivaldi.exe"};
// How long the close step waits for terminated browsers to let go of their profile files.
constexpr DWORD kBrowserExitWaitMs = 5000;

// The row of a registry cleaner: "<object> cleared" with the time when nothing of it failed, or the object alone
// with "Aborted" when the run was stopped.
void AddRegistryCleanerRow(const ItemRows& item, const char* objectKey) {
    if (Run().Stopping())
        AddLogRow(LangText(objectKey), LangText("KESH_Stat2"));
    else
        item.CloseCleared(LangText(objectKey));
}

std::string UserNameForPaths() {
    std::string name = TheStartupInfo().userName;
    if (name.empty()) name = CurrentUserName();
    if (name.empty()) name = LangText("KESH_Stat5");
    return name;
}

std::string FailureStatus(HRESULT hr) { return LangText("KESH_Stat3") + " (" + ComErrorText(hr) + ")"; }

}  // namespace

std::string ProtectedStorageAutoCompleteKey() {
    std::string key = kProtectedStorageKey;
    size_t at = key.find("%s%");
    if (at != std::string::npos) key.replace(at, 3, UserNameForPaths());
    return key;
}

void ClearTypedUrls() {
    // A stopped run deletes nothing more.
    const ItemRows item;
    if (Run().Stopping()) {
        AddRegistryCleanerRow(item, "KESH_Obj3");
        return;
    }
    ClearIEHistory(true);
    Run().keys += 1;
    // The key tree's deletion takes whatever the value loop left, and the key itself.
    EmptyAndDeleteKey(HKEY_CURRENT_USER, kTypedUrlsKey);
    AddRegistryCleanerRow(item, "KESH_Obj3");
}

void ClearIntelliForms() {
    if (Run().Stopping()) return;
    const ItemRows item;
    Run().keys += 1;
    AddRegistryFailureRow(DeleteKeyTree(HKEY_CURRENT_USER, kIntelliFormsKey));
    AddRegistryCleanerRow(item, "KESH_Obj25");
}

void ClearIEAutoComplete() {
    if (Run().Stopping()) return;
    const ItemRows item;
    Run().keys += 1;
    AddRegistryFailureRow(DeleteAllSubkeys(HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey()));
    // The companion clears what the protected storage keeps per user; it runs on its own. One that does not
    // start (missing, refused) has cleared nothing, and its row says so.
    const std::string folder = ExeFolder();
    const std::string companion = JoinPath(folder, "iea.exe");
    if (unsigned long e = TheRemovals().Remove(RemovalKind::Program, companion + " 1", 0, [&]() -> unsigned long {
            if (StartProgramHidden(companion, "1", folder)) return 0;
            const DWORD error = GetLastError();
            return error ? error : ERROR_FILE_NOT_FOUND;
        }))
        AddFailureRow(companion, SystemErrorText(e));
    AddRegistryCleanerRow(item, "KESH_Obj23");
}

void CloseAllBrowsers() {
    // WMI is asked only when a browser runs: its provider loads a graphics stack (and under Wine starts the
    // desktop), which would cost every cleaning more than all else it does when no browser is open.
    if (!AnyProcessNamed(std::vector<std::string>(std::begin(kBrowserImages), std::end(kBrowserImages)))) return;
    ComScope com;
    ComPtr<IWbemServices> wmi;
    HRESULT hr = ConnectWmi(wmi);
    if (FAILED(hr)) {
        // The run goes on; the row tells why the browsers may still be open.
        AddFailureRow("Close browsers", FailureStatus(hr));
        return;
    }
    std::vector<UniqueHandle> ending;
    for (const char* image : kBrowserImages) {
        std::vector<WmiProcess> found;
        hr = QueryProcesses(wmi.get(), std::string("select Name, Handle from Win32_Process where name='") + image + "'",
                            found);
        if (FAILED(hr)) {
            AddFailureRow(std::string("Close ") + image, FailureStatus(hr));
            continue;
        }
        for (const WmiProcess& process : found) {
            UniqueHandle waitable;
            // A preview names the browser and leaves it running.
            hr = static_cast<HRESULT>(TheRemovals().Remove(
                RemovalKind::Process, process.name + " (" + std::to_string(process.processId) + ")", 0,
                [&]() -> unsigned long {
                    waitable = OpenProcessToWait(process.processId, process.name);
                    const HRESULT ended = TerminateWmiProcess(wmi.get(), process, 0);
                    return SUCCEEDED(ended) ? 0 : static_cast<unsigned long>(ended);
                }));
            if (FAILED(hr))
                AddFailureRow("Close " + process.name, FailureStatus(hr));
            else if (waitable)
                ending.push_back(std::move(waitable));
        }
    }
    // Termination is asynchronous; the profile cleaners that follow need the files let go.
    WaitForProcessesToEnd(ending, kBrowserExitWaitMs);
}

}  // namespace vl
