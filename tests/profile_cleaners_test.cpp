// Today's browsers against real profile trees in the Wine prefix: a Firefox with two profiles in
// profiles.ini (one ".default-release"), a Chrome and an Edge "User Data" with "Default" and "Profile 1",
// each with SQLite databases made here in the browsers' own table layouts.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <sqlite3.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "browsers/ProfileFinder.h"
#include "browsers/ProfileCleaners.h"
#include "browsers/ProfileRemoval.h"
#include "cookies/CookieManager.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "support/AppHarness.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

using namespace vl;

namespace {

// Prefixes the extended-length marker so the Win32 calls and SQLite opens below can reach paths
// past MAX_PATH, as the long-profile test needs. The path must already be absolute and use
// backslashes, because the marker turns off path normalisation.
std::wstring LongW(const std::string& path) { return L"\\\\?\\" + Widen(path); }
using vt::Exists;
using vt::MakeDirs;

// Makes the parent folder first, taking everything before the last backslash, so a path such as
// "…\\Cache\\Cache_Data\\index" gets its whole chain of folders. A failed ASSERT in this void
// helper ends only the helper, not the calling test.
void Put(const std::string& path, const std::string& bytes = "trace") {
    MakeDirs(path.substr(0, path.rfind('\\')));
    ASSERT_TRUE(vt::WriteFileBytes(path, bytes)) << path;
}

// Deletes a tree bottom-up through long paths. A missing path is a no-op, so SetUp can call this
// on trees that were never planted.
void RemoveTree(const std::string& path) {
    DWORD a = GetFileAttributesW(LongW(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;
    // A folder that is also a reparse point is not entered. It goes to the else branch and is
    // removed as itself, so a link pointing into a canary folder never lets this cleanup empty the
    // canary.
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW((LongW(path) + L"\\*").c_str(), &d);
        std::vector<std::string> names;
        if (h != INVALID_HANDLE_VALUE) {
            // Names are gathered before anything is deleted, so the find handle never walks a
            // folder that is being changed. Skipping "." and ".." keeps the recursion from
            // revisiting the folder itself or its parent.
            do
                if (wcscmp(d.cFileName, L".") && wcscmp(d.cFileName, L"..")) names.push_back(Narrow(d.cFileName));
            while (FindNextFileW(h, &d));
            FindClose(h);
        }
        // Children go first, so RemoveDirectoryW then meets an empty folder. Failures are ignored,
        // because this is only cleanup.
        for (const auto& n : names) RemoveTree(path + "\\" + n);
        RemoveDirectoryW(LongW(path).c_str());
    } else {
        // Clears attributes such as read-only, which would make DeleteFileW refuse. When
        // DeleteFileW fails, the entry is tried as a directory. That unlinks a directory link,
        // whose reparse flag sent it here, without touching its target.
        SetFileAttributesW(LongW(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(LongW(path).c_str())) RemoveDirectoryW(LongW(path).c_str());
    }
}

// A database made by SQL; the test's own handle, so nothing of the code under test is trusted to make it.
void MakeDb(const std::string& path, const std::string& sql) {
    // The old file is deleted so the script runs on a fresh database. Otherwise CREATE TABLE would
    // fail on tables left by an earlier test.
    MakeDirs(path.substr(0, path.rfind('\\')));
    DeleteFileW(LongW(path).c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(Narrow(LongW(path)).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "win32-longpath"),
        SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free and the close, so the assertion message
    // outlives both. The assert comes after the close, so a failing script still releases its
    // handle.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << path << ": " << message;
}

// The first column of every row, as text; {"<error>"} when the query fails.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
    // Opens read-only, so a check cannot change the file it checks.
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    // The handle is closed even after a failed open. "<error>" then becomes the only element, and
    // none of the expected lists in these tests contain it.
    if (sqlite3_open_v2(Narrow(LongW(path)).c_str(), &db, SQLITE_OPEN_READONLY, "win32-longpath") != SQLITE_OK) {
        sqlite3_close(db);
        return {"<error>"};
    }
    sqlite3_stmt* st = nullptr;
    // A query that cannot be prepared, such as one on a missing table, returns the same sentinel.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<error>"};
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // NULL values become "" so that no row is dropped from the list.
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Sorting makes expectations independent of row order. Comparison is textual, so Texts{"1",
    // "3"} is in sorted order, and "10" would sort before "9".
    std::sort(out.begin(), out.end());
    return out;
}
using Texts = std::vector<std::string>;
std::string Integrity(const std::string& path) {
    Texts r = Column(path, "PRAGMA integrity_check");
    return r.size() == 1 ? r[0] : "?";
}

std::string Roaming() { return SpecialFolderPath(CSIDL_APPDATA); }
std::string Local() { return SpecialFolderPath(CSIDL_LOCAL_APPDATA); }
// Trailing backslashes are stripped so that Documents() + "\\x" never doubles one. The size > 3
// bound keeps a drive root such as "C:\\" intact.
std::string Documents() {
    std::string path = SpecialFolderPath(CSIDL_PERSONAL);
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}
std::string FirefoxRoot() { return Roaming() + "\\Mozilla\\Firefox"; }
std::string FirefoxLocalRoot() { return Local() + "\\Mozilla\\Firefox"; }
// These paths are relative both to FirefoxRoot and to FirefoxLocalRoot, so each profile gets a
// data half and a cache half. The "Profiles\\" prefix is 9 characters, which the first test strips
// off to get the profile's name.
const char* const kFirefoxProfiles[] = {"Profiles\\abcd1234.default-release", "Profiles\\wxyz5678.default"};
std::string ChromeRoot() { return Local() + "\\Google\\Chrome\\User Data"; }
std::string EdgeRoot() { return Local() + "\\Microsoft\\Edge\\User Data"; }
// Folder names below a Chromium "User Data" root, matching the info_cache keys PlantChromium
// writes into Local State.
const char* const kChromiumProfiles[] = {"Default", "Profile 1"};

// Four places. Place 1 is bookmarked: a moz_bookmarks row points at it, its foreign_count is 1,
// and it carries the "kept note" annotation. Places 2 and 3 are plain visits on origin 2. Place 4
// carries the download destination annotation. A history clean is expected to leave only place 1,
// with its counters reset, only origin 1, and only the "kept note" annotation.
const char* const kPlacesSchema = R"(
CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency INTEGER NOT NULL,
  UNIQUE (prefix, host));
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR,
  visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL,
  frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT, origin_id INTEGER REFERENCES moz_origins(id));
CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER,
  visit_type INTEGER, session INTEGER);
CREATE TABLE moz_inputhistory (place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count INTEGER,
  PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER,
  position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER,
  guid TEXT);
CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE moz_annos (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER, content LONGVARCHAR,
  flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0,
  lastModified INTEGER DEFAULT 0);
CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);
CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);
INSERT INTO moz_origins VALUES (1, 'https://', 'bookmarked.example', 100), (2, 'https://', 'visited.example', 50),
  (3, 'https://', 'files.example', 10);
INSERT INTO moz_places (id, url, title, visit_count, last_visit_date, foreign_count, origin_id) VALUES
  (1, 'https://bookmarked.example/', 'Bookmarked', 3, 1700000000000000, 1, 1),
  (2, 'https://visited.example/secret', 'Visited', 5, 1700000000000001, 0, 2),
  (3, 'https://visited.example/other', 'Other', 1, 1700000000000002, 0, 2),
  (4, 'https://files.example/setup.exe', 'setup.exe', 1, 1700000000000003, 0, 3);
INSERT INTO moz_historyvisits (place_id, visit_date, visit_type) VALUES (1, 1, 1), (1, 2, 1), (2, 3, 1), (3, 4, 2),
  (4, 5, 7);
INSERT INTO moz_inputhistory VALUES (2, 'sec', 3);
INSERT INTO moz_bookmarks (id, type, fk, parent, title) VALUES (1, 2, NULL, 0, 'root'), (2, 1, 1, 1, 'Bookmarked');
INSERT INTO moz_anno_attributes VALUES (1, 'downloads/destinationFileURI'), (2, 'bookmarkProperties/description');
INSERT INTO moz_annos (place_id, anno_attribute_id, content) VALUES (4, 1, 'file:///C:/Users/x/Downloads/setup.exe'),
  (1, 2, 'kept note');
)";

// Five cookies. The first two fall under the keep list's "kept.example", one through its www
// subdomain. "notkept.example" ends in the same letters but is another domain, so it is expected
// to go along with tracker and other.
const char* const kFirefoxCookies = R"(
CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT,
  host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER,
  isHttpOnly INTEGER, CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));
INSERT INTO moz_cookies (name, value, host, path) VALUES ('sid', '1', '.kept.example', '/'),
  ('pref', '2', 'www.kept.example', '/'), ('track', '3', '.tracker.example', '/'), ('a', '4', 'other.example', '/'),
  ('b', '5', 'notkept.example', '/');
)";

// Two form entries. The form item is expected to remove both, and they must stay when it is
// unticked.
const char* const kFormHistory = R"(
CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value TEXT NOT NULL, timesUsed INTEGER,
  firstUsed INTEGER, lastUsed INTEGER, guid TEXT);
INSERT INTO moz_formhistory (fieldname, value) VALUES ('searchbar-history', 'secret search'), ('email', 'me@x');
)";

// Chromium's history layout. meta holds the schema version, which the first test expects still to
// read "66" after a clean. There are 2 urls, 3 visits and 1 search term, so the 6 entries expected
// for Brave's history are 2 + 3 + 1. The download and its URL chain are tested under the downloads
// item.
const char* const kChromiumHistory = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls (id INTEGER PRIMARY KEY AUTOINCREMENT, url LONGVARCHAR, title LONGVARCHAR, visit_count INTEGER DEFAULT 0
  NOT NULL, typed_count INTEGER DEFAULT 0 NOT NULL, last_visit_time INTEGER NOT NULL, hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits (id INTEGER PRIMARY KEY AUTOINCREMENT, url INTEGER NOT NULL, visit_time INTEGER NOT NULL,
  from_visit INTEGER, transition INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL, url_id INTEGER NOT NULL, term LONGVARCHAR NOT NULL,
  normalized_term LONGVARCHAR NOT NULL);
CREATE TABLE downloads (id INTEGER PRIMARY KEY, guid VARCHAR NOT NULL, current_path LONGVARCHAR NOT NULL,
  target_path LONGVARCHAR NOT NULL, start_time INTEGER NOT NULL, received_bytes INTEGER NOT NULL,
  total_bytes INTEGER NOT NULL);
CREATE TABLE downloads_url_chains (id INTEGER NOT NULL, chain_index INTEGER NOT NULL, url LONGVARCHAR NOT NULL,
  PRIMARY KEY (id, chain_index));
CREATE INDEX visits_url_index ON visits (url);
INSERT INTO meta VALUES ('version', '66'), ('last_compatible_version', '16');
INSERT INTO urls (url, title, visit_count, last_visit_time) VALUES ('https://visited.example/', 'V', 2, 1),
  ('https://other.example/', 'O', 1, 2);
INSERT INTO visits (url, visit_time) VALUES (1, 1), (1, 2), (2, 3);
INSERT INTO keyword_search_terms VALUES (2, 1, 'Secret Term', 'secret term');
INSERT INTO downloads VALUES (1, 'G', 'C:\x\setup.exe', 'C:\x\setup.exe', 1, 10, 10);
INSERT INTO downloads_url_chains VALUES (1, 0, 'https://files.example/setup.exe');
)";

// Four cookie hosts, two of them under kept.example. A clean is therefore expected to report 2
// removed and 2 kept.
const char* const kChromiumCookies = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE cookies (creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, top_frame_site_key TEXT NOT NULL,
  name TEXT NOT NULL, value TEXT NOT NULL, encrypted_value BLOB NOT NULL, path TEXT NOT NULL,
  UNIQUE (host_key, top_frame_site_key, name, path));
INSERT INTO meta VALUES ('version', '21');
INSERT INTO cookies VALUES (1, '.kept.example', '', 'sid', '', x'00', '/'), (2, 'mail.kept.example', '', 'm', '', x'00', '/'),
  (3, '.tracker.example', '', 't', '', x'00', '/'), (4, 'unkept.example', '', 'u', '', x'00', '/');
)";

// The autofill rows are expected to go, while the keywords row stays after a full clean.
const char* const kWebData = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE autofill (name VARCHAR, value VARCHAR, value_lower VARCHAR, date_created INTEGER DEFAULT 0,
  date_last_used INTEGER DEFAULT 0, count INTEGER DEFAULT 1, PRIMARY KEY (name, value));
CREATE TABLE keywords (id INTEGER PRIMARY KEY, short_name VARCHAR NOT NULL, keyword VARCHAR NOT NULL, url VARCHAR NOT NULL);
INSERT INTO autofill (name, value) VALUES ('email', 'me@x'), ('address', '1 Secret Lane');
INSERT INTO keywords VALUES (1, 'Search', 'search.example', 'https://search.example/?q={searchTerms}');
)";

// One saved login, which the first test expects removed.
const char* const kLoginData = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE logins (origin_url VARCHAR NOT NULL, action_url VARCHAR, username_value VARCHAR, password_value BLOB,
  id INTEGER PRIMARY KEY AUTOINCREMENT);
INSERT INTO logins (origin_url, username_value, password_value) VALUES ('https://bank.example/', 'me', x'0102');
)";

// One top-sites row, which the first test expects removed.
const char* const kTopSites = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE top_sites (url LONGVARCHAR NOT NULL PRIMARY KEY, url_rank INTEGER NOT NULL, title LONGVARCHAR NOT NULL);
INSERT INTO top_sites VALUES ('https://visited.example/', 0, 'V');
)";

// Icon 1 serves the bookmarked page, and icon 2 serves only the visited page. Icon 3 has root set
// and no page. The first test expects icons 1 and 3 to stay while icon 2 and page 2 go, and the
// file to pass an integrity check.
const char* const kFirefoxFavicons = R"(
CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL, fixed_icon_url_hash INTEGER NOT NULL,
  width INTEGER NOT NULL DEFAULT 0, root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0,
  data BLOB);
CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL, page_url_hash INTEGER NOT NULL);
CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL, expire_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (page_id, icon_id)) WITHOUT ROWID;
INSERT INTO moz_icons VALUES (1, 'https://bookmarked.example/favicon.ico', 1, 16, 0, NULL, 0, x'00'),
  (2, 'https://visited.example/icon.png', 2, 16, 0, NULL, 0, x'00'),
  (3, 'https://visited.example/favicon.ico', 3, 16, 1, NULL, 0, x'00');
INSERT INTO moz_pages_w_icons VALUES (1, 'https://bookmarked.example/', 1), (2, 'https://visited.example/secret', 2);
INSERT INTO moz_icons_to_pages VALUES (1, 1, 0), (2, 2, 0);
)";

// Each page has a mapping, an icon and a bitmap. Only the bookmarked page's set is expected to
// survive a history clean.
const char* const kChromiumFavicons = R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE icon_mapping (id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL, icon_id INTEGER);
CREATE TABLE favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL, icon_type INTEGER DEFAULT 1);
CREATE TABLE favicon_bitmaps (id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL, last_updated INTEGER DEFAULT 0,
  image_data BLOB);
INSERT INTO favicons VALUES (1, 'https://bookmarked.example/favicon.ico', 1), (2, 'https://visited.example/favicon.ico', 1);
INSERT INTO icon_mapping VALUES (1, 'https://bookmarked.example/', 1), (2, 'https://visited.example/', 2);
INSERT INTO favicon_bitmaps VALUES (1, 1, 0, x'00'), (2, 2, 0, x'00');
)";

// CRLF text with [Profile1] written before [Profile0], so the discovery test can check the order
// of the profiles. The extra sections are spliced in before [General] and must end with their own
// blank line.
std::string ProfilesIni(const std::string& extra = "") {
    return "[Install308046B0AF4A39CB]\r\nDefault=Profiles/abcd1234.default-release\r\nLocked=1\r\n\r\n"
           "[Profile1]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/wxyz5678.default\r\nDefault=1\r\n\r\n"
           "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/abcd1234.default-release\r\n\r\n" +
           extra + "[General]\r\nStartWithLastProfile=1\r\nVersion=2\r\n";
}

// Each profile gets its databases and roaming files under FirefoxRoot, and cache folders at the
// same relative path under FirefoxLocalRoot. These are the two halves that discovery is expected
// to join.
void PlantFirefox() {
    Put(FirefoxRoot() + "\\profiles.ini", ProfilesIni());
    Put(FirefoxRoot() + "\\installs.ini", "[308046B0AF4A39CB]\r\n");
    for (const char* rel : kFirefoxProfiles) {
        const std::string r = FirefoxRoot() + "\\" + rel, l = FirefoxLocalRoot() + "\\" + rel;
        MakeDb(r + "\\places.sqlite", kPlacesSchema);
        MakeDb(r + "\\cookies.sqlite", kFirefoxCookies);
        MakeDb(r + "\\favicons.sqlite", kFirefoxFavicons);
        MakeDb(r + "\\formhistory.sqlite", kFormHistory);
        MakeDb(r + "\\key4.db",
               "CREATE TABLE metadata (id PRIMARY KEY, item1, item2); INSERT INTO metadata VALUES "
               "('password', x'01', x'02');");
        // The first test expects logins.json, key4.db, the session files and downloads.json to be
        // removed, and prefs.js to stay.
        Put(r + "\\logins.json", R"({"logins":[{"hostname":"https://bank.example"}]})");
        Put(r + "\\prefs.js", "user_pref(\"x\", 1);");
        Put(r + "\\sessionstore.jsonlz4", "mozLz40");
        Put(r + "\\sessionstore-backups\\recovery.jsonlz4", "mozLz40");
        Put(r + "\\downloads.json", "{}");
        // The local half. A full clean is expected to empty cache2, startupCache and thumbnails of
        // files while the folders themselves remain.
        Put(l + "\\cache2\\entries\\0A1B2C", "cached page");
        Put(l + "\\cache2\\index", "index");
        Put(l + "\\startupCache\\startupCache.8.little", "code");
        Put(l + "\\thumbnails\\f00.png", "png");
    }
}

// Local State names both profiles by their folder names. GrShaderCache sits beside them at the
// root, and the first test expects it emptied under a row for "(all profiles)".
void PlantChromium(const std::string& root) {
    Put(root + "\\Local State", R"({"profile":{"info_cache":{"Default":{"name":"Me"},"Profile 1":{"name":"Work"}}}})");
    Put(root + "\\GrShaderCache\\data_1", "shader");
    for (const char* name : kChromiumProfiles) {
        const std::string p = root + "\\" + name;
        MakeDb(p + "\\History", kChromiumHistory);
        // Cookies lie under Network in this layout, and every cookie check reads them there.
        MakeDb(p + "\\Network\\Cookies", kChromiumCookies);
        MakeDb(p + "\\Web Data", kWebData);
        MakeDb(p + "\\Login Data", kLoginData);
        MakeDb(p + "\\Top Sites", kTopSites);
        MakeDb(p + "\\Favicons", kChromiumFavicons);
        // After a full clean only Bookmarks, Preferences, the extension manifest and the six
        // databases are expected to remain. Visited Links and the session files go. Cache, Code
        // Cache and GPUCache keep their folders but lose their files: 2 + 1 + 1 gives the "Removed
        // 4 files" expected for Chrome cache (Default).
        Put(p + "\\Bookmarks", R"({"roots":{"bookmark_bar":{"children":[{"url":"https://bookmarked.example/"}]}}})");
        Put(p + "\\Preferences", "{}");
        Put(p + "\\Visited Links", "links");
        Put(p + "\\Cache\\Cache_Data\\f_000001", "cached");
        Put(p + "\\Cache\\Cache_Data\\index", "index");
        Put(p + "\\Code Cache\\js\\0123abcd_0", "code");
        Put(p + "\\GPUCache\\data_0", "gpu");
        Put(p + "\\Sessions\\Session_13300000000000000", "tabs");
        Put(p + "\\Current Session", "tabs");
        Put(p + "\\Extensions\\abc\\1.0\\manifest.json", "{}");
    }
}

// Every file below a folder, as paths relative to it.
void ListFiles(const std::string& folder, const std::string& rel, Texts& out) {
    // Unlike RemoveTree, this recurses into every directory entry, folder links included. A
    // missing folder adds nothing, so FilesBelow gives {} both for an emptied tree and for an
    // absent one. The tests pair it with Exists to tell the two apart.
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((LongW(folder) + L"\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string n = Narrow(d.cFileName);
        if (n == "." || n == "..") continue;
        // Relative names carry their folders, so a nested file appears as "Network\\Cookies".
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder + "\\" + n, rel + n + "\\", out);
        else
            out.push_back(rel + n);
    } while (FindNextFileW(h, &d));
    FindClose(h);
}
// Sorted so that comparisons with literal lists do not depend on the order FindNextFileW returns
// names.
Texts FilesBelow(const std::string& folder) {
    Texts out;
    ListFiles(folder, "", out);
    std::sort(out.begin(), out.end());
    return out;
}


// Writes every cell of the panel-by-item grid from the predicate. Cells it rejects are switched
// off rather than left over from an earlier selection.
void SelectOnly(std::function<bool(ItemPanel, BrowserItem)> on) {
    for (int p = 0; p < kItemPanelCount; ++p)
        for (int i = 0; i < kBrowserItemCount; ++i)
            TheProfileItemSelections().at(ItemPanel(p), BrowserItem(i)) = on(ItemPanel(p), BrowserItem(i));
}

class ProfileCleaners : public ::testing::Test {
protected:
    // Removes each tree the tests plant, including Opera, Brave and the Documents canary, so every
    // test starts empty. Folder links among them are unlinked rather than followed.
    void SetUp() override {
        for (const auto& tree :
             {Roaming() + "\\Mozilla", Local() + "\\Mozilla", Local() + "\\Google", Local() + "\\Microsoft\\Edge",
              Roaming() + "\\Opera Software", Local() + "\\Opera Software", Local() + "\\BraveSoftware",
              Documents() + "\\velloran-canary"})
            RemoveTree(tree);
        // The keep list holds only "kept.example". The cookie manager is unloaded after the list
        // is written, so that a later use reads this list, and the selection grid returns to its
        // defaults.
        vt::WriteFileBytes(CookieManager::KeepListPath(), "kept.example\r\n");
        UnloadCookieManager();
        TheProfileItemSelections() = ProfileItemSelections{};
    }
    // Deleting the keep list keeps it from reaching any other test that runs in the same prefix.
    void TearDown() override { DeleteFileW(Widen(CookieManager::KeepListPath()).c_str()); }

    // The run step itself, as the run driver has it, for the test's run.
    void CleanProfiles() {
        // Runs the step registered as "ClearBrowserProfiles" with the fixture's run, whose log and
        // tallies the tests then read. If no step has that name, the test fails instead of passing
        // with nothing cleaned.
        for (const RunStep& step : RunSteps())
            if (std::string(step.name) == "ClearBrowserProfiles") return step.action(run_);
        FAIL() << "no ClearBrowserProfiles step";
    }

    bool HasRow(const std::string& task, const std::string& status) const {
        for (const auto& r : run_.log.Rows())
            if (r.task == task && r.status == status) return true;
        return false;
    }
    // rfind with position 0 can only match at the start, so this is a starts-with test on the
    // status.
    bool HasRowStarting(const std::string& task, const std::string& statusStart) const {
        for (const auto& r : run_.log.Rows())
            if (r.task == task && r.status.rfind(statusStart, 0) == 0) return true;
        return false;
    }
    // Used in SCOPED_TRACE, so any failing expectation also prints every log row of the run.
    std::string RowsText() const { return run_.RowsText(); }

    // Holds the log rows, the removal tally and the preview mode that NewTally sets, all shared by
    // CleanProfiles, HasRow and the tests.
    vt::TestRun run_;
};

TEST_F(ProfileCleaners, EveryTickedItemGoesFromEveryProfileAndBookmarksAndKeptCookiesStay) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    PlantChromium(EdgeRoot());
    Put(Documents() + "\\velloran-canary\\History", "not a browser's");
    SelectOnly([](ItemPanel, BrowserItem) { return true; });

    CleanProfiles();
    SCOPED_TRACE(RowsText());

    for (const char* rel : kFirefoxProfiles) {
        const std::string r = FirefoxRoot() + "\\" + rel, l = FirefoxLocalRoot() + "\\" + rel;
        // substr(9) drops "Profiles\\", so "Profiles\\abcd1234.default-release" gives
        // "abcd1234.default-release", the name inside the row's task.
        const std::string name = std::string(rel).substr(9);
        SCOPED_TRACE(r);
        const std::string places = r + "\\places.sqlite";
        EXPECT_EQ(Column(places, "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
        // "0/-" means the kept bookmark has visit_count 0 and a NULL last_visit_date: its counters
        // are reset, not its row deleted.
        EXPECT_EQ(Column(places, "SELECT visit_count || '/' || ifnull(last_visit_date, '-') FROM moz_places"),
                  Texts{"0/-"});
        EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_historyvisits"), Texts{"0"});
        EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_inputhistory"), Texts{"0"});
        EXPECT_EQ(Column(places, "SELECT title FROM moz_bookmarks"), (Texts{"Bookmarked", "root"}));
        EXPECT_EQ(Column(places, "SELECT host FROM moz_origins"), Texts{"bookmarked.example"});
        EXPECT_EQ(Column(places, "SELECT content FROM moz_annos"), Texts{"kept note"});
        const std::string icons = r + "\\favicons.sqlite";
        // Page 2 goes with its place, which leaves icon 2 without a page, so icon 2 goes too.
        EXPECT_EQ(Column(icons, "SELECT page_url FROM moz_pages_w_icons"), Texts{"https://bookmarked.example/"});
        EXPECT_EQ(Column(icons, "SELECT id FROM moz_icons"), (Texts{"1", "3"}));  // a site's root icon stays
        EXPECT_EQ(Integrity(icons), "ok");
        EXPECT_EQ(Column(r + "\\cookies.sqlite", "SELECT host FROM moz_cookies"),
                  (Texts{".kept.example", "www.kept.example"}));
        EXPECT_EQ(Column(r + "\\formhistory.sqlite", "SELECT count(*) FROM moz_formhistory"), Texts{"0"});
        for (const char* db : {"places.sqlite", "cookies.sqlite", "formhistory.sqlite"})
            EXPECT_EQ(Integrity(r + "\\" + db), "ok") << db;
        for (const char* gone : {"logins.json", "key4.db", "sessionstore.jsonlz4", "downloads.json"})
            EXPECT_FALSE(Exists(r + "\\" + gone)) << gone;
        // Only these five files remain in the roaming half, so the sessionstore-backups file and
        // every other planted file are gone.
        EXPECT_EQ(FilesBelow(r),
                  (Texts{"cookies.sqlite", "favicons.sqlite", "formhistory.sqlite", "places.sqlite", "prefs.js"}));
        EXPECT_EQ(FilesBelow(l), Texts{});
        for (const char* kept : {"cache2", "startupCache", "thumbnails"}) EXPECT_TRUE(Exists(l + "\\" + kept));
        // Each profile gets its own history row, named after its folder.
        EXPECT_TRUE(HasRow("Firefox history (" + name + ")", "Removed 15 entries"));
    }
    // profiles.ini and installs.ini must remain, or the browser would lose track of its profiles.
    EXPECT_TRUE(Exists(FirefoxRoot() + "\\profiles.ini"));
    EXPECT_TRUE(Exists(FirefoxRoot() + "\\installs.ini"));

    for (const std::string& root : {ChromeRoot(), EdgeRoot()}) {
        for (const char* name : kChromiumProfiles) {
            const std::string p = root + "\\" + name;
            SCOPED_TRACE(p);
            EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM urls"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM visits"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM keyword_search_terms"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM downloads"), Texts{"0"});
            // Rows inside the tables go while the database and its schema version stay.
            EXPECT_EQ(Column(p + "\\History", "SELECT value FROM meta WHERE key = 'version'"), Texts{"66"});
            EXPECT_EQ(Column(p + "\\Network\\Cookies", "SELECT host_key FROM cookies"),
                      (Texts{".kept.example", "mail.kept.example"}));
            EXPECT_EQ(Column(p + "\\Web Data", "SELECT count(*) FROM autofill"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\Web Data", "SELECT short_name FROM keywords"), Texts{"Search"});
            EXPECT_EQ(Column(p + "\\Login Data", "SELECT count(*) FROM logins"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\Top Sites", "SELECT count(*) FROM top_sites"), Texts{"0"});
            EXPECT_EQ(Column(p + "\\Favicons", "SELECT page_url FROM icon_mapping"),
                      Texts{"https://bookmarked.example/"});
            EXPECT_EQ(Column(p + "\\Favicons", "SELECT url FROM favicons"),
                      Texts{"https://bookmarked.example/favicon.ico"});
            EXPECT_EQ(Column(p + "\\Favicons", "SELECT count(*) FROM favicon_bitmaps"), Texts{"1"});
            for (const char* db : {"History", "Network\\Cookies", "Web Data", "Login Data", "Top Sites", "Favicons"})
                EXPECT_EQ(Integrity(p + "\\" + db), "ok") << db;
            EXPECT_EQ(FilesBelow(p), (Texts{"Bookmarks", "Extensions\\abc\\1.0\\manifest.json", "Favicons", "History",
                                            "Login Data", "Network\\Cookies", "Preferences", "Top Sites", "Web Data"}));
            for (const char* kept : {"Cache", "Code Cache", "GPUCache", "Sessions"})
                EXPECT_TRUE(Exists(p + "\\" + kept));
        }
        // The browser-wide shader cache at the root is emptied as well.
        EXPECT_EQ(FilesBelow(root + "\\GrShaderCache"), Texts{});
        EXPECT_TRUE(Exists(root + "\\Local State"));
    }
    EXPECT_TRUE(HasRow("Chrome cache (Default)", "Removed 4 files"));
    // Edge Profile 1 loses .tracker.example and unkept.example and keeps the two kept.example
    // hosts, hence 2 removed and 2 kept.
    EXPECT_TRUE(HasRow("Edge cookies (Profile 1)", "Removed 2 entries; Kept: 2 cookies on the cookie keep list"));
    // The one file counted for "(all profiles)" is GrShaderCache\\data_1.
    EXPECT_TRUE(HasRow("Edge cache (all profiles)", "Removed 1 file"));
    EXPECT_TRUE(Exists(Documents() + "\\velloran-canary\\History"));
    // With every box ticked and nothing locked, no row may be marked as failed.
    for (const auto& r : run_.log.Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
}

TEST_F(ProfileCleaners, UntickedItemsAndUntickedBrowsersStayWhole) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    // Firefox history only; the Chrome panel (Chrome, Brave, Vivaldi) has nothing ticked.
    SelectOnly([](ItemPanel p, BrowserItem i) { return p == ItemPanel::Firefox && i == BrowserItem::History; });
    const std::string r = FirefoxRoot() + "\\" + kFirefoxProfiles[0];
    // Whole listings taken before the clean, so that any file the unticked items would have taken
    // shows up in the comparison.
    const Texts firefoxLocal = FilesBelow(FirefoxLocalRoot()), chrome = FilesBelow(ChromeRoot());
    // Whole-file bytes are compared, so even a write to cookies.sqlite that changed no rows would
    // show.
    const std::string cookies = vt::ReadFileBytes(r + "\\cookies.sqlite");

    CleanProfiles();
    SCOPED_TRACE(RowsText());

    EXPECT_EQ(Column(r + "\\places.sqlite", "SELECT count(*) FROM moz_historyvisits"), Texts{"0"});
    EXPECT_EQ(vt::ReadFileBytes(r + "\\cookies.sqlite"), cookies);
    // Form history is unticked, so both rows remain.
    EXPECT_EQ(Column(r + "\\formhistory.sqlite", "SELECT count(*) FROM moz_formhistory"), Texts{"2"});
    for (const char* kept : {"logins.json", "key4.db", "sessionstore.jsonlz4", "downloads.json"})
        EXPECT_TRUE(Exists(r + "\\" + kept)) << kept;
    EXPECT_EQ(FilesBelow(FirefoxLocalRoot()), firefoxLocal);
    EXPECT_EQ(FilesBelow(ChromeRoot()), chrome);
    EXPECT_EQ(Column(ChromeRoot() + "\\Default\\History", "SELECT count(*) FROM urls"), Texts{"2"});
    // Every row belongs to Firefox history, and with two Firefox profiles that makes exactly the
    // two rows checked next.
    for (const auto& row : run_.log.Rows()) EXPECT_EQ(row.task.rfind("Firefox history (", 0), 0u) << row.task;
    EXPECT_EQ(run_.log.Rows().size(), 2u);
}

// Downloads alone: the download visit, its annotation and its place go; other history stays.
TEST_F(ProfileCleaners, DownloadHistoryAloneLeavesTheRestOfHistory) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    SelectOnly([](ItemPanel, BrowserItem i) { return i == BrowserItem::Downloads; });
    CleanProfiles();
    SCOPED_TRACE(RowsText());
    // The second profile is checked, on the assumption that the first was cleaned the same way.
    const std::string places = FirefoxRoot() + "\\" + kFirefoxProfiles[1] + "\\places.sqlite";
    // Place 4 goes, with its one visit of the five and its destination annotation. Places 1 to 3
    // and their visits stay.
    EXPECT_EQ(Column(places, "SELECT id FROM moz_places"), (Texts{"1", "2", "3"}));
    EXPECT_EQ(Column(places, "SELECT count(*) FROM moz_historyvisits"), Texts{"4"});
    EXPECT_EQ(Column(places, "SELECT content FROM moz_annos"), Texts{"kept note"});
    EXPECT_EQ(Integrity(places), "ok");
    const std::string history = ChromeRoot() + "\\Profile 1\\History";
    // The download's URL chain goes while both history urls stay.
    EXPECT_EQ(Column(history, "SELECT count(*) FROM downloads_url_chains"), Texts{"0"});
    EXPECT_EQ(Column(history, "SELECT count(*) FROM urls"), Texts{"2"});
}

// A database the browser still holds, one that fails half-way and one that is no database: each is left
// byte for byte as it was, with a row, and the other profiles are cleaned all the same.
TEST_F(ProfileCleaners, ALockedOrFailingDatabaseIsLeftAsItWas) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    SelectOnly([](ItemPanel, BrowserItem i) { return i == BrowserItem::History; });
    const std::string locked = FirefoxRoot() + "\\" + kFirefoxProfiles[0] + "\\places.sqlite";
    const std::string other = FirefoxRoot() + "\\" + kFirefoxProfiles[1] + "\\places.sqlite";
    const std::string failing = ChromeRoot() + "\\Default\\History";
    const std::string foreign = ChromeRoot() + "\\Profile 1\\History";
    // The visits go last: by then the urls are deleted, and must come back.
    MakeDb(failing,
           std::string(kChromiumHistory) +
               "CREATE TRIGGER keep BEFORE DELETE ON visits BEGIN SELECT RAISE(ABORT, 'visits are kept'); END;");
    // A file whose header is not SQLite's. Opening it as a database is expected to fail, and the
    // row records it as left alone.
    Put(foreign, "SQLite format 2 - not a database at all, just a file named History");
    const std::string failingBefore = vt::ReadFileBytes(failing), foreignBefore = vt::ReadFileBytes(foreign);

    sqlite3* holder = nullptr;
    // A second connection takes an exclusive lock and leaves an insert uncommitted. The lock is
    // held through both the preview and the clean that follow.
    ASSERT_EQ(sqlite3_open(locked.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO moz_inputhistory VALUES (3, 'held', 1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // A preview names the same failures the clean meets, and changes nothing.
    auto failures = [this] {
        Texts rows;
        for (const auto& r : run_.log.Rows())
            if (r.failed) rows.push_back(r.task + " | " + r.status);
        return rows;
    };
    // The run between NewTally(true) and NewTally() is the preview, and its failures are captured
    // before the log is cleared for the real clean.
    run_.NewTally(true);
    CleanProfiles();
    run_.NewTally();
    const Texts previewFailures = failures();
    EXPECT_TRUE(HasRow(locked, kLockedStatus)) << RowsText();
    EXPECT_TRUE(HasRowStarting(failing, "Left as it was: visits are kept")) << RowsText();
    // The preview left the second profile's five visits in place.
    EXPECT_EQ(Column(other, "SELECT count(*) FROM moz_historyvisits"), Texts{"5"});
    run_.log.Clear();
    CleanProfiles();
    EXPECT_EQ(failures(), previewFailures);
    // The lock is released and the held insert rolled back before any check reads the locked file.
    // While the exclusive lock stands, Column would only get "<error>".
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SCOPED_TRACE(RowsText());

    EXPECT_TRUE(HasRow(locked, kLockedStatus));
    EXPECT_EQ(Column(locked, "SELECT count(*) FROM moz_historyvisits"), Texts{"5"});
    EXPECT_EQ(Column(other, "SELECT count(*) FROM moz_historyvisits"), Texts{"0"});
    EXPECT_TRUE(HasRowStarting(failing, "Left as it was: visits are kept"));
    // The trigger aborted the deletion of the visits after the urls had already gone. Identical
    // bytes and both urls still present show that the whole change was undone.
    EXPECT_EQ(vt::ReadFileBytes(failing), failingBefore);
    EXPECT_EQ(Column(failing, "SELECT count(*) FROM urls"), Texts{"2"});
    EXPECT_TRUE(HasRowStarting(foreign, "Left as it was: "));
    EXPECT_EQ(vt::ReadFileBytes(foreign), foreignBefore);
    // The foreign file is left out, because it is no database to check.
    for (const std::string& db : {locked, other, failing}) EXPECT_EQ(Integrity(db), "ok") << db;
    // A profile with any database left alone gets the summary "Not all removed".
    EXPECT_TRUE(HasRow("Firefox history (abcd1234.default-release)", "Not all removed"));
    EXPECT_TRUE(HasRow("Chrome history (Default)", "Not all removed"));
    EXPECT_TRUE(run_.log.FailureCount() > 0);
}

// Whatever profiles.ini or Local State says, only the browser's own folders are touched.
TEST_F(ProfileCleaners, ProfilePathsOutsideTheBrowsersFoldersAreRefused) {
    PlantFirefox();
    PlantChromium(EdgeRoot());
    const std::string canary = Documents() + "\\velloran-canary";
    // Files shaped like profile contents that a clean would take, if it ever reached this folder.
    Put(canary + "\\places.sqlite", "x");
    Put(canary + "\\cache2\\keep.txt", "x");
    MakeDb(canary + "\\Network\\Cookies", kChromiumCookies);
    Put(canary + "\\Sessions\\keep", "x");
    // A file at the drive root that the "C:\\" profile entry points at.
    Put("C:\\velloran-root-canary.txt", "x");
    // A folder link inside Firefox's Profiles folder that leads to the canary. Its path looks
    // inside but resolves outside.
    vt::MakeFolderLink(canary, FirefoxRoot() + "\\Profiles\\linked.default");
    // Four hostile entries: an absolute path outside, the drive root, a relative path that climbs
    // out, and the link.
    Put(FirefoxRoot() + "\\profiles.ini",
        ProfilesIni("[Profile2]\r\nName=docs\r\nIsRelative=0\r\nPath=" + canary +
                    "\r\n\r\n[Profile3]\r\nName=root\r\nIsRelative=0\r\nPath=C:\\\r\n\r\n"
                    "[Profile4]\r\nName=up\r\nIsRelative=1\r\nPath=../../../../Documents/velloran-canary\r\n\r\n"
                    "[Profile5]\r\nName=linked\r\nIsRelative=1\r\nPath=Profiles/linked.default\r\n\r\n"));
    // Local State keys that climb out of User Data or name the drive root.
    Put(EdgeRoot() + "\\Local State",
        R"({"profile":{"info_cache":{"Default":{},"..\\..\\..\\..\\..\\Documents\\velloran-canary":{},"C:\\":{}}}})");
    SelectOnly([](ItemPanel, BrowserItem) { return true; });
    const Texts canaryBefore = FilesBelow(canary);

    CleanProfiles();
    SCOPED_TRACE(RowsText());

    EXPECT_EQ(FilesBelow(canary), canaryBefore);
    EXPECT_EQ(Column(canary + "\\Network\\Cookies", "SELECT count(*) FROM cookies"), Texts{"4"});
    EXPECT_TRUE(Exists("C:\\velloran-root-canary.txt"));
    const std::string refused = "Skipped: outside Firefox's own folders";
    // Refused rows quote each path as the file wrote it, not as it resolves.
    EXPECT_TRUE(HasRow("Firefox profile \"" + canary + "\"", refused));
    EXPECT_TRUE(HasRow("Firefox profile \"C:\\\"", refused));
    EXPECT_TRUE(HasRow("Firefox profile \"../../../../Documents/velloran-canary\"", refused));
    EXPECT_TRUE(HasRow("Firefox profile \"Profiles/linked.default\"", refused));
    EXPECT_TRUE(HasRow("Edge profile \"..\\..\\..\\..\\..\\Documents\\velloran-canary\"",
                       "Skipped: outside Edge's own folders"));
    EXPECT_TRUE(HasRow("Edge profile \"C:\\\"", "Skipped: outside Edge's own folders"));
    // The listed profiles inside the folders are cleaned all the same.
    EXPECT_EQ(Column(FirefoxRoot() + "\\" + kFirefoxProfiles[0] + "\\places.sqlite", "SELECT count(*) FROM moz_places"),
              Texts{"1"});
    EXPECT_EQ(Column(EdgeRoot() + "\\Default\\History", "SELECT count(*) FROM urls"), Texts{"0"});
    // Removes the link and the drive-root file. The root file lies outside the trees SetUp clears.
    vt::RemoveLink(FirefoxRoot() + "\\Profiles\\linked.default");
    DeleteFileW(L"C:\\velloran-root-canary.txt");
}

// Today's Opera keeps its profile in its own folder (and the caches in its Local twin): either one being a link
// is refused whole, as a linked profile of any other browser is; so is a Chromium "User Data" that is one.
TEST_F(ProfileCleaners, BrowserFoldersThatAreLinksAreRefused) {
    // Chromium-shaped data outside every browser folder. Each case below reaches it through a
    // link.
    const std::string canary = Documents() + "\\velloran-opera-canary";
    MakeDb(canary + "\\History", kChromiumHistory);
    MakeDb(canary + "\\Network\\Cookies", kChromiumCookies);
    Put(canary + "\\Cache\\Cache_Data\\f_000001", "x");
    // The folder to replace with a link, and the start of the row that must refuse it.
    struct Case {
        std::string link;
        std::string refusedRow;
    } cases[] = {
        {Roaming() + "\\Opera Software\\Opera Stable", "Opera profile \"" + Roaming() + "\\Opera Software\\Opera Stable\""},
        {Roaming() + "\\Opera Software", "Opera profile \"" + Roaming() + "\\Opera Software\\Opera Stable\""},
        {ChromeRoot(), "Chrome profile \"" + ChromeRoot() + "\""},
    };
    for (const auto& c : cases) {
        // Each case starts without an Opera folder. A link left by an earlier case would be
        // unlinked, not entered.
        RemoveTree(Roaming() + "\\Opera Software");
        MakeDirs(c.link.substr(0, c.link.rfind('\\')));
        // In this case "Opera Software" links to canary-parent, whose "Opera Stable" links to the
        // canary, so the profile path crosses two links.
        if (c.link == Roaming() + "\\Opera Software") {
            // The canary seen as "<link>\Opera Stable".
            MakeDirs(canary + "-parent");
            ASSERT_TRUE(vt::MakeFolderLink(canary, canary + "-parent\\Opera Stable"));
            ASSERT_TRUE(vt::MakeFolderLink(canary + "-parent", c.link));
        } else {
            ASSERT_TRUE(vt::MakeFolderLink(canary, c.link));
        }
        SelectOnly([](ItemPanel, BrowserItem) { return true; });
        const Texts before = FilesBelow(canary);
        // Clearing the log keeps rows from an earlier case from satisfying this case's refusal
        // check.
        run_.log.Clear();

        CleanProfiles();

        // FilesBelow follows the links, but it is given the canary's own path here, so this
        // compares the real contents.
        EXPECT_EQ(FilesBelow(canary), before) << c.link << "\n" << RowsText();
        EXPECT_EQ(Column(canary + "\\History", "SELECT count(*) FROM urls"), Texts{"2"}) << c.link;
        EXPECT_EQ(Column(canary + "\\Network\\Cookies", "SELECT count(*) FROM cookies"), Texts{"4"}) << c.link;
        EXPECT_TRUE(HasRowStarting(c.refusedRow, "Skipped: outside")) << c.link << "\n" << RowsText();
        vt::RemoveLink(c.link);
        if (c.link == Roaming() + "\\Opera Software") vt::RemoveLink(canary + "-parent\\Opera Stable");
    }
}

TEST_F(ProfileCleaners, DiscoveryFindsEveryProfileWithBothHalves) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    // A profile folder only Local State names, and Opera, whose folder is its profile.
    Put(ChromeRoot() + "\\Guest Profile\\Preferences", "{}");
    Put(ChromeRoot() + "\\Local State",
        R"({"profile":{"info_cache":{"Default":{},"Profile 1":{},"Guest Profile":{}}}})");
    Put(Roaming() + "\\Opera Software\\Opera Stable\\Preferences", "{}");
    Put(Local() + "\\Opera Software\\Opera Stable\\Cache\\Cache_Data\\f_1", "x");
    // The folders are resolved once and handed to each lookup.
    const AppDataFolders folders = UserAppDataFolders();

    BrowserInstall firefox = FindBrowserProfiles(Browser::Firefox, folders);
    ASSERT_EQ(firefox.profiles.size(), 2u);
    // The expected order is the order the sections appear in ProfilesIni: Profile1 comes before
    // Profile0.
    EXPECT_EQ(firefox.profiles[0].name, "wxyz5678.default");
    EXPECT_EQ(firefox.profiles[1].name, "abcd1234.default-release");
    // A relative profile gets a data folder under Roaming and a cache folder at the same relative
    // path under Local.
    EXPECT_EQ(firefox.profiles[1].dataFolder, FirefoxRoot() + "\\Profiles\\abcd1234.default-release");
    EXPECT_EQ(firefox.profiles[1].cacheFolder, FirefoxLocalRoot() + "\\Profiles\\abcd1234.default-release");

    BrowserInstall chrome = FindBrowserProfiles(Browser::Chrome, folders);
    Texts names;
    for (const auto& p : chrome.profiles) names.push_back(p.name);
    // Chromium profiles come in the order of Local State's info_cache keys, Guest Profile
    // included.
    EXPECT_EQ(names, (Texts{"Default", "Profile 1", "Guest Profile"}));
    EXPECT_TRUE(chrome.refused.empty());

    BrowserInstall opera = FindBrowserProfiles(Browser::Opera, folders);
    ASSERT_EQ(opera.profiles.size(), 1u);
    // Opera's profile is the "Opera Stable" folder itself, and its cache half is the folder of the
    // same name under Local.
    EXPECT_EQ(opera.profiles[0].dataFolder, Roaming() + "\\Opera Software\\Opera Stable");
    EXPECT_EQ(opera.profiles[0].cacheFolder, Local() + "\\Opera Software\\Opera Stable");
    EXPECT_TRUE(FindBrowserProfiles(Browser::Vivaldi, folders).profiles.empty());

    // Without profiles.ini every folder under Profiles is a profile.
    DeleteFileW(LongW(FirefoxRoot() + "\\profiles.ini").c_str());
    EXPECT_EQ(FindBrowserProfiles(Browser::Firefox, folders).profiles.size(), 2u);
}

// A profile folder deep enough that its databases lie past MAX_PATH is cleaned like any other.
TEST_F(ProfileCleaners, DatabasesPastTheOldPathLimitAreCleaned) {
    const std::string name = "Work " + std::string(200, 'w');
    const std::string p = ChromeRoot() + "\\" + name;
    // Local State must name the folder, so that discovery finds this profile.
    Put(ChromeRoot() + "\\Local State", "{\"profile\":{\"info_cache\":{\"" + name + "\":{}}}}");
    MakeDb(p + "\\Network\\Cookies", kChromiumCookies);
    MakeDb(p + "\\History", kChromiumHistory);
    ASSERT_GT((p + "\\Network\\Cookies").size(), size_t(MAX_PATH));
    SelectOnly([](ItemPanel, BrowserItem i) { return i == BrowserItem::Cookies || i == BrowserItem::History; });
    CleanProfiles();
    SCOPED_TRACE(RowsText());
    EXPECT_EQ(Column(p + "\\Network\\Cookies", "SELECT host_key FROM cookies"),
              (Texts{".kept.example", "mail.kept.example"}));
    EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM urls"), Texts{"0"});
    EXPECT_EQ(Integrity(p + "\\History"), "ok");
    // The cookie row for the long profile reads the same as for a short one.
    EXPECT_TRUE(HasRow("Chrome cookies (" + name + ")", "Removed 2 entries; Kept: 2 cookies on the cookie keep list"));
}

// Opera keeps its profile in the "Opera Stable" folder itself and its caches below the local folder;
// Brave follows Chrome's boxes; an absolute profiles.ini path inside Firefox's folder is a profile like any.
TEST_F(ProfileCleaners, OperaBraveAndAnAbsoluteFirefoxPathAreCleanedByTheirPanels) {
    const std::string opera = Roaming() + "\\Opera Software\\Opera Stable";
    const std::string operaLocal = Local() + "\\Opera Software\\Opera Stable";
    const std::string brave = Local() + "\\BraveSoftware\\Brave-Browser\\User Data";
    MakeDb(opera + "\\History", kChromiumHistory);
    Put(operaLocal + "\\Cache\\Cache_Data\\f_1", "x");
    Put(operaLocal + "\\Cache\\Cache_Data\\index", "x");
    MakeDb(brave + "\\Default\\History", kChromiumHistory);
    const std::string absolute = FirefoxRoot() + "\\Elsewhere\\abs.default";
    MakeDb(absolute + "\\places.sqlite", kPlacesSchema);
    Put(FirefoxLocalRoot() + "\\Elsewhere\\abs.default\\cache2\\entries\\X", "x");
    // The only profile is an absolute path inside FirefoxRoot, which is accepted. Its cache half
    // lies at the same relative place under FirefoxLocalRoot.
    Put(FirefoxRoot() + "\\profiles.ini", "[Profile0]\r\nIsRelative=0\r\nPath=" + absolute + "\r\n");
    // Opera: cache only; the Chrome panel: history only; Firefox: history and cache.
    SelectOnly([](ItemPanel p, BrowserItem i) {
        return (p == ItemPanel::Opera && i == BrowserItem::Cache) ||
               (p == ItemPanel::Chrome && i == BrowserItem::History) ||
               (p == ItemPanel::Firefox && (i == BrowserItem::History || i == BrowserItem::Cache));
    });
    CleanProfiles();
    SCOPED_TRACE(RowsText());
    // Opera's cache half is emptied while its history, unticked, keeps both urls.
    EXPECT_EQ(FilesBelow(operaLocal), Texts{});
    EXPECT_EQ(Column(opera + "\\History", "SELECT count(*) FROM urls"), Texts{"2"});
    EXPECT_TRUE(HasRow("Opera cache (Opera Stable)", "Removed 2 files"));
    EXPECT_EQ(Column(brave + "\\Default\\History", "SELECT count(*) FROM urls"), Texts{"0"});
    // 6 = 2 urls + 3 visits + 1 search term from kChromiumHistory. Brave's history is cleaned
    // under the Chrome panel's box.
    EXPECT_TRUE(HasRow("Brave history (Default)", "Removed 6 entries"));
    EXPECT_EQ(Column(absolute + "\\places.sqlite", "SELECT count(*) FROM moz_places"), Texts{"1"});
    // Firefox's cache box empties the local half of the absolute profile.
    EXPECT_EQ(FilesBelow(FirefoxLocalRoot() + "\\Elsewhere\\abs.default"), Texts{});
    for (const auto& r : run_.log.Rows()) EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
}

// The program itself, unattended with the stored choices: the every-profile boxes are read from the store,
// and a run cleans history and cookies inside the databases while the bookmarks and kept cookies stay.
TEST_F(ProfileCleaners, AnUnattendedRunCleansWithTheStoredBoxes) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    // Starts from an empty store, switches every cleaning item off and sets every browser setting
    // to "0". Only the three names that follow turn anything on.
    vt::ResetSettingsStore();
    vt::StoreAllCleanItemsOff();
    for (const SettingDef& d : SettingsCatalogue())
        if (std::string(d.section) == kBrowserSettings) vt::StoreSetting(d.section, d.name, "0");
    for (const char* name : {"FirefoxProfilesHistory", "FirefoxProfilesCookies", "ChromeProfilesCookies"})
        vt::StoreSetting(kBrowserSettings, name, "1");

    // The program runs as its own process with /clean and must exit with 0. Its output is printed
    // if it does not.
    vt::ProcessResult r = vt::RunProcess("C:\\velloran\\Velloran.exe", "/clean");
    EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
    for (const char* rel : kFirefoxProfiles) {
        const std::string p = FirefoxRoot() + "\\" + rel;
        EXPECT_EQ(Column(p + "\\places.sqlite", "SELECT url FROM moz_places"), Texts{"https://bookmarked.example/"});
        EXPECT_EQ(Column(p + "\\places.sqlite", "SELECT count(*) FROM moz_bookmarks"), Texts{"2"});
        EXPECT_EQ(Column(p + "\\cookies.sqlite", "SELECT host FROM moz_cookies"),
                  (Texts{".kept.example", "www.kept.example"}));
        // Form history was not switched on, so both rows remain. logins.json stays for the same
        // reason.
        EXPECT_EQ(Column(p + "\\formhistory.sqlite", "SELECT count(*) FROM moz_formhistory"), Texts{"2"});
        EXPECT_TRUE(Exists(p + "\\logins.json"));
        EXPECT_EQ(Integrity(p + "\\places.sqlite"), "ok");
    }
    for (const char* name : kChromiumProfiles) {
        const std::string p = ChromeRoot() + "\\" + name;
        EXPECT_EQ(Column(p + "\\Network\\Cookies", "SELECT host_key FROM cookies"),
                  (Texts{".kept.example", "mail.kept.example"}));
        // Chrome history and cache were not switched on, so both urls and the cache file remain.
        EXPECT_EQ(Column(p + "\\History", "SELECT count(*) FROM urls"), Texts{"2"});
        EXPECT_TRUE(Exists(p + "\\Cache\\Cache_Data\\f_000001"));
    }
    // The output carries each row as task, a tab, then status.
    EXPECT_NE(r.out.find("Firefox history (abcd1234.default-release)\tRemoved 15 entries"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Chrome cookies (Profile 1)\tRemoved 2 entries"), std::string::npos) << r.out;
}

TEST_F(ProfileCleaners, ProfilesIniAndLocalStateAreRead) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, bool>> want;
    } cases[] = {
        {"[Profile0]\nName=a\nIsRelative=1\nPath=Profiles/a.default-release\n", {{"Profiles/a.default-release", true}}},
        {"\xEF\xBB\xBF[Profile0]\r\nPath=D:\\P\r\nIsRelative=0\r\n[Install1]\r\nDefault=x\r\n", {{"D:\\P", false}}},
        {"[General]\nPath=not-a-profile\n[Profile1]\nName=no path\n[profile2]\n  path = Spaced  \n",
         {{"Spaced", true}}},
        {"", {}},
        {"garbage without sections\n=\n[", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, bool>> got;
        for (const auto& p : ParseProfilesIni(c.text)) got.emplace_back(p.path, p.relative);
        EXPECT_EQ(got, c.want) << c.text;
    }
    // The profiles are the keys of info_cache, in order, whatever their values hold. Broken JSON
    // or a missing info_cache gives none.
    EXPECT_EQ(LocalStateProfiles(R"({"profile":{"info_cache":{"Default":{},"Profile 3":{"x":1}}}})"),
              (Texts{"Default", "Profile 3"}));
    EXPECT_TRUE(LocalStateProfiles("{not json").empty());
    EXPECT_TRUE(LocalStateProfiles(R"({"profile":{}})").empty());
}

// The cookie manager lists the browsers' hosts but those the keep list keeps (a kept domain keeps its
// subdomains), and IsKeptHost answers the same way.
TEST_F(ProfileCleaners, TheCookieManagerListsBrowserHosts) {
    PlantFirefox();
    PlantChromium(EdgeRoot());
    // Fills the cookie manager's list from the planted Firefox and Edge databases.
    ListBrowserCookieHosts();  // as the program does when it starts
    const TextList& listed = TheCookieManager().Cookies();
    // Each host that is not kept appears exactly once, with its leading dot gone.
    // "tracker.example" therefore counts once although four profiles hold ".tracker.example".
    for (const char* host : {"tracker.example", "other.example", "notkept.example", "unkept.example"})
        EXPECT_TRUE(std::count(listed.begin(), listed.end(), host) == 1) << host;
    for (const char* host : {"kept.example", "www.kept.example", "mail.kept.example"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), host), 0) << host;
    struct Case {
        const char* host;
        bool kept;
    } cases[] = {{".kept.example", true},    {"KEPT.example", true},       {"www.kept.example", true},
                 {"notkept.example", false}, {"kept.example.evil", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsKeptHost(c.host), c.kept) << c.host;
}

}  // namespace

namespace {

// Every file below the browsers' folders with its bytes.
std::vector<std::pair<std::string, std::string>> Snapshot() {
    // Paths paired with their bytes, so that a comparison catches any changed byte and any new
    // file, such as a journal left beside a database.
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& root :
         {Roaming() + "\\Mozilla", Local() + "\\Mozilla", Local() + "\\Google", Local() + "\\Microsoft\\Edge"})
        for (const std::string& rel : FilesBelow(root))
            files.emplace_back(root + "\\" + rel, vt::ReadFileBytes(root + "\\" + rel));
    return files;
}

// The rows of every table of a database (none when it cannot be read).
int64_t AllRows(const std::string& db) {
    int64_t rows = 0;
    // An unreadable database makes this query return {"<error>"}. Counting a table by that name
    // fails in turn, so the total is 0.
    for (const std::string& table : Column(db, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
        // QuoteIdentifier lets names that need quoting through to count(*).
        Texts n = Column(db, "SELECT count(*) FROM " + QuoteIdentifier(table));
        if (n.size() == 1 && n[0] != "<error>") rows += std::stoll(n[0]);
    }
    return rows;
}

}  // namespace

TEST_F(ProfileCleaners, APreviewChangesNoByteAndNamesWhatTheCleanThatFollowsRemoves) {
    PlantFirefox();
    PlantChromium(ChromeRoot());
    PlantChromium(EdgeRoot());
    // Browsers keep some databases in write-ahead mode: read without its files beside them, one stays alone.
    MakeDb(ChromeRoot() + "\\Default\\Network\\Cookies", kChromiumCookies + std::string(";PRAGMA journal_mode = WAL"));
    // Bytes 18 and 19 of an SQLite header are the write and read format versions, and 2 in both
    // marks a database in write-ahead mode.
    ASSERT_EQ(vt::ReadFileBytes(ChromeRoot() + "\\Default\\Network\\Cookies").substr(18, 2), "\x02\x02");
    ASSERT_FALSE(Exists(ChromeRoot() + "\\Default\\Network\\Cookies-wal"));
    SelectOnly([](ItemPanel, BrowserItem) { return true; });
    // Taken before the preview, and later the reference for what the clean removed.
    const auto before = Snapshot();

    run_.NewTally(true);
    CleanProfiles();
    // The preview's count and bytes are kept to compare with the real clean's.
    const int64_t previewCount = run_.removals.Count(), previewBytes = run_.removals.Bytes();
    const auto rows = run_.log.Rows();
    const std::string previewRows = RowsText();
    SCOPED_TRACE(previewRows);
    // Not a byte written, no journal or shared-memory file left beside a database.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(HasRow(LangText("KESH_PvProfiles"), "Not previewed"));

    // What the preview names: files, and per database the entries that would go.
    std::set<std::string> files;
    std::map<std::string, int64_t> entries;
    // Entry rows start with this prefix and then a count. A status of the prefix followed by 12
    // adds 12 to that database's total.
    const std::string wouldDelete = PreviewStatus(RemovalKind::File) + " ";
    for (const auto& r : rows) {
        EXPECT_FALSE(r.failed) << r.task << " | " << r.status;
        // Paths are upper-cased because Windows paths compare without case. No file may be named
        // twice.
        if (r.status == PreviewStatus(RemovalKind::File))
            EXPECT_TRUE(files.insert(ToUpperAscii(r.task)).second) << "named twice: " << r.task;
        else if (r.status.rfind(wouldDelete, 0) == 0)
            entries[ToUpperAscii(r.task)] += std::stoll(r.status.substr(wouldDelete.size()));
        else if (r.status.find(" on the cookie keep list") != std::string::npos)
            EXPECT_NE(r.task.find("cookies ("), std::string::npos) << r.task;  // what the keep list spares stays
        else
            ADD_FAILURE() << "a preview row that names nothing: " << r.task << " | " << r.status;
    }
    // Every snapshot file that starts with SQLite's header text gets its total rows before the
    // clean.
    std::map<std::string, int64_t> rowsBefore;
    for (const auto& [path, bytes] : before)
        if (bytes.rfind("SQLite format 3", 0) == 0) rowsBefore[ToUpperAscii(path)] = AllRows(path);
    EXPECT_TRUE(files.count(ToUpperAscii(ChromeRoot() + "\\Default\\Visited Links"))) << previewRows;
    EXPECT_TRUE(entries.count(ToUpperAscii(FirefoxRoot() + "\\" + kFirefoxProfiles[0] + "\\favicons.sqlite")));

    // The log is cleared and a normal tally started, so the real clean is counted apart from the
    // preview.
    run_.log.Clear();
    run_.NewTally();
    CleanProfiles();
    const RemovalSink& clean = run_.removals;
    SCOPED_TRACE(RowsText());
    // The clean removes as many items and bytes as the preview named.
    EXPECT_EQ(previewCount, clean.Count());
    EXPECT_EQ(previewBytes, clean.Bytes());
    EXPECT_GT(clean.Count(), 0);

    // The files that went are the ones the preview named, and the entries each database lost.
    std::set<std::string> gone;
    // Files of the snapshot that no longer exist after the clean.
    for (const auto& [path, bytes] : before)
        if (!Exists(path)) gone.insert(ToUpperAscii(path));
    // Folders the preview named are no files of the snapshot.
    std::set<std::string> namedFiles;
    // The preview may also name folders, which are not files of the snapshot, so only named paths
    // found in the snapshot are compared.
    for (const auto& f : files)
        if (std::any_of(before.begin(), before.end(), [&](const auto& b) { return ToUpperAscii(b.first) == f; }))
            namedFiles.insert(f);
    EXPECT_EQ(namedFiles, gone);
    std::map<std::string, int64_t> lost;
    // Databases that were deleted whole count as gone files, not as lost rows.
    for (const auto& [path, n] : rowsBefore) {
        if (!Exists(path)) continue;
        // Files of other names: the snapshot has them in their own case.
        auto it =
            std::find_if(before.begin(), before.end(), [&](const auto& b) { return ToUpperAscii(b.first) == path; });
        const int64_t after = AllRows(it->first);
        // Only databases that lost rows are recorded, so this map and the preview's entries list
        // the same databases.
        if (after != n) lost[path] = n - after;
    }
    EXPECT_EQ(entries, lost);
    int64_t bytes = 0;
    // Only files that went count their bytes. A database that loses rows but stays adds none.
    for (const auto& [path, content] : before)
        if (gone.count(ToUpperAscii(path))) bytes += static_cast<int64_t>(content.size());
    EXPECT_EQ(clean.Bytes(), bytes);  // databases that stay count no bytes
}
