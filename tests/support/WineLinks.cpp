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
// For a Unix program Wine reports success without creating a process object, and the handles it hands back
// are whatever lay in its own stack: closing them closed handles of this process (its HKEY_CURRENT_USER,
// once). So they are used only when they really name the process and thread it started.
bool RunHostTool(const std::string& tool, const std::string& arguments) {
    std::wstring cmd = L"\"\\\\?\\unix\\bin\\" + vl::Widen(tool) + L"\" " + vl::Widen(arguments);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    const bool realProcess = pi.dwProcessId != 0 && pi.dwProcessId != GetCurrentProcessId() &&
                             GetProcessId(pi.hProcess) == pi.dwProcessId;
    const bool realThread = pi.dwThreadId != 0 && GetThreadId(pi.hThread) == pi.dwThreadId;
    if (realProcess) {
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
    }
    if (realThread) CloseHandle(pi.hThread);
    return true;
}

std::string AddSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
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

bool MakeHostFile(const std::string& folder, const std::string& nameFormat, const std::string& bytes) {
    std::string dir = UnixPath(AddSlash(folder));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty()) return false;
    const std::string marker = folder + (folder.back() == '\\' ? "" : "\\") + "host-file.done";
    DeleteFileW(vl::Widen(marker).c_str());
    // The name is made by the host's printf from its escapes, so no odd byte travels on a command line.
    const std::string script =
        "printf %s \\\"$2\\\" > \\\"$0/$(printf \\\"$1\\\")\\\" && : > \\\"$0/host-file.done\\\"";
    if (!RunHostTool("sh", "-c \"" + script + "\" \"" + dir + "\" \"" + nameFormat + "\" \"" + bytes + "\""))
        return false;
    for (int i = 0; i < 400; ++i) {
        if (DeleteFileW(vl::Widen(marker).c_str())) return true;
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
