#pragma once
// The window's skin: the pictures of the side bar (the image list ImageList1, by key) and the browser
// icons of the browser page. They are drawn once, on first use, and live as long as the program.
#include <windows.h>

#include <string>

namespace vl {

// The side bar's pictures: "main1"/"main2", "winHistory1"/"winHistory2", "IE1"/"IE2", "Option1"/"Option2",
// "Plugin1"/"Plugin2", "help1"/"help2" (1 normal, 2 under the pointer). nullptr for any other key.
HBITMAP SkinImage(const std::string& key);
inline constexpr int kSkinImageSize = 36;

enum class BrowserMark { InternetExplorer, Mozilla, Chrome, Opera, Edge };
// A browser's small picture (kBrowserMarkSize square) on the given background.
HBITMAP BrowserImage(BrowserMark browser);
inline constexpr int kBrowserMarkSize = 20;

// Colours the frame and the pages share.
inline constexpr COLORREF kHighlightColor = RGB(33, 130, 209);
inline constexpr COLORREF kSideBarColor = RGB(214, 230, 247);
inline constexpr COLORREF kHeadingColor = RGB(16, 72, 140);
HBRUSH SolidBrush(COLORREF color);  // shared, never destroyed

}  // namespace vl
