#include "support/WineLinks.h"

#include <windows.h>

#include "platform/Text.h"

namespace vt {

namespace {

std::string UnixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    static const auto toUnix =
        reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    if (!toUnix) return {};
    char* p = toUnix(vl::Widen(windowsPath).c_str());
    if (!p) return {};
    std::string out = p;
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

// Starts a host tool from /bin; Wine does not wait for a Unix child, so callers look for its effect.
bool RunHostTool(const std::string& tool, const std::string& arguments) {
    std::string cmd = "\"\\\\?\\unix\\bin\\" + tool + "\" " + arguments;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // For a Unix program Wine may hand back handles that are no handles of the child: closing them could close
    // one of this process's own (its HKEY_CURRENT_USER, say). Only the child's own handles are waited on and closed.
    if (pi.dwProcessId != 0 && GetProcessId(pi.hProcess) == pi.dwProcessId &&
        GetThreadId(pi.hThread) == pi.dwThreadId) {
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    return true;
}

bool MakeLink(const std::string& target, const std::string& link, DWORD shownWith) {
    const std::string t = UnixPath(target), l = UnixPath(link);
    if (t.empty() || l.empty()) return false;
    if (!RunHostTool("ln", "-s \"" + t + "\" \"" + l + "\"")) return false;
    // Wine does not wait for a Unix child: look for the link itself.
    for (int i = 0; i < 400; ++i) {
        DWORD a = GetFileAttributesW(vl::Widen(link).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & shownWith) == shownWith) return true;
        Sleep(25);
    }
    return false;
}

}  // namespace

bool MakeFolderLink(const std::string& target, const std::string& link) {
    return MakeLink(target, link, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

bool MakeFileLink(const std::string& target, const std::string& link) { return MakeLink(target, link, 0); }

bool RemoveLink(const std::string& link) {
    // The folder's path and the link's own name, so that nothing on the way resolves the link itself.
    const size_t cut = link.find_last_of('\\');
    if (cut == std::string::npos || cut + 1 >= link.size()) return false;
    std::string folder = UnixPath(link.substr(0, cut + 1));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || !RunHostTool("rm", "-f \"" + folder + "/" + link.substr(cut + 1) + "\"")) return false;
    for (int i = 0; i < 400; ++i) {
        if (GetFileAttributesW(vl::Widen(link).c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        Sleep(25);
    }
    return false;
}

std::string OutsideTheDrives() {
    // Beside drive_c, in the prefix the test runs in.
    std::string drive = UnixPath("C:\\");
    while (!drive.empty() && drive.back() == '/') drive.pop_back();
    const size_t cut = drive.find_last_of('/');
    if (cut == std::string::npos) return {};
    std::string folder = "\\\\?\\unix" + drive.substr(0, cut) + "/outside-the-drives";
    for (char& c : folder)
        if (c == '/') c = '\\';
    CreateDirectoryW(vl::Widen(folder).c_str(), nullptr);
    return folder;
}

}  // namespace vt
