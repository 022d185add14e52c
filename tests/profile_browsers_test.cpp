// Firefox, Chrome and Opera cleaners against real folders in the Wine prefix. The prefix gets the links that
// Windows keeps for old programs ("C:\Documents and Settings" -> C:\users, the profile's "Application Data"
// and "Local Settings\Application Data"), so the cleaners reach the files the way they do on Windows, and
// the tests look at them where they really lie (AppData\Roaming, AppData\Local).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "browsers/ProfileBrowsers.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Flattens the global log into (task, status) pairs in the order they were written, so one
// EXPECT_EQ checks every row, their order and that no extra row appeared.
Rows LogRows() {
    Rows rows;
    for (const auto& r : TheLog().Rows()) rows.emplace_back(r.task, r.status);
    return rows;
}

// Test paths may be longer than MAX_PATH.
std::wstring LongW(const std::string& path) { return L"\\\\?\\" + Widen(path); }
// Goes through the long form, so paths past MAX_PATH work; a missing path gives
// INVALID_FILE_ATTRIBUTES.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(LongW(path).c_str()); }
// True for anything with that name: file, folder or link.
bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

// Creates each ancestor in turn and ignores failures, so existing folders are fine. The search
// starts at index 3 to skip the drive's own backslash. Example "C:\a\b": the first find gives 4
// and creates "C:\a"; the next gives npos, so the whole path "C:\a\b" is created and the loop
// ends.
void MakeDirs(const std::string& path) {
    for (size_t pos = 3; pos != std::string::npos; ++pos) {
        pos = path.find('\\', pos);
        CreateDirectoryW(LongW(path.substr(0, pos)).c_str(), nullptr);
        if (pos == std::string::npos) break;
    }
}

// Writes the file's own path as its content so it is never empty. The handle is closed before the
// attributes are applied. A failed open fails the test but only returns from this helper.
void Touch(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    // The parent folder is everything before the last backslash.
    MakeDirs(path.substr(0, path.rfind('\\')));
    UniqueFileHandle f(
        CreateFileW(LongW(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f) << path;
    DWORD n = 0;
    WriteFile(f.get(), path.data(), static_cast<DWORD>(path.size()), &n, nullptr);
    // Closes the handle so the file is no longer open when its attributes change.
    f.reset();
    SetFileAttributesW(LongW(path).c_str(), attributes);
}

// Removes a test tree; links are removed, never followed.
void RemoveTree(const std::string& path) {
    // A missing path is not an error, so SetUp can clear trees that were never made.
    DWORD a = Attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES) return;
    std::wstring w = LongW(path);
    // Only real folders are descended into; a folder link takes the else branch, so only the link
    // is removed.
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW((w + L"\\*").c_str(), &d);
        // Names are gathered first and the search is closed before any deletion, so nothing is
        // removed while the search is open.
        std::vector<std::string> names;
        if (h != INVALID_HANDLE_VALUE) {
            do
                if (wcscmp(d.cFileName, L".") && wcscmp(d.cFileName, L"..")) names.push_back(Narrow(d.cFileName));
            while (FindNextFileW(h, &d));
            FindClose(h);
        }
        for (const auto& n : names) RemoveTree(path + "\\" + n);
        RemoveDirectoryW(w.c_str());
    } else {
        // Clears read-only and similar attributes first so DeleteFileW is not refused. When
        // DeleteFileW fails, as it does for a folder link, RemoveDirectoryW removes the link
        // instead.
        SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(w.c_str())) RemoveDirectoryW(w.c_str());
    }
}

// Reads USERPROFILE into a zeroed buffer of MAX_PATH characters.
std::string UserProfile() {
    wchar_t buf[MAX_PATH] = {};
    GetEnvironmentVariableW(L"USERPROFILE", buf, MAX_PATH);
    return Narrow(buf);
}

// Real locations under the profile. The tests check files here, while the cleaners reach them
// through the compatibility links.
std::string Roaming() { return UserProfile() + "\\AppData\\Roaming"; }
std::string Local() { return UserProfile() + "\\AppData\\Local"; }
std::string FirefoxRoaming() { return Roaming() + "\\Mozilla\\Firefox\\Profiles"; }
std::string FirefoxLocal() { return Local() + "\\Mozilla\\Firefox\\Profiles"; }
std::string ChromeProfile() { return Local() + "\\Google\\Chrome\\User Data\\Default"; }
std::string OperaProfile() { return Roaming() + "\\Opera\\Opera\\profile"; }
std::string OperaCache() { return Local() + "\\Opera\\Opera\\profile\\cache4"; }
// A tree outside every browser folder that acts as a link target. SetUp removes it.
const std::string kOutside = "C:\\outside";

// Every test starts with no browser folders, default box selections and an empty log.
class ProfileBrowsers : public ::testing::Test {
protected:
    // Runs once before the suite. The links must exist before any cleaner runs, because the
    // cleaners reach the profile only through them.
    static void SetUpTestSuite() {
        // The compatibility links as Windows lays them out. Set up once per prefix.
        if (Exists("C:\\Documents and Settings")) return;
        std::string profile = UserProfile();
        // Creates the folders the links point at, and the folder that will hold the nested link.
        MakeDirs(Roaming());
        MakeDirs(Local());
        MakeDirs(profile + "\\Local Settings");
        // The && stops at the first failed link and leaves linksMade false, so each test then
        // fails at once in SetUp.
        linksMade = vt::MakeFolderLink("C:\\users", "C:\\Documents and Settings") &&
                    vt::MakeFolderLink(Roaming(), profile + "\\Application Data") &&
                    vt::MakeFolderLink(Local(), profile + "\\Local Settings\\Application Data");
    }

    void SetUp() override {
        // Fails here rather than letting a cleaner find nothing and report misleading rows.
        ASSERT_TRUE(linksMade) << "could not make the compatibility links in the prefix";
        for (const auto& tree : {Roaming() + "\\Mozilla", Local() + "\\Mozilla", Local() + "\\Google",
                                 Roaming() + "\\Opera", Local() + "\\Opera", kOutside})
            RemoveTree(tree);
        // Resets the box selections to their defaults. Tests that leave them alone expect a row
        // for each item, so every default box is selected.
        TheBrowserSelections() = BrowserSelections{};
        TheLog().Clear();
    }

    // Shared by all tests in the suite and set only in SetUpTestSuite.
    static inline bool linksMade = false;
};

TEST_F(ProfileBrowsers, CompatibilityLinksReachTheRealFolders) {
    // Files are made in the real folders and then looked up through the links, in lower case,
    // which only works because the lookup ignores case.
    Touch(FirefoxRoaming() + "\\probe");
    Touch(FirefoxLocal() + "\\probe");
    std::string viaLinks = "C:\\Documents and Settings\\" + LogonUserName();
    EXPECT_TRUE(Exists(viaLinks + "\\application data\\Mozilla\\Firefox\\Profiles\\probe"));
    EXPECT_TRUE(Exists(viaLinks + "\\local settings\\application data\\Mozilla\\Firefox\\Profiles\\probe"));
}

// Checks the name against GetUserNameW while ignoring case, then requires it to be unchanged by
// ToUpperAscii, so it is all in capitals.
TEST_F(ProfileBrowsers, LogonUserNameIsTheSystemsNameInCapitals) {
    wchar_t buf[256] = {};
    DWORD n = 256;
    ASSERT_TRUE(GetUserNameW(buf, &n));
    std::string name = LogonUserName();
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(EqualsNoCase(name, Narrow(buf)));
    EXPECT_EQ(name, ToUpperAscii(name));
}

// The cases pin down the rule. The second dot-separated piece must be exactly "default":
// ".default" (empty first piece) and "old.default.backup" (extra pieces) match, while
// "default-release", "x.Default", a bare "default", "a.b.default" (third piece) and "a..default"
// (empty second piece) do not. Files never match. When both "k3j9x2ab.default" and
// "k3j9x2ab.default-release" exist, the first is chosen.
TEST_F(ProfileBrowsers, FindDefaultProfileTakesTheFolderWhoseSecondPieceIsDefault) {
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::string expected;
    } cases[] = {
        {{"k3j9x2ab.default", "k3j9x2ab.default-release"}, {}, "k3j9x2ab.default"},
        {{"k3j9x2ab.default-release"}, {}, ""},
        {{"Crash Reports", "nodot", "k3j9x2ab.default"}, {}, "k3j9x2ab.default"},
        {{"old.default.backup"}, {}, "old.default.backup"},
        {{".default"}, {}, ".default"},
        {{"x.Default", "default", "a.b.default", "a..default"}, {}, ""},
        {{}, {"file.default"}, ""},
        {{}, {}, ""},
    };
    const std::string root = "C:\\fdp";
    for (const auto& c : cases) {
        // The root is rebuilt for each case, so folders from the previous case do not count.
        RemoveTree(root);
        MakeDirs(root);
        for (const auto& f : c.folders) MakeDirs(root + "\\" + f);
        for (const auto& f : c.files) Touch(root + "\\" + f);
        EXPECT_EQ(FindDefaultProfile(root), c.expected)
            << c.folders.size() << " folders, first " << (c.folders.empty() ? "-" : c.folders[0]);
    }
    // A root that does not exist also gives an empty result.
    RemoveTree(root);
    EXPECT_EQ(FindDefaultProfile(root), "");
}

// Every "gone" file must go, including a read-only one and a hidden system one. Every "kept" file
// stays: lookalike names (-journal, .bak), a file in a subfolder, another profile, the Profiles
// folder itself, a file in a Cache subfolder, and a file beside Cache.
TEST_F(ProfileBrowsers, FirefoxCleansTheDefaultProfileAndItsCacheOnly) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string cache = FirefoxLocal() + "\\k3j9x2ab.default\\Cache";
    const std::vector<std::string> gone = {
        profile + "\\places.sqlite",    profile + "\\key3.db",        profile + "\\formhistory.sqlite",
        profile + "\\downloads.sqlite", profile + "\\cookies.sqlite", cache + "\\_CACHE_MAP_",
        cache + "\\0A1B2C3Dd01",        cache + "\\readonly.bin",     cache + "\\hidden.bin",
    };
    const std::vector<std::string> kept = {
        profile + "\\prefs.js",
        profile + "\\places.sqlite-journal",
        profile + "\\cookies.sqlite.bak",
        profile + "\\storage\\places.sqlite",
        FirefoxRoaming() + "\\z9.default-release\\places.sqlite",
        FirefoxRoaming() + "\\places.sqlite",
        cache + "\\0\\A1\\entry",
        FirefoxLocal() + "\\k3j9x2ab.default\\startupCache.bin",
    };
    for (const auto& p : gone) Touch(p);
    for (const auto& p : kept) Touch(p);
    // Attributes are set after Touch, on paths short enough to need no long form.
    SetFileAttributesW(Widen(profile + "\\cookies.sqlite").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(Widen(cache + "\\readonly.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(Widen(cache + "\\hidden.bin").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    ClearFirefoxData();

    for (const auto& p : gone) EXPECT_FALSE(Exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(Exists(p)) << p;
    // The cache folder itself survives; only the files directly inside it are removed.
    EXPECT_TRUE(Exists(cache));
    // Rows follow item order, not box order. Box 1 is the cache, yet its row comes last.
    const Rows expected = {
        {"Mozilla Browsing history", "Deleted"},
        {"Mozilla saved password", "Deleted"},
        {"Mozilla search history", "Deleted"},
        {"Mozilla saved form data", "Deleted"},
        {"Mozilla download history", "Deleted"},
        {"Mozilla cookies history", "Deleted"},
        {"Mozilla cache", "Deleted"},
    };
    EXPECT_EQ(LogRows(), expected);
}

TEST_F(ProfileBrowsers, FirefoxMatchesFileNamesExactly) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    // The file system ignores case, so a "places.sqlite" target must not reach this file.
    Touch(profile + "\\Places.sqlite");
    Touch(profile + "\\KEY3.DB");
    Touch(profile + "\\cookies.sqlite");
    // Selects only boxes 0 (history) and 3 (passwords), going by the box-to-file map in
    // FirefoxEachBoxAlone.
    TheBrowserSelections().firefox = {true, false, false, true, false, false, false};

    ClearFirefoxData();

    EXPECT_TRUE(Exists(profile + "\\Places.sqlite"));
    EXPECT_TRUE(Exists(profile + "\\KEY3.DB"));
    EXPECT_TRUE(Exists(profile + "\\cookies.sqlite"));
    // Nothing matched: the rows say so instead of claiming a deletion.
    const std::string notFound = LangText("KESH_NotFound");
    EXPECT_EQ(LogRows(), (Rows{{"Mozilla Browsing history", notFound}, {"Mozilla saved password", notFound}}));
}

// Each box alone deletes its own file and writes its own row; the rest stays.
TEST_F(ProfileBrowsers, FirefoxEachBoxAlone) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string cache = FirefoxLocal() + "\\k3j9x2ab.default\\Cache";
    const std::vector<std::string> files = {profile + "\\places.sqlite",      profile + "\\key3.db",
                                            profile + "\\formhistory.sqlite", profile + "\\downloads.sqlite",
                                            profile + "\\cookies.sqlite",     cache + "\\data"};
    struct Case {
        int box;
        std::string deleted;
        Rows rows;
    } cases[] = {
        {0, files[0], {{"Mozilla Browsing history", "Deleted"}}},
        {1, files[5], {{"Mozilla cache", "Deleted"}}},
        {2, files[4], {{"Mozilla cookies history", "Deleted"}}},
        {3, files[1], {{"Mozilla saved password", "Deleted"}}},
        {4, files[2], {{"Mozilla search history", "Deleted"}}},
        {5, files[2], {{"Mozilla saved form data", "Deleted"}}},
        {6, files[3], {{"Mozilla download history", "Deleted"}}},
    };
    for (const auto& c : cases) {
        // All files are recreated and the log is cleared for each box, so each case starts the
        // same.
        for (const auto& f : files) Touch(f);
        TheLog().Clear();
        TheBrowserSelections().firefox.fill(false);
        TheBrowserSelections().firefox[c.box] = true;
        ClearFirefoxData();
        // The file the box targets must be gone, and every other file must still exist.
        for (const auto& f : files) EXPECT_EQ(Exists(f), f != c.deleted) << "box " << c.box << ": " << f;
        EXPECT_EQ(LogRows(), c.rows) << "box " << c.box;
    }
}

// With every box cleared, nothing is deleted and not even a "not found" row is written, even
// though the files exist.
TEST_F(ProfileBrowsers, EveryBoxClearedDeletesNothingAndWritesNoRow) {
    const std::vector<std::string> files = {
        FirefoxRoaming() + "\\k3j9x2ab.default\\places.sqlite",
        FirefoxLocal() + "\\k3j9x2ab.default\\Cache\\d",
        ChromeProfile() + "\\History",
        ChromeProfile() + "\\Cache\\f_000001",
        OperaProfile() + "\\global.dat",
        OperaCache() + "\\opr00001.tmp",
    };
    for (const auto& f : files) Touch(f);
    TheBrowserSelections().firefox.fill(false);
    TheBrowserSelections().chrome.fill(false);
    TheBrowserSelections().opera.fill(false);

    ClearFirefoxData();
    ClearOperaData();
    ClearChromeData();

    for (const auto& f : files) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_TRUE(LogRows().empty());
}

// With no folder whose second piece is "default", the stray places.sqlite in the Profiles root and
// the one in the default-release profile are left alone. The Cache in the Local Profiles root is
// left alone too.
TEST_F(ProfileBrowsers, MissingFoldersStillWriteEverySelectedRowSayingNotFound) {
    // Without a default profile nothing is looked for in the Profiles folders themselves.
    Touch(FirefoxRoaming() + "\\places.sqlite");
    Touch(FirefoxRoaming() + "\\z9.default-release\\places.sqlite");
    Touch(FirefoxLocal() + "\\Cache\\data");
    // Box 4 is Opera's download history, so its row is missing from the expected list.
    TheBrowserSelections().opera[4] = false;

    ClearFirefoxData();
    ClearOperaData();
    ClearChromeData();

    EXPECT_TRUE(Exists(FirefoxRoaming() + "\\places.sqlite"));
    EXPECT_TRUE(Exists(FirefoxRoaming() + "\\z9.default-release\\places.sqlite"));
    EXPECT_TRUE(Exists(FirefoxLocal() + "\\Cache\\data"));
    const std::string notFound = LangText("KESH_NotFound");
    // Pins the loaded catalog to its English text for this key.
    EXPECT_EQ(notFound, "Not found");
    // Rows appear in call order (Firefox, then Opera, then Chrome) and in item order within each
    // browser.
    const Rows expected = {
        {"Mozilla Browsing history", notFound},
        {"Mozilla saved password", notFound},
        {"Mozilla search history", notFound},
        {"Mozilla saved form data", notFound},
        {"Mozilla download history", notFound},
        {"Mozilla cookies history", notFound},
        {"Mozilla cache", notFound},
        {"Opera browser history", notFound},
        {"Opera Cache files", notFound},
        {"Opera Cookies", notFound},
        {"Opera visited URL", notFound},
        {"Chrome browser history", notFound},
        {"Chrome cookies", notFound},
        {"Chrome Thumbnail", notFound},
        {"Chrome Visited URL", notFound},
        {"Chrome Cache files", notFound},
    };
    EXPECT_EQ(LogRows(), expected);
}

// Box 0 deletes direct files whose names contain "History" or "history". "Histor" is too short,
// and a file inside the "History Index" folder is not a direct file, so both stay. The other boxes
// match whole names exactly, so a lower-case "cookies" alone gives a Not found row. Box 1 takes
// only the direct files of Cache.
TEST_F(ProfileBrowsers, ChromeHistoryMatchesByContainmentAndTheOthersExactly) {
    const std::string p = ChromeProfile();
    struct Case {
        int box;
        std::vector<std::string> deleted;
        std::vector<std::string> kept;
        // Adjacent string literals join, so the fifth name is "Network Action Predictor
        // history.bak".
        std::string task;
    } cases[] = {
        {0,
         {"History", "history-journal", "Archived History", "History Provider Cache",
          "Network Action Predictor"
          " history.bak"},
         {"Cookies", "Histor", "Top Sites", "History Index\\data"},
         "Chrome browser history"},
        {2, {"Cookies"}, {"Cookies-journal", "Cookies.old", "My Cookies", "History"}, "Chrome cookies"},
        {2, {}, {"cookies"}, "Chrome cookies"},
        {4, {"Thumbnails"}, {"Thumbnails-journal", "thumbnails.bak"}, "Chrome Thumbnail"},
        {3, {"Visited Links"}, {"Visited Links 2", "visited"}, "Chrome Visited URL"},
        {1, {"Cache\\data_0", "Cache\\f_00002a", "Cache\\index"}, {"Cache\\sub\\f_1", "History"}, "Chrome Cache files"},
    };
    for (const auto& c : cases) {
        // The Google tree is cleared for each case, so files from earlier cases neither count nor
        // get in the way.
        RemoveTree(Local() + "\\Google");
        for (const auto& f : c.deleted) Touch(p + "\\" + f);
        for (const auto& f : c.kept) Touch(p + "\\" + f);
        TheLog().Clear();
        TheBrowserSelections().chrome.fill(false);
        TheBrowserSelections().chrome[c.box] = true;
        ClearChromeData();
        for (const auto& f : c.deleted) EXPECT_FALSE(Exists(p + "\\" + f)) << "box " << c.box << ": " << f;
        for (const auto& f : c.kept) EXPECT_TRUE(Exists(p + "\\" + f)) << "box " << c.box << ": " << f;
        // Nothing matched: said so, not claimed deleted.
        EXPECT_EQ(LogRows(), (Rows{{c.task, c.deleted.empty() ? LangText("KESH_NotFound") : "Deleted"}}))
            << "box " << c.box;
    }
}

// "Global.dat" with a capital does not match the history item's lower-case name, so that item
// reports Not found. The cache loses only its direct files. The read-only vlink4.dat is still
// deleted.
TEST_F(ProfileBrowsers, OperaCleansItsFilesAndTheDirectFilesOfItsCache) {
    const std::string p = OperaProfile();
    const std::vector<std::string> gone = {p + "\\cookies4.dat", p + "\\vlink4.dat", p + "\\download.dat",
                                           OperaCache() + "\\opr0001.tmp", OperaCache() + "\\dcache4.url"};
    const std::vector<std::string> kept = {p + "\\Global.dat",  // the history item wants "global.dat"
                                           p + "\\sub\\global.dat", p + "\\operaprefs.ini", p + "\\cookies4.dat.old",
                                           OperaCache() + "\\g_0000\\opr0002.tmp"};
    for (const auto& f : gone) Touch(f);
    for (const auto& f : kept) Touch(f);
    SetFileAttributesW(Widen(p + "\\vlink4.dat").c_str(), FILE_ATTRIBUTE_READONLY);

    ClearOperaData();

    for (const auto& f : gone) EXPECT_FALSE(Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
    const Rows expected = {{"Opera browser history", LangText("KESH_NotFound")},  // only "Global.dat" is there
                           {"Opera Cache files", "Deleted"},
                           {"Opera Cookies", "Deleted"},
                           {"Opera visited URL", "Deleted"},
                           {"Opera download history", "Deleted"}};
    EXPECT_EQ(LogRows(), expected);
}

// Links inside a cache folder are removed at most, never followed; a read-only file with another name
// elsewhere loses this name only and stays read-only there. (Wine shows a link to a file as a plain file,
// and deleting one there removes its target, so links to files can only be tried on Windows.)
TEST_F(ProfileBrowsers, LinksInACacheLeaveTheirTargetsAlone) {
    const std::string cache = ChromeProfile() + "\\Cache";
    Touch(cache + "\\f_000001");
    Touch(kOutside + "\\folder\\precious.doc");
    Touch(kOutside + "\\linked.doc", FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(vt::MakeFolderLink(kOutside + "\\folder", cache + "\\folderlink"));
    ASSERT_TRUE(
        CreateHardLinkW(Widen(cache + "\\hardlink").c_str(), Widen(kOutside + "\\linked.doc").c_str(), nullptr));
    // Selects only box 1, the cache.
    TheBrowserSelections().chrome = {false, true, false, false, false};

    ClearChromeData();

    EXPECT_FALSE(Exists(cache + "\\f_000001"));
    EXPECT_FALSE(Exists(cache + "\\hardlink"));
    EXPECT_TRUE(Exists(cache + "\\folderlink"));
    EXPECT_TRUE(Exists(kOutside + "\\folder\\precious.doc"));
    EXPECT_EQ(Attributes(kOutside + "\\linked.doc") & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(LogRows(), (Rows{{"Chrome Cache files", "Deleted"}}));
}

TEST_F(ProfileBrowsers, LongAndNonAnsiNames) {
    const std::string cache = ChromeProfile() + "\\Cache";
    // The cache path plus this 234-character name passes MAX_PATH, which the ASSERT_GT below
    // confirms.
    const std::string longName =
        std::string(230, 'c') + ".bin";  // past MAX_PATH: Windows needs the long form, Wine takes both
    // A name with non-ASCII bytes around " History " must still match the history item. The second
    // non-ASCII name holds "Cookies", whose box is not selected, so it stays.
    const std::string history = ChromeProfile() + "\\\xE5\x8E\x86\xE5\x8F\xB2 History \xD0\x96";
    const std::string other = ChromeProfile() + "\\\xE5\x8E\x86\xE5\x8F\xB2 Cookies";
    Touch(cache + "\\" + longName);
    Touch(cache + "\\\xCE\xA9mega.bin");
    Touch(history);
    Touch(other);
    ASSERT_GT(cache.size() + longName.size(), size_t{MAX_PATH});
    ASSERT_TRUE(Exists(cache + "\\" + longName));
    // Selects boxes 0 and 1, history and cache.
    TheBrowserSelections().chrome = {true, true, false, false, false};

    ClearChromeData();

    EXPECT_FALSE(Exists(cache + "\\" + longName));
    EXPECT_FALSE(Exists(cache + "\\\xCE\xA9mega.bin"));
    EXPECT_FALSE(Exists(history));
    EXPECT_TRUE(Exists(other));
    EXPECT_EQ(LogRows(), (Rows{{"Chrome browser history", "Deleted"}, {"Chrome Cache files", "Deleted"}}));
}

// Profile file names may end in a dot or a space; the system would trim those off a path it resolves and
// reach the file without them.
TEST_F(ProfileBrowsers, NamesEndingInADotOrASpaceAreListedAndDeletedThemselves) {
    const std::string folder = ChromeProfile();
    // Touch goes through the long form, which keeps a trailing dot or space in the name.
    for (const char* name : {"Visited.", "Visited", "Top Sites ", "Top Sites"}) Touch(folder + "\\" + name);
    DeleteReport report;

    DeleteNamedFile(folder, "Visited.", &report);
    DeleteNamedFile(folder, "Top Sites ", &report);

    EXPECT_EQ(report.deleted, 2);
    EXPECT_EQ(report.failed, 0);
    EXPECT_FALSE(Exists(folder + "\\Visited."));
    EXPECT_FALSE(Exists(folder + "\\Top Sites "));
    EXPECT_TRUE(Exists(folder + "\\Visited"));
    EXPECT_TRUE(Exists(folder + "\\Top Sites"));
    EXPECT_EQ(LogRows(), Rows{});
}

// Under Wine a symlink to a file shows as a plain file and deleting it deletes its target: the link stays
// and says so in a row, and the file it leads to keeps its bytes.
TEST_F(ProfileBrowsers, AFileLinkInAProfileKeepsItsTarget) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string link = profile + "\\cookies.sqlite";
    const std::string target = vt::OutsideTheDrives() + "\\cookies-canary.sqlite";
    const std::string bytes = "the user's own data";
    Touch(profile + "\\places.sqlite");
    {
        UniqueFileHandle f(CreateFileW(Widen(target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(f);
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
    }
    ASSERT_TRUE(vt::MakeFileLink(target, link));
    TheBrowserSelections().firefox.fill(false);
    // Only box 2, cookies, is selected, so places.sqlite must stay.
    TheBrowserSelections().firefox[2] = true;  // cookies

    ClearFirefoxData();

    EXPECT_EQ(ReadWholeFile(target), bytes);
    EXPECT_TRUE(Exists(link));
    EXPECT_TRUE(Exists(profile + "\\places.sqlite"));
    const Rows rows = LogRows();
    ASSERT_EQ(rows.size(), size_t{2});
    EXPECT_NE(rows[0].first.find("cookies.sqlite"), std::string::npos);
    EXPECT_EQ(rows[0].second, SystemErrorText(kErrorLinkKept));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Mozilla cookies history", "Not all deleted"}));
    // The link is removed here because removing it with RemoveTree in the next SetUp would, under
    // Wine, delete its target.
    EXPECT_TRUE(vt::RemoveLink(link));
}

// Whatever text reaches them, the deleting operations never empty a drive's root or the current folder.
TEST_F(ProfileBrowsers, RootsAndRelativeFoldersAreNeverEmptied) {
    wchar_t cwd[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, cwd);
    const std::string here = Narrow(cwd) + "\\bait.txt";
    Touch("C:\\bait.txt");
    Touch(here);
    // Each entry is copied into a std::string so the comparisons and messages below work on
    // std::string.
    for (const std::string folder : {"", "C:", "C:\\", ".", "..\\velloran", "bait", "C:\\velloran\\.", "C:\\x\\..",
                                     "C:\\velloran\\\\", "\\velloran"}) {
        TheLog().Clear();
        DeleteNamedFile(folder, "bait.txt");
        DeleteFilesContaining(folder, "bait");
        DeleteFolderFiles(folder);
        EXPECT_TRUE(Exists("C:\\bait.txt")) << "'" << folder << "'";
        EXPECT_TRUE(Exists(here)) << "'" << folder << "'";
        const std::string task = folder.empty() ? "(no folder)" : folder;
        const std::pair<std::string, std::string> skipped{task, "Skipped: not a full folder path"};
        EXPECT_EQ(LogRows(), (Rows{skipped, skipped, skipped})) << "'" << folder << "'";
    }
    RemoveTree("C:\\bait.txt");
    RemoveTree(here);

    // A full folder with its trailing backslash is a folder like any other.
    Touch("C:\\outside\\bait.txt");
    TheLog().Clear();
    DeleteNamedFile("C:\\outside\\", "bait.txt");
    EXPECT_FALSE(Exists("C:\\outside\\bait.txt"));
    EXPECT_TRUE(LogRows().empty());
}

// A file that cannot be deleted gets its own row with the system's reason, and the item does not claim
// it was deleted.
TEST_F(ProfileBrowsers, AFileInUseIsReportedAndKept) {
    const std::string cookies = OperaProfile() + "\\cookies4.dat";
    const std::string cacheFile = OperaCache() + "\\opr0001.tmp";
    Touch(cookies);
    Touch(cacheFile);
    Touch(OperaCache() + "\\opr0002.tmp");
    UniqueFileHandle held(
        CreateFileW(Widen(cookies).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    UniqueFileHandle heldCache(CreateFileW(Widen(cacheFile).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(heldCache);
    // Selects boxes 1 and 2, cache and cookies.
    TheBrowserSelections().opera = {false, true, true, false, false};

    ClearOperaData();

    // The handles are released before the checks so the next SetUp can remove these files.
    held.reset();
    heldCache.reset();
    EXPECT_TRUE(Exists(cookies));
    EXPECT_TRUE(Exists(cacheFile));
    EXPECT_FALSE(Exists(OperaCache() + "\\opr0002.tmp"));
    const std::string reason = SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::string viaLinks = "C:\\Documents and Settings\\" + LogonUserName();
    // Each failing file's row shows the path as the cleaner built it, through the compatibility
    // links with lower-case segments. It comes just before its item's "Not all deleted" row, and
    // the cache item comes before cookies.
    const Rows expected = {
        {viaLinks + "\\local settings\\application data\\Opera\\Opera\\profile\\cache4\\opr0001.tmp", reason},
        {"Opera Cache files", "Not all deleted"},
        {viaLinks + "\\application data\\Opera\\Opera\\profile\\cookies4.dat", reason},
        {"Opera Cookies", "Not all deleted"},
    };
    EXPECT_EQ(LogRows(), expected);
}

// A user name that cannot stand as one folder must not turn the paths into other folders.
TEST_F(ProfileBrowsers, UnusableUserNamesAreSkippedWithARow) {
    // Where an empty name, "." or ".." would lead.
    const std::vector<std::string> bait = {
        "C:\\Documents and Settings\\application data\\Mozilla\\Firefox\\Profiles\\a.default\\places.sqlite",
        "C:\\Documents and Settings\\application data\\Opera\\Opera\\profile\\global.dat",
        "C:\\application data\\Opera\\Opera\\profile\\global.dat",
        "C:\\local settings\\application data\\Google\\Chrome\\User Data\\Default\\History",
        "C:\\Documents and Settings\\local settings\\application data\\Google\\Chrome\\User Data\\Default\\Cache\\x",
    };
    for (const auto& f : bait) Touch(f);
    TheBrowserSelections().firefox = {true, false, false, false, false, false, false};
    TheBrowserSelections().opera = {true, false, false, false, false};
    TheBrowserSelections().chrome = {true, true, false, false, false};
    const std::string skipped = "Skipped: the user name is not known";
    // Blank, dot names, a name with a backslash, and a drive name are all refused. Each selected
    // item writes one skipped row: one for Firefox, one for Opera and two for Chrome.
    for (const std::string name : {"", "  ", ".", "..", "A\\B", "C:"}) {
        TheLog().Clear();
        ClearFirefoxDataFor(name);
        ClearOperaDataFor(name);
        ClearChromeDataFor(name);
        for (const auto& f : bait) EXPECT_TRUE(Exists(f)) << "'" << name << "': " << f;
        const Rows expected = {{"Mozilla Browsing history", skipped},
                               {"Opera browser history", skipped},
                               {"Chrome browser history", skipped},
                               {"Chrome Cache files", skipped}};
        EXPECT_EQ(LogRows(), expected) << "'" << name << "'";
    }
    // Removes only the bait files; their folders remain.
    for (const auto& f : bait) RemoveTree(f);
}

}  // namespace
