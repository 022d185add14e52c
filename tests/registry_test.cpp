#include <gtest/gtest.h>

#include "registry/Registry.h"

using namespace vl;

TEST(ParseRegistryRoot, RootNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* path;
        HKEY root;
        const char* subkey;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X", HKEY_CURRENT_USER, "Software\\X"},
        {"  HKEY_LOCAL_MACHINE \\Software", HKEY_LOCAL_MACHINE, "Software"},
        {"hkey_current_user\\Software", nullptr, ""},
        {"HKEY_CURRENT_USER", nullptr, ""},
        {"HKEY_DYN_DATA\\", HKEY_DYN_DATA, ""},
        {"HKCU\\Software", nullptr, ""},
    };
    for (const auto& c : cases) {
        ParsedRegistryPath p = ParseRegistryRoot(c.path);
        EXPECT_EQ(p.root, c.root) << c.path;
        EXPECT_EQ(p.subkey, c.subkey) << c.path;
    }
}
