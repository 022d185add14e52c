#include "engine/GuardedFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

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

// `folder` is `place` or lies inside it (both normalized, with trailing backslashes).
bool InsideOrSame(const std::string& folder, const std::string& place) {
    return !place.empty() && StartsWithNoCase(folder, place);
}

// `folder` is `place` or lies above it: emptying it would take `place` with it.
bool HoldsOrSame(const std::string& folder, const std::string& place) {
    return !place.empty() && StartsWithNoCase(place, folder);
}

std::string Normalized(const std::string& path) {
    return Trim(path).empty() ? std::string() : NormalizedFolderPath(path);
}

// The guarded places, normalized. Asking the shell and opening each place costs about a millisecond, which a
// list of thousands of entries would pay per entry: they are taken once and again after a few seconds, so a
// long-running program still follows a folder the user moves.
struct Places {
    std::string windows, windowsTemp, exe, ownProfile, profiles, commonAppData;
    std::vector<std::string> programs, userFolders;
};

const Places& GuardedPlaces() {
    static Places places;
    static ULONGLONG taken = 0;
    static bool valid = false;
    const ULONGLONG now = GetTickCount64();
    if (valid && now - taken < 5000) return places;
    Places p;
    p.windows = Normalized(SystemWindowsFolder());
    if (!p.windows.empty()) p.windowsTemp = Normalized(p.windows + "Temp");
    p.exe = Normalized(ExeFolder());
    const std::string profile = SpecialFolderPath(CSIDL_PROFILE);
    p.ownProfile = Normalized(profile);
    p.profiles = Normalized(ProfilesFolderPath());
    p.commonAppData = Normalized(SpecialFolderPath(CSIDL_COMMON_APPDATA));
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86})
        p.programs.push_back(Normalized(SpecialFolderPath(csidl)));
    // The user's own folders, where the system keeps them (they may have been moved out of the profile).
    for (int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO,
                      CSIDL_APPDATA, CSIDL_LOCAL_APPDATA})
        p.userFolders.push_back(Normalized(SpecialFolderPath(csidl)));
    for (const GUID* id : {&FOLDERID_Downloads, &FOLDERID_LocalAppDataLow})
        p.userFolders.push_back(Normalized(KnownFolderPath(*id)));
    if (!Trim(profile).empty()) p.userFolders.push_back(Normalized(AddBackslash(profile) + "AppData"));
    places = std::move(p);
    taken = now;
    valid = true;
    return places;
}

bool InsideWindows(const Places& places, const std::string& folder) {
    if (!InsideOrSame(folder, places.windows) || EqualsNoCase(folder, places.windows)) return false;
    // The Windows folder's own temporary folder is one.
    return !InsideOrSame(folder, places.windowsTemp);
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
    const Places& places = GuardedPlaces();
    if (HoldsOrSame(folder, places.windows) || HoldsOrSame(folder, places.exe)) return FolderGuard::kSystem;
    if (HoldsOrSame(folder, places.profiles) || HoldsOrSame(folder, places.ownProfile)) return FolderGuard::kProfiles;
    // Every folder right in the profiles folder is someone's profile (or the shared one).
    const std::string parent = ParentOf(folder);
    for (const std::string& p : {places.profiles, ParentOf(places.ownProfile)})
        if (!p.empty() && EqualsNoCase(parent, p) && !IsExistingFile(*full)) return FolderGuard::kProfiles;
    return FolderGuard::kNone;
}

FolderGuard GuardOfFolderToEmpty(const std::string& path) {
    const FolderGuard guard = GuardOf(path);
    if (guard != FolderGuard::kNone) return guard;
    const std::string folder = Normalized(path);
    if (folder.empty()) return FolderGuard::kNotFull;

    const Places& places = GuardedPlaces();
    if (InsideWindows(places, folder) || InsideOrSame(folder, places.exe)) return FolderGuard::kInSystem;
    for (const std::string& programs : places.programs)
        if (InsideOrSame(folder, programs) || HoldsOrSame(folder, programs)) return FolderGuard::kInSystem;
    if (HoldsOrSame(folder, places.commonAppData)) return FolderGuard::kInSystem;
    for (const std::string& own : places.userFolders)
        if (HoldsOrSame(folder, own)) return FolderGuard::kUserFolder;
    return FolderGuard::kNone;
}

bool InsideWindowsFolder(const std::string& path) {
    // What is no full path is refused for that, not judged against the current folder.
    if (HasWildcard(path) || !ResolveFullPath(path)) return false;
    const std::string folder = Normalized(path);
    return !folder.empty() && InsideWindows(GuardedPlaces(), folder);
}

const char* GuardTextKey(FolderGuard guard) {
    switch (guard) {
        case FolderGuard::kNone:
            return nullptr;
        case FolderGuard::kNotFull:
            return "KESH_SDNotFull";
        case FolderGuard::kRoot:
            return "KESH_SDRoot";
        case FolderGuard::kSystem:
            return "KESH_SDSystem";
        case FolderGuard::kProfiles:
            return "KESH_SDProfiles";
        case FolderGuard::kInSystem:
            return "KESH_SDInSystem";
        case FolderGuard::kUserFolder:
            return "KESH_SDUserFolder";
    }
    return nullptr;
}

}  // namespace vl
