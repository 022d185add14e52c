#pragma once
// Values computed once at start-up and kept for the life of the process.
#include <string>

namespace vl {

struct StartupInfo {
    std::string windowsVersionName;
    std::string userName;      // the session's user name; the text of "KESH_Stat5" when unknown
    std::string localAppData;  // CSIDL 28; "<Windows folder>\Application Data" when it comes back empty
    std::string windowsFolder;
};
StartupInfo& TheStartupInfo();
// Fills TheStartupInfo() (the main window's load does this; tests and the command line may too).
void ComputeStartupInfo();

std::string WindowsVersionName();
std::string CurrentUserName();
std::string WindowsFolderPath();
std::string LocalAppDataPath();

// The name for a version record's platform, major, minor and build numbers; NT 6 and later by their
// numbers ("Microsoft Windows 7 Build 7601").
std::string WindowsVersionNameFor(unsigned long platformId, unsigned long major, unsigned long minor,
                                  unsigned long build);
// NT 6 and later by the system's product name ("Microsoft Windows 7 Professional Build 7601"); "" when
// the name is empty or the version older.
std::string WindowsVersionNameFor(unsigned long major, unsigned long build, const std::string& productName);
// The local application data folder, or "<Windows folder>\Application Data" when it is unknown.
std::string LocalAppDataOrFallback(const std::string& localAppData, const std::string& windowsFolder);

}  // namespace vl
