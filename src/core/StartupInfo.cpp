/*
 * Fills one process-wide record with the Windows version name, the session's user name, the
 * Windows folder and the local application data folder. ComputeStartupInfo calls each getter and
 * stores the results in the single object TheStartupInfo returns. The version name uses the
 * registry's product name on NT 6 and later, with the numbers corrected through RtlGetVersion, and
 * otherwise falls back to a table keyed by the numbers. The getters return "" on failure, except
 * the user name, which falls back to language text.
 */
#include "core/StartupInfo.h"

#include <windows.h>
// need windows.h first
#include <shlobj.h>
#include <winnetwk.h>

#include "core/Language.h"
#include "platform/AppPaths.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"

namespace vl {

StartupInfo& TheStartupInfo() {
    // A function-local static is built on the first call, and C++11 makes that first construction
    // thread-safe; every caller shares this one object.
    static StartupInfo info;
    return info;
}

std::string WindowsVersionNameFor(unsigned long platformId, unsigned long major, unsigned long minor,
                                  unsigned long build) {
    switch (platformId) {
        case VER_PLATFORM_WIN32s:
            return "Microsoft Win32s";
        case VER_PLATFORM_WIN32_WINDOWS:
            // Example: 4.10 gives Windows 98, while 4.0 gives Windows 95.
            return (major > 4 || (major == 4 && minor > 0)) ? "Microsoft Windows 98" : "Microsoft Windows 95";
        case VER_PLATFORM_WIN32_NT:
            if (major <= 4) return "Microsoft Windows NT";
            if (major == 5)
                return minor == 1 ? "Microsoft Windows XP Build " + std::to_string(build) : "Microsoft Windows 2000";
            {
                // The versions the table above never knew, by their numbers, in the same form.
                std::string name;
                if (major == 6 && minor == 0)
                    name = "Windows Vista";
                else if (major == 6 && minor == 1)
                    name = "Windows 7";
                else if (major == 6 && minor == 2)
                    name = "Windows 8";
                else if (major == 6 && minor == 3)
                    name = "Windows 8.1";
                else if (major == 10 && minor == 0)
                    name = build >= 22000 ? "Windows 11" : "Windows 10";
                else
                    name = "Windows NT " + std::to_string(major) + "." + std::to_string(minor);
                // Example: 10.0 build 22631 gives "Microsoft Windows 11 Build 22631", and 6.1
                // build 7601 gives "Microsoft Windows 7 Build 7601".
                return "Microsoft " + name + " Build " + std::to_string(build);
            }
    }
    // An unknown platform id gives "".
    return "";
}

std::string WindowsVersionNameFor(unsigned long major, unsigned long build, const std::string& productName) {
    if (major < 6 || Trim(productName).empty()) return "";
    std::string name = Trim(productName);
    // Windows 11 kept the product name of Windows 10.
    if (build >= 22000 && name.rfind("Windows 10", 0) == 0) name.replace(8, 2, "11");
    if (name.rfind("Microsoft ", 0) != 0) name = "Microsoft " + name;
    return name + " Build " + std::to_string(build);
}

namespace {

// The product name the system keeps for itself ("Windows 7 Professional"); "" when there is none.
std::string RegistryProductName() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return "";
    wchar_t buf[256] = {};
    // The size is one character short of the buffer, so the zeroed last element still ends the
    // string when the stored value lacks a terminator. A longer value makes the query fail, and
    // the function returns "".
    DWORD type = 0, size = sizeof buf - sizeof(wchar_t);
    LSTATUS rc = RegQueryValueExW(key, L"ProductName", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    // Any type other than REG_SZ, REG_EXPAND_SZ included, gives "".
    if (rc != ERROR_SUCCESS || type != REG_SZ) return "";
    return Narrow(buf);
}

}  // namespace

std::string WindowsVersionName() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;  // the 148-byte record
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) return "";
#pragma GCC diagnostic pop
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6) {
        // From Windows 8.1 on, GetVersionEx answers 6.2 to a program that does not declare the newer
        // versions; the kernel's own call tells the truth.
        using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
        OSVERSIONINFOW real = {};
        real.dwOSVersionInfoSize = sizeof real;
        auto rtlGetVersion =
            reinterpret_cast<RtlGetVersionFn>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
        // RtlGetVersion returns status 0 on success. When the export is missing or the call fails,
        // the GetVersionEx numbers stand.
        if (rtlGetVersion && rtlGetVersion(&real) == 0) {
            info.dwMajorVersion = real.dwMajorVersion;
            info.dwMinorVersion = real.dwMinorVersion;
            info.dwBuildNumber = real.dwBuildNumber;
        }
        // An empty product name gives "" here, and the numeric table below answers instead.
        std::string named = WindowsVersionNameFor(info.dwMajorVersion, info.dwBuildNumber, RegistryProductName());
        if (!named.empty()) return named;
    }
    return WindowsVersionNameFor(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
}

std::string CurrentUserName() {
    wchar_t buf[256] = {};
    DWORD size = 256;
    if (WNetGetUserW(nullptr, buf, &size) != NO_ERROR) return LangText("KESH_Stat5");
    // The last character is set to zero so the buffer is terminated before Narrow reads it.
    buf[255] = L'\0';
    return Narrow(buf);
}

std::string LocalAppDataPath() { return SpecialFolderPath(CSIDL_LOCAL_APPDATA); }

std::string WindowsFolderPath() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    // A result above MAX_PATH is the buffer size the call needs, meaning the path did not fit; 0
    // means the call failed.
    if (n == 0 || n > MAX_PATH) return "";
    return Narrow(buf);
}

std::string LocalAppDataOrFallback(const std::string& localAppData, const std::string& windowsFolder) {
    if (!localAppData.empty()) return localAppData;
    // Never a relative path: the plug-ins delete below this folder.
    if (windowsFolder.empty()) return "";
    return JoinPath(windowsFolder, "Application Data");
}

void ComputeStartupInfo() {
    StartupInfo& info = TheStartupInfo();
    info.windowsVersionName = WindowsVersionName();
    info.userName = CurrentUserName();
    // The Windows folder is filled before localAppData because the fallback on the next line is
    // built from it.
    info.windowsFolder = WindowsFolderPath();
    info.localAppData = LocalAppDataOrFallback(LocalAppDataPath(), info.windowsFolder);
}

}  // namespace vl
