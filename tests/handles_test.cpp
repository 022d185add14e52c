/*
 * Checks the owning wrappers for handles and GDI objects. A generic owner built on a recording
 * close function shows when each value closes, and whether the caller's last error survives the
 * close. Real file handles, GDI objects and device contexts then show that the owners free what
 * they hold. SelectedObject is checked for putting back the object it replaced, even when
 * unwinding from an exception. Repeated DC rounds show the process GDI count stays flat.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// Shared by every test that uses UniqueNoisy, in order of closing, so each such test clears it
// before it starts.
std::vector<int> gClosed;

// Closing fails the way a real close may: it leaves an error code of its own behind.
void NoisyClose(int value) {
    gClosed.push_back(value);
    // Leaving an error code of its own after every close lets the tests tell whether the owner
    // restores the caller's last error around the close.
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

// Trace: 1 moves from a to b, then to c, which closes its 2 first. d's 3 is released and never
// closed. At the scope's end only c still owns something (1), so the list ends {2, 1}.
TEST(Handles, EachOwnedValueClosesOnceAndNoneNever) {
    gClosed.clear();
    {
        // Default-constructed, it holds the null value, which must never reach NoisyClose.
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

// A font of its own for each call, so that what is selected can be told apart.
UniqueFont MakeFont(int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    wcscpy(lf.lfFaceName, L"Arial");
    return UniqueFont(CreateFontIndirectW(&lf));
}

TEST(GdiHolders, SelectedObjectPutsBackWhatItReplacedEvenWhenDrawingThrows) {
    const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_FONT);
    const UniqueFont outer = MakeFont(-12), inner = MakeFont(-20);
    ASSERT_TRUE(outer && inner);
    {
        const SelectedObject first(dc.get(), outer.get());
        EXPECT_TRUE(first);
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), outer.get());
        try {
            const SelectedObject second(dc.get(), inner.get());
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), inner.get());
            throw std::runtime_error("a drawing step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), outer.get()) << "the inner scope gave the outer font back";
        // Nothing to select (a font that could not be made) leaves the DC as it is.
        const SelectedObject none(dc.get(), nullptr);
        EXPECT_FALSE(none);
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), outer.get());
    }
    // first has left scope, so the DC's original font must be selected again.
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), original);
}

TEST(GdiHolders, OwnersDeleteWhatTheyHoldAndReleaseHandsItOver) {
    HGDIOBJ font = nullptr, brush = nullptr, pen = nullptr, bitmap = nullptr, region = nullptr;
    HDC memory = nullptr;
    {
        const UniqueFont f = MakeFont(-12);
        const UniqueBrush b(CreateSolidBrush(RGB(1, 2, 3)));
        const UniquePen p(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
        const UniqueBitmap bm(CreateBitmap(4, 4, 1, 32, nullptr));
        const UniqueRegion r(CreateRectRgn(0, 0, 4, 4));
        const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
        font = f.get(), brush = b.get(), pen = p.get(), bitmap = bm.get(), region = r.get(), memory = dc.get();
        EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
        EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
        EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
        EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
        EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
    }
    // GetObjectType returns 0 for a deleted GDI handle or DC, so all six show that their owners
    // deleted them on leaving scope.
    for (HGDIOBJ gone : {font, brush, pen, bitmap, region, static_cast<HGDIOBJ>(memory)})
        EXPECT_EQ(GetObjectType(gone), 0u) << gone;

    UniqueBrush kept(CreateSolidBrush(RGB(4, 5, 6)));
    const HBRUSH mine = kept.release();
    // After release the owner holds nothing, so this reset deletes nothing and mine stays a live
    // brush that the test must delete itself.
    kept.reset();
    EXPECT_EQ(GetObjectType(mine), static_cast<DWORD>(OBJ_BRUSH)) << "released: the caller owns it now";
    DeleteObject(mine);
}

TEST(GdiHolders, ScopedDCsLeaveTheProcessGdiCountFlat) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    auto round = [&] {
        const WindowDC screen;
        const WindowDC own(window);
        const UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
        const UniqueBitmap canvas(CreateCompatibleBitmap(screen.get(), 8, 8));
        const UniqueFont font = MakeFont(-12);
        const SelectedObject selectedCanvas(memory.get(), canvas.get());
        const SelectedObject selectedFont(memory.get(), font.get());
        TextOutW(memory.get(), 0, 0, L"x", 1);
        BitBlt(own.get(), 0, 0, 8, 8, memory.get(), 0, 0, SRCCOPY);
    };
    // Run once before taking the baseline, so that one-time allocations are not counted as leaks.
    round();  // whatever the first use caches
    const int before = vt::GdiObjectCount();
    {
        // Proves the count notices a single new object, so an unchanged count after 500 rounds
        // means something.
        const UniqueFont probe = MakeFont(-30);
        ASSERT_EQ(vt::GdiObjectCount(), before + 1) << "the count sees a new object";
    }
    for (int i = 0; i < 500; ++i) round();
    const int after = vt::GdiObjectCount();
    EXPECT_EQ(after, before);
    DestroyWindow(window);
}

}  // namespace
