// Variables, wildcards, detection and the guard of the rules.
#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

#include "engine/GuardedFolders.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "rules/RuleRun.h"

namespace vl {

namespace {

// The only names RuleVariablesKnown accepts once upper-cased; each is a key CurrentRuleVariables
// fills, but a name accepted here can still fail ExpandRulePath when its folder list came out
// empty.
const char* const kVariableNames[] = {
    "APPDATA",     "LOCALAPPDATA",  "LOCALLOWAPPDATA", "PROGRAMFILES", "COMMONPROGRAMFILES",
    "PROGRAMDATA", "COMMONAPPDATA", "ALLUSERSPROFILE", "USERPROFILE",  "DOCUMENTS",
    "MUSIC",       "PICTURES",      "VIDEO",           "PUBLIC",       "WINDIR",
    "SYSTEMROOT",  "SYSTEMDRIVE",   "HOMEDRIVE",       "TEMP",         "TMP",
    "USERNAME",
};

// Backslashes are dropped only while more than three characters remain, so "C:\" stays a root
// while "D:\App\\" becomes "D:\App".
std::string NoTrailingBackslash(std::string path) {
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// The shell folder without a trailing backslash, or "" when the shell cannot give it; the buffer
// is freed whether or not the call succeeded.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path) out = Narrow(path);
    CoTaskMemFree(path);
    return NoTrailingBackslash(out);
}

std::string Environment(const wchar_t* name) {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(name, buf, MAX_PATH + 1);
    // The call returns 0 for an unset variable and the size it needs (above MAX_PATH + 1) for a
    // value too long for the buffer, so both give "" rather than a cut value.
    return n && n <= MAX_PATH ? NoTrailingBackslash(Narrow(std::wstring_view(buf, n))) : std::string();
}

// Returns (major, minor), or (0, 0) when the function is missing or fails; RuleDetected compares
// this pair against the DetectOS bounds.
std::pair<int, int> KernelVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The kernel's own version: the compatibility layer would tell older programs an older one.
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        if (auto get = reinterpret_cast<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion"));
            get && get(&info) == 0)
            return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
    }
    return {0, 0};
}

// The text between two '%' at `at`, or npos.
size_t VariableEnd(const std::string& text, size_t at) { return text.find('%', at + 1); }

void Lower(std::wstring& s) {
    if (!s.empty()) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
}

// Both views must already be lowered. '?' takes any one character and '*' any run; only the latest
// star is kept, and on a mismatch its run grows by one. Example "a*c" against "abbc": the star
// first takes nothing, 'c' meets 'b', the run grows to "b", then to "bb", and 'c' meets 'c'.
bool MatchLowered(std::wstring_view p, std::wstring_view n) {
    // Iterative matching with one back-track point: linear in practice, never exponential.
    size_t pi = 0, ni = 0, star = std::wstring_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == L'*') {
            star = pi++;
            mark = ni;
        } else if (star != std::wstring_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == L'*') ++pi;
    return pi == p.size();
}

// "C:" + "x" -> "C:\\x": a drive alone would name its current folder, not its root.
std::string Join(const std::string& folder, const std::string& name) { return AddBackslash(folder) + name; }

// A part with either character is matched against a folder listing instead of being joined as
// written.
bool HasWild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A folder that is also a reparse point; ExpandFolderWildcards never descends into one.
bool IsLinkFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

// Each variable's folders are trimmed, stripped of trailing backslashes, and empty values and
// case-insensitive duplicates dropped, so PROGRAMFILES holds one folder when the 64-bit and 32-bit
// folders coincide and none when the shell gives nothing.
RuleVariables CurrentRuleVariables() {
    RuleVariables v;
    auto set = [&](const char* name, std::vector<std::string> folders) {
        std::vector<std::string> kept;
        for (std::string& f : folders) {
            f = NoTrailingBackslash(Trim(f));
            if (f.empty()) continue;
            if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return EqualsNoCase(k, f); }))
                kept.push_back(f);
        }
        v.folders[name] = std::move(kept);
    };
    const std::string local = SpecialFolderPath(CSIDL_LOCAL_APPDATA);
    std::string low = KnownFolder(FOLDERID_LocalAppDataLow);
    if (low.empty() && !NoTrailingBackslash(local).empty()) {
        const std::string l = NoTrailingBackslash(local);
        low = l.substr(0, l.find_last_of('\\') + 1) + "LocalLow";
    }
    std::string commonData = SpecialFolderPath(CSIDL_COMMON_APPDATA);
    std::string allUsers = Environment(L"ALLUSERSPROFILE");
    std::string publicFolder = KnownFolder(FOLDERID_Public);
    if (publicFolder.empty()) publicFolder = Environment(L"PUBLIC");
    const std::string windows = SystemWindowsFolder();
    std::string drive = Environment(L"SystemDrive");
    // Without SystemDrive the drive is the Windows folder's first two characters: "C:\Windows"
    // gives "C:".
    if (drive.empty() && windows.size() >= 2 && windows[1] == ':') drive = windows.substr(0, 2);
    std::string homeDrive = Environment(L"HOMEDRIVE");
    if (homeDrive.empty()) homeDrive = drive;
    // A name longer than the buffer makes GetUserNameW fail, leaving USERNAME without a value.
    wchar_t user[256];
    DWORD userLength = 256;
    std::string userName = GetUserNameW(user, &userLength) ? Narrow(user) : std::string();

    set("APPDATA", {SpecialFolderPath(CSIDL_APPDATA)});
    set("LOCALAPPDATA", {local});
    set("LOCALLOWAPPDATA", {low});
    set("PROGRAMFILES", {SpecialFolderPath(CSIDL_PROGRAM_FILES), SpecialFolderPath(CSIDL_PROGRAM_FILESX86)});
    set("COMMONPROGRAMFILES",
        {SpecialFolderPath(CSIDL_PROGRAM_FILES_COMMON), SpecialFolderPath(CSIDL_PROGRAM_FILES_COMMONX86)});
    set("PROGRAMDATA", {commonData});
    set("COMMONAPPDATA", {commonData});
    set("ALLUSERSPROFILE", {allUsers.empty() ? commonData : allUsers});
    set("USERPROFILE", {SpecialFolderPath(CSIDL_PROFILE)});
    set("DOCUMENTS", {SpecialFolderPath(CSIDL_PERSONAL)});
    set("MUSIC", {SpecialFolderPath(CSIDL_MYMUSIC)});
    set("PICTURES", {SpecialFolderPath(CSIDL_MYPICTURES)});
    set("VIDEO", {SpecialFolderPath(CSIDL_MYVIDEO)});
    set("PUBLIC", {publicFolder});
    set("WINDIR", {windows});
    set("SYSTEMROOT", {windows});
    // A drive variable stands for "C:", which the path goes on from with a backslash.
    v.folders["SYSTEMDRIVE"] = drive.empty() ? std::vector<std::string>{} : std::vector<std::string>{drive};
    // The drives bypass the set helper and are stored as read, with no trimming.
    v.folders["HOMEDRIVE"] = homeDrive.empty() ? std::vector<std::string>{} : std::vector<std::string>{homeDrive};
    set("TEMP", {TempFolderPath()});
    set("TMP", {TempFolderPath()});
    // USERNAME is a name, not a folder, so it is stored as read, outside the folder clean-up.
    v.folders["USERNAME"] = userName.empty() ? std::vector<std::string>{} : std::vector<std::string>{userName};
    // Kept on its own for VirtualStorePath.
    v.localAppData = NoTrailingBackslash(local);
    v.osVersion = KernelVersion();
    return v;
}

// Walks each %...% pair; an unclosed '%' puts the rest of the text from it in *unknown, an
// unlisted name puts "%Name%" there, and either returns false. Example: "%AppData%\x%Foo%" stops
// at "%Foo%". Text without '%' is known.
bool RuleVariablesKnown(const std::string& text, std::string* unknown) {
    for (size_t at = text.find('%'); at != std::string::npos;) {
        const size_t end = VariableEnd(text, at);
        if (end == std::string::npos) {
            if (unknown) *unknown = text.substr(at);
            return false;
        }
        const std::string name = ToUpperAscii(text.substr(at + 1, end - at - 1));
        if (std::none_of(std::begin(kVariableNames), std::end(kVariableNames),
                         [&](const char* known) { return name == known; })) {
            if (unknown) *unknown = text.substr(at, end - at + 1);
            return false;
        }
        // The search resumes after the closing '%', so "%A%%B%" reads A and then B, never the "%%"
        // between them.
        at = text.find('%', end + 1);
    }
    return true;
}

// Four names only; case and surrounding spaces are ignored.
bool SpecialDetectKnown(const std::string& name) {
    const std::string n = ToUpperAscii(Trim(name));
    return n == "DET_CHROME" || n == "DET_MOZILLA" || n == "DET_THUNDERBIRD" || n == "DET_OPERA";
}

// Every variable multiplies the paths by its folder count, so a path holding two folders' worth of
// PROGRAMFILES yields two results, each marked when a Program Files variable went into it. An
// unclosed '%', an unknown name or a variable with no folder gives an empty list and sets
// *problem.
std::vector<ExpandedPath> ExpandRulePath(const std::string& text, const RuleVariables& vars, std::string* problem) {
    // One empty path to start, so the literal before the first variable has something to append
    // to.
    std::vector<ExpandedPath> out = {{"", false}};
    size_t from = 0;
    // When a variable ends the text, from equals its size, the find fails, an empty literal is
    // added and the loop ends.
    while (from <= text.size()) {
        const size_t at = text.find('%', from);
        const std::string literal = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        for (ExpandedPath& p : out) p.path += literal;
        if (at == std::string::npos) break;
        const size_t end = VariableEnd(text, at);
        if (end == std::string::npos) {
            if (problem) *problem = "unknown variable " + text.substr(at);
            return {};
        }
        const std::string name = ToUpperAscii(text.substr(at + 1, end - at - 1));
        auto it = vars.folders.find(name);
        if (it == vars.folders.end() || it->second.empty()) {
            if (problem) *problem = text.substr(at, end - at + 1);
            return {};
        }
        std::vector<ExpandedPath> next;
        for (const ExpandedPath& p : out)
            for (const std::string& value : it->second)
                next.push_back(
                    {p.path + value, p.fromProgramFiles || name == "PROGRAMFILES" || name == "COMMONPROGRAMFILES"});
        out = std::move(next);
        from = end + 1;
    }
    for (ExpandedPath& p : out) {
        for (char& c : p.path)
            if (c == '/') c = '\\';
    }
    return out;
}

// "X:\rest" maps to the per-user VirtualStore copy; "" when LocalAppData is unknown or the path
// does not start with a drive, a colon and a backslash. The drive letter is not kept.
std::string VirtualStorePath(const std::string& path, const RuleVariables& vars) {
    // "C:\Program Files\App" -> "<LocalAppData>\VirtualStore\Program Files\App".
    if (vars.localAppData.empty() || path.size() < 4 || path[1] != ':' || path[2] != '\\') return {};
    return vars.localAppData + "\\VirtualStore\\" + path.substr(3);
}

// "*" and "*.*" match every name, even one without a dot; anything else is compared on lowered
// copies, so case never matters.
bool RuleWildcardMatch(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*" || pattern == L"*.*") return true;
    std::wstring p(pattern), n(name);
    Lower(p);
    Lower(n);
    return MatchLowered(p, n);
}

// A path without wildcards comes back as it is, unchecked. Otherwise every existing non-link
// folder it names is found level by level: "C:\Users\*\AppData" lists C:\Users, keeps each
// subfolder and joins "AppData" to each without checking that it exists. Empty when no backslash
// precedes the first wildcard or nothing matches.
std::vector<std::string> ExpandFolderWildcards(const std::string& path) {
    if (!HasWild(path)) return {path};
    // The part before the first wildcard is the fixed root; each later part is matched against subfolders.
    const size_t firstWild = path.find_first_of("*?");
    // "C:\a\b*\c": the first wildcard is at 6 and the backslash before it at 4, so the fixed root
    // is "C:\a".
    const size_t rootEnd = path.rfind('\\', firstWild);
    if (rootEnd == std::string::npos) return {};
    std::vector<std::string> current = {path.substr(0, rootEnd)};
    size_t from = rootEnd + 1;
    while (from <= path.size() && !current.empty()) {
        size_t cut = path.find('\\', from);
        const std::string part = path.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        // After the last part, from goes past the end so the loop stops.
        from = cut == std::string::npos ? path.size() + 1 : cut + 1;
        // Doubled or trailing backslashes make empty parts, which are skipped.
        if (part.empty()) continue;
        std::vector<std::string> next;
        for (const std::string& folder : current) {
            if (!HasWild(part)) {
                next.push_back(Join(folder, part));
                continue;
            }
            std::vector<DirEntry> entries;
            // A folder that cannot be listed drops out of the results.
            if (ListFolder(AddBackslash(folder), entries) != 0) continue;
            const std::wstring wpart = Widen(part);
            for (const DirEntry& e : entries) {
                // A link is never followed: what it leads to was not named.
                if (!e.IsFolder() || IsLinkFolder(e.attributes)) continue;
                if (RuleWildcardMatch(wpart, e.name)) next.push_back(Join(folder, Narrow(e.name)));
            }
        }
        current = std::move(next);
    }
    return current;
}

namespace {

// Only full paths are checked; a relative one counts as missing instead of being resolved against
// the current folder.
bool PathExists(const std::string& path) {
    if (!IsFullPath(path)) return false;
    DWORD error = 0;
    return QueryAttributes(ApiPath(path), &error).has_value();
}

// True as soon as the last part exists in any folder the earlier parts expand to; a wildcard last
// part matches any entry, file or folder. An expansion problem yields no paths and so false.
bool DetectFileMatches(const std::string& text, const RuleVariables& vars) {
    std::string problem;
    for (const ExpandedPath& p : ExpandRulePath(text, vars, &problem)) {
        // A trailing backslash is dropped first, so "...\Folder\" tests the folder itself.
        std::string path = NoTrailingBackslash(p.path);
        const size_t cut = path.find_last_of('\\');
        // A path without any backslash has no folder to look in and is passed over.
        if (cut == std::string::npos) continue;
        const std::string last = path.substr(cut + 1);
        for (const std::string& folder : ExpandFolderWildcards(path.substr(0, cut))) {
            if (!HasWild(last)) {
                if (PathExists(Join(folder, last))) return true;
                continue;
            }
            std::vector<DirEntry> entries;
            if (ListFolder(AddBackslash(folder), entries) != 0) continue;
            const std::wstring wlast = Widen(last);
            for (const DirEntry& e : entries)
                if (RuleWildcardMatch(wlast, e.name)) return true;
        }
    }
    return false;
}

bool DetectKeyMatches(const std::string& key) {
    const ParsedRegistryPath parsed = ParseRegistryRoot(key);
    // A key whose root is not recognised is never found.
    if (!parsed.root) return false;
    if (KeyExists(parsed.root, parsed.subkey)) return true;
    // A 32-bit program keeps its machine-wide keys in the 32-bit view, which this 64-bit program does not see
    // by default.
    if (parsed.root != HKEY_LOCAL_MACHINE) return false;
    UniqueKey handle;
    return RegOpenKeyExW(parsed.root, Widen(parsed.subkey).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, handle.put()) ==
           ERROR_SUCCESS;
}

// Each special detection is a check for one profile folder; an unlisted name detects nothing.
bool SpecialDetected(const std::string& name, const RuleVariables& vars) {
    const std::string n = ToUpperAscii(Trim(name));
    const char* path = n == "DET_CHROME"        ? "%LocalAppData%\\Google\\Chrome\\User Data"
                       : n == "DET_MOZILLA"     ? "%AppData%\\Mozilla\\Firefox"
                       : n == "DET_THUNDERBIRD" ? "%AppData%\\Thunderbird"
                       : n == "DET_OPERA"       ? "%AppData%\\Opera Software"
                                                : nullptr;
    return path && DetectFileMatches(path, vars);
}

// Pairs compare major first, then minor: (10, 0) >= (6, 1), and (6, 2) >= (6, 1).
bool VersionAtLeast(std::pair<int, int> have, std::pair<int, int> want) { return have >= want; }

}  // namespace

// The DetectOS bounds are inclusive and one that does not parse is ignored. A rule with no other
// detection counts as present; otherwise any single matching key, file or special detection is
// enough.
bool RuleDetected(const Rule& rule, const RuleVariables& vars) {
    if (rule.hasDetectOs) {
        if (auto min = ParseOsVersion(rule.detectOsMin); min && !VersionAtLeast(vars.osVersion, *min)) return false;
        if (auto max = ParseOsVersion(rule.detectOsMax); max && !VersionAtLeast(*max, vars.osVersion)) return false;
    }
    if (rule.detectKeys.empty() && rule.detectFiles.empty() && rule.specialDetects.empty()) return true;
    // The cheapest checks first: a key is one call, a file one or a listing.
    for (const std::string& key : rule.detectKeys)
        if (DetectKeyMatches(key)) return true;
    for (const std::string& file : rule.detectFiles)
        if (DetectFileMatches(file, vars)) return true;
    for (const std::string& special : rule.specialDetects)
        if (SpecialDetected(special, vars)) return true;
    return false;
}

// The one place the rules ask whether a folder is protected.
const char* RuleGuardProblem(const std::string& folder, const RuleVariables& vars) {
    // A folder that has its own guard returns that guard's text key before the checks below.
    if (const char* key = GuardTextKey(GuardOf(folder))) return key;
    // The program folders, the shared data folder and the user's own shell folders, and what holds them.
    const std::string normalized = NormalizedFolderPath(folder);
    // A folder that cannot be normalised is not guarded here.
    if (normalized.empty()) return nullptr;
    for (const char* name :
         {"PROGRAMFILES", "COMMONPROGRAMFILES", "PROGRAMDATA", "ALLUSERSPROFILE", "APPDATA", "LOCALAPPDATA",
          "LOCALLOWAPPDATA", "DOCUMENTS", "MUSIC", "PICTURES", "VIDEO", "PUBLIC", "USERPROFILE", "TEMP"}) {
        auto it = vars.folders.find(name);
        if (it == vars.folders.end()) continue;
        for (const std::string& guarded : it->second) {
            const std::string g = NormalizedFolderPath(guarded);
            // A folder is guarded when it equals or holds a protected one: "C:\Users" holds
            // USERPROFILE and is refused, while a folder inside LOCALAPPDATA is not.
            if (g.empty() || !StartsWithNoCase(g, normalized)) continue;
            // The temporary folder's own files are a cleaner's to take, so it is guarded only from above.
            if (std::string_view(name) == "TEMP" && EqualsNoCase(g, normalized)) continue;
            return "KESH_RuGuarded";
        }
    }
    // Desktop, Favorites and Start Menu are asked of the shell on each call, as the variables do
    // not hold them.
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_FAVORITES, CSIDL_STARTMENU})
        if (const std::string g = NormalizedFolderPath(SpecialFolderPath(csidl));
            !g.empty() && StartsWithNoCase(g, normalized))
            return "KESH_RuGuarded";
    // No guard applies to the folder.
    return nullptr;
}

}  // namespace vl
