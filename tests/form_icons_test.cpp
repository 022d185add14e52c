// SetFormIcons: the program's icon "AAA" on a window and, when asked, on the top of its owner chain.
#include "ui/FormIcons.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

HICON Icon(HWND hwnd, WPARAM which) { return reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0)); }

HWND Popup(HWND owner) {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
}

TEST(FormIcons, TheProgramsIconGoesToTheWindowAndItsTopOwner) {
    // The program beside the tests carries the resource.
    HMODULE program = LoadLibraryExW(L"C:\\velloran\\Velloran.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(program);
    HWND top = Popup(nullptr), middle = Popup(top), window = Popup(middle), alone = Popup(nullptr);
    ASSERT_TRUE(top && middle && window && alone);

    vl::SetFormIcons(window, L"AAA", true, program);
    for (HWND hwnd : {window, top}) {
        EXPECT_TRUE(Icon(hwnd, ICON_BIG));
        EXPECT_TRUE(Icon(hwnd, ICON_SMALL));
    }
    EXPECT_FALSE(Icon(middle, ICON_BIG)) << "only the top of the chain";
    EXPECT_NE(Icon(window, ICON_BIG), Icon(window, ICON_SMALL)) << "each at its own size";

    vl::SetFormIcons(alone, L"AAA", false, program);
    EXPECT_TRUE(Icon(alone, ICON_BIG));

    // A resource that is not there takes no icon away.
    const HICON before = Icon(window, ICON_BIG);
    vl::SetFormIcons(window, L"NOSUCHICON", true, program);
    EXPECT_EQ(Icon(window, ICON_BIG), before);
    EXPECT_TRUE(Icon(top, ICON_SMALL));

    for (HWND hwnd : {window, middle, top, alone}) DestroyWindow(hwnd);
    FreeLibrary(program);
}

}  // namespace
