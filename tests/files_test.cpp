#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

using namespace vl;

namespace {

// Full paths keep their names as given unless a "." or ".." part (or a doubled separator) needs the system
// to resolve them; what is not a full path is passed on.
TEST(ApiPath, KeepsNamesAsGivenAndResolvesOnlyDotParts) {
    struct Case {
        const char* path;
        const wchar_t* api;
    } cases[] = {
        {"C:\\profile\\Visited.", L"\\\\?\\C:\\profile\\Visited."},
        {"C:\\profile\\Top Sites ", L"\\\\?\\C:\\profile\\Top Sites "},
        {"C:/profile/cache/", L"\\\\?\\C:\\profile\\cache\\"},
        {"\\\\?\\C:\\profile\\x.", L"\\\\?\\C:\\profile\\x."},
        {"\\\\server\\share\\x ", L"\\\\?\\UNC\\server\\share\\x "},
        {"C:\\a\\.\\b", L"\\\\?\\C:\\a\\b"},
        {"C:\\a\\..\\b", L"\\\\?\\C:\\b"},
        {"C:\\a\\\\b", L"\\\\?\\C:\\a\\b"},
        {"C:\\a\\..", L"\\\\?\\C:\\"},
        {"relative\\x.", L"relative\\x."},
        {"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ApiPath(c.path), std::wstring(c.api)) << c.path;
}

TEST(ListFolder, AnEmptyPathListsNothing) {
    std::vector<DirEntry> entries;
    EXPECT_EQ(ListFolder("", entries), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_TRUE(entries.empty());
}

}  // namespace
