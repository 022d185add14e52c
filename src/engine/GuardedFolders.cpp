#include "engine/GuardedFolders.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/AppPaths.h"
#include "platform/Files.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"

namespace vl {

namespace {

// "C:\a\b\" -> "C:\a\"; "" for a root.
std::string ParentOf(const std::string& folder) {
    if (folder.size() < 2) return {};
    size_t cut = folder.find_last_of('\\', folder.size() - 2);
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

bool IsExistingFile(const std::wstring& resolved) {
    auto attrs = QueryAttributes(ExtendedPath(resolved));
    return attrs && !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FolderGuard GuardOf(const std::string& path) {
    auto full = HasWildcard(path) ? std::nullopt : ResolveFullPath(path);
    if (!full) return FolderGuard::kNotFull;
    if (IsRootPath(*full)) return FolderGuard::kRoot;
    const std::string folder = NormalizedFolderPath(Narrow(*full));
    if (folder.empty()) return FolderGuard::kNotFull;
    // A link to a drive resolves to its root.
    if (IsRootPath(Widen(folder))) return FolderGuard::kRoot;

    // Same as or above a guarded folder: the guarded folder's path starts with this one.
    auto holds = [&](const std::string& guarded) {
        const std::string g = NormalizedFolderPath(guarded);
        return !g.empty() && StartsWithNoCase(g, folder);
    };
    if (holds(SystemWindowsFolder()) || holds(ExeFolder())) return FolderGuard::kSystem;

    const std::string own = NormalizedFolderPath(SpecialFolderPath(CSIDL_PROFILE));
    const std::string profiles = NormalizedFolderPath(ProfilesFolderPath());
    if (holds(profiles) || holds(own)) return FolderGuard::kProfiles;
    // Every folder right in the profiles folder is someone's profile (or the shared one).
    const std::string parent = ParentOf(folder);
    for (const std::string& p : {profiles, ParentOf(own)})
        if (!p.empty() && EqualsNoCase(parent, p) && !IsExistingFile(*full)) return FolderGuard::kProfiles;
    return FolderGuard::kNone;
}

}  // namespace vl
