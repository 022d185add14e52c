#include "support/WineLinks.h"

#include <windows.h>

#include "platform/Text.h"

namespace vt {

bool MakeFolderLink(const std::string& target, const std::string& link) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    if (!toUnix) return false;
    char* t = toUnix(vl::Widen(target).c_str());
    char* l = toUnix(vl::Widen(link).c_str());
    if (!t || !l) return false;
    std::string cmd = std::string("\"\\\\?\\unix\\bin\\ln\" -s \"") + t + "\" \"" + l + "\"";
    HeapFree(GetProcessHeap(), 0, t);
    HeapFree(GetProcessHeap(), 0, l);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine does not wait for a Unix child: look for the link itself.
    for (int i = 0; i < 400; ++i) {
        DWORD a = GetFileAttributesW(vl::Widen(link).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
        Sleep(25);
    }
    return false;
}

}  // namespace vt
