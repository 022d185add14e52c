#include "browsers/ProfileCleaners.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "browsers/ProfileRemoval.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

std::string Join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// The work inside one database: rows removed from whole tables, or by the statements a browser needs.
using Delete = std::function<bool(Database&, int64_t&, std::string&)>;

bool Do(Database& db, const std::string& sql, int64_t* entries, std::string& error) {
    if (!db.Exec(sql, &error)) return false;
    if (entries) *entries += db.Changes();
    return true;
}

// Every row of the tables named that the database has.
Delete EmptyTables(std::vector<std::string> tables) {
    return [tables](Database& db, int64_t& entries, std::string& error) {
        for (const auto& t : tables)
            if (db.HasTable(t) && !Do(db, "DELETE FROM " + QuoteIdentifier(t), &entries, error)) return false;
        return true;
    };
}

// Every row of every table but the schema's version ("meta"), for the small helper databases.
Delete EmptyAllButMeta() {
    return [](Database& db, int64_t& entries, std::string& error) {
        for (const auto& t : db.Tables()) {
            if (t == "meta" || t.rfind("sqlite_", 0) == 0) continue;
            if (!Do(db, "DELETE FROM " + QuoteIdentifier(t), &entries, error)) return false;
        }
        return true;
    };
}

// The cookies of hosts that are not kept; `kept` counts the cookies spared, so their row can say so.
Delete CookiesNotKept(const char* table, const char* hostColumn, const HostKeepTest& keep, int64_t& kept) {
    return [table, hostColumn, keep, &kept](Database& db, int64_t& entries, std::string& error) {
        if (!db.HasTable(table)) return true;
        int64_t spared = 0;
        if (!db.DefineTest("velloran_kept", [keep, &spared](const std::string& host) {
                const bool keeps = keep && keep(host);
                spared += keeps ? 1 : 0;
                return keeps;
            })) {
            error = "the keep list could not be applied";
            return false;
        }
        const bool done = Do(db,
                             std::string("DELETE FROM ") + QuoteIdentifier(table) + " WHERE NOT velloran_kept(" +
                                 QuoteIdentifier(hostColumn) + ")",
                             &entries, error);
        if (done) kept += spared;
        return done;
    };
}

// Places that a bookmark or a keyword still uses: Firefox needs them, whatever history goes.
std::string FirefoxPlaceInUse(Database& db) {
    std::string used = "0";
    if (db.HasTable("moz_bookmarks")) used += " OR id IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)";
    if (db.HasTable("moz_keywords") && db.HasColumn("moz_keywords", "place_id"))
        used += " OR id IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)";
    if (db.HasColumn("moz_places", "foreign_count")) used += " OR foreign_count > 0";
    return "(" + used + ")";
}

// What no place refers to any more: annotations of removed places, origins no place has, and in the older
// schema (icons inside places.sqlite) icons no place uses.
bool FirefoxTidy(Database& db, int64_t& entries, std::string& error) {
    if (db.HasTable("moz_favicons") && db.HasColumn("moz_places", "favicon_id") &&
        !Do(db,
            "DELETE FROM moz_favicons WHERE id NOT IN (SELECT favicon_id FROM moz_places WHERE favicon_id IS NOT NULL)",
            &entries, error))
        return false;
    if (db.HasTable("moz_annos") &&
        !Do(db, "DELETE FROM moz_annos WHERE place_id NOT IN (SELECT id FROM moz_places)", &entries, error))
        return false;
    if (db.HasTable("moz_origins") && db.HasColumn("moz_places", "origin_id") &&
        !Do(db,
            "DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places WHERE origin_id IS NOT NULL)",
            &entries, error))
        return false;
    return true;
}

bool FirefoxHistory(Database& db, int64_t& entries, std::string& error) {
    for (const char* t :
         {"moz_historyvisits", "moz_inputhistory", "moz_places_metadata", "moz_places_metadata_search_queries"})
        if (db.HasTable(t) && !Do(db, std::string("DELETE FROM ") + t, &entries, error)) return false;
    if (!db.HasTable("moz_places")) return true;
    if (!Do(db, "DELETE FROM moz_places WHERE NOT " + FirefoxPlaceInUse(db), &entries, error)) return false;
    // The bookmarked places stay, without the trace of having been visited.
    std::vector<std::string> reset;
    if (db.HasColumn("moz_places", "visit_count")) reset.push_back("visit_count = 0");
    if (db.HasColumn("moz_places", "last_visit_date")) reset.push_back("last_visit_date = NULL");
    if (!reset.empty()) {
        std::string sql = "UPDATE moz_places SET ";
        for (size_t i = 0; i < reset.size(); ++i) sql += (i ? ", " : "") + reset[i];
        if (!Do(db, sql, nullptr, error)) return false;
    }
    return FirefoxTidy(db, entries, error);
}

// Downloads are visits of their own kind (7) with annotations naming the file.
bool FirefoxDownloads(Database& db, int64_t& entries, std::string& error) {
    if (!db.HasTable("moz_places")) return true;
    const bool visits = db.HasTable("moz_historyvisits");
    const bool annos = db.HasTable("moz_annos") && db.HasTable("moz_anno_attributes");
    const std::string downloadAnno =
        "anno_attribute_id IN (SELECT id FROM moz_anno_attributes WHERE name LIKE 'downloads/%')";
    std::string places = "SELECT NULL WHERE 0";
    if (visits) places += " UNION SELECT place_id FROM moz_historyvisits WHERE visit_type = 7";
    if (annos) places += " UNION SELECT place_id FROM moz_annos WHERE " + downloadAnno;
    if (!Do(db, "CREATE TEMP TABLE velloran_downloads AS " + places, nullptr, error)) return false;
    bool ok = (!annos || Do(db, "DELETE FROM moz_annos WHERE " + downloadAnno, &entries, error)) &&
              (!visits || Do(db, "DELETE FROM moz_historyvisits WHERE visit_type = 7", &entries, error));
    if (ok) {
        std::string sql = "DELETE FROM moz_places WHERE id IN (SELECT * FROM temp.velloran_downloads) AND NOT " +
                          FirefoxPlaceInUse(db);
        if (visits) sql += " AND id NOT IN (SELECT place_id FROM moz_historyvisits)";
        ok = Do(db, sql, &entries, error) && FirefoxTidy(db, entries, error);
    }
    std::string ignored;
    (void)db.Exec("DROP TABLE temp.velloran_downloads", &ignored);
    return ok;
}

// The pages that keep their icons (those history keeps: bookmarked ones), or nullopt when that cannot be told.
std::optional<std::vector<std::string>> FirefoxKeptPages(const Cleaning& run, const std::string& places) {
    std::vector<std::string> urls;
    // In a preview, the places its copy kept.
    const bool read = ReadProfileDatabase(run, places, [&](Database& db) {
        return db.HasTable("moz_places") &&
               db.Query("SELECT url FROM moz_places WHERE url IS NOT NULL", {},
                        [&](const std::vector<std::string>& row) { urls.push_back(row[0]); });
    });
    if (!read) return std::nullopt;
    return urls;
}

std::optional<std::vector<std::string>> ChromiumBookmarkedPages(const std::string& bookmarks) {
    DWORD error = 0;
    auto json = ReadWholeFile(bookmarks, &error);
    if (!json) {
        if (IsMissingError(error)) return std::vector<std::string>{};
        return std::nullopt;
    }
    Database scratch;
    std::string why;
    if (!scratch.Open(":memory:", DbOpen::ReadWrite, why)) return std::nullopt;
    std::vector<std::string> urls;
    if (!scratch.Query("SELECT value FROM json_tree(?1) WHERE key = 'url' AND type = 'text'", {*json},
                       [&](const std::vector<std::string>& row) { urls.push_back(row[0]); }))
        return std::nullopt;
    return urls;
}

// Icons of pages other than `kept`, and the icons no page uses any more. Sites' own root icons stay.
Delete IconsOfOtherPages(std::vector<std::string> kept, bool firefox) {
    return [kept, firefox](Database& db, int64_t& entries, std::string& error) {
        const char* pages = firefox ? "moz_pages_w_icons" : "icon_mapping";
        if (!db.HasTable(pages)) return true;
        if (!Do(db, "CREATE TEMP TABLE velloran_kept (url TEXT PRIMARY KEY)", nullptr, error)) return false;
        bool ok = true;
        for (const std::string& url : kept)
            ok = ok && db.Query("INSERT OR IGNORE INTO temp.velloran_kept VALUES (?1)", {url}, nullptr, &error);
        if (ok && firefox) {
            ok = Do(db, "DELETE FROM moz_pages_w_icons WHERE page_url NOT IN (SELECT url FROM temp.velloran_kept)",
                    &entries, error);
            if (ok && db.HasTable("moz_icons_to_pages"))
                ok = Do(db, "DELETE FROM moz_icons_to_pages WHERE page_id NOT IN (SELECT id FROM moz_pages_w_icons)",
                        &entries, error);
            if (ok && db.HasTable("moz_icons") && db.HasTable("moz_icons_to_pages"))
                ok = Do(db,
                        std::string("DELETE FROM moz_icons WHERE id NOT IN (SELECT icon_id FROM moz_icons_to_pages)") +
                            (db.HasColumn("moz_icons", "root") ? " AND root = 0" : ""),
                        &entries, error);
        } else if (ok) {
            ok = Do(db, "DELETE FROM icon_mapping WHERE page_url NOT IN (SELECT url FROM temp.velloran_kept)", &entries,
                    error);
            for (const char* orphans : {"favicon_bitmaps WHERE icon_id", "favicons WHERE id"}) {
                const std::string table = std::string(orphans).substr(0, std::string(orphans).find(' '));
                if (ok && db.HasTable(table))
                    ok = Do(db, std::string("DELETE FROM ") + orphans + " NOT IN (SELECT icon_id FROM icon_mapping)",
                            &entries, error);
            }
        }
        std::string ignored;
        (void)db.Exec("DROP TABLE temp.velloran_kept", &ignored);
        return ok;
    };
}

const std::vector<std::string> kChromiumHistoryTables = {"urls",
                                                         "visits",
                                                         "visit_source",
                                                         "visited_links",
                                                         "keyword_search_terms",
                                                         "segments",
                                                         "segment_usage",
                                                         "content_annotations",
                                                         "context_annotations",
                                                         "clusters",
                                                         "clusters_and_visits",
                                                         "cluster_keywords",
                                                         "cluster_visit_duplicates"};
const std::vector<std::string> kChromiumDownloadTables = {"downloads", "downloads_url_chains", "downloads_slices",
                                                          "downloads_reroute_info"};
const std::vector<std::string> kChromiumFormTables = {"autofill"};
// Addresses and payment cards the browser fills in: typed once with care, so a box of their own.
const std::vector<std::string> kChromiumAddressTables = {"autofill_profiles",
                                                      "autofill_profile_names",
                                                      "autofill_profile_emails",
                                                      "autofill_profile_phones",
                                                      "autofill_profile_addresses",
                                                      "autofill_profile_birthdates",
                                                      "credit_cards",
                                                      "local_addresses",
                                                      "local_addresses_type_tokens",
                                                      "local_ibans"};
const std::vector<std::string> kChromiumPasswordTables = {"logins", "insecure_credentials", "password_notes",
                                                          "compromised_credentials", "stats"};
const char* const kChromiumCaches[] = {"Cache",           "Code Cache", "GPUCache", "DawnCache", "DawnGraphiteCache",
                                       "DawnWebGPUCache", "Media Cache"};

}  // namespace

// `historyToo`: the history item of the same profile ran before this one.
void CleanProfileItem(Browser browser, BrowserItem item, const BrowserProfile& p, const HostKeepTest& keep, bool historyToo,
               ProfileTally& t) {
    const std::string& d = p.dataFolder;
    if (browser == Browser::Firefox) {
        switch (item) {
            case BrowserItem::History:
                // The icons of visited pages tell the history too; they follow what places.sqlite kept.
                if (CleanDatabase(Join(d, "places.sqlite"), FirefoxHistory, t))
                    if (auto kept = FirefoxKeptPages(t.run, Join(d, "places.sqlite")))
                        CleanDatabase(Join(d, "favicons.sqlite"), IconsOfOtherPages(*kept, true), t);
                break;
            case BrowserItem::Cookies:
                CleanDatabase(Join(d, "cookies.sqlite"), CookiesNotKept("moz_cookies", "host", keep, t.keptCookies), t);
                break;
            case BrowserItem::Cache:
                if (!p.cacheFolder.empty())
                    for (const char* f : {"cache2", "startupCache", "OfflineCache", "shader-cache"})
                        EmptyProfileFolder(Join(p.cacheFolder, f), t);
                break;
            case BrowserItem::FormData:
                CleanDatabase(Join(d, "formhistory.sqlite"),
                              EmptyTables({"moz_formhistory", "moz_history_to_sources", "moz_sources",
                                           "moz_deleted_formhistory"}),
                              t);
                break;
            case BrowserItem::AddressesCards:
                RemoveProfileFile(Join(d, "autofill-profiles.json"), t);
                break;
            case BrowserItem::Passwords:
                for (const char* f : {"logins.json", "logins-backup.json"}) RemoveProfileFile(Join(d, f), t);
                for (const char* f : {"key4.db", "signons.sqlite"}) RemoveProfileFile(Join(d, f), t, true);
                break;
            case BrowserItem::Downloads:
                // Downloads are visits: with history they are gone already (and a preview, which removed
                // nothing, must not name them twice).
                if (!historyToo) CleanDatabase(Join(d, "places.sqlite"), FirefoxDownloads, t);
                RemoveProfileFile(Join(d, "downloads.json"), t);
                break;
            case BrowserItem::Sessions:
                for (const char* f : {"sessionstore.jsonlz4", "sessionstore.js", "sessionCheckpoints.json"})
                    RemoveProfileFile(Join(d, f), t);
                EmptyProfileFolder(Join(d, "sessionstore-backups"), t);
                break;
            case BrowserItem::Thumbnails:
                if (!p.cacheFolder.empty()) EmptyProfileFolder(Join(p.cacheFolder, "thumbnails"), t);
                break;
        }
        return;
    }
    switch (item) {
        case BrowserItem::History:
            CleanDatabase(Join(d, "History"), EmptyTables(kChromiumHistoryTables), t);
            // The icons of pages that are not bookmarked.
            if (auto kept = ChromiumBookmarkedPages(Join(d, "Bookmarks")))
                CleanDatabase(Join(d, "Favicons"), IconsOfOtherPages(*kept, false), t);
            for (const char* db : {"Shortcuts", "Network Action Predictor"})
                CleanDatabase(Join(d, db), EmptyAllButMeta(), t);
            RemoveProfileFile(Join(d, "Visited Links"), t);
            RemoveProfileFile(Join(d, "History Provider Cache"), t);
            RemoveProfileFile(Join(d, "Archived History"), t, true);
            break;
        case BrowserItem::Cookies:
            for (const char* db : {"Network\\Cookies", "Cookies"})
                CleanDatabase(Join(d, db), CookiesNotKept("cookies", "host_key", keep, t.keptCookies), t);
            break;
        case BrowserItem::Cache: {
            std::vector<std::string> bases = {d};
            if (!p.cacheFolder.empty() && !EqualsNoCase(p.cacheFolder, d)) bases.push_back(p.cacheFolder);
            for (const auto& base : bases)
                for (const char* f : kChromiumCaches) EmptyProfileFolder(Join(base, f), t);
            break;
        }
        case BrowserItem::FormData:
            CleanDatabase(Join(d, "Web Data"), EmptyTables(kChromiumFormTables), t);
            break;
        case BrowserItem::AddressesCards:
            CleanDatabase(Join(d, "Web Data"), EmptyTables(kChromiumAddressTables), t);
            break;
        case BrowserItem::Passwords:
            for (const char* db : {"Login Data", "Login Data For Account"})
                CleanDatabase(Join(d, db), EmptyTables(kChromiumPasswordTables), t);
            break;
        case BrowserItem::Downloads:
            CleanDatabase(Join(d, "History"), EmptyTables(kChromiumDownloadTables), t);
            break;
        case BrowserItem::Sessions:
            EmptyProfileFolder(Join(d, "Sessions"), t);
            for (const char* f : {"Current Session", "Current Tabs", "Last Session", "Last Tabs"})
                RemoveProfileFile(Join(d, f), t);
            break;
        case BrowserItem::Thumbnails:
            CleanDatabase(Join(d, "Top Sites"), EmptyAllButMeta(), t);
            RemoveProfileFile(Join(d, "Thumbnails"), t, true);
            break;
    }
}

namespace {

std::string NormalHost(std::string host) {
    host = Trim(host);
    while (!host.empty() && host.front() == '.') host.erase(host.begin());
    for (char& c : host) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace

bool CleanChromiumHistory(const std::string& path, ProfileTally& tally) {
    return CleanDatabase(path, EmptyTables(kChromiumHistoryTables), tally);
}

const char* BrowserItemText(BrowserItem item) {
    static const char* const texts[kBrowserItemCount] = {
        "history",         "cookies",          "cache",         "saved form data",          "saved passwords",
        "download history", "session files",   "thumbnails and top sites", "saved addresses and cards"};
    return texts[int(item)];
}

ItemPanel PanelOf(Browser browser) {
    switch (browser) {
        case Browser::Firefox:
            return ItemPanel::Firefox;
        case Browser::Edge:
            return ItemPanel::Edge;
        case Browser::Opera:
            return ItemPanel::Opera;
        default:
            return ItemPanel::Chrome;
    }
}

ProfileItemSelections::ProfileItemSelections() {
    // Nothing that closes what the user has open, or that would have to be typed again, is ticked at first.
    for (auto& panel : boxes) {
        panel.fill(true);
        panel[int(BrowserItem::Passwords)] = false;
        panel[int(BrowserItem::Sessions)] = false;
        panel[int(BrowserItem::AddressesCards)] = false;
    }
}

ProfileItemSelections& TheProfileItemSelections() {
    static ProfileItemSelections selections;
    return selections;
}

void ClearBrowserProfilesIn(const Cleaning& run, const AppDataFolders& folders, const HostKeepTest& keepHost) {
    // A preview's copies of the databases live as long as this pass (or the run that holds it).
    PreviewCopiesScope copies;
    const ProfileItemSelections& selected = TheProfileItemSelections();
    for (Browser browser : kAllBrowsers) {
        if (run.Stopping()) return;
        const ItemPanel panel = PanelOf(browser);
        bool any = false;
        for (int i = 0; i < kBrowserItemCount; ++i) any = any || selected.at(panel, BrowserItem(i));
        if (!any) continue;
        const BrowserInstall install = FindBrowserProfiles(browser, folders);
        const std::string name = BrowserName(browser);
        for (const std::string& path : install.refused)
            run.log.AddFailure(name + " profile \"" + path + "\"", "Skipped: outside " + name + "'s own folders");
        for (int i = 0; i < kBrowserItemCount; ++i) {
            const BrowserItem item = BrowserItem(i);
            if (!selected.at(panel, item)) continue;
            for (const BrowserProfile& profile : install.profiles) {
                if (run.Stopping()) return;
                ProfileTally tally(run);
                CleanProfileItem(browser, item, profile, keepHost, selected.at(panel, BrowserItem::History), tally);
                AddTallyRow(name + " " + BrowserItemText(item) + " (" + profile.name + ")", tally);
            }
            if (item == BrowserItem::Cache && !install.sharedCacheFolders.empty()) {
                ProfileTally tally(run);
                for (const auto& folder : install.sharedCacheFolders) EmptyProfileFolder(folder, tally);
                AddTallyRow(name + " " + BrowserItemText(item) + " (all profiles)", tally);
            }
        }
    }
}

void ClearBrowserProfiles(const Cleaning& run, const HostKeepTest& keepHost) {
    ClearBrowserProfilesIn(run, UserAppDataFolders(), keepHost);
}

std::vector<std::string> BrowserCookieHosts(const AppDataFolders& folders) {
    std::set<std::string> hosts;
    for (Browser browser : kAllBrowsers) {
        const BrowserInstall install = FindBrowserProfiles(browser, folders);
        for (const BrowserProfile& p : install.profiles) {
            std::vector<std::pair<std::string, std::string>> sources;
            if (browser == Browser::Firefox)
                sources = {{"cookies.sqlite", "SELECT DISTINCT host FROM moz_cookies"}};
            else
                sources = {{"Network\\Cookies", "SELECT DISTINCT host_key FROM cookies"},
                           {"Cookies", "SELECT DISTINCT host_key FROM cookies"}};
            for (const auto& [file, sql] : sources) {
                Database db;
                std::string error;
                // A database the browser holds locked is passed over: the list shows what can be read. One
                // with a linked side file is not opened at all (SQLite would open that file).
                if (!DatabaseSideFileProblem(Join(p.dataFolder, file)).empty()) continue;
                if (!db.Open(Join(p.dataFolder, file), DbOpen::ReadOnly, error, 200)) continue;
                (void)db.Query(sql, {}, [&](const std::vector<std::string>& row) {
                    std::string host = NormalHost(row[0]);
                    if (!host.empty()) hosts.insert(host);
                });
            }
        }
    }
    return {hosts.begin(), hosts.end()};
}

std::vector<std::string> BrowserCookieHosts() { return BrowserCookieHosts(UserAppDataFolders()); }

}  // namespace vl
