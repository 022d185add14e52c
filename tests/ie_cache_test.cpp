#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "browsers/InternetExplorer.h"
#include "cookies/CookieManager.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/MemoryBlock.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/UrlCacheFixture.h"
#include "support/TestRun.h"

using namespace vl;
using namespace vt;

namespace {

// Row texts as the language table gives them.
std::string Task(const char* objectKey) { return LangText(objectKey); }
std::string Done(const char* objectKey) { return LangText(objectKey) + LangText("KESH_Stat4"); }

class IECache : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        SetYieldHook(nullptr);
        UnloadCookieManager();
        DeleteFileW(Widen(CookieManager::KeepListPath()).c_str());
        EmptyUrlCache();
    }
    static void WriteKeepList(const std::string& bytes) {
        ASSERT_TRUE(WriteFileBytes(CookieManager::KeepListPath(), bytes));
        UnloadCookieManager();  // the next use reads the file afresh
    }
    void ExpectOneRow(const std::string& task, bool completed) {
        ASSERT_EQ(run_.log.Rows().size(), 1u);
        EXPECT_EQ(run_.log.Rows()[0].task, task);
        if (completed)
            EXPECT_NE(run_.log.Rows()[0].status.find(" @ "), std::string::npos) << run_.log.Rows()[0].status;
        else
            EXPECT_EQ(run_.log.Rows()[0].status, LangText("KESH_Stat9"));
    }
    vt::TestRun run_;
};

TEST_F(IECache, TempFilesGoExceptHistoryAndCookieEntries) {
    struct Case {
        std::string url;
        bool deleted;
    } cases[] = {
        {"http://example.com/page.html", true},
        {"http://example.com/VISITED:only-later.html", true},              // the prefix counts at the start only
        {"https://example.org/" + std::string(3000, 'x') + ".css", true},  // a long entry is read whole
        {"visited:small-letters.html", false},
        {"COOKIE:capitals@example.com", false},
    };
    std::vector<PlantedEntry> planted;
    int64_t deletedBytes = 0;
    for (const Case& c : cases) {
        std::string content(100 + planted.size() * 11, 'c');
        planted.push_back(AddContentEntry(c.url, "html", content));
        ASSERT_FALSE(planted.back().localFile.empty()) << c.url;
        if (c.deleted) deletedBytes += static_cast<int64_t>(content.size());
    }
    PlantedEntry cookie = AddCookieEntry("Cookie:root@example.com/", "root@example[1].txt", "k=v");
    PlantedEntry visited = AddVisitedEntry("Visited: root@http://example.com/");

    ClearIETempFiles(run_);

    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(CacheHas(planted[i].name), !cases[i].deleted) << cases[i].url.substr(0, 60);
        EXPECT_EQ(PathExists(planted[i].localFile), !cases[i].deleted) << cases[i].url.substr(0, 60);
    }
    EXPECT_TRUE(CacheHas(cookie.name));
    EXPECT_TRUE(PathExists(cookie.localFile));
    EXPECT_TRUE(CacheHas(visited.name));
    EXPECT_EQ(run_.removals.Bytes(), deletedBytes);
    ExpectOneRow(Done("KESH_Obj16"), true);
}

// An entry another program has in use cannot go: it has a failure row with the system's reason, the entries
// beside it go, and the item does not call itself cleared.
TEST_F(IECache, AnEntryInUseHasItsFailureRowAndTheItemIsNotCleared) {
    PlantedEntry held = AddContentEntry("http://example.com/held.html", "html", "held content");
    PlantedEntry free = AddContentEntry("http://example.com/free.html", "html", "free content");
    std::vector<char> info(8192);
    DWORD size = static_cast<DWORD>(info.size());
    ASSERT_TRUE(RetrieveUrlCacheEntryFileW(Widen(held.name).c_str(),
                                           reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(info.data()), &size, 0));

    ClearIETempFiles(run_);
    EXPECT_TRUE(CacheHas(held.name));
    EXPECT_TRUE(PathExists(held.localFile));
    UnlockUrlCacheEntryFileW(Widen(held.name).c_str(), 0);

    EXPECT_FALSE(CacheHas(free.name));
    const auto& rows = run_.log.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].failed);
    EXPECT_EQ(rows[0].task, held.name);
    EXPECT_EQ(rows[0].status, SystemErrorText(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(rows[1].failed);
    EXPECT_EQ(rows[1].task, Task("KESH_Obj16"));
    EXPECT_EQ(rows[1].status, PartlyFailedText(1, 12, 1));
    EXPECT_EQ(run_.removals.Bytes(), 12);  // only what went
}

TEST_F(IECache, VisitedFilesGoOnlyForLocalFileAddresses) {
    PlantedEntry local = AddVisitedEntry("Visited: root@file:///C:/users/root/doc.txt");
    PlantedEntry capitals = AddVisitedEntry("Visited: root@FILE:///C:/REPORT.DOC");
    PlantedEntry mixed = AddVisitedEntry("Visited: root@File:///C:/withfile.txt", "history file");
    PlantedEntry web = AddVisitedEntry("Visited: root@http://example.com/index.html");
    PlantedEntry content = AddContentEntry("http://example.com/file.html", "html", "content");
    PlantedEntry cookie = AddCookieEntry("Cookie:root@example.com/", "root@example[1].txt", "k=v");
    ASSERT_FALSE(mixed.localFile.empty());

    ClearIEVisitedFiles(run_);

    EXPECT_FALSE(CacheHas(local.name));
    EXPECT_FALSE(CacheHas(capitals.name));
    EXPECT_FALSE(CacheHas(mixed.name));
    EXPECT_FALSE(PathExists(mixed.localFile));
    EXPECT_TRUE(CacheHas(web.name));
    EXPECT_TRUE(CacheHas(content.name));
    EXPECT_TRUE(CacheHas(cookie.name));
    EXPECT_EQ(run_.removals.Bytes(), 0);
    ExpectOneRow(Done("KESH_Obj17"), true);
}

TEST_F(IECache, CookiesGoExceptThoseOnTheKeepList) {
    PlantedEntry plain = AddCookieEntry("Cookie:root@example.com/", "root@example[1].txt", "a=1");
    PlantedEntry kept = AddCookieEntry("Cookie:root@bank.com/", "root@bank[1].txt", "session=42");
    PlantedEntry partial = AddCookieEntry("Cookie:root@shop.com/", "root@shop[1].txt", "cart=7");
    PlantedEntry wineNamed = AddCookieEntry("Cookie:root@wine.org/", "", "w=1");
    // A cookie as a browser stores it: WinINet keeps a persistent cookie in the cache itself.
    ASSERT_TRUE(InternetSetCookieW(L"http://browsed.example/", L"visit", L"1; expires=Fri, 01-Jan-2038 00:00:00 GMT"));
    const std::string browsedFile = CacheLocalFile("Cookie:root@browsed.example/");
    const std::string browsed = ReadFileBytes(browsedFile);
    ASSERT_FALSE(browsed.empty());
    PlantedEntry noFile = AddCookieWithoutFile("Cookie:root@nofile.net/");
    PlantedEntry content = AddContentEntry("http://example.com/a.html", "html", "content");
    for (const PlantedEntry* e : {&plain, &kept, &partial, &wineNamed, &noFile}) ASSERT_FALSE(e->name.empty());
    // Other capitals and blanks around a key, a key without its counter (spares nothing), a line of blanks
    // (spares nothing, not even the cookie without a file) and a cookie that no longer exists.
    WriteKeepList("  ROOT@BANK[1].TXT  \r\nroot@shop.txt\r\n   \r\nroot@gone[1].txt\r\n");

    ClearIECookies(run_);

    EXPECT_TRUE(CacheHas(kept.name));
    EXPECT_TRUE(PathExists(kept.localFile));
    EXPECT_FALSE(CacheHas("Cookie:root@browsed.example/"));
    EXPECT_FALSE(PathExists(browsedFile));
    for (const PlantedEntry* e : {&plain, &partial, &wineNamed, &noFile}) {
        EXPECT_FALSE(CacheHas(e->name)) << e->name;
        if (!e->localFile.empty()) {
            EXPECT_FALSE(PathExists(e->localFile)) << e->localFile;
        }
    }
    EXPECT_TRUE(CacheHas(content.name));
    // The deleted cookies' files; the kept one counts nothing.
    EXPECT_EQ(run_.removals.Bytes(), static_cast<int64_t>(3 + 6 + 3 + browsed.size()));
    // The spared cookie says it was kept, then the item's row.
    ASSERT_EQ(run_.log.Rows().size(), 2u);
    EXPECT_EQ(run_.log.Rows()[0].task, kept.name);
    EXPECT_EQ(run_.log.Rows()[0].status, "Kept: on the cookie keep list");
    EXPECT_FALSE(run_.log.Rows()[0].failed);
    EXPECT_EQ(run_.log.Rows()[1].task, Done("KESH_Obj18"));
    EXPECT_NE(run_.log.Rows()[1].status.find(" @ "), std::string::npos) << run_.log.Rows()[1].status;

    // What the run does next: the manager shows what is left.
    LoadCookies();
    EXPECT_TRUE(TheCookieManager().Cookies().empty());
    EXPECT_EQ(TheCookieManager().KeepList(),
              (TextList{"  ROOT@BANK[1].TXT  ", "root@shop.txt", "   ", "root@gone[1].txt"}));
}

TEST_F(IECache, AbortBeforeTheStartDeletesNothingAndWritesNoRow) {
    PlantedEntry content = AddContentEntry("http://example.com/a.html", "html", "content");
    PlantedEntry cookie = AddCookieEntry("Cookie:root@example.com/", "root@example[1].txt", "a=1");
    PlantedEntry visited = AddVisitedEntry("Visited: root@file:///C:/doc.txt");
    run_.state.abort = true;

    ClearIECookies(run_);
    ClearIETempFiles(run_);
    ClearIEVisitedFiles(run_);

    EXPECT_TRUE(CacheHas(content.name));
    EXPECT_TRUE(CacheHas(cookie.name));
    EXPECT_TRUE(CacheHas(visited.name));
    EXPECT_TRUE(run_.log.Rows().empty());
}

TEST_F(IECache, AbortDuringTheWalkStopsBeforeTheNextEntry) {
    struct Case {
        const char* key;
        void (*plant)(int i);
        void (*clean)(const Cleaning&);
        const wchar_t* pattern;
    } cases[] = {
        {"KESH_Obj18",
         [](int i) {
             AddCookieEntry("Cookie:root@site" + std::to_string(i) + ".com/",
                            "root@site" + std::to_string(i) + "[1].txt", "x");
         },
         [](const Cleaning& run) { ClearIECookies(run); }, L"Cookie:"},
        {"KESH_Obj16", [](int i) { AddContentEntry("http://site" + std::to_string(i) + ".com/", "html", "x"); },
         ClearIETempFiles, nullptr},
        {"KESH_Obj17", [](int i) { AddVisitedEntry("Visited: root@file:///C:/f" + std::to_string(i) + ".txt"); },
         ClearIEVisitedFiles, L"Visited:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Reset();
        run_.state = RunState{};
        run_.log.Clear();
        for (int i = 0; i < 5; ++i) c.plant(i);
        ASSERT_EQ(CacheEntryNames(c.pattern).size(), 5u);
        TheCookieManager();  // loaded at start-up, as the program does
        int yields = 0;
        SetYieldHook([&] {
            if (++yields == 1) run_.state.abort = true;  // pressed while the second entry is done
        });

        c.clean(run_);

        // The first entry goes without a yield, the second before the first yield; then the walk stops.
        EXPECT_EQ(CacheEntryNames(c.pattern).size(), 3u);
        EXPECT_EQ(yields, 1);
        ExpectOneRow(Task(c.key), false);
    }
}

TEST_F(IECache, EmptyCacheStillWritesEachSuccessRow) {
    for (const char* key : {"KESH_Obj16", "KESH_Obj17", "KESH_Obj18", "KESH_Stat4", "KESH_Stat9"})
        ASSERT_FALSE(LangText(key).empty()) << key;  // rows compared by text must have some
    ASSERT_TRUE(CacheEntryNames(nullptr).empty());
    ClearIETempFiles(run_);
    ClearIEVisitedFiles(run_);
    ClearIECookies(run_);
    ASSERT_EQ(run_.log.Rows().size(), 3u);
    EXPECT_EQ(run_.log.Rows()[0].task, Done("KESH_Obj16"));
    EXPECT_EQ(run_.log.Rows()[1].task, Done("KESH_Obj17"));
    EXPECT_EQ(run_.log.Rows()[2].task, Done("KESH_Obj18"));
    EXPECT_EQ(run_.removals.Bytes(), 0);
}

TEST_F(IECache, ARunCleansTheCacheInItsOrderAndTheManagerShowsWhatIsLeft) {
    TheSettings() = Settings();
    for (const SettingDef& def : SettingsCatalogue())
        if (std::string(def.section) == kCleanSettings) TheSettings().Set(kCleanSettings, def.name, "0");
    for (const char* item : {"NetCookies", "IETempFiles", "NetVisitedUrls"})
        TheSettings().Set(kCleanSettings, item, "1");
    PlantedEntry content = AddContentEntry("http://example.com/a.html", "html", "content");
    PlantedEntry visited = AddVisitedEntry("Visited: root@file:///C:/doc.txt");
    PlantedEntry web = AddVisitedEntry("Visited: root@http://example.com/");
    PlantedEntry gone = AddCookieEntry("Cookie:root@example.com/", "root@example[1].txt", "a=1");
    PlantedEntry kept = AddCookieEntry("Cookie:root@bank.com/", "root@bank[1].txt", "s=2");
    WriteKeepList("root@bank[1].txt\r\n");
    TheCookieManager();  // the start-up loads it
    vt::ScriptedDialogs prompts;

    // The program's settings, as the window's run has them, with a log and state of the test's own.
    CleaningLog log;
    RunState state;
    RunContext run(TheSettings(), log, state);
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);

    EXPECT_FALSE(CacheHas(content.name));
    EXPECT_FALSE(CacheHas(visited.name));
    EXPECT_FALSE(CacheHas(gone.name));
    EXPECT_TRUE(CacheHas(web.name));
    EXPECT_TRUE(CacheHas(kept.name));
    std::vector<std::string> tasks;
    for (const LogRow& row : log.Rows()) tasks.push_back(row.task);
    auto at = [&](const std::string& task) { return std::find(tasks.begin(), tasks.end(), task) - tasks.begin(); };
    EXPECT_LT(at(Done("KESH_Obj18")), at(Done("KESH_Obj16")));
    EXPECT_LT(at(Done("KESH_Obj16")), at(Done("KESH_Obj17")));
    EXPECT_LT(at(Done("KESH_Obj17")), static_cast<ptrdiff_t>(tasks.size()));
    // Reloaded after the cookie cleaner: the deleted cookie is no longer listed.
    EXPECT_TRUE(TheCookieManager().Cookies().empty());
    EXPECT_EQ(TheCookieManager().KeepList(), (TextList{"root@bank[1].txt"}));
    TheSettings() = Settings();
}

TEST(MemoryBlock, HoldsOneZeroFilledBlockOfExactlyTheSizeAsked) {
    MemoryBlock block;
    EXPECT_EQ(block.Handle(), nullptr);
    block.Allocate(37);
    ASSERT_NE(block.Handle(), nullptr);
    EXPECT_EQ(block.Size(), 37u);
    std::string head(37, 'x');
    block.ReadFrom(head.data(), head.size());
    EXPECT_EQ(head, std::string(37, '\0'));

    const wchar_t text[] = L"Cookie:root@example.com/";
    block.WriteTo(text, sizeof text);  // longer than the block: nothing is copied
    const auto* inside = static_cast<const wchar_t*>(block.Handle());
    EXPECT_EQ(block.ExtractString(inside, 37), "");
    block.WriteTo(text, 36);
    EXPECT_EQ(block.ExtractString(inside, 37), "Cookie:root@exampl");  // cut at the block's end
    EXPECT_EQ(block.ExtractString(inside, 14), "Cookie:");             // cut at the maximum
    EXPECT_EQ(block.ExtractString(text, 100), "");                     // not inside the block

    std::string tooLong(38, 'y');
    block.ReadFrom(tooLong.data(), tooLong.size());  // longer than the block: nothing is copied
    EXPECT_EQ(tooLong, std::string(38, 'y'));

    // The next block starts zero-filled whatever the last one held, on the same pages or on new ones, smaller or
    // larger: no entry's text shows through into the next.
    for (size_t size : {8u, 37u, 3000u, 20000u}) {
        block.Allocate(size);
        ASSERT_NE(block.Handle(), nullptr) << size;
        EXPECT_EQ(block.Size(), size);
        std::string content(size, 'x');
        block.ReadFrom(content.data(), size);
        EXPECT_EQ(content, std::string(size, '\0')) << size;
        block.WriteTo(std::string(size, 'z').data(), size);
    }
    block.Allocate(0);
    EXPECT_EQ(block.Handle(), nullptr);
    block.Allocate(37);
    block.WriteTo(text, 36);
    block.ReleaseMemory();
    EXPECT_EQ(block.Handle(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
}

}  // namespace
