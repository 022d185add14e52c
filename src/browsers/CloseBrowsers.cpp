// Closing the running browsers before their profiles are cleaned, so that they hold none of their files open.
#include <windows.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "browsers/ProfileCleaners.h"
#include "browsers/InternetExplorer.h"
#include "browsers/OlderBrowserItems.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "platform/Processes.h"
#include "platform/Text.h"

namespace vl {

namespace {

struct BrowserProgram {
    const char* image;
    const char* name;
};

// Closed in this order, one query each.
constexpr BrowserProgram kBrowserPrograms[] = {
    {"chrome.exe", "Google Chrome"},  {"firefox.exe", "Mozilla Firefox"}, {"opera.exe", "Opera"},
    {"IEXPLORE.exe", "Internet Explorer"}, {"msedge.exe", "Microsoft Edge"}, {"brave.exe", "Brave"},
    {"vivaldi.exe", "Vivaldi"},
};
// How long the close step waits for terminated browsers to let go of their profile files.
constexpr DWORD kBrowserExitWaitMs = 5000;

std::string FailureStatus(HRESULT hr) { return LangText("KESH_Stat3") + " (" + ComErrorText(hr) + ")"; }

template <size_t N>
bool AnyOf(const std::array<bool, N>& boxes) {
    for (bool on : boxes)
        if (on) return true;
    return false;
}

bool AnyItem(ItemPanel panel) {
    for (int i = 0; i < kBrowserItemCount; ++i)
        if (TheProfileItemSelections().at(panel, BrowserItem(i))) return true;
    return false;
}

}  // namespace

std::vector<std::string> BrowserImagesToClose(const Settings& settings) {
    const BrowserSelections& older = TheBrowserSelections();
    bool ie = false;
    for (const char* box : {"NetHistory", "IETempFiles", "NetCookies", "NetVisitedUrls", "NetTypedUrls",
                            "IndexDatFiles", "IEAutoComplete", "IEAutoPass"})
        ie = ie || NumericValue(settings.Clean(box)) == 1;
    const bool chromeFamily = AnyItem(ItemPanel::Chrome);
    std::vector<std::string> images;
    auto add = [&](const char* image, bool ticked) {
        if (ticked) images.push_back(image);
    };
    add("chrome.exe", AnyOf(older.chrome) || chromeFamily);
    add("firefox.exe", AnyOf(older.firefox) || AnyItem(ItemPanel::Firefox));
    add("opera.exe", AnyOf(older.opera) || AnyItem(ItemPanel::Opera));
    add("IEXPLORE.exe", ie);
    add("msedge.exe", AnyItem(ItemPanel::Edge));
    add("brave.exe", chromeFamily);
    add("vivaldi.exe", chromeFamily);
    return images;
}

std::vector<std::string> RunningBrowsers(const std::vector<std::string>& images) {
    std::vector<std::string> running;
    for (const auto& program : kBrowserPrograms)
        for (const std::string& image : images)
            if (EqualsNoCase(image, program.image) && AnyProcessNamed({image})) running.push_back(program.name);
    return running;
}

void CloseAllBrowsers(const Cleaning& run, const std::vector<std::string>& images) {
    // WMI is asked only when a browser runs: its provider loads a graphics stack (and under Wine starts the
    // desktop), which would cost every cleaning more than all else it does when no browser is open.
    if (images.empty() || !AnyProcessNamed(images)) return;
    ComScope com;
    ComPtr<IWbemServices> wmi;
    HRESULT hr = ConnectWmi(wmi);
    if (FAILED(hr)) {
        // The run goes on; the row tells why the browsers may still be open.
        run.log.AddFailure("Close browsers", FailureStatus(hr));
        return;
    }
    std::vector<UniqueHandle> ending;
    for (const auto& program : kBrowserPrograms) {
        bool wanted = false;
        for (const std::string& image : images) wanted = wanted || EqualsNoCase(image, program.image);
        if (!wanted) continue;
        std::vector<WmiProcess> found;
        hr = QueryProcesses(wmi.get(),
                            std::string("select Name, Handle from Win32_Process where name='") + program.image + "'",
                            found);
        if (FAILED(hr)) {
            run.log.AddFailure(std::string("Close ") + program.image, FailureStatus(hr));
            continue;
        }
        for (const WmiProcess& process : found) {
            UniqueHandle waitable;
            // The browser's name first: a user knows "Mozilla Firefox" better than its program file.
            const std::string what =
                std::string(program.name) + " " + process.name + " (" + std::to_string(process.processId) + ")";
            // A preview names the browser and leaves it running.
            hr = static_cast<HRESULT>(run.removals.Remove(RemovalKind::Process, what, 0, [&]() -> unsigned long {
                waitable = OpenProcessToWait(process.processId, process.name);
                const HRESULT ended = TerminateWmiProcess(wmi.get(), process, 0);
                return SUCCEEDED(ended) ? 0 : static_cast<unsigned long>(ended);
            }));
            if (FAILED(hr)) {
                run.log.AddFailure("Close " + process.name, FailureStatus(hr));
                continue;
            }
            // Nobody is asked in an unattended run: the row says what was closed.
            run.removals.Done(what, "Closed before cleaning: unsaved work in it is lost");
            if (waitable) ending.push_back(std::move(waitable));
        }
    }
    // Termination is asynchronous; the profile cleaners that follow need the files let go.
    WaitForProcessesToEnd(ending, kBrowserExitWaitMs);
}

}  // namespace vl
