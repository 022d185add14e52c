#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

std::vector<int> gClosed;

// Closing fails the way a real close may: it leaves an error code of its own behind.
void NoisyClose(int value) {
    gClosed.push_back(value);
    SetLastError(ERROR_INVALID_HANDLE);
}
using UniqueNoisy = UniqueAny<NullIsNone<int, NoisyClose>>;

TEST(Handles, CloseKeepsTheCallersLastError) {
    gClosed.clear();
    {
        UniqueNoisy a(7);
        SetLastError(ERROR_ACCESS_DENIED);  // the failure the caller is about to report
        a.reset();
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        UniqueNoisy b(8);
        SetLastError(ERROR_SHARING_VIOLATION);
    }  // b closes on the way out
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(gClosed, (std::vector<int>{7, 8}));
}

TEST(Handles, EachOwnedValueClosesOnceAndNoneNever) {
    gClosed.clear();
    {
        UniqueNoisy none;
        UniqueNoisy a(1);
        UniqueNoisy b(std::move(a));  // a gives it up
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        UniqueNoisy c(2);
        c = std::move(b);  // 2 closes here, 1 moves on
        EXPECT_EQ(gClosed, (std::vector<int>{2}));
        UniqueNoisy d(3);
        EXPECT_EQ(d.release(), 3);  // released: the caller owns it now
    }
    EXPECT_EQ(gClosed, (std::vector<int>{2, 1}));
}

TEST(Handles, FileHandleTakesInvalidAndNullAsNoneAndReallyCloses) {
    EXPECT_FALSE(UniqueFileHandle());
    EXPECT_FALSE(UniqueFileHandle(nullptr));
    EXPECT_FALSE(UniqueFind());
    const std::string path = JoinPath(ExeFolder(), "handles_test.bin");
    ASSERT_TRUE(vt::WriteFileBytes(path, "x"));
    auto openAlone = [&] {
        return UniqueFileHandle(
            CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    UniqueFileHandle first = openAlone();
    ASSERT_TRUE(first);
    EXPECT_FALSE(openAlone());  // held without sharing
    first.reset();
    EXPECT_TRUE(openAlone());
    DeleteFileW(Widen(path).c_str());
}

}  // namespace
