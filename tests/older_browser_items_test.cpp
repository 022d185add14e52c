// Firefox, Chrome and Opera cleaners against real folders in the Wine prefix. The prefix gets the links that
// Windows keeps for old programs ("C:\Documents and Settings" -> C:\users, the profile's "Application Data"
// and "Local Settings\Application Data"), so the cleaners reach the files the way they do on Windows, and
// the tests look at them where they really lie (AppData\Roaming, AppData\Local).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include <algorithm>

#include "browsers/OlderChromeOperaItems.h"
#include "browsers/OlderFirefoxItems.h"
#include "browsers/ProfileCleaners.h"
#include "core/Removal.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Reduces the log to (task, status) pairs in the order the rows were written, so a whole log
// compares in one EXPECT_EQ.
Rows LogRows(const CleaningLog& log) {
    Rows rows;
    for (const auto& r : log.Rows()) rows.emplace_back(r.task, r.status);
    return rows;
}

// Test paths may be longer than MAX_PATH.
std::wstring LongW(const std::string& path) { return L"\\\\?\\" + Widen(path); }
DWORD Attributes(const std::string& path) { return GetFileAttributesW(LongW(path).c_str()); }
bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

using vt::MakeDirs;

// Makes the parent folders, then creates or truncates the file and writes its own path into it so
// it is never empty.
void Touch(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    // The parent is everything before the last backslash.
    MakeDirs(path.substr(0, path.rfind('\\')));
    UniqueFileHandle f(
        CreateFileW(LongW(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f) << path;
    DWORD n = 0;
    WriteFile(f.get(), path.data(), static_cast<DWORD>(path.size()), &n, nullptr);
    // The handle is closed before the attributes are set, so the file is complete before it turns
    // read-only or hidden.
    f.reset();
    SetFileAttributesW(LongW(path).c_str(), attributes);
}

// Removes a test tree; links are removed, never followed.
void RemoveTree(const std::string& path) {
    // A missing path is nothing to do; a reparse point is removed as a link and its target is not
    // entered.
    DWORD a = Attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES) return;
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
        vt::RemoveLink(path);
        return;
    }
    std::wstring w = LongW(path);
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW d;
        // Names are collected and the find handle closed before recursing, so no enumeration stays
        // open over a folder whose entries are being deleted.
        HANDLE h = FindFirstFileW((w + L"\\*").c_str(), &d);
        std::vector<std::string> names;
        if (h != INVALID_HANDLE_VALUE) {
            do
                if (wcscmp(d.cFileName, L".") && wcscmp(d.cFileName, L"..")) names.push_back(Narrow(d.cFileName));
            while (FindNextFileW(h, &d));
            FindClose(h);
        }
        for (const auto& n : names) RemoveTree(path + "\\" + n);
        // The folder goes last, after its entries, since RemoveDirectoryW takes only empty
        // folders.
        RemoveDirectoryW(w.c_str());
    } else {
        // Attributes are cleared so read-only, hidden or system files can be deleted; if
        // DeleteFileW still fails the entry is tried as a folder.
        SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(w.c_str())) RemoveDirectoryW(w.c_str());
    }
}

// Builds a fresh database: a file already at the path loses its attributes and is deleted, so the
// script never meets old tables.
void MakeDb(const std::string& path, const std::string& sql) {
    MakeDirs(path.substr(0, path.rfind('\\')));
    SetFileAttributesW(LongW(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(LongW(path).c_str());
    sqlite3* db = nullptr;
    // SQLite takes UTF-8 names, so the long form is narrowed back before opening.
    ASSERT_EQ(sqlite3_open_v2(Narrow(LongW(path)).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* error = nullptr;
    // Runs the whole multi-statement script; the message is copied before sqlite3_free, and the
    // handle closed before the assertion because a failing ASSERT returns from this function.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << path << ": " << message;
}

using Texts = std::vector<std::string>;

// The first column of every row, sorted; {"<error>"} when the query fails.
Texts Column(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    Texts out;
    // Opened read-only; after a failed open or prepare the handle is still closed and {"<error>"}
    // returned, which no expected column equals.
    if (sqlite3_open_v2(Narrow(LongW(path)).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<error>"};
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<error>"};
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // A NULL value reads as ""; rows are sorted afterwards so comparisons ignore row order,
        // and a count(*) query comes back as one text such as "2".
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::sort(out.begin(), out.end());
    return out;
}

// Today's Firefox: a bookmarked place and a visited one.
const char* const kPlaces = R"(
CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, prefix TEXT, host TEXT, frecency INTEGER);
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, visit_count INTEGER DEFAULT 0,
  last_visit_date INTEGER, foreign_count INTEGER DEFAULT 0, origin_id INTEGER);
CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER,
  visit_type INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER,
  title LONGVARCHAR);
INSERT INTO moz_origins VALUES (1, 'https://', 'bookmarked.example', 1), (2, 'https://', 'visited.example', 1);
INSERT INTO moz_places VALUES (1, 'https://bookmarked.example/', 'Kept', 3, 100, 1, 1),
  (2, 'https://visited.example/', 'Gone', 5, 200, 0, 2);
INSERT INTO moz_historyvisits VALUES (1, 0, 1, 100, 1), (2, 0, 2, 200, 1);
INSERT INTO moz_bookmarks VALUES (1, 1, 1, 0, 'Kept');
)";

// Firefox 3: no origins, no foreign_count; bookmarks reach their places only through moz_bookmarks.fk, and
// icons live in places.sqlite.
const char* const kPlacesFirefox3 = R"(
CREATE TABLE moz_favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR UNIQUE, data BLOB, mime_type VARCHAR(32));
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR,
  visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL,
  favicon_id INTEGER, frecency INTEGER DEFAULT -1 NOT NULL);
CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER,
  visit_type INTEGER, session INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER,
  position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER,
  lastModified INTEGER);
CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE);
CREATE TABLE moz_inputhistory (place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count INTEGER,
  PRIMARY KEY (place_id, input));
INSERT INTO moz_favicons VALUES (1, 'https://bookmarked.example/favicon.ico', x'00', 'image/x-icon'),
  (2, 'https://visited.example/favicon.ico', x'00', 'image/x-icon');
INSERT INTO moz_places VALUES (1, 'https://bookmarked.example/', 'Kept', 'elpmaxe.dekramkoob.', 3, 0, 0, 1, 100),
  (2, 'https://visited.example/', 'Gone', 'elpmaxe.detisiv.', 5, 0, 1, 2, 200);
INSERT INTO moz_historyvisits VALUES (1, 0, 1, 100, 1, 0), (2, 0, 2, 200, 1, 0);
INSERT INTO moz_bookmarks VALUES (1, 1, 1, 0, 0, 'Kept', 1, NULL, 1, 1);
INSERT INTO moz_keywords VALUES (1, 'kept');
INSERT INTO moz_inputhistory VALUES (2, 'vis', 1);
)";

// Two cookie hosts; tests that keep ".kept.example" expect only the other to go.
const char* const kCookies = R"(
CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT, path TEXT);
INSERT INTO moz_cookies VALUES (1, 'a', '1', '.kept.example', '/'), (2, 'b', '2', '.gone.example', '/');
)";

// One entry under searchbar-history, which the search-history box takes, and one plain form field,
// which the form-data box takes.
const char* const kForms = R"(
CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value TEXT NOT NULL);
INSERT INTO moz_formhistory VALUES (1, 'searchbar-history', 'firefox'), (2, 'email', 'someone@example.com');
)";

// One visited URL, which the history item removes, and a download row, which it leaves.
const char* const kChromeHistory = R"(
CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);
CREATE TABLE visits (id INTEGER PRIMARY KEY, url INTEGER NOT NULL, visit_time INTEGER NOT NULL);
CREATE TABLE downloads (id INTEGER PRIMARY KEY, current_path LONGVARCHAR NOT NULL);
INSERT INTO urls VALUES (1, 'https://visited.example/', 'Gone');
INSERT INTO visits VALUES (1, 1, 100);
INSERT INTO downloads VALUES (1, 'C:\Downloads\kept.zip');
)";

// The same two hosts as the Firefox cookies, in Chrome's layout.
const char* const kChromeCookies = R"(
CREATE TABLE cookies (creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, name TEXT NOT NULL, value TEXT);
INSERT INTO cookies VALUES (1, '.kept.example', 'a', '1'), (2, '.gone.example', 'b', '2');
)";

// USERPROFILE as set in the prefix; the buffer caps it at MAX_PATH and an unset variable gives "".
std::string UserProfile() {
    wchar_t buf[MAX_PATH] = {};
    GetEnvironmentVariableW(L"USERPROFILE", buf, MAX_PATH);
    return Narrow(buf);
}

// The real locations; the cleaners reach these same folders through the compatibility links.
std::string Roaming() { return UserProfile() + "\\AppData\\Roaming"; }
std::string Local() { return UserProfile() + "\\AppData\\Local"; }
std::string FirefoxRoaming() { return Roaming() + "\\Mozilla\\Firefox\\Profiles"; }
std::string FirefoxLocal() { return Local() + "\\Mozilla\\Firefox\\Profiles"; }
std::string ChromeProfile() { return Local() + "\\Google\\Chrome\\User Data\\Default"; }
std::string OperaProfile() { return Roaming() + "\\Opera\\Opera\\profile"; }
std::string OperaCache() { return Local() + "\\Opera\\Opera\\profile\\cache4"; }
// A folder outside every browser tree, for link targets and bait; SetUp removes it before each
// test.
const std::string kOutside = "C:\\outside";

class OlderBrowserItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The compatibility links as Windows lays them out. Set up once per prefix.
        if (Exists("C:\\Documents and Settings")) return;
        // The link targets must exist, and "Local Settings" must be a real folder before a link
        // can be made inside it.
        std::string profile = UserProfile();
        MakeDirs(Roaming());
        MakeDirs(Local());
        MakeDirs(profile + "\\Local Settings");
        // True only if all three links were made; && stops at the first that fails.
        linksMade = vt::MakeFolderLink("C:\\users", "C:\\Documents and Settings") &&
                    vt::MakeFolderLink(Roaming(), profile + "\\Application Data") &&
                    vt::MakeFolderLink(Local(), profile + "\\Local Settings\\Application Data");
    }

    void SetUp() override {
        // Every test here needs the links, so each fails at once without them.
        ASSERT_TRUE(linksMade) << "could not make the compatibility links in the prefix";
        // Each test starts with no browser data and no kOutside folder, the default box choices
        // and an empty log; several tests lean on those defaults.
        for (const auto& tree : {Roaming() + "\\Mozilla", Local() + "\\Mozilla", Local() + "\\Google",
                                 Roaming() + "\\Opera", Local() + "\\Opera", kOutside})
            RemoveTree(tree);
        TheBrowserSelections() = BrowserSelections{};
        run_.log.Clear();
    }

    static inline bool linksMade = false;
    vt::TestRun run_;
};

TEST_F(OlderBrowserItems, CompatibilityLinksReachTheRealFolders) {
    // The probes are made at the real locations and looked up through the links in lower case,
    // which relies on the file system ignoring case.
    Touch(FirefoxRoaming() + "\\probe");
    Touch(FirefoxLocal() + "\\probe");
    std::string viaLinks = "C:\\Documents and Settings\\" + LogonUserName();
    EXPECT_TRUE(Exists(viaLinks + "\\application data\\Mozilla\\Firefox\\Profiles\\probe"));
    EXPECT_TRUE(Exists(viaLinks + "\\local settings\\application data\\Mozilla\\Firefox\\Profiles\\probe"));
}

TEST_F(OlderBrowserItems, LogonUserNameIsTheSystemsNameInCapitals) {
    wchar_t buf[256] = {};
    DWORD n = 256;
    ASSERT_TRUE(GetUserNameW(buf, &n));
    // Must equal the system's user name apart from case, and be all capitals.
    std::string name = LogonUserName();
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(EqualsNoCase(name, Narrow(buf)));
    EXPECT_EQ(name, ToUpperAscii(name));
}

TEST_F(OlderBrowserItems, FindDefaultProfileTakesTheFolderWhoseSecondPieceIsDefault) {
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
        // Each case rebuilds the root from nothing.
        RemoveTree(root);
        MakeDirs(root);
        for (const auto& f : c.folders) MakeDirs(root + "\\" + f);
        for (const auto& f : c.files) Touch(root + "\\" + f);
        EXPECT_EQ(FindDefaultProfile(root), c.expected)
            << c.folders.size() << " folders, first " << (c.folders.empty() ? "-" : c.folders[0]);
    }
    RemoveTree(root);
    // A root that does not exist gives "" too.
    EXPECT_EQ(FindDefaultProfile(root), "");
}

TEST_F(OlderBrowserItems, FirefoxCleansTheDefaultProfileAndItsCacheOnly) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string cache = FirefoxLocal() + "\\k3j9x2ab.default\\Cache";
    MakeDb(profile + "\\places.sqlite", kPlaces);
    MakeDb(profile + "\\cookies.sqlite", kCookies);
    MakeDb(profile + "\\formhistory.sqlite", kForms);
    const std::vector<std::string> gone = {
        profile + "\\downloads.sqlite", cache + "\\_CACHE_MAP_", cache + "\\0A1B2C3Dd01",
        cache + "\\readonly.bin",       cache + "\\hidden.bin",
    };
    // Kept for these reasons: the saved-password box is off by default, names match exactly so
    // ".bak" is spared, only files directly in the profile and directly in Cache are taken, and
    // neither "z9.default-release" nor the Profiles folder is the default profile.
    const std::vector<std::string> kept = {
        profile + "\\prefs.js",
        profile + "\\key3.db",  // saved passwords start unticked
        profile + "\\cookies.sqlite.bak",
        profile + "\\storage\\places.sqlite",
        FirefoxRoaming() + "\\z9.default-release\\places.sqlite",
        FirefoxRoaming() + "\\places.sqlite",
        cache + "\\0\\A1\\entry",
        FirefoxLocal() + "\\k3j9x2ab.default\\startupCache.bin",
    };
    for (const auto& p : gone) Touch(p);
    for (const auto& p : kept) Touch(p);
    // Read-only and hidden-system cache files are still expected gone.
    SetFileAttributesW(Widen(cache + "\\readonly.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(Widen(cache + "\\hidden.bin").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    // The default boxes, with a keep list sparing ".kept.example".
    ClearFirefoxData(run_, [](const std::string& host) { return host == ".kept.example"; });

    for (const auto& p : gone) EXPECT_FALSE(Exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(Exists(p)) << p;
    // The cache files go but the Cache folder stays.
    EXPECT_TRUE(Exists(cache));
    // The databases stay, with what the user keeps in them.
    EXPECT_EQ(Column(profile + "\\places.sqlite", "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
    EXPECT_EQ(Column(profile + "\\cookies.sqlite", "SELECT host FROM moz_cookies"), Texts{".kept.example"});
    // Both form entries go, since the search-history and form-data boxes are both on by default.
    EXPECT_EQ(Column(profile + "\\formhistory.sqlite", "SELECT value FROM moz_formhistory"), Texts{});
    // One row per ticked box in this order; no saved-password row, since that box starts unticked,
    // and the cookies row counts what the keep list spared.
    const Rows expected = {
        {"Mozilla Browsing history", "Deleted"},
        {"Mozilla search history", "Deleted"},
        {"Mozilla saved form data", "Deleted"},
        {"Mozilla download history", "Deleted"},
        {"Mozilla cookies history", "Deleted; Kept: 1 cookie on the cookie keep list"},
        {"Mozilla cache", "Deleted"},
    };
    EXPECT_EQ(LogRows(run_.log), expected);
}

TEST_F(OlderBrowserItems, FirefoxMatchesFileNamesExactly) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    // The file system ignores case, so a "places.sqlite" target must not reach this file.
    Touch(profile + "\\Places.sqlite");
    Touch(profile + "\\KEY3.DB");
    Touch(profile + "\\cookies.sqlite");
    // Boxes 0 and 3, browsing history and saved password; the cookies box is off, so
    // cookies.sqlite stays and writes no row.
    TheBrowserSelections().firefox = {true, false, false, true, false, false, false};

    ClearFirefoxData(run_);

    EXPECT_TRUE(Exists(profile + "\\Places.sqlite"));
    EXPECT_TRUE(Exists(profile + "\\KEY3.DB"));
    EXPECT_TRUE(Exists(profile + "\\cookies.sqlite"));
    // Nothing matched: the rows say so instead of claiming a deletion.
    const std::string notFound = LangText("KESH_NotFound");
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Mozilla Browsing history", notFound}, {"Mozilla saved password", notFound}}));
}

// Each box alone takes its own data and writes its own row; the rest stays.
TEST_F(OlderBrowserItems, FirefoxEachBoxAlone) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string cache = FirefoxLocal() + "\\k3j9x2ab.default\\Cache";
    // What each box leaves: the places, the cookie hosts and the form entries, and which plain files are there.
    struct Case {
        // Index into the Firefox boxes: 0 browsing history, 1 cache, 2 cookies, 3 saved password,
        // 4 search history, 5 form data, 6 download history.
        int box;
        std::string task;
        Texts places, hosts, forms;
        bool key3, downloads, cacheFile;
    } cases[] = {
        {0, "Mozilla Browsing history", {"https://bookmarked.example/"}, {".gone.example", ".kept.example"},
         {"firefox", "someone@example.com"}, true, true, true},
        {1, "Mozilla cache", {"https://bookmarked.example/", "https://visited.example/"},
         {".gone.example", ".kept.example"}, {"firefox", "someone@example.com"}, true, true, false},
        {2, "Mozilla cookies history", {"https://bookmarked.example/", "https://visited.example/"}, {},
         {"firefox", "someone@example.com"}, true, true, true},
        {3, "Mozilla saved password", {"https://bookmarked.example/", "https://visited.example/"},
         {".gone.example", ".kept.example"}, {"firefox", "someone@example.com"}, false, true, true},
        {4, "Mozilla search history", {"https://bookmarked.example/", "https://visited.example/"},
         {".gone.example", ".kept.example"}, {"someone@example.com"}, true, true, true},
        {5, "Mozilla saved form data", {"https://bookmarked.example/", "https://visited.example/"},
         {".gone.example", ".kept.example"}, {"firefox"}, true, true, true},
        {6, "Mozilla download history", {"https://bookmarked.example/", "https://visited.example/"},
         {".gone.example", ".kept.example"}, {"firefox", "someone@example.com"}, true, false, true},
    };
    // Each round rebuilds the databases and plain files, since the round before may have removed
    // them, then ticks its own box alone.
    for (const auto& c : cases) {
        MakeDb(profile + "\\places.sqlite", kPlaces);
        MakeDb(profile + "\\cookies.sqlite", kCookies);
        MakeDb(profile + "\\formhistory.sqlite", kForms);
        for (const auto& f : {profile + "\\key3.db", profile + "\\downloads.sqlite", cache + "\\data"}) Touch(f);
        run_.log.Clear();
        TheBrowserSelections().firefox.fill(false);
        TheBrowserSelections().firefox[c.box] = true;
        // No keep list is passed, so the cookies box takes both hosts.
        ClearFirefoxData(run_);
        EXPECT_EQ(Column(profile + "\\places.sqlite", "SELECT url FROM moz_places"), c.places) << "box " << c.box;
        EXPECT_EQ(Column(profile + "\\cookies.sqlite", "SELECT host FROM moz_cookies"), c.hosts) << "box " << c.box;
        EXPECT_EQ(Column(profile + "\\formhistory.sqlite", "SELECT value FROM moz_formhistory"), c.forms)
            << "box " << c.box;
        EXPECT_EQ(Exists(profile + "\\key3.db"), c.key3) << "box " << c.box;
        EXPECT_EQ(Exists(profile + "\\downloads.sqlite"), c.downloads) << "box " << c.box;
        EXPECT_EQ(Exists(cache + "\\data"), c.cacheFile) << "box " << c.box;
        EXPECT_EQ(LogRows(run_.log), (Rows{{c.task, "Deleted"}})) << "box " << c.box;
    }
}

// With every box of all three browsers off, nothing is touched and no row is written, not even
// "Not found".
TEST_F(OlderBrowserItems, EveryBoxClearedDeletesNothingAndWritesNoRow) {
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

    ClearFirefoxData(run_);
    ClearOperaData(run_);
    ClearChromeData(run_);

    for (const auto& f : files) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_TRUE(LogRows(run_.log).empty());
}

TEST_F(OlderBrowserItems, MissingFoldersStillWriteEverySelectedRowSayingNotFound) {
    // Without a default profile nothing is looked for in the Profiles folders themselves.
    Touch(FirefoxRoaming() + "\\places.sqlite");
    // A non-default profile and a Cache folder with no profile above it; both must be left alone.
    Touch(FirefoxRoaming() + "\\z9.default-release\\places.sqlite");
    Touch(FirefoxLocal() + "\\Cache\\data");
    // Unticks Opera's download history; every other box keeps its default, which ticks all but
    // Firefox's saved password.
    TheBrowserSelections().opera[4] = false;

    ClearFirefoxData(run_);
    ClearOperaData(run_);
    ClearChromeData(run_);

    EXPECT_TRUE(Exists(FirefoxRoaming() + "\\places.sqlite"));
    EXPECT_TRUE(Exists(FirefoxRoaming() + "\\z9.default-release\\places.sqlite"));
    EXPECT_TRUE(Exists(FirefoxLocal() + "\\Cache\\data"));
    const std::string notFound = LangText("KESH_NotFound");
    // Pins the language text, so the literal rows in this file mean the same.
    EXPECT_EQ(notFound, "Not found");
    // Rows follow the call order, Firefox, Opera, Chrome, and the Firefox rows keep the order of
    // the full clean.
    const Rows expected = {
        {"Mozilla Browsing history", notFound},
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
    EXPECT_EQ(LogRows(run_.log), expected);
}

TEST_F(OlderBrowserItems, ChromeHistoryMatchesByContainmentAndTheOthersExactly) {
    const std::string p = ChromeProfile();
    struct Case {
        // Index into the Chrome boxes: 0 history, 1 cache, 3 visited URL and 4 thumbnails; 2 is
        // cookies.
        int box;
        std::vector<std::string> deleted;
        std::vector<std::string> kept;
        std::string task;
    } cases[] = {
        {0,
         {"Archived History", "History Provider Cache",
          "Network Action Predictor"
          " history.bak"},
         {"Cookies", "Histor", "Top Sites", "History Index\\data"},
         "Chrome browser history"},
        {4, {"Thumbnails"}, {"thumbnails.bak"}, "Chrome Thumbnail"},
        {3, {"Visited Links"}, {"Visited Links 2", "visited"}, "Chrome Visited URL"},
        {1, {"Cache\\data_0", "Cache\\f_00002a", "Cache\\index"}, {"Cache\\sub\\f_1", "Cookies"}, "Chrome Cache files"},
    };
    // History takes files whose names contain the word in any case, as "history.bak" shows, but
    // not "Histor" nor files inside "History Index"; thumbnails and Visited Links need the exact
    // name, and the cache box takes files directly in Cache only.
    for (const auto& c : cases) {
        // Clears the previous case's files.
        RemoveTree(Local() + "\\Google");
        for (const auto& f : c.deleted) Touch(p + "\\" + f);
        for (const auto& f : c.kept) Touch(p + "\\" + f);
        run_.log.Clear();
        TheBrowserSelections().chrome.fill(false);
        TheBrowserSelections().chrome[c.box] = true;
        ClearChromeData(run_);
        for (const auto& f : c.deleted) EXPECT_FALSE(Exists(p + "\\" + f)) << "box " << c.box << ": " << f;
        for (const auto& f : c.kept) EXPECT_TRUE(Exists(p + "\\" + f)) << "box " << c.box << ": " << f;
        EXPECT_EQ(LogRows(run_.log), (Rows{{c.task, "Deleted"}})) << "box " << c.box;
    }
}

// History and cookies go inside their databases: downloads and the cookies of kept hosts stay, and so do the
// files; a cookie file named only in other letters is not the browser's.
TEST_F(OlderBrowserItems, ChromeHistoryAndCookiesAreCleanedInsideTheirDatabases) {
    const std::string p = ChromeProfile();
    MakeDb(p + "\\History", kChromeHistory);
    MakeDb(p + "\\Cookies", kChromeCookies);
    // Boxes 0 and 2: history and cookies.
    TheBrowserSelections().chrome = {true, false, true, false, false};

    ClearChromeData(run_, [](const std::string& host) { return host == ".kept.example"; });

    // The history item empties urls but keeps downloads, so the database itself stays.
    EXPECT_EQ(Column(p + "\\History", "SELECT url FROM urls"), Texts{});
    EXPECT_EQ(Column(p + "\\History", "SELECT current_path FROM downloads"), Texts{"C:\\Downloads\\kept.zip"});
    EXPECT_EQ(Column(p + "\\Cookies", "SELECT host_key FROM cookies"), Texts{".kept.example"});
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Chrome browser history", "Deleted"},
                               {"Chrome cookies", "Deleted; Kept: 1 cookie on the cookie keep list"}}));

    // A file named "cookies" replaces Cookies; the exact match does not take it, its two rows
    // stay, and with urls already empty the history row reads not found as well.
    RemoveTree(p + "\\Cookies");
    MakeDb(p + "\\cookies", kChromeCookies);
    run_.log.Clear();
    ClearChromeData(run_);
    EXPECT_EQ(Column(p + "\\cookies", "SELECT count(*) FROM cookies"), Texts{"2"});
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Chrome browser history", LangText("KESH_NotFound")},
                               {"Chrome cookies", LangText("KESH_NotFound")}}));
}

TEST_F(OlderBrowserItems, OperaCleansItsFilesAndTheDirectFilesOfItsCache) {
    const std::string p = OperaProfile();
    const std::vector<std::string> gone = {p + "\\cookies4.dat", p + "\\vlink4.dat", p + "\\download.dat",
                                           OperaCache() + "\\opr0001.tmp", OperaCache() + "\\dcache4.url"};
    const std::vector<std::string> kept = {p + "\\Global.dat",  // the history item wants "global.dat"
                                           p + "\\sub\\global.dat", p + "\\operaprefs.ini", p + "\\cookies4.dat.old",
                                           OperaCache() + "\\g_0000\\opr0002.tmp"};
    for (const auto& f : gone) Touch(f);
    for (const auto& f : kept) Touch(f);
    // A read-only visited-links file is still expected gone.
    SetFileAttributesW(Widen(p + "\\vlink4.dat").c_str(), FILE_ATTRIBUTE_READONLY);

    ClearOperaData(run_);

    for (const auto& f : gone) EXPECT_FALSE(Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
    // All five Opera boxes are on by default.
    const Rows expected = {{"Opera browser history", LangText("KESH_NotFound")},  // only "Global.dat" is there
                           {"Opera Cache files", "Deleted"},
                           {"Opera Cookies", "Deleted"},
                           {"Opera visited URL", "Deleted"},
                           {"Opera download history", "Deleted"}};
    EXPECT_EQ(LogRows(run_.log), expected);
}

// Links inside a cache folder are removed at most, never followed; a read-only file with another name
// elsewhere loses this name only and stays read-only there. (Wine shows a link to a file as a plain file,
// and deleting one there removes its target, so links to files can only be tried on Windows.)
TEST_F(OlderBrowserItems, LinksInACacheLeaveTheirTargetsAlone) {
    const std::string cache = ChromeProfile() + "\\Cache";
    Touch(cache + "\\f_000001");
    Touch(kOutside + "\\folder\\precious.doc");
    Touch(kOutside + "\\linked.doc", FILE_ATTRIBUTE_READONLY);
    // A folder junction into kOutside, and below it a hard link, a second name for kOutside's
    // read-only file.
    ASSERT_TRUE(vt::MakeFolderLink(kOutside + "\\folder", cache + "\\folderlink"));
    ASSERT_TRUE(
        CreateHardLinkW(Widen(cache + "\\hardlink").c_str(), Widen(kOutside + "\\linked.doc").c_str(), nullptr));
    // The cache box alone.
    TheBrowserSelections().chrome = {false, true, false, false, false};

    ClearChromeData(run_);

    EXPECT_FALSE(Exists(cache + "\\f_000001"));
    EXPECT_FALSE(Exists(cache + "\\hardlink"));
    // The hard link's name goes, but the junction stays and its target keeps its file.
    EXPECT_TRUE(Exists(cache + "\\folderlink"));
    EXPECT_TRUE(Exists(kOutside + "\\folder\\precious.doc"));
    // Hard links share one set of attributes, so the read-only bit on linked.doc shows it was set
    // back after its other name was deleted.
    EXPECT_EQ(Attributes(kOutside + "\\linked.doc") & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Chrome Cache files", "Deleted"}}));
}

TEST_F(OlderBrowserItems, LongAndNonAnsiNames) {
    const std::string cache = ChromeProfile() + "\\Cache";
    const std::string longName =
        std::string(230, 'c') + ".bin";  // past MAX_PATH: Windows needs the long form, Wine takes both
    // Names built from UTF-8 escapes fall outside the ANSI code page; the first holds " History "
    // and the second only " Cookies".
    const std::string history = ChromeProfile() + "\\\xE5\x8E\x86\xE5\x8F\xB2 History \xD0\x96";
    const std::string other = ChromeProfile() + "\\\xE5\x8E\x86\xE5\x8F\xB2 Cookies";
    Touch(cache + "\\" + longName);
    Touch(cache + "\\\xCE\xA9mega.bin");
    Touch(history);
    Touch(other);
    // Proves the path really passes MAX_PATH and that the long name was made.
    ASSERT_GT(cache.size() + longName.size(), size_t{MAX_PATH});
    ASSERT_TRUE(Exists(cache + "\\" + longName));
    // History and cache only, so the file whose name holds "Cookies" and not "History" stays.
    TheBrowserSelections().chrome = {true, true, false, false, false};

    ClearChromeData(run_);

    EXPECT_FALSE(Exists(cache + "\\" + longName));
    EXPECT_FALSE(Exists(cache + "\\\xCE\xA9mega.bin"));
    EXPECT_FALSE(Exists(history));
    EXPECT_TRUE(Exists(other));
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Chrome browser history", "Deleted"}, {"Chrome Cache files", "Deleted"}}));
}

// Profile file names may end in a dot or a space; the system would trim those off a path it resolves and
// reach the file without them.
TEST_F(OlderBrowserItems, NamesEndingInADotOrASpaceAreListedAndDeletedThemselves) {
    const std::string folder = ChromeProfile();
    for (const char* name : {"Visited.", "Visited", "Top Sites ", "Top Sites"}) Touch(folder + "\\" + name);
    // A tally for direct calls to the deleting operations, outside any browser item.
    ProfileTally tally(run_);

    // Each call must take the name as given, trailing dot or space included, and leave its trimmed
    // twin.
    DeleteNamedFile(folder, "Visited.", tally);
    DeleteNamedFile(folder, "Top Sites ", tally);

    // Two files deleted, none failed, and these direct calls add no row of their own.
    EXPECT_EQ(tally.Files(), 2);
    EXPECT_EQ(tally.failed, 0);
    EXPECT_FALSE(Exists(folder + "\\Visited."));
    EXPECT_FALSE(Exists(folder + "\\Top Sites "));
    EXPECT_TRUE(Exists(folder + "\\Visited"));
    EXPECT_TRUE(Exists(folder + "\\Top Sites"));
    EXPECT_EQ(LogRows(run_.log), Rows{});
}

// Under Wine a symlink to a file shows as a plain file and deleting it deletes its target: the link stays
// and says so in a row, and the file it leads to keeps its bytes.
TEST_F(OlderBrowserItems, AFileLinkInAProfileKeepsItsTarget) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string link = profile + "\\cookies.sqlite";
    // The target lies outside every drive, so nothing but the link leads to it.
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
    TheBrowserSelections().firefox[2] = true;  // cookies

    ClearFirefoxData(run_);

    // The target keeps its bytes.
    EXPECT_EQ(ReadWholeFile(target), bytes);
    EXPECT_TRUE(Exists(link));
    EXPECT_TRUE(Exists(profile + "\\places.sqlite"));
    // The first row names the link file with its reason, the second the item, which does not claim
    // a full deletion.
    const Rows rows = LogRows(run_.log);
    ASSERT_EQ(rows.size(), size_t{2});
    EXPECT_NE(rows[0].first.find("cookies.sqlite"), std::string::npos);
    EXPECT_EQ(rows[0].second, "Left as it was: the database is a link");
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Mozilla cookies history", "Not all deleted"}));
    // The link is removed here as a link; under Wine deleting it as a file would take the target
    // with it.
    EXPECT_TRUE(vt::RemoveLink(link));
}

// Whatever text reaches them, the deleting operations never empty a drive's root or the current folder.
TEST_F(OlderBrowserItems, RootsAndRelativeFoldersAreNeverEmptied) {
    wchar_t cwd[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, cwd);
    const std::string here = Narrow(cwd) + "\\bait.txt";
    Touch("C:\\bait.txt");
    Touch(here);
    // None of these names a full folder as written: empty, a bare drive, a drive root, relative,
    // drive-relative, with "." or ".." pieces, with a doubled backslash, or rooted without a
    // drive.
    for (const std::string folder : {"", "C:", "C:\\", ".", "..\\velloran", "bait", "C:\\velloran\\.", "C:\\x\\..",
                                     "C:\\velloran\\\\", "\\velloran"}) {
        run_.log.Clear();
        ProfileTally tally(run_);
        // All three operations get the same text, and each writes its own skipped row.
        DeleteNamedFile(folder, "bait.txt", tally);
        DeleteFilesContaining(folder, "bait", tally);
        DeleteFolderFiles(folder, tally);
        EXPECT_TRUE(Exists("C:\\bait.txt")) << "'" << folder << "'";
        EXPECT_TRUE(Exists(here)) << "'" << folder << "'";
        // An empty folder text is logged under "(no folder)".
        const std::string task = folder.empty() ? "(no folder)" : folder;
        const std::pair<std::string, std::string> skipped{task, "Skipped: not a full folder path"};
        EXPECT_EQ(LogRows(run_.log), (Rows{skipped, skipped, skipped})) << "'" << folder << "'";
    }
    // SetUp clears neither bait, so both are removed here.
    RemoveTree("C:\\bait.txt");
    RemoveTree(here);

    // A full folder with its trailing backslash is a folder like any other.
    Touch("C:\\outside\\bait.txt");
    run_.log.Clear();
    ProfileTally tally(run_);
    // A trailing backslash is accepted, and a successful delete adds no row.
    DeleteNamedFile("C:\\outside\\", "bait.txt", tally);
    EXPECT_FALSE(Exists("C:\\outside\\bait.txt"));
    EXPECT_TRUE(LogRows(run_.log).empty());
}

// A file that cannot be deleted gets its own row with the system's reason, and the item does not claim
// it was deleted.
TEST_F(OlderBrowserItems, AFileInUseIsReportedAndKept) {
    const std::string cookies = OperaProfile() + "\\cookies4.dat";
    const std::string cacheFile = OperaCache() + "\\opr0001.tmp";
    Touch(cookies);
    Touch(cacheFile);
    Touch(OperaCache() + "\\opr0002.tmp");
    // Opened with no sharing at all, so deleting cookies4.dat fails with a sharing violation.
    UniqueFileHandle held(
        CreateFileW(Widen(cookies).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Shares reading only, without FILE_SHARE_DELETE, so this cache file cannot be deleted either,
    // while its neighbour opr0002.tmp can.
    UniqueFileHandle heldCache(CreateFileW(Widen(cacheFile).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(heldCache);
    // Opera's cache and cookies boxes.
    TheBrowserSelections().opera = {false, true, true, false, false};

    ClearOperaData(run_);

    // Closed only after the clean, and before the checks, so the next test's SetUp can remove the
    // files.
    held.reset();
    heldCache.reset();
    EXPECT_TRUE(Exists(cookies));
    EXPECT_TRUE(Exists(cacheFile));
    EXPECT_FALSE(Exists(OperaCache() + "\\opr0002.tmp"));
    // The rows give paths as the cleaner built them, through the compatibility links in lower
    // case, with the system's own message as status.
    const std::string reason = SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::string viaLinks = "C:\\Documents and Settings\\" + LogonUserName();
    // Cache before cookies, each file row just before its item's row, which reads "Not all
    // deleted".
    const Rows expected = {
        {viaLinks + "\\local settings\\application data\\Opera\\Opera\\profile\\cache4\\opr0001.tmp", reason},
        {"Opera Cache files", "Not all deleted"},
        {viaLinks + "\\application data\\Opera\\Opera\\profile\\cookies4.dat", reason},
        {"Opera Cookies", "Not all deleted"},
    };
    EXPECT_EQ(LogRows(run_.log), expected);
}

// A user name that cannot stand as one folder must not turn the paths into other folders.
TEST_F(OlderBrowserItems, UnusableUserNamesAreSkippedWithARow) {
    // Where an empty name, "." or ".." would lead.
    const std::vector<std::string> bait = {
        "C:\\Documents and Settings\\application data\\Mozilla\\Firefox\\Profiles\\a.default\\places.sqlite",
        "C:\\Documents and Settings\\application data\\Opera\\Opera\\profile\\global.dat",
        "C:\\application data\\Opera\\Opera\\profile\\global.dat",
        "C:\\local settings\\application data\\Google\\Chrome\\User Data\\Default\\History",
        "C:\\Documents and Settings\\local settings\\application data\\Google\\Chrome\\User Data\\Default\\Cache\\x",
    };
    // Bait where an empty name, "." or ".." would land.
    for (const auto& f : bait) Touch(f);
    // Four boxes across the three browsers are ticked, hence four rows per name.
    TheBrowserSelections().firefox = {true, false, false, false, false, false, false};
    TheBrowserSelections().opera = {true, false, false, false, false};
    TheBrowserSelections().chrome = {true, true, false, false, false};
    const std::string skipped = "Skipped: the user name is not known";
    // Empty, blank, "." and "..", a name holding a backslash, and a drive: each would change which
    // folder the path names.
    for (const std::string name : {"", "  ", ".", "..", "A\\B", "C:"}) {
        run_.log.Clear();
        // The ...For forms take the user name directly instead of the logon name.
        ClearFirefoxDataFor(run_, name);
        ClearOperaDataFor(run_, name);
        ClearChromeDataFor(run_, name);
        for (const auto& f : bait) EXPECT_TRUE(Exists(f)) << "'" << name << "': " << f;
        const Rows expected = {{"Mozilla Browsing history", skipped},
                               {"Opera browser history", skipped},
                               {"Chrome browser history", skipped},
                               {"Chrome Cache files", skipped}};
        EXPECT_EQ(LogRows(run_.log), expected) << "'" << name << "'";
    }
    // These paths lie outside the trees SetUp clears, so the bait is removed here; the folders
    // made for it stay.
    for (const auto& f : bait) RemoveTree(f);
}

// A default run, older items and every-profile step together, on a profile reached through the compatibility
// links: history and cookies go, the bookmarks, the kept site's cookies, downloads and the open tabs stay.
TEST_F(OlderBrowserItems, ADefaultRunKeepsBookmarksKeptCookiesAndOpenTabs) {
    const std::string firefox = FirefoxRoaming() + "\\k3j9x2ab.default";
    MakeDirs(Roaming() + "\\Mozilla\\Firefox");
    // profiles.ini lets the every-profile step find the profile through its relative Path.
    ASSERT_TRUE(vt::WriteFileBytes(Roaming() + "\\Mozilla\\Firefox\\profiles.ini",
                                   "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/k3j9x2ab.default\r\n"));
    MakeDb(firefox + "\\places.sqlite", kPlaces);
    MakeDb(firefox + "\\cookies.sqlite", kCookies);
    // Firefox's open-tabs file, and below Chrome's session files, all expected to stay.
    Touch(firefox + "\\sessionstore.jsonlz4");
    const std::string chrome = ChromeProfile();
    MakeDb(chrome + "\\History", kChromeHistory);
    MakeDb(chrome + "\\Cookies", kChromeCookies);
    Touch(chrome + "\\Sessions\\Session_13300000000000000");
    Touch(chrome + "\\Current Session");
    const auto keep = [](const std::string& host) { return host == ".kept.example"; };

    ClearFirefoxData(run_, keep);
    ClearChromeData(run_, keep);
    // The older items first, then the every-profile step on what they left.
    ClearBrowserProfiles(run_, keep);

    EXPECT_EQ(Column(firefox + "\\places.sqlite", "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
    EXPECT_EQ(Column(firefox + "\\places.sqlite", "SELECT count(*) FROM moz_bookmarks"), Texts{"1"});
    EXPECT_EQ(Column(firefox + "\\places.sqlite", "SELECT count(*) FROM moz_historyvisits"), Texts{"0"});
    EXPECT_EQ(Column(firefox + "\\cookies.sqlite", "SELECT host FROM moz_cookies"), Texts{".kept.example"});
    EXPECT_TRUE(Exists(firefox + "\\sessionstore.jsonlz4"));
    EXPECT_EQ(Column(chrome + "\\History", "SELECT count(*) FROM urls"), Texts{"0"});
    EXPECT_EQ(Column(chrome + "\\Cookies", "SELECT host_key FROM cookies"), Texts{".kept.example"});
    EXPECT_TRUE(Exists(chrome + "\\Sessions\\Session_13300000000000000"));
    EXPECT_TRUE(Exists(chrome + "\\Current Session"));
    // No status anywhere may report a partial failure.
    for (const auto& [task, status] : LogRows(run_.log)) EXPECT_EQ(status.find("Not all"), std::string::npos) << task;
    // The spared cookies are told as kept, never as not found: by the older items that removed the others, and by
    // the every-profile step that found only them.
    const Rows all = LogRows(run_.log);
    // The whole log as text, for the failure messages below.
    std::string rows;
    for (const auto& [task, status] : all) rows += task + " | " + status + "\n";
    const std::string keptOne = LangText("KESH_CookieKeptOne");
    EXPECT_EQ(keptOne, "Kept: 1 cookie on the cookie keep list");
    // Any cookies row, from either step, must not read as not found.
    for (const auto& [task, status] : all)
        if (FindNoCase(task, "cookies") != std::string::npos) EXPECT_NE(status, LangText("KESH_NotFound")) << rows;
    const Rows expected = {{"Mozilla cookies history", "Deleted; " + keptOne},
                           {"Chrome cookies", "Deleted; " + keptOne},
                           {"Firefox cookies (k3j9x2ab.default)", keptOne},
                           {"Chrome cookies (Default)", keptOne}};
    // Each expected row must appear somewhere in the log; order and other rows are not checked.
    for (const auto& row : expected)
        EXPECT_NE(std::find(all.begin(), all.end(), row), all.end()) << row.first << "\n" << rows;
}

// A Firefox 3 database: bookmarked places stay (found through moz_bookmarks.fk alone) with their icons.
TEST_F(OlderBrowserItems, AFirefox3DatabaseKeepsItsBookmarks) {
    const std::string places = FirefoxRoaming() + "\\k3j9x2ab.default\\places.sqlite";
    MakeDb(places, kPlacesFirefox3);
    // The browsing-history box alone.
    TheBrowserSelections().firefox = {true, false, false, false, false, false, false};

    ClearFirefoxData(run_);

    EXPECT_EQ(Column(places, "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
    // The kept place loses its visit count of 3.
    EXPECT_EQ(Column(places, "SELECT visit_count FROM moz_places"), Texts{"0"});
    EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_historyvisits"), Texts{"0"});
    // The one input-history row pointed at the visited place.
    EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_inputhistory"), Texts{"0"});
    // The bookmarked place's icon stays; the visited place's icon goes.
    EXPECT_EQ(Column(places, "SELECT url FROM moz_favicons"), Texts{"https://bookmarked.example/favicon.ico"});
    EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_bookmarks"), Texts{"1"});
    EXPECT_EQ(Column(places, "SELECT keyword FROM moz_keywords"), Texts{"kept"});
    // The database is still well formed after the deletes.
    EXPECT_EQ(Column(places, "PRAGMA integrity_check"), Texts{"ok"});
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Mozilla Browsing history", "Deleted"}}));
}

// SQLite opens a database's journal, log and shared memory as it finds them: a link or a second name among
// them leaves the whole database as it was, in a clean and in a preview, and the file it leads to keeps its
// bytes.
TEST_F(OlderBrowserItems, ASideFileThatIsALinkOrHasASecondNameLeavesTheDatabaseAsItWas) {
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    const std::string places = profile + "\\places.sqlite";
    const std::string canary = vt::OutsideTheDrives() + "\\side-canary";
    // 4096 bytes, compared whole afterwards.
    const std::string canaryBytes(4096, 'c');
    enum Kind { FileLink, HardLink };
    struct Case {
        const char* suffix;
        // Names SQLite may look for beside places.sqlite, each made as a file link to outside the
        // drives or as a hard link.
        Kind kind;
    } cases[] = {{"-journal", FileLink}, {"-wal", FileLink},     {"-shm", FileLink},
                 {"-mj0A1B2C3D", FileLink}, {"-journal", HardLink}, {"-wal", HardLink}};
    // The clean and the preview must both leave it alone.
    for (bool preview : {false, true}) {
        for (const auto& c : cases) {
            const std::string label = std::string(c.suffix) + (c.kind == FileLink ? " link" : " hard link") +
                                      (preview ? ", preview" : ", clean");
            // A fresh profile and database for each round.
            RemoveTree(profile);
            MakeDb(places, kPlaces);
            const std::string side = places + c.suffix;
            std::string target = canary;
            if (c.kind == HardLink) {
                // A hard link cannot cross volumes, so its target lies under C:\outside instead of
                // outside the drives.
                target = "C:\\outside\\side-canary";
                MakeDirs("C:\\outside");
            }
            ASSERT_TRUE(vt::WriteFileBytes(target, canaryBytes));
            if (c.kind == FileLink)
                ASSERT_TRUE(vt::MakeFileLink(target, side)) << label;
            else
                ASSERT_TRUE(CreateHardLinkW(Widen(side).c_str(), Widen(target).c_str(), nullptr)) << label;
            run_.log.Clear();
            // History and cookies ticked; there is no cookies database, so the history rows come
            // first.
            TheBrowserSelections().firefox = {true, false, true, false, false, false, false};
            // The tally makes this pass a preview or a clean, as the label says.
            run_.NewTally(preview);
            ClearFirefoxData(run_);
            run_.NewTally();
            EXPECT_EQ(ReadWholeFile(target), canaryBytes) << label;
            // The side file is taken away before Column opens the database, so the test's own open
            // does not meet it.
            if (c.kind == FileLink) EXPECT_TRUE(vt::RemoveLink(side)) << label;
            else DeleteFileW(Widen(side).c_str());
            EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_places"), Texts{"2"}) << label;
            const Rows rows = LogRows(run_.log);
            ASSERT_FALSE(rows.empty()) << label;
            // The database path as the cleaner reached it, through the compatibility links.
            EXPECT_EQ(rows[0].first, "C:\\Documents and Settings\\" + LogonUserName() +
                                         "\\application data\\Mozilla\\Firefox\\Profiles\\k3j9x2ab.default\\places.sqlite")
                << label;
            // The status must start by naming the side file.
            EXPECT_EQ(rows[0].second.rfind("Left as it was: \"places.sqlite" + std::string(c.suffix) + "\"", 0), 0u)
                << label << ": " << rows[0].second;
            EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Mozilla Browsing history", "Not all deleted"}))
                << label;
            // Nothing new beside the database.
            EXPECT_FALSE(Exists(places + "-shm") && std::string(c.suffix) != "-shm") << label;
        }
    }
}

// A preview of a database with a write-ahead log reads a copy: no shared-memory file appears beside it, the log
// keeps its bytes, and the rows it names are the log's too.
TEST_F(OlderBrowserItems, APreviewOfADatabaseWithALogOpensNothingBesideIt) {
    const std::string places = FirefoxRoaming() + "\\k3j9x2ab.default\\places.sqlite";
    MakeDb(places, kPlaces);
    // Leave a log behind: a connection in write-ahead mode that ends without a checkpoint.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(places.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // NO_CKPT_ON_CLOSE together with wal_autocheckpoint=0 keeps the new row only in the -wal file
    // after close.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "INSERT INTO moz_places (id, url) VALUES (3, 'https://in-the-log.example/');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto wal = ReadWholeFile(places + "-wal");
    ASSERT_TRUE(wal && !wal->empty());
    // With -shm gone, a new one would show that the preview opened the live database.
    DeleteFileW(Widen(places + "-shm").c_str());
    TheBrowserSelections().firefox = {true, false, false, false, false, false, false};

    run_.NewTally(true);
    ClearFirefoxData(run_);

    EXPECT_FALSE(Exists(places + "-shm"));
    // The log keeps its bytes.
    EXPECT_EQ(ReadWholeFile(places + "-wal"), *wal);
    const Rows rows = LogRows(run_.log);
    ASSERT_FALSE(rows.empty());
    // Two visits, two places (the visited one and the one only the log holds) and the visited one's origin.
    EXPECT_EQ(rows[0].second, PreviewStatus(RemovalKind::DatabaseEntries) + " 5 entries");
}

// The older items walk no folder that is a link: their profile and cache folders, and every folder on the way
// below the user's application-data folders. What the link leads to keeps its files.
TEST_F(OlderBrowserItems, FoldersThatAreLinksAreNotWalked) {
    // Canary folders outside every drive, numbered by round.
    const std::string outsideBase = vt::OutsideTheDrives() + "\\folder-canary";
    struct Case {
        std::string link;    // the folder made a link to a canary folder outside the drives
        std::string inside;  // the name the cleaner would delete there
        int browser;         // 0 Firefox, 1 Chrome, 2 Opera
        std::string task;
    } cases[] = {
        {FirefoxLocal() + "\\k3j9x2ab.default\\Cache", "data", 0, "Mozilla cache"},
        {FirefoxRoaming() + "\\k3j9x2ab.default", "key3.db", 0, "Mozilla saved password"},
        {ChromeProfile() + "\\Cache", "f_000001", 1, "Chrome Cache files"},
        {ChromeProfile(), "Visited Links", 1, "Chrome Visited URL"},
        {Local() + "\\Google", "Visited Links", 1, "Chrome Visited URL"},
        {OperaCache(), "opr0001.tmp", 2, "Opera Cache files"},
        {OperaProfile(), "global.dat", 2, "Opera browser history"},
    };
    int round = 0;
    for (const auto& c : cases) {
        // A canary folder of its own for each case, outside every drive.
        const std::string outside = outsideBase + std::to_string(++round);
        auto makeFolder = [](const std::string& folder) { CreateDirectoryW(Widen(folder).c_str(), nullptr); };
        makeFolder(outside);
        ASSERT_TRUE(vt::WriteFileBytes(outside + "\\" + c.inside, "canary")) << c.link;
        // Chrome's "Visited Links" two folders down when "Google" is the link.
        if (c.link == Local() + "\\Google") {
            // Builds Chrome\User Data\Default under the canary one level at a time.
            std::string folder = outside;
            for (const char* part : {"Chrome", "User Data", "Default"}) makeFolder(folder += std::string("\\") + part);
            ASSERT_TRUE(vt::WriteFileBytes(folder + "\\" + c.inside, "canary"));
        }
        // SetUp clears these only once per test, so each case clears them again.
        for (const auto& tree : {Roaming() + "\\Mozilla", Local() + "\\Mozilla", Local() + "\\Google",
                                 Roaming() + "\\Opera", Local() + "\\Opera"})
            RemoveTree(tree);
        // For Firefox both Profiles folders are made, and for the cache case the roaming default
        // profile too, so that profile is found and its Cache, the link, is what is reached.
        if (c.browser == 0) {
            MakeDirs(FirefoxRoaming());
            MakeDirs(FirefoxLocal());
            if (c.link.find("\\Cache") != std::string::npos) MakeDirs(FirefoxRoaming() + "\\k3j9x2ab.default");
        }
        // The link's parent must exist before the link.
        MakeDirs(c.link.substr(0, c.link.rfind('\\')));
        ASSERT_TRUE(vt::MakeFolderLink(outside, c.link)) << c.link;
        run_.log.Clear();
        // One box across the three browsers, the one named by the case's task.
        TheBrowserSelections().firefox = {false, c.task == "Mozilla cache", false, c.task == "Mozilla saved password",
                                          false, false, false};
        TheBrowserSelections().chrome = {false, c.task == "Chrome Cache files", false, c.task == "Chrome Visited URL",
                                         false};
        TheBrowserSelections().opera = {c.task == "Opera browser history", c.task == "Opera Cache files", false, false,
                                        false};
        ClearFirefoxData(run_);
        ClearChromeData(run_);
        ClearOperaData(run_);
        auto there = [](const std::string& path) {
            return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
        };
        // The canary behind the link keeps its file.
        EXPECT_TRUE(there(outside + "\\" + c.inside)) << c.link;
        if (c.link == Local() + "\\Google") EXPECT_TRUE(there(outside + "\\Chrome\\User Data\\Default\\" + c.inside));
        const Rows rows = LogRows(run_.log);
        ASSERT_FALSE(rows.empty()) << c.link;
        // The last row is the item's, and reads as a partial deletion or a skip.
        EXPECT_EQ(rows.back().first, c.task) << c.link;
        EXPECT_EQ(rows.back().second.rfind("Not all deleted", 0) == 0 || rows.back().second.rfind("Skipped", 0) == 0,
                  true)
            << c.link << ": " << rows.back().second;
        // The link is removed so the next case starts without it.
        EXPECT_TRUE(vt::RemoveLink(c.link)) << c.link;
    }
}

// A journal left by a transaction that never ended: the clean's open rolls it back before it cleans, and the
// preview judges the database the same way, naming what the clean then removes.
TEST_F(OlderBrowserItems, APreviewJudgesALeftoverJournalAsTheCleanDoes) {
    const std::string places = FirefoxRoaming() + "\\k3j9x2ab.default\\places.sqlite";
    MakeDb(places, kPlaces);
    const auto before = ReadWholeFile(places);
    ASSERT_TRUE(before);
    // Catch the files in the middle of a transaction that deletes the bookmark: the journal holds the way back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(places.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // cache_size=1 keeps almost no pages in memory, and the flush writes the dirty ones out, so
    // the file holds the half-done deletes while the journal holds the pages before them.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; DELETE FROM moz_bookmarks; DELETE FROM moz_places;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_db_cacheflush(db);
    // Snapshots of both files in the middle of the transaction.
    const auto halfway = ReadWholeFile(places);
    const auto journal = ReadWholeFile(places + "-journal");
    // Rolled back and closed, then the snapshots are written back: a database with a journal, as
    // an interrupted transaction leaves it.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(halfway && journal && !journal->empty());
    ASSERT_TRUE(vt::WriteFileBytes(places, *halfway));
    ASSERT_TRUE(vt::WriteFileBytes(places + "-journal", *journal));
    TheBrowserSelections().firefox = {true, false, false, false, false, false, false};

    run_.NewTally(true);
    ClearFirefoxData(run_);
    run_.NewTally();
    Rows rows = LogRows(run_.log);
    ASSERT_FALSE(rows.empty());
    SCOPED_TRACE(::testing::PrintToString(rows));
    // Two visits, the visited place and its origin: the bookmark came back with the journal.
    EXPECT_EQ(rows[0].second, PreviewStatus(RemovalKind::DatabaseEntries) + " 4 entries");
    // The preview leaves the journal as it found it.
    EXPECT_EQ(ReadWholeFile(places + "-journal"), *journal);

    run_.log.Clear();
    // The real clean rolls the journal back first, so the bookmark survives.
    ClearFirefoxData(run_);
    EXPECT_EQ(Column(places, "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
    EXPECT_EQ(LogRows(run_.log), (Rows{{"Mozilla Browsing history", "Deleted"}}));
}

// The older items reach the profile through the compatibility links, the every-profile step directly: a
// preview of both names each database once, and each file once.
TEST_F(OlderBrowserItems, APreviewNamesADatabaseReachedTwoWaysOnce) {
    MakeDirs(Roaming() + "\\Mozilla\\Firefox");
    ASSERT_TRUE(vt::WriteFileBytes(Roaming() + "\\Mozilla\\Firefox\\profiles.ini",
                                   "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/k3j9x2ab.default\r\n"));
    const std::string profile = FirefoxRoaming() + "\\k3j9x2ab.default";
    MakeDb(profile + "\\places.sqlite", kPlaces);
    MakeDb(profile + "\\cookies.sqlite", kCookies);
    Touch(FirefoxLocal() + "\\k3j9x2ab.default\\Cache\\entry");
    // The older items' history, cache and cookies boxes.
    TheBrowserSelections().firefox = {true, true, true, false, false, false, false};
    ProfileItemSelections& items = TheProfileItemSelections();
    // SetUp does not reset these item choices, so they are saved here and restored after the run.
    const ProfileItemSelections saved = items;
    for (auto& panel : items.boxes) panel.fill(false);
    // The every-profile step limited to Firefox history and cookies.
    items.at(ItemPanel::Firefox, BrowserItem::History) = true;
    items.at(ItemPanel::Firefox, BrowserItem::Cookies) = true;

    run_.NewTally(true);
    {
        // Held across both calls.
        PreviewCopiesScope scope;
        ClearFirefoxData(run_);
        ClearBrowserProfiles(run_, {});
    }
    run_.NewTally();
    items = saved;
    int placesRows = 0, cookiesRows = 0;
    for (const auto& [task, status] : LogRows(run_.log)) {
        // Only database-entry preview rows count, once per database name; each must appear once
        // though both steps reach it.
        if (status.rfind(PreviewStatus(RemovalKind::DatabaseEntries), 0) != 0) continue;
        placesRows += task.find("places.sqlite") != std::string::npos;
        cookiesRows += task.find("cookies.sqlite") != std::string::npos;
    }
    EXPECT_EQ(placesRows, 1) << ::testing::PrintToString(LogRows(run_.log));
    EXPECT_EQ(cookiesRows, 1) << ::testing::PrintToString(LogRows(run_.log));
    // The preview removed nothing.
    EXPECT_EQ(Column(profile + "\\places.sqlite", "SELECT count(*) FROM moz_places"), Texts{"2"});
}

}  // namespace
