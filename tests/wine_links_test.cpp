// The test support's links are made by host tools; starting one must leave this process's handles alone.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Text.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

namespace {

// Eight rounds of making and removing a folder link and a file link; after each round, a key
// opened before the loop and HKEY_CURRENT_USER itself must still answer.
TEST(WineLinks, MakingAndRemovingLinksLeavesTheProcessHandlesOpen) {
    const std::string base = "C:\\velloran-links";
    // ERROR_ALREADY_EXISTS counts as success, so a folder left by an earlier run does not fail the
    // test.
    ASSERT_TRUE(CreateDirectoryW(vl::Widen(base).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryW(vl::Widen(base + "\\target").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(vt::WriteFileBytes(base + "\\target\\file.txt", "target"));
    HKEY before = nullptr;
    // This key is opened before any link is made, so a handle lost while a host tool runs shows up
    // as a failed write later.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VelloranLinksTest", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &before, nullptr),
              ERROR_SUCCESS);
    for (int i = 0; i < 8; ++i) {
        const std::string folderLink = base + "\\folder-link" + std::to_string(i);
        const std::string fileLink = base + "\\file-link" + std::to_string(i) + ".txt";
        ASSERT_TRUE(vt::MakeFolderLink(base + "\\target", folderLink));
        ASSERT_TRUE(vt::MakeFileLink(base + "\\target\\file.txt", fileLink));
        ASSERT_TRUE(vt::RemoveLink(folderLink));
        ASSERT_TRUE(vt::RemoveLink(fileLink));
        // The process's cached HKEY_CURRENT_USER and a key opened before still answer.
        const DWORD one = 1;
        // Writing through the earlier handle shows it is still open; the round number tells which
        // repetition lost it.
        ASSERT_EQ(RegSetValueExW(before, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
                  ERROR_SUCCESS)
            << "round " << i;
        HKEY again = nullptr;
        // Opening the key anew through HKEY_CURRENT_USER checks the process's predefined handle,
        // not only the earlier key.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VelloranLinksTest", 0, KEY_READ, &again), ERROR_SUCCESS)
            << "round " << i;
        RegCloseKey(again);
    }
    // Removing the links must leave the target file's contents in place.
    EXPECT_EQ(vt::ReadFileBytes(base + "\\target\\file.txt"), "target");
    RegCloseKey(before);
    // The key is deleted only after its handle is closed, and its result is not checked.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VelloranLinksTest");
}

}  // namespace
