#include "plugins/Ini.h"

#include <windows.h>

#include "platform/Text.h"
#include "platform/Dialogs.h"

namespace vl {

std::string clsIni::GetIniSetting(const std::string& section, const std::string& key, bool* overLong) const {
    if (overLong) *overLong = false;
    if (path_.empty()) return {};
    // One character more than the format holds tells a longer value from one that fits exactly: the call
    // fills its buffer less the terminator when it has to cut.
    wchar_t buffer[kIniValueLimit + 2] = {};
    DWORD n = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), L"", buffer,
                                       static_cast<DWORD>(kIniValueLimit + 2), Widen(path_).c_str());
    if (n > kIniValueLimit) {
        n = kIniValueLimit;
        if (overLong) *overLong = true;
    }
    return Narrow(std::wstring_view(buffer, n));
}

void clsIni::SaveIniSetting(const std::string& section, const std::string& key, const std::string& setting) const {
    if (path_.empty()) return;
    WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(setting).c_str(),
                               Widen(path_).c_str());
}

void clsIni::DeleteIni() const {
    if (path_.size() < 4 || path_.compare(path_.size() - 4, 4, ".ini") != 0) {
        TheDialogs().Ask("The file in the IniPath property is not an ini file or doesn't exist!", "Error",
                         MB_OK | MB_ICONWARNING);
        return;
    }
    if (!DeleteFileW(Widen(path_).c_str())) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            TheDialogs().Ask("The file in the IniPath property was not found!", "Error", MB_OK | MB_ICONWARNING);
    }
}

}  // namespace vl
