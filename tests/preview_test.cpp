// The preview against real traces in the Wine prefix: it must change nothing at all (files, registry, URL
// cache, clipboard, recycle bin, running programs, the secure-deletion lists), and what it says would go must
// be what the clean that follows removes.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "browsers/IEAutoComplete.h"
#include "browsers/OlderBrowserItems.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/StartupInfo.h"
#include "engine/SecureLists.h"
#include "platform/AppPaths.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "platform/UrlCache.h"
#include "plugins/Plugins.h"
#include "registry/Registry.h"
#include "support/ScriptedDialogs.h"
#include "support/Sleeper.h"
#include "support/TestSupport.h"
#include "support/UrlCacheFixture.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

using vt::Sleeper;

// ---- planting ----

using vt::MakeDirs;
using vt::MakeFile;

// "copied secret" is 13 characters, so with its terminating NUL it takes 28 bytes. Once
// SetClipboardData succeeds, the clipboard owns the block, so it is not freed here.
bool PutClipboardText(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(mem), text, bytes);
    GlobalUnlock(mem);
    const bool ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    CloseClipboard();
    return ok;
}

bool Recycle(const std::string& path) {
    // pFrom must end with two NULs: the explicit L'\0' and the string's own terminator provide
    // them. FOF_ALLOWUNDO sends the file to the recycle bin, and success also requires the path to
    // be gone afterwards.
    std::wstring from = Widen(path) + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&op) == 0 && !vt::PathExists(path);
}

std::string UserProfile() { return SpecialFolderPath(CSIDL_PROFILE); }

// The links Windows keeps for old programs, through which the browser cleaners reach the profiles.
bool MakeCompatibilityLinks() {
    // If the links already exist from an earlier test, they are not made again.
    if (vt::PathExists("C:\\Documents and Settings")) return true;
    const std::string profile = UserProfile();
    // The link targets are created first, and the older folder names then point at them.
    MakeDirs(profile + "\\AppData\\Roaming");
    MakeDirs(profile + "\\AppData\\Local");
    MakeDirs(profile + "\\Local Settings");
    return vt::MakeFolderLink("C:\\users", "C:\\Documents and Settings") &&
           vt::MakeFolderLink(profile + "\\AppData\\Roaming", profile + "\\Application Data") &&
           vt::MakeFolderLink(profile + "\\AppData\\Local", profile + "\\Local Settings\\Application Data");
}

// Unlike the shared helper of the same name, this one adds Description and Selected=1 so the
// plug-in is ticked, and it writes the text with no code-page conversion.
void WritePlugin(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = "[Info]\r\nDescription=test\r\nSelected=1\r\n";
    for (const auto& l : lines) text += l + "\r\n";
    MakeDirs(PluginsFolder());
    ASSERT_TRUE(vt::WriteFileBytes(PluginFilePath(name), text));
}

// ---- the snapshot ----

uint64_t Fnv(const std::string& bytes) {
    // 64-bit FNV-1a: each byte is xored into the hash, which is then multiplied by the prime, so a
    // changed byte almost surely changes the result.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string ReadShared(const std::wstring& path, bool& ok) {
    // Every share mode is requested, so files that others hold open can still be read.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than what it points to. ok reports
    // whether the open worked.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ok = h != INVALID_HANDLE_VALUE;
    std::string out;
    if (!ok) return out;
    // A 64 KB stack buffer. Reading stops on an error or at end of file, when n is 0.
    char buf[1 << 16];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    CloseHandle(h);
    return out;
}

// Every entry of the drive with its attributes, every file with its size and content hash. Links are listed,
// never followed.
void WalkFiles(const std::wstring& folder, std::map<std::string, std::string>& out) {
    // folder must end in a backslash, since names are appended to it directly. Each entry's key is
    // its full path, and its value is its kind and its attributes as eight hex digits. A file adds
    // its size and hash, or " unreadable" when it could not be opened.
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + name;
        const std::string key = Narrow(path);
        char attrs[16];
        snprintf(attrs, sizeof attrs, "%08lx", static_cast<unsigned long>(fd.dwFileAttributes));
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[key] = std::string("dir ") + attrs;
            // Folders that are reparse points are recorded but not entered, so links cannot loop
            // the walk or count a target twice.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) WalkFiles(path + L"\\", out);
            continue;
        }
        bool ok = false;
        const std::string bytes = ReadShared(path, ok);
        char text[96];
        snprintf(text, sizeof text, " %llu %016llx%s", static_cast<unsigned long long>(bytes.size()),
                 static_cast<unsigned long long>(Fnv(bytes)), ok ? "" : " unreadable");
        out[key] = std::string("file ") + attrs + text;
    } while (FindNextFileW(find, &fd));
    FindClose(find);
}

// Writes a "[path]" line, then one "name=type:hash" line per value, then recurses into the
// subkeys. An empty path stands for the root itself, and a key that cannot be opened adds nothing.
void WalkRegistry(HKEY root, const std::wstring& path, std::vector<std::string>& out) {
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    out.push_back("[" + Narrow(path) + "]");
    // 16384 wide characters covers the registry's name limit, so the name buffer never needs to
    // grow. The data buffer starts at 64 KB.
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = static_cast<DWORD>(name.size()), dataLen = static_cast<DWORD>(data.size()), type = 0;
        LONG r = RegEnumValueW(key, i, name.data(), &nameLen, nullptr, &type, data.data(), &dataLen);
        // When a value's data does not fit, the buffer grows to the size reported and the index
        // steps back, so the same value is read again.
        if (r == ERROR_MORE_DATA) {
            data.resize(dataLen + 1);
            --i;
            continue;
        }
        if (r != ERROR_SUCCESS) break;
        out.push_back(Narrow(std::wstring(name.data(), nameLen)) + "=" + std::to_string(type) + ":" +
                      std::to_string(Fnv(std::string(reinterpret_cast<char*>(data.data()), dataLen))));
    }
    // Subkey names are gathered first so that the key is closed before the recursion, and no
    // handle stays open across it.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name.data(), nameLen);
    }
    RegCloseKey(key);
    for (const auto& sub : subkeys) WalkRegistry(root, path.empty() ? sub : path + L"\\" + sub, out);
}

std::string ClipboardText() {
    // The format count is kept with the text, so a changed text and an added format both count as
    // differences. A clipboard that another process holds shows as "(held)" instead of failing.
    std::string out = std::to_string(CountClipboardFormats()) + ":";
    if (!OpenClipboard(nullptr)) return out + "(held)";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(h))) {
            out += Narrow(text);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

// A multiset, since several processes may share one exe name.
std::multiset<std::string> ProcessNames() {
    std::multiset<std::string> names;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e)) names.insert(Narrow(e.szExeFile));
    CloseHandle(snap);
    return names;
}

// Everything a preview could touch, captured so two snapshots compare field by field. Take walks
// all of C: and both registry roots, so it is slow and is called only around the run under test.
struct Snapshot {
    std::map<std::string, std::string> files;
    std::vector<std::string> registry;
    std::vector<std::string> cache;
    std::string clipboard;
    std::string recycleBin;
    std::multiset<std::string> processes;
    TextList fileList, dirList;

    static Snapshot Take() {
        Snapshot s;
        WalkFiles(L"C:\\", s.files);
        WalkRegistry(HKEY_CURRENT_USER, L"", s.registry);
        WalkRegistry(HKEY_LOCAL_MACHINE, L"", s.registry);
        // Three listings, the first with no pattern. The names are sorted so that the order of
        // listing does not matter.
        for (const wchar_t* pattern : {static_cast<const wchar_t*>(nullptr), kVisitedPattern, kCookiePattern})
            for (const std::string& n : vt::CacheEntryNames(pattern)) s.cache.push_back(n);
        std::sort(s.cache.begin(), s.cache.end());
        s.clipboard = ClipboardText();
        SHQUERYRBINFO bin{};
        bin.cbSize = sizeof bin;
        // A null root asks for the bin's item count and total size across all drives.
        SHQueryRecycleBinW(nullptr, &bin);
        s.recycleBin = std::to_string(bin.i64NumItems) + " " + std::to_string(bin.i64Size);
        s.processes = ProcessNames();
        s.fileList = TheSecureLists().files;
        s.dirList = TheSecureLists().dirs;
        return s;
    }
};

// The differences between two maps or lists, a few of them, for the failure message.
template <class Map>
std::string MapDiff(const Map& before, const Map& after) {
    // Lists keys missing from after, then keys whose value changed, then keys new in after. It
    // stops at 20 lines in all, so a large change still gives a readable message.
    std::string out;
    int shown = 0;
    for (const auto& [k, v] : before) {
        auto it = after.find(k);
        if (it == after.end())
            out += "  gone: " + k + " (" + v + ")\n";
        else if (it->second != v)
            out += "  changed: " + k + " (" + v + " -> " + it->second + ")\n";
        else
            continue;
        if (++shown == 20) return out;
    }
    for (const auto& [k, v] : after)
        if (!before.count(k)) {
            out += "  new: " + k + " (" + v + ")\n";
            if (++shown == 20) return out;
        }
    return out;
}

std::string ListDiff(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::map<std::string, std::string> a, b;
    // Lines of one key stay together; the key line is the context of its values.
    std::string section;
    // Each line becomes a map key led by the last "[key]" line seen, so the same value name under
    // two keys stays distinct; for example "a=1:5" under "[Software\X]" becomes "[Software\X]
    // a=1:5".
    for (const auto& l : before) {
        if (!l.empty() && l[0] == '[') section = l;
        a[section + " " + l] = "";
    }
    section.clear();
    for (const auto& l : after) {
        if (!l.empty() && l[0] == '[') section = l;
        b[section + " " + l] = "";
    }
    return MapDiff(a, b);
}

// Paths may come back in another letter case (a plug-in's expanded path): compared as Windows does.
bool HasRow(const std::string& task, const std::string& status) {
    // Matches when the task contains the text anywhere, ignoring case, and the status is exactly
    // equal.
    for (const LogRow& r : TheLog().Rows())
        if (FindNoCase(r.task, task) != std::string::npos && r.status == status) return true;
    return false;
}

std::vector<std::string> FailedRows() {
    std::vector<std::string> out;
    for (const LogRow& r : TheLog().Rows())
        if (r.failed) out.push_back(r.task + " | " + r.status);
    // Sorted, so the preview's failures and the clean's can be compared whatever order the rows
    // came in.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Rows() {
    std::string out;
    for (const LogRow& r : TheLog().Rows()) out += "[" + r.task + " | " + r.status + "]\n";
    return out;
}

// Registry keys the tests seed. SetUp drops each one, so a trace left by an earlier test cannot
// change the counts.
const char* kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
const char* kDocFind = "Software\\Microsoft\\Windows\\Currentversion\\Explorer\\Doc Find Spec MRU";
const char* kFilesNamed =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
const char* kStreamMru = "Software\\Microsoft\\Windows\\CurrentVersion\\StreamMRU";
const char* kTypedUrls = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
const char* kFormStorage = "Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage1";

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets each shared global the run reads, recomputes the start-up paths and unticks every
        // clean setting, so a test ticks only what it means to test.
        vl::Run() = RunState{};
        TheLog().Clear();
        TheSecureLists() = SecureLists{};
        TheBrowserSelections() = BrowserSelections{};
        ComputeStartupInfo();
        SetSettingsEverywhere("0");
        // Traces an earlier test's preview left.
        for (const char* key : {kRunMru, kDocFind, kFilesNamed, kStreamMru, kTypedUrls, kFormStorage})
            (void)vt::DropKey(HKEY_CURRENT_USER, key);
        // Plug-ins of an earlier test are not this one's.
        WIN32_FIND_DATAW f;
        // Only .eep files are deleted. FindFirstFileW returns bare names, so each one is joined to
        // the folder.
        HANDLE h = FindFirstFileW(Widen(PluginsFolder() + "\\*.eep").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileW(Widen(PluginsFolder() + "\\" + Narrow(f.cFileName)).c_str());
            while (FindNextFileW(h, &f));
            FindClose(h);
        }
    }
    void TearDown() override {
        TheSecureLists() = SecureLists{};
        ThePluginList().Reset({});
    }
    // NoOverWrites is skipped because it is a pass count, not a flag.
    static void SetSettingsEverywhere(const char* value) {
        for (const SettingDef& d : SettingsCatalogue())
            if (EqualsNoCase(d.section, kCleanSettings) && std::string(d.name) != "NoOverWrites")
                TheSettings().Set(kCleanSettings, d.name, value);
    }
    vt::ScriptedDialogs prompts_;
};

}  // namespace

TEST_F(Preview, WithEveryItemTickedAndEveryKindOfTraceChangesNothingAtAll) {
    // The links must be in place before the run, since the browser cleaners reach the profiles
    // through them.
    ASSERT_TRUE(MakeCompatibilityLinks());
    SetSettingsEverywhere("1");
    TheSettings().noOverWrites = 7;  // the passes would write: a preview writes nothing

    // Registry traces of every registry cleaner and the companion's.
    vt::SeedKey(HKEY_CURRENT_USER, kRunMru, {{"a", "cmd\\1"}, {"MRUList", "a"}});
    vt::SeedKey(HKEY_CURRENT_USER, kDocFind, {{"a", "*.xls"}});
    vt::SeedKey(HKEY_CURRENT_USER, kFilesNamed, {{"a", "budget"}});
    vt::SeedKey(HKEY_CURRENT_USER, kStreamMru, {{"0", "stream"}});
    vt::SeedKey(HKEY_CURRENT_USER, kTypedUrls, {{"url1", "http://example.com/"}});
    vt::SeedKey(HKEY_CURRENT_USER, kFormStorage, {{"form", "secret"}});
    vt::SeedKey(HKEY_LOCAL_MACHINE, ProtectedStorageAutoCompleteKey() + "\\entry", {{"v", "x"}});
    // The clipboard, the recycle bin, the recent documents.
    ASSERT_TRUE(PutClipboardText(L"copied secret"));
    MakeFile("C:\\pv\\recycled.txt", "in the bin");
    ASSERT_TRUE(Recycle("C:\\pv\\recycled.txt"));
    MakeFile("C:\\pv\\opened.txt", "a document");
    SHAddToRecentDocs(SHARD_PATHW, L"C:\\pv\\opened.txt");
    // Files of the Windows cleaners.
    const std::string temp = AddBackslash(TempFolderPath());
    MakeFile(temp + "pv.tmp", "temp");
    MakeFile(temp + "pvdir\\inner.tmp", "temp inner");
    MakeFile("C:\\PV000000.CHK", "fragment");
    MakeFile(SystemWindowsFolder() + "\\Downloaded Program Files\\pv.ocx", "activex");
    MakeFile(SpecialFolderPath(CSIDL_LOCAL_APPDATA) + "\\Identities\\{11}\\Deleted Items.dbx", "deleted mail");
    // The URL cache: content, a cookie, a local file's history entry.
    ASSERT_FALSE(vt::AddContentEntry("http://example.com/pv.html", "html", "<html>page</html>").name.empty());
    ASSERT_FALSE(vt::AddCookieEntry("Cookie:root@example.com/", "", "c=1").name.empty());
    ASSERT_FALSE(vt::AddVisitedEntry("Visited: root@file:///C:/pv/opened.txt").name.empty());
    // The browsers' profiles, and a running browser.
    const std::string profile = UserProfile();
    MakeFile(profile + "\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\x.default\\places.sqlite", "history");
    MakeFile(profile + "\\AppData\\Local\\Mozilla\\Firefox\\Profiles\\x.default\\Cache\\c1", "cache");
    MakeFile(profile + "\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\History", "history");
    MakeFile(profile + "\\AppData\\Roaming\\Opera\\Opera\\profile\\global.dat", "history");
    // This process must still be running after the preview, as checked below.
    Sleeper browser("firefox.exe");
    ASSERT_TRUE(browser.Running());
    // The secure-deletion lists and a plug-in.
    MakeFile("C:\\pv\\listed.doc", "listed secret");
    MakeFile("C:\\pv\\listedDir\\a.doc", "listed folder");
    TheSecureLists().files = {"C:\\pv\\listed.doc"};
    TheSecureLists().dirs = {"C:\\pv\\listedDir\\"};
    vt::SeedKey(HKEY_CURRENT_USER, "Software\\PvApp\\Recent", {{"File1", "a"}, {"File2", "b"}});
    vt::SeedKey(HKEY_CURRENT_USER, "Software\\PvApp\\Recent\\Sub", {{"x", "y"}});
    MakeFile("C:\\pv\\app\\one.log", "app log");
    WritePlugin("PvApp",
                {"DelRegKeyList1=HKEY_CURRENT_USER\\Software\\PvApp\\Recent",
                 "DelRegValueList1=HKEY_CURRENT_USER\\Software\\PvApp\\Recent",
                 "DelRegValue1=HKEY_CURRENT_USER\\Software\\PvApp\\Recent,File", "DelFile1=C:\\pv\\app\\*.log"});
    LoadPlugins();
    ASSERT_FALSE(ThePluginList().Rows().empty());

    // The snapshots are taken right around the run, so all the planting appears in both and only
    // the preview's own changes differ.
    const Snapshot before = Snapshot::Take();
    RunContext run;
    run.preview = true;
    const RunSummary summary = RunCleaning(run);
    const Snapshot after = Snapshot::Take();

    ASSERT_TRUE(summary.ran);
    EXPECT_FALSE(summary.aborted);
    EXPECT_TRUE(browser.Running());
    // The sizes are compared first for a short message, and the full comparison then lists up to
    // 20 differences.
    EXPECT_EQ(before.files.size(), after.files.size());
    EXPECT_TRUE(before.files == after.files) << MapDiff(before.files, after.files);
    EXPECT_TRUE(before.registry == after.registry) << ListDiff(before.registry, after.registry);
    EXPECT_EQ(before.cache, after.cache);
    EXPECT_EQ(before.clipboard, after.clipboard);
    EXPECT_EQ(before.recycleBin, after.recycleBin);
    // Only names from before are checked, so a process that started during the run does not fail
    // the test, but one that ended does.
    for (const std::string& p : before.processes) EXPECT_TRUE(after.processes.count(p)) << p << " was ended";
    EXPECT_EQ(before.fileList, after.fileList);
    EXPECT_EQ(before.dirList, after.dirList);

    // The rows say what would go, the items sum up, the total closes.
    EXPECT_TRUE(HasRow(temp + "pv.tmp", LangText("KESH_PvErase"))) << Rows();
    EXPECT_TRUE(HasRow(temp + "pvdir\\", LangText("KESH_PvDelete"))) << Rows();
    EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\" + std::string(kRunMru), LangText("KESH_PvDelete"))) << Rows();
    EXPECT_TRUE(HasRow("http://example.com/pv.html", LangText("KESH_PvDelete"))) << Rows();
    EXPECT_TRUE(HasRow("Mozilla Firefox firefox.exe (", LangText("KESH_PvClose"))) << Rows();
    // The companion's row names what it clears; no row names a program file and its argument.
    EXPECT_TRUE(HasRow(LangText("KESH_Obj23"), LangText("KESH_PvClear"))) << Rows();
    for (const LogRow& r : TheLog().Rows()) EXPECT_EQ(FindNoCase(r.task, "iea.exe"), std::string::npos) << r.task;
    EXPECT_TRUE(HasRow(LangText("KESH_Obj21"), LangText("KESH_PvEmpty"))) << Rows();
    EXPECT_TRUE(HasRow("C:\\pv\\listed.doc", LangText("KESH_PvErase"))) << Rows();
    EXPECT_TRUE(HasRow("C:\\pv\\app\\one.log", LangText("KESH_PvErase"))) << Rows();
    EXPECT_TRUE(HasRow("HKEY_CURRENT_USER\\Software\\PvApp\\Recent,File1", LangText("KESH_PvDelete"))) << Rows();
    for (const LogRow& r : TheLog().Rows()) {
        EXPECT_EQ(r.task.find(LangText("KESH_Stat7")), std::string::npos) << "a preview erased nothing: " << r.task;
        EXPECT_EQ(r.task.find(LangText("KESH_Stat4")), std::string::npos) << "a preview cleared nothing: " << r.task;
    }
    // Item 6 must carry the KESH_Clean3 text, and a row with that text must show that item's count
    // and bytes as TallyText formats them.
    EXPECT_TRUE(HasRow(LangText("KESH_Clean3"), TallyText(summary.items.at(6).count, summary.items.at(6).bytes)))
        << Rows();
    EXPECT_EQ(summary.items.at(6).item, LangText("KESH_Clean3"));
    EXPECT_GE(summary.items.at(6).count, 3);  // two files and the folder at least
    ASSERT_GE(TheLog().Rows().size(), 2u);
    // The row before the last holds the total, and the last row is the run's "Finished" marker.
    const LogRow& total = TheLog().Rows()[TheLog().Rows().size() - 2];
    EXPECT_EQ(total.task, LangText("KESH_PvTotal"));
    EXPECT_EQ(total.status, TallyText(summary.removed, summary.removedBytes));
    EXPECT_EQ(TheLog().Rows().back().task, "Finished");
    int64_t count = 0, bytes = 0;
    // The per-item tallies must add up exactly to the overall count and bytes.
    for (const RemovalTally& t : summary.items) count += t.count, bytes += t.bytes;
    EXPECT_EQ(count, summary.removed);
    EXPECT_EQ(bytes, summary.removedBytes);

    (void)EmptyClipboardContents(nullptr);
    // The fragment file was planted in the drive root, so it is deleted here.
    DeleteFileW(L"C:\\PV000000.CHK");
}

TEST_F(Preview, SaysWhatTheCleanThatFollowsRemoves) {
    for (const char* item : {"TempFiles", "RunHistory", "FileFind", "IETempFiles"})
        TheSettings().Set(kCleanSettings, item, "1");
    // Three empty selections tick no browser item, so no browser cleaner adds to the counts
    // compared below.
    TheBrowserSelections() = BrowserSelections{{}, {}, {}};
    TheSettings().noOverWrites = 0;

    const std::string temp = AddBackslash(TempFolderPath());
    // Sizes of 3, 5000, 5 and 70000 bytes: the temporary files item's byte total below must reach
    // at least their sum, 75008.
    MakeFile(temp + "eq1.tmp", "one");
    MakeFile(temp + "eq2.tmp", std::string(5000, 'x'));
    MakeFile(temp + "eqdir\\eq3.tmp", "three");
    MakeFile(temp + "eqdir\\deeper\\eq4.tmp", std::string(70000, 'y'));
    MakeFile(temp + "eqkept\\hidden.tmp", "kept: the folder stays");
    // The hidden file survives the clean, so its folder is not empty and cannot go. Both runs must
    // report ERROR_DIR_NOT_EMPTY for it.
    SetFileAttributesW(Widen(temp + "eqkept\\hidden.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN);
    MakeFile(temp + "eqro\\readonly.tmp", "the clean cannot delete it: the preview says so");
    // Read-only makes the delete fail in the clean, and the preview must report the same failure.
    SetFileAttributesW(Widen(temp + "eqro\\readonly.tmp").c_str(), FILE_ATTRIBUTE_READONLY);
    vt::SeedKey(HKEY_CURRENT_USER, kRunMru, {{"a", "cmd"}, {"b", "regedit"}, {"MRUList", "ab"}});
    vt::SeedKey(HKEY_CURRENT_USER, kDocFind, {{"a", "*.xls"}});
    // Cache bodies of 100, 200 and 300 bytes, 600 in all, which the cache item's byte check below
    // relies on.
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(vt::AddContentEntry("http://example.com/eq" + std::to_string(i) + ".html", "html",
                                         std::string(100 * (i + 1), 'c'))
                         .name.empty());
    MakeFile("C:\\eq\\listed.doc", std::string(1234, 'l'));
    // Listed too: a file the temporary folder's item takes first, which the list then finds gone.
    TheSecureLists().files = {"C:\\eq\\listed.doc", temp + "eq1.tmp"};
    vt::SeedKey(HKEY_CURRENT_USER, "Software\\EqApp", {{"Last", "x"}, {"Last1", "y"}, {"Other", "z"}});
    MakeFile("C:\\eq\\app\\a.log", "aa");
    MakeFile("C:\\eq\\app\\b.log", "bbb");
    // The key list takes A and stops at B, which has a subkey of its own; the value list takes every value,
    // and the value entry then finds its two gone.
    for (const char* k : {"A", "B\\Deep", "C"})
        EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, std::string("Software\\EqApp\\Keys\\") + k).Ok()) << "seeding";
    WritePlugin("EqApp", {"DelRegKeyList1=HKEY_CURRENT_USER\\Software\\EqApp\\Keys",
                          "DelRegValueList1=HKEY_CURRENT_USER\\Software\\EqApp",
                          "DelRegValue1=HKEY_CURRENT_USER\\Software\\EqApp,Last", "DelFile1=C:\\eq\\app\\*.log"});
    LoadPlugins();

    RunContext previewRun;
    previewRun.preview = true;
    const RunSummary preview = RunCleaning(previewRun);
    ASSERT_TRUE(preview.ran);
    // After the preview every trace is still in place, and the secure list still holds both
    // entries.
    EXPECT_TRUE(vt::PathExists(temp + "eqdir\\deeper\\eq4.tmp"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kRunMru));
    EXPECT_TRUE(vt::CacheHas("http://example.com/eq0.html"));
    EXPECT_TRUE(vt::PathExists("C:\\eq\\listed.doc"));
    EXPECT_EQ(TheSecureLists().files.size(), 2u);
    EXPECT_TRUE(vt::PathExists("C:\\eq\\app\\a.log"));
    const std::string previewRows = Rows();
    // The kept folder cannot go: the preview says so as the clean will.
    EXPECT_TRUE(HasRow(temp + "eqkept\\", SystemErrorText(ERROR_DIR_NOT_EMPTY))) << previewRows;
    // Kept before the log is cleared for the clean.
    const std::vector<std::string> previewFailures = FailedRows();

    TheLog().Clear();
    RunContext cleanRun;
    const RunSummary clean = RunCleaning(cleanRun);
    ASSERT_TRUE(clean.ran);
    EXPECT_FALSE(vt::PathExists(temp + "eqdir"));
    EXPECT_TRUE(vt::PathExists(temp + "eqkept\\hidden.tmp"));
    EXPECT_TRUE(vt::PathExists(temp + "eqro\\readonly.tmp"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRunMru));
    EXPECT_FALSE(vt::CacheHas("http://example.com/eq0.html"));
    EXPECT_FALSE(vt::PathExists("C:\\eq\\listed.doc"));
    EXPECT_FALSE(vt::PathExists("C:\\eq\\app\\a.log"));
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, "Software\\EqApp", "Last1").has_value());

    // What cannot go is told alike: the folder with a hidden file, the read-only file, the key with a subkey. The
    // clean then closes each item that did not all go with its own failure row, which a preview leaves to its
    // summary rows.
    std::vector<std::string> cleanFailures;
    size_t partly = 0;
    // Rows with this marker are counted separately, and the rest must equal the preview's sorted
    // list exactly.
    for (const std::string& f : FailedRows()) {
        if (f.find(" | Partly failed: ") != std::string::npos)
            ++partly;
        else
            cleanFailures.push_back(f);
    }
    EXPECT_EQ(previewFailures, cleanFailures) << previewRows << "\n" << Rows();
    EXPECT_EQ(previewFailures.size(), 4u) << previewRows;  // and the folder the read-only file keeps
    EXPECT_EQ(partly, 2u) << Rows();                       // the temporary files and the plug-in
    // Both summaries must list the same items in the same order, so index i names the same item in
    // each.
    ASSERT_EQ(preview.items.size(), clean.items.size());
    for (size_t i = 0; i < clean.items.size(); ++i) {
        EXPECT_EQ(preview.items[i].item, clean.items[i].item);
        EXPECT_EQ(preview.items[i].count, clean.items[i].count) << clean.items[i].item << "\n" << previewRows;
        EXPECT_EQ(preview.items[i].bytes, clean.items[i].bytes) << clean.items[i].item;
    }
    EXPECT_EQ(preview.removed, clean.removed);
    EXPECT_EQ(preview.removedBytes, clean.removedBytes);

    // And the figures are those of the traces planted.
    auto item = [&](const char* key) {
        for (const RemovalTally& t : clean.items)
            if (t.item == LangText(key)) return t;
        return RemovalTally{};
    };
    EXPECT_GE(item("KESH_Clean3").count, 6);  // four files and two folders
    EXPECT_GE(item("KESH_Clean3").bytes, 3 + 5000 + 5 + 70000);
    EXPECT_EQ(item("KESH_Clean1").count, 4);  // three values and the key
    EXPECT_EQ(item("KESH_Clean2").count, 2);  // a value and the key
    EXPECT_GE(item("KESH_IESet1").count, 3);
    EXPECT_GE(item("KESH_IESet1").bytes, 600);
    // The list's second entry was already taken by the temporary files item, so only listed.doc
    // counts: one file of 1234 bytes.
    EXPECT_EQ(item("KESH_PvFiles").count, 1);
    EXPECT_EQ(item("KESH_PvFiles").bytes, 1234);
    EXPECT_EQ(item("KESH_Plugin").count, 6);  // a key, three values and two files
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\EqApp\\Keys\\C"));
    // Only the two log files carry bytes, 2 + 3 = 5; the key and the values add nothing to the
    // total.
    EXPECT_EQ(item("KESH_Plugin").bytes, 5);
}

TEST(PreviewRows, TallyTexts) {
    // A count, then the singular or plural word, then the size. 0 and 512 stay in plain bytes,
    // while 1536 shows as 1.50 KB.
    EXPECT_EQ(TallyText(0, 0), "0" + LangText("KESH_PvItems") + "0 Bytes");
    EXPECT_EQ(TallyText(1, 512), "1" + LangText("KESH_PvItem") + "512 Bytes");
    EXPECT_EQ(TallyText(3, 1536), "3" + LangText("KESH_PvItems") + "1.50 KB");
    // These literals pin the English texts, so the checks hold only with English loaded.
    EXPECT_EQ(LangText("KESH_PvErase"), "would erase");
    EXPECT_EQ(LangText("KESH_PvDelete"), "would delete");
}
