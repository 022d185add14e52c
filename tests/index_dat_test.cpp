// The index files are blanked in a process that has not used the URL cache: once WinINet opens them it
// holds them open, as the system's own processes do.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "app/RunDriver.h"
#include "browsers/InternetExplorer.h"
#include "cookies/CookieManager.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"

using namespace vl;
using namespace vt;

namespace {

std::string Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
    return Narrow(path);
}

class IndexDat : public ::testing::Test {
protected:
    void SetUp() override {
        cookieIndex = Folder(CSIDL_COOKIES) + "\\index.dat";
        historyIndex = Folder(CSIDL_HISTORY) + "\\index.dat";
        ie5Index = Folder(CSIDL_HISTORY) + "\\History.IE5\\index.dat";
        CreateDirectoryW(Widen(Folder(CSIDL_HISTORY) + "\\History.IE5").c_str(), nullptr);
        for (const std::string* p : {&cookieIndex, &historyIndex, &ie5Index}) DeleteFileW(Widen(*p).c_str());
        DeleteFileW(Widen(CookieManager::KeepListPath()).c_str());
    }
    void TearDown() override { DeleteFileW(Widen(CookieManager::KeepListPath()).c_str()); }

    vt::TestRun run_;

    static std::string Bytes(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
        return s;
    }

    std::string cookieIndex, historyIndex, ie5Index;
};

TEST_F(IndexDat, EachIndexBecomesSpacesOfItsFormerLength) {
    ASSERT_FALSE(LangText("KESH_Obj24").empty());
    ASSERT_TRUE(WriteFileBytes(cookieIndex, Bytes(100)));
    ASSERT_TRUE(WriteFileBytes(historyIndex, ""));
    ASSERT_TRUE(WriteFileBytes(ie5Index, Bytes(3 << 20)));  // more than one write's worth

    BlankIndexDatFiles(run_);

    EXPECT_EQ(ReadFileBytes(cookieIndex), std::string(100, ' '));
    EXPECT_TRUE(PathExists(historyIndex));
    EXPECT_EQ(ReadFileBytes(historyIndex), "");
    EXPECT_EQ(ReadFileBytes(ie5Index), std::string(3 << 20, ' '));
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj24") + LangText("KESH_Stat4"));
    EXPECT_NE(run_.log.Rows()[0].status.find(" @ "), std::string::npos);
}

TEST_F(IndexDat, MissingIndexIsSkippedNotCreated) {
    ASSERT_TRUE(WriteFileBytes(cookieIndex, Bytes(10)));

    BlankIndexDatFiles(run_);

    EXPECT_EQ(ReadFileBytes(cookieIndex), std::string(10, ' '));
    EXPECT_FALSE(PathExists(historyIndex));
    EXPECT_FALSE(PathExists(ie5Index));
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj24") + LangText("KESH_Stat4"));
}

TEST_F(IndexDat, HeldLinkedOrKeptIndexesStayAsTheyAre) {
    // Held open without sharing, as a running browser holds it.
    ASSERT_TRUE(WriteFileBytes(ie5Index, Bytes(64)));
    UniqueFileHandle held(CreateFileW(Widen(ie5Index).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    // A second name of another file: writing through it would change that file too.
    const std::string other = "C:\\velloran\\other.dat";
    ASSERT_TRUE(WriteFileBytes(other, Bytes(32)));
    ASSERT_TRUE(CreateHardLinkW(Widen(historyIndex).c_str(), Widen(other).c_str(), nullptr));
    // A blank cookie index would make the cache forget the kept cookies.
    ASSERT_TRUE(WriteFileBytes(cookieIndex, Bytes(48)));
    ASSERT_TRUE(WriteFileBytes(CookieManager::KeepListPath(), "root@bank[1].txt\r\n"));

    BlankIndexDatFiles(run_);

    held.reset();
    EXPECT_EQ(ReadFileBytes(ie5Index), Bytes(64));
    EXPECT_EQ(ReadFileBytes(other), Bytes(32));
    EXPECT_EQ(ReadFileBytes(cookieIndex), Bytes(48));
    // The held index and the one with a second name were not blanked: each has a failure row, and the item's
    // row says that some of it failed. The kept cookie index is left by choice and has none.
    const auto& rows = run_.log.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].failed);
    EXPECT_EQ(rows[0].task, historyIndex);
    EXPECT_EQ(rows[0].status, LangText("KESH_IdxHardLink"));
    EXPECT_TRUE(rows[1].failed);
    EXPECT_EQ(rows[1].task, ie5Index);
    EXPECT_EQ(rows[1].status, SystemErrorText(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(rows[2].failed);
    EXPECT_EQ(rows[2].task, LangText("KESH_Obj24"));
    EXPECT_EQ(rows[2].status, PartlyFailedText(0, 0, 2));
    DeleteFileW(Widen(historyIndex).c_str());
    DeleteFileW(Widen(other).c_str());
}

TEST_F(IndexDat, KeepListOfBlankLinesKeepsNothing) {
    ASSERT_TRUE(WriteFileBytes(cookieIndex, Bytes(20)));
    ASSERT_TRUE(WriteFileBytes(CookieManager::KeepListPath(), "\r\n   \r\n"));

    BlankIndexDatFiles(run_);

    EXPECT_EQ(ReadFileBytes(cookieIndex), std::string(20, ' '));
}

TEST_F(IndexDat, AbortLeavesEveryIndexAndMarksTheRow) {
    ASSERT_TRUE(WriteFileBytes(cookieIndex, Bytes(20)));
    ASSERT_TRUE(WriteFileBytes(ie5Index, Bytes(30)));
    run_.state.abort = true;

    BlankIndexDatFiles(run_);

    EXPECT_EQ(ReadFileBytes(cookieIndex), Bytes(20));
    EXPECT_EQ(ReadFileBytes(ie5Index), Bytes(30));
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_EQ(run_.log.Rows()[0].task, LangText("KESH_Obj24"));
    EXPECT_EQ(run_.log.Rows()[0].status, LangText("KESH_Stat2"));
}

}  // namespace
