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
    static StartupInfo info;
    return info;
}

std::string WindowsVersionNameFor(unsigned long platformId, unsigned long major, unsigned long minor,
                                  unsigned long build) {
    switch (platformId) {
        case VER_PLATFORM_WIN32s:
            return "Microsoft Win32s";
        case VER_PLATFORM_WIN32_WINDOWS:
            return (major > 4 || (major == 4 && minor > 0)) ? "Microsoft Windows 98" : "Microsoft Windows 95";
        case VER_PLATFORM_WIN32_NT:
            if (major <= 4) return "Microsoft Windows NT";
            if (major == 5)
                return minor == 1 ? "Microsoft Windows XP Build " + std::to_string(build) : "Microsoft Windows 2000";
            return "";
    }
    return "";
}

std::string WindowsVersionName() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;  // the 148-byte record
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) return "";
#pragma GCC diagnostic pop
    return WindowsVersionNameFor(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
}

std::string CurrentUserName() {
    wchar_t buf[256] = {};
    DWORD size = 256;
    if (WNetGetUserW(nullptr, buf, &size) != NO_ERROR) return LangText("KESH_Stat5");
    buf[255] = L'\0';
    return Narrow(buf);
}

std::string LocalAppDataPath() { return SpecialFolderPath(CSIDL_LOCAL_APPDATA); }

std::string WindowsFolderPath() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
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
    info.windowsFolder = WindowsFolderPath();
    info.localAppData = LocalAppDataOrFallback(LocalAppDataPath(), info.windowsFolder);
}

}  // namespace vl
