#include "app/Manifest.h"

#include <windows.h>

#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"

namespace vl {

namespace {

// Wraps a value in double quotes for an XML attribute, e.g. 1.0 becomes "1.0".
std::string Quoted(const char* value) { return std::string("\"") + value + "\""; }

// An existing file is never rewritten, whatever it holds. A folder of that name does not count, and
// neither does a path the system cannot tell about: that one counts as existing.
bool ManifestExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    DWORD error = GetLastError();
    // Errors other than file-not-found and path-not-found (access denied, for instance) count as
    // existing, so nothing is written.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::string ManifestContent() {
    return "<?xml version=" + Quoted("1.0") + " encoding=" + Quoted("UTF-8") + " standalone=" + Quoted("yes") +
           "?><assembly xmlns=" + Quoted("urn:schemas-microsoft-com:asm.v1") + " manifestVersion=" + Quoted("1.0") +
           "><assemblyIdentity version=" + Quoted("1.0.0.0") + " processorArchitecture=" + Quoted("X86") +
           " name=" + Quoted("Marrowby.WindowsXP.Example") + " type=" + Quoted("win32") +
           " /> <description>An example of windows XP theming.</description> <dependency> <dependentAssembly> "
           "<assemblyIdentity type=" +
           Quoted("win32") + " name=" + Quoted("Microsoft.Windows.Common-Controls") + " version=" + Quoted("6.0.0.0") +
           " processorArchitecture=" + Quoted("X86") + " publicKeyToken=" + Quoted("6595b64144ccf1df") +
           " language=" + Quoted("*") + " /> </dependentAssembly> </dependency> </assembly>\r\n";
}

std::string ManifestPath() { return JoinPath(ExeFolder(), ExeBaseName() + ".exe.manifest"); }

void WriteManifest() { WriteManifestFile(ManifestPath()); }

// The path is widened once and used for the existence check, the create, the delete and the
// attribute change.
void WriteManifestFile(const std::string& path) {
    std::wstring wpath = Widen(path);
    if (ManifestExists(wpath)) return;

    bool written = false;
    {
        // The inner block closes the handle before any DeleteFileW runs, because the file was
        // opened with share mode 0.
        UniqueFileHandle file(
            CreateFileW(wpath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            const std::string content = ManifestContent();
            DWORD n = 0;
            // A short write counts as a failure: all bytes must be written, not just a successful
            // call.
            written = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &n, nullptr) &&
                      n == content.size();
        }
    }
    if (!written) {
        // A cut-off file would be kept for good (it is never rewritten): leave none behind.
        DeleteFileW(wpath.c_str());
        TheDialogs().Ask(
            "Error creating Windows XP theme file. You may be running EXE file from a network drive with which you "
            "dont have write permissions. Themes will not be enabled.",
            "Themeing Error!", MB_OK | MB_ICONWARNING);
        return;
    }
    // Any failure to set the hidden attribute is ignored; the manifest stays usable either way.
    SetFileAttributesW(wpath.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace vl
