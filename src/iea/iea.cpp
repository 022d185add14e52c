// iea.exe: clears the current user's Internet Explorer form AutoComplete entries. Velloran starts it
// hidden with the single parameter "1"; anything else does nothing and ends with a non-zero code, so
// that starting it by accident erases nothing.
//
// Exit codes: 0 cleared (or nothing to clear), 1 wrong parameters, 2 the entries could not be removed.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Where Internet Explorer keeps form AutoComplete entries, one value per entry (hashed field name).
constexpr const wchar_t* kFormEntriesKey = L"Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage1";

int ClearFormEntries() {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, kFormEntriesKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND) return 0;
    if (status != ERROR_SUCCESS) return 2;

    // Value names may be up to 16383 characters; always take the first one left.
    std::vector<wchar_t> name(16384);
    int result = 0;
    for (;;) {
        DWORD length = static_cast<DWORD>(name.size());
        status = RegEnumValueW(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || RegDeleteValueW(key, name.data()) != ERROR_SUCCESS) {
            result = 2;
            break;
        }
    }
    RegCloseKey(key);
    return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc != 2 || std::strcmp(__argv[1], "1") != 0) return 1;
    return ClearFormEntries();
}
