#include <gtest/gtest.h>

#include "app/RunDriver.h"
#include "browsers/InternetExplorer.h"
#include "browsers/UrlHistory.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "support/FakeUrlHistory.h"
#include "support/ScriptedDialogs.h"
#include "support/TestRun.h"

using namespace vl;
using vt::FakeUrlEntry;
using vt::FakeUrlHistory;

namespace {

FILETIME Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

class UrlHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUrlHistoryFactory([this](IUrlHistoryStg2** out) {
            fake.AddRef();
            *out = &fake;
            return S_OK;
        });
    }
    void TearDown() override { SetUrlHistoryFactory(nullptr); }
    vt::TestRun run_;
    void Fill(std::initializer_list<const wchar_t*> urls) {
        for (const wchar_t* u : urls) fake.entries.push_back({u, std::wstring(L"Title of ") + u});
    }
    std::unique_ptr<CURLHistory> Open() {
        std::unique_ptr<CURLHistory> h;
        EXPECT_EQ(CURLHistory::Create(h), S_OK);
        return h;
    }
    static std::vector<std::string> Urls(const CURLHistory& h) {
        std::vector<std::string> out;
        for (const URLHistoryItem& item : h) out.push_back(item.URL());
        return out;
    }
    FakeUrlHistory fake;
};

TEST_F(UrlHistoryTest, CreateReadsTheWholeStoreInOrderAndRefreshFiltersByPrefix) {
    Fill({L"http://a.example/", L"https://b.example/x", L"http://c.example/"});
    auto h = Open();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Count(), 3);
    EXPECT_EQ(Urls(*h), (std::vector<std::string>{"http://a.example/", "https://b.example/x", "http://c.example/"}));
    EXPECT_EQ(fake.lastFilter, L"");

    ASSERT_EQ(h->Refresh("https://", 0), S_OK);
    EXPECT_EQ(fake.lastFilter, L"https://");
    EXPECT_EQ(Urls(*h), (std::vector<std::string>{"https://b.example/x"}));
    EXPECT_EQ(fake.liveEnums, 0);  // every enumerator released
}

TEST_F(UrlHistoryTest, EmptyStoreGivesNoEntriesAndClears) {
    auto h = Open();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Count(), 0);
    EXPECT_EQ(h->Item(1), nullptr);
    EXPECT_EQ(h->Clear(), S_OK);
    EXPECT_EQ(h->Count(), 0);
}

TEST_F(UrlHistoryTest, ItemProperties) {
    FakeUrlEntry titled{L"http://t.example/\u00e9t\u00e9", L"Caf\u00e9", 0x21};
    titled.lastVisited = Utc(2026, 1, 15, 10, 30);
    titled.expires = Utc(2026, 2, 15, 10, 30);
    titled.lastUpdated = Utc(2026, 1, 14, 0, 0);
    fake.entries = {titled, {L"http://untitled.example/", std::nullopt}, {L"http://empty.example/", L""}};
    auto h = Open();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->Count(), 3);

    const URLHistoryItem& a = *h->Item(1);
    EXPECT_EQ(a.URL(), "http://t.example/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(a.Title(), "Caf\xc3\xa9");
    EXPECT_EQ(a.Flags(), 0x21u);
    EXPECT_EQ(h->Item(2)->Title(), "     (No Title Given)");
    EXPECT_EQ(h->Item(3)->Title(), "     (No Title Given)");

    // The date is local time; compare with the system's own conversion of the same moment.
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&titled.lastVisited, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    double expected = 0;
    SystemTimeToVariantTime(&local, &expected);
    double first = a.LastVisited();
    EXPECT_NEAR(first, expected, 1e-6);
    EXPECT_EQ(a.LastVisited(), first);  // the stored value stays UTC
    EXPECT_EQ(a.LastVisited(), first);
    EXPECT_NEAR(a.Expires() - first, 31.0, 1.0 / 24 + 1e-6);
    EXPECT_LT(a.LastUpdated(), first);
}

TEST_F(UrlHistoryTest, RemoveDeletesOneAddressAndKeepsTheOrder) {
    Fill({L"http://1.example/", L"http://2.example/", L"http://3.example/"});
    auto h = Open();
    ASSERT_TRUE(h);
    size_t enums = std::count(fake.calls.begin(), fake.calls.end(), "EnumUrls");

    ASSERT_EQ(h->Remove(1), S_OK);
    EXPECT_EQ(fake.deleted, (std::vector<std::wstring>{L"http://1.example/"}));
    EXPECT_EQ(Urls(*h), (std::vector<std::string>{"http://2.example/", "http://3.example/"}));
    EXPECT_EQ(fake.entries.size(), 2u);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "EnumUrls"), enums);  // no re-read

    // Outside the collection: nothing is deleted.
    for (long bad : {0L, 3L, -1L}) EXPECT_EQ(h->Remove(bad), DISP_E_BADINDEX) << bad;
    EXPECT_EQ(fake.deleted.size(), 1u);

    // A store that refuses keeps the entry in the collection too.
    fake.deleteResult = E_ACCESSDENIED;
    EXPECT_EQ(h->Remove(1), E_ACCESSDENIED);
    EXPECT_EQ(h->Count(), 2);
}

TEST_F(UrlHistoryTest, AddAndDeleteUrlReachTheStore) {
    auto h = Open();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->AddURL("http://new.example/", "New", 4), S_OK);
    ASSERT_EQ(fake.entries.size(), 1u);
    EXPECT_EQ(fake.entries[0].title.value_or(L"?"), L"New");
    EXPECT_EQ(fake.entries[0].flags, 4u);
    EXPECT_EQ(h->Count(), 0);  // AddURL does not re-read

    ASSERT_EQ(h->Refresh(), S_OK);
    EXPECT_EQ(h->Count(), 1);
    EXPECT_EQ(h->DeleteURL("http://new.example/", 0), S_OK);
    EXPECT_EQ(h->Count(), 0);

    // A refused deletion still re-reads the store and reports the refusal.
    Fill({L"http://keep.example/"});
    fake.deleteResult = E_FAIL;
    EXPECT_EQ(h->DeleteURL("http://keep.example/", 0), E_FAIL);
    EXPECT_EQ(h->Count(), 1);

    fake.addResult = E_OUTOFMEMORY;
    EXPECT_EQ(h->AddURL("http://x.example/", "", 0), E_OUTOFMEMORY);
}

TEST_F(UrlHistoryTest, StoreFailuresEndCreationWithTheStoresError) {
    struct Case {
        const char* what;
        HRESULT FakeUrlHistory::*knob;
        int failNextAfter;
        HRESULT error;
    } cases[] = {
        {"EnumUrls", &FakeUrlHistory::enumResult, -1, E_NOTIMPL},
        {"SetFilter", &FakeUrlHistory::filterResult, -1, E_INVALIDARG},
        {"Next at once", nullptr, 0, E_UNEXPECTED},
        {"Next midway", nullptr, 1, STG_E_READFAULT},
    };
    for (const Case& c : cases) {
        FakeUrlHistory local;
        local.entries = {{L"http://a/", L"a"}, {L"http://b/", L"b"}};
        if (c.knob) local.*c.knob = c.error;
        local.failNextAfter = c.failNextAfter;
        local.nextFailure = c.error;
        SetUrlHistoryFactory([&](IUrlHistoryStg2** out) {
            local.AddRef();
            *out = &local;
            return S_OK;
        });
        std::unique_ptr<CURLHistory> h;
        EXPECT_EQ(CURLHistory::Create(h), c.error) << c.what;
        EXPECT_FALSE(h) << c.what;
        EXPECT_EQ(local.refs, 1) << c.what;  // the store is released
        EXPECT_EQ(local.liveEnums, 0) << c.what;
        EXPECT_EQ(local.entries.size(), 2u) << c.what;
    }
    SetUrlHistoryFactory([](IUrlHistoryStg2** out) {
        *out = nullptr;
        return REGDB_E_CLASSNOTREG;
    });
    std::unique_ptr<CURLHistory> h;
    EXPECT_EQ(CURLHistory::Create(h), REGDB_E_CLASSNOTREG);
}

TEST_F(UrlHistoryTest, ClearIEHistoryEmptiesTheStoreAndWritesItsRowUnlessSilent) {
    const std::string cleared = LangText("KESH_Obj4") + LangText("KESH_Stat4");
    ASSERT_FALSE(LangText("KESH_Obj4").empty());

    Fill({L"http://a.example/", L"http://b.example/"});
    ClearIEHistory(run_, true);
    EXPECT_TRUE(fake.entries.empty());
    EXPECT_TRUE(run_.log.Rows().empty());
    EXPECT_EQ(fake.refs, 1);  // the store is released when the call ends

    // Not silent: one row, even though the store is already empty.
    ClearIEHistory(run_, false);
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, cleared);
    EXPECT_NE(run_.log.Rows()[0].status.find(" @ "), std::string::npos);
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "ClearHistory"), fake.calls.end());
    EXPECT_EQ(fake.refs, 1);
}

TEST_F(UrlHistoryTest, ClearIEHistoryReportsAStoreThatWasNotEmptied) {
    Fill({L"http://a.example/"});
    fake.clearResult = E_ACCESSDENIED;
    ClearIEHistory(run_, false);
    EXPECT_EQ(fake.entries.size(), 1u);
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj4"));
    EXPECT_EQ(run_.log.Rows()[0].status.rfind(LangText("KESH_Stat3"), 0), 0u) << run_.log.Rows()[0].status;

    // A silent caller carries on, but the failure has its row all the same.
    run_.log.Clear();
    ClearIEHistory(run_, true);
    EXPECT_EQ(fake.entries.size(), 1u);
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_TRUE(run_.log.Rows()[0].failed);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj4"));
    EXPECT_EQ(run_.log.Rows()[0].status.rfind(LangText("KESH_Stat3"), 0), 0u) << run_.log.Rows()[0].status;

    // A silent clear that went adds no row.
    fake.clearResult = S_OK;
    run_.log.Clear();
    ClearIEHistory(run_, true);
    EXPECT_TRUE(fake.entries.empty());
    EXPECT_TRUE(run_.log.Rows().empty());
}

// A history service that is not there (its class not registered, or one that keeps nothing) has nothing to
// clear: "Not found", no failure.
TEST_F(UrlHistoryTest, AMissingServiceIsNotFound) {
    for (HRESULT missing : {REGDB_E_CLASSNOTREG, E_NOTIMPL}) {
        SetUrlHistoryFactory([missing](IUrlHistoryStg2** out) {
            *out = nullptr;
            return missing;
        });
        run_.log.Clear();
        ClearIEHistory(run_, false);
        ASSERT_EQ(run_.log.Rows().size(), 1u);
        EXPECT_FALSE(run_.log.Rows()[0].failed);
        EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj4"));
        EXPECT_EQ(run_.log.Rows()[0].status, LangText("KESH_NotFound"));
        run_.log.Clear();
        ClearIEHistory(run_, true);
        EXPECT_TRUE(run_.log.Rows().empty());
    }
}

TEST_F(UrlHistoryTest, AbortedRunLeavesTheStoreAlone) {
    Fill({L"http://a.example/"});
    run_.state.abort = true;
    ClearIEHistory(run_, true);
    EXPECT_TRUE(run_.log.Rows().empty());
    ClearIEHistory(run_, false);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(fake.entries.size(), 1u);
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj4"));
    EXPECT_EQ(run_.log.Rows()[0].status, LangText("KESH_Stat2"));
}

// Wine's own history service answers E_NOTIMPL even to listing and adding addresses: it keeps no history, so the
// item finds nothing, says so, and the run ends as a success.
TEST(UrlHistoryOnWine, AServiceThatKeepsNothingIsNotFound) {
    SetUrlHistoryFactory(nullptr);
    vt::ScriptedDialogs prompts;
    for (const SettingDef& d : SettingsCatalogue())
        if (std::string(d.section) == kCleanSettings) TheSettings().Set(d.section, d.name, "0");
    TheSettings().Set(kCleanSettings, "NetHistory", "1");

    // The program's settings, as the window's run has them, with a log and state of the test's own.
    CleaningLog log;
    RunState state;
    RunContext run(TheSettings(), log, state);
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);
    const auto& rows = log.Rows();
    ASSERT_GE(rows.size(), 3u);  // after the run's opening row
    EXPECT_EQ(rows[1].task, LangText("KESH_Obj4"));
    EXPECT_EQ(rows[1].status, LangText("KESH_NotFound"));
    EXPECT_EQ(rows.back().task, "Finished");
    EXPECT_FALSE(summary.anyFailed);
    EXPECT_EQ(RunEndMessage(summary), kSuccessMessage);
}

}  // namespace
