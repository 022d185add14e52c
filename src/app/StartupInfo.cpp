#include "app/StartupInfo.h"

namespace vl {

StartupInfo& TheStartupInfo() {
    static StartupInfo info;
    return info;
}

// Placeholders until start-up lands.
void ComputeStartupInfo() {}
std::string WindowsVersionName() { return {}; }
std::string CurrentUserName() { return {}; }
std::string WindowsFolderPath() { return {}; }
std::string LocalAppDataPath() { return {}; }

}  // namespace vl
