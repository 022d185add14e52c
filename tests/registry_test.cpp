#include <gtest/gtest.h>

#include <shlwapi.h>

#include "core/RunState.h"
#include "platform/Handles.h"
#include "registry/Registry.h"

using namespace vl;

namespace {

const char* const kBase = "Software\\VelloranRegistryTest";

class RegistryLayer : public ::testing::Test {
protected:
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
        vl::Run() = RunState{};
    }
    void TearDown() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
        vl::Run() = RunState{};
    }
    static std::string Sub(const std::string& rest) { return std::string(kBase) + "\\" + rest; }
    static void PutValues(const std::string& key, int count) {
        for (int i = 0; i < count; ++i) SetValue(HKEY_CURRENT_USER, key, "v" + std::to_string(i), "x", REG_SZ);
    }
    static DWORD ValueCount(const std::string& key) {
        UniqueKey k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return 0;
        DWORD values = 0;
        RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
        return values;
    }
    // Type and raw bytes of a value as the system hands them back.
    static std::pair<DWORD, std::string> RawValue(const std::string& key, const char* name) {
        UniqueKey k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return {0, "?"};
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(k.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {0, "?"};
        std::string bytes(size, '\0');
        RegQueryValueExA(k.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
        bytes.resize(size);
        return {type, bytes};
    }
};

}  // namespace

TEST(ParseRegistryRoot, RootNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* path;
        HKEY root;
        const char* subkey;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X", HKEY_CURRENT_USER, "Software\\X"},
        {"  HKEY_LOCAL_MACHINE \\Software", HKEY_LOCAL_MACHINE, "Software"},
        {"HKEY_CLASSES_ROOT\\.txt\\A\\B", HKEY_CLASSES_ROOT, ".txt\\A\\B"},
        {"hkey_current_user\\Software", nullptr, ""},
        {"HKEY_CURRENT_USER", nullptr, ""},
        {"HKEY_DYN_DATA\\", HKEY_DYN_DATA, ""},
        {"HKCU\\Software", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        ParsedRegistryPath p = ParseRegistryRoot(c.path);
        EXPECT_EQ(p.root, c.root) << c.path;
        EXPECT_EQ(p.subkey, c.subkey) << c.path;
    }
}

TEST_F(RegistryLayer, SetValueStoresTheTextWithoutTerminator) {
    SetValue(HKEY_CURRENT_USER, Sub("A"), "bin", "abc", REG_BINARY);
    SetValue(HKEY_CURRENT_USER, Sub("A"), "sz", "abc", REG_SZ);
    auto bin = RawValue(Sub("A"), "bin");
    EXPECT_EQ(bin.first, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bin.second, "abc");  // exactly three bytes
    auto sz = RawValue(Sub("A"), "sz");
    EXPECT_EQ(sz.first, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::string(sz.second.c_str()), "abc");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, Sub("A"), "sz").value_or("?"), "abc");
}

TEST_F(RegistryLayer, SetValueOfOtherTypesCreatesTheKeyButWritesNothing) {
    for (DWORD type : {REG_DWORD, REG_EXPAND_SZ, REG_MULTI_SZ, REG_NONE}) {
        SetValue(HKEY_CURRENT_USER, Sub("Typed"), "v", "1", type);
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Typed")));
    EXPECT_EQ(ValueCount(Sub("Typed")), 0u);
}

TEST_F(RegistryLayer, NoRootChangesNothing) {
    SetValue(nullptr, Sub("X"), "v", "1", REG_SZ);
    CreateKey(nullptr, Sub("Y"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("X")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Y")));
}

TEST_F(RegistryLayer, DeleteValueOnMissingKeyCreatesNothing) {
    DeleteValue(HKEY_CURRENT_USER, Sub("Missing"), "v");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Missing")));
    SetValue(HKEY_CURRENT_USER, Sub("K"), "keep", "1", REG_SZ);
    SetValue(HKEY_CURRENT_USER, Sub("K"), "drop", "1", REG_SZ);
    DeleteValue(HKEY_CURRENT_USER, Sub("K"), "drop");
    EXPECT_EQ(ValueCount(Sub("K")), 1u);
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, Sub("K"), "keep").has_value());
}

TEST_F(RegistryLayer, DeleteAllValuesKeepsTheKeyAndItsSubkeys) {
    PutValues(Sub("Vals"), 5);
    CreateKey(HKEY_CURRENT_USER, Sub("Vals\\Child"));
    PutValues(Sub("Vals\\Child"), 2);
    DeleteAllValues(HKEY_CURRENT_USER, Sub("Vals"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Vals")));
    EXPECT_EQ(ValueCount(Sub("Vals")), 0u);
    EXPECT_EQ(ValueCount(Sub("Vals\\Child")), 2u);
}

TEST_F(RegistryLayer, AbortFlagStopsTheLoops) {
    PutValues(Sub("Vals"), 5);
    CreateKey(HKEY_CURRENT_USER, Sub("Keys\\A"));
    vl::Run().abort = true;
    DeleteAllValues(HKEY_CURRENT_USER, Sub("Vals"));
    DeleteAllSubkeys(HKEY_CURRENT_USER, Sub("Keys"));
    EXPECT_EQ(ValueCount(Sub("Vals")), 5u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\A")));
}

TEST_F(RegistryLayer, DeleteAllSubkeysStopsAtTheFirstSubkeyWithSubkeys) {
    // Enumeration order is alphabetical: A goes, B refuses (it has a child), C is never reached.
    CreateKey(HKEY_CURRENT_USER, Sub("Keys\\A"));
    CreateKey(HKEY_CURRENT_USER, Sub("Keys\\B\\Deep"));
    CreateKey(HKEY_CURRENT_USER, Sub("Keys\\C"));
    PutValues(Sub("Keys"), 1);
    DeleteAllSubkeys(HKEY_CURRENT_USER, Sub("Keys"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\A")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\B\\Deep")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\C")));
    EXPECT_EQ(ValueCount(Sub("Keys")), 1u);

    CreateKey(HKEY_CURRENT_USER, Sub("Leaves\\X"));
    CreateKey(HKEY_CURRENT_USER, Sub("Leaves\\Y"));
    DeleteAllSubkeys(HKEY_CURRENT_USER, Sub("Leaves"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves\\X")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves\\Y")));
}

TEST_F(RegistryLayer, DeleteKeyTreeRemovesEverythingBelow) {
    CreateKey(HKEY_CURRENT_USER, Sub("Tree\\A\\B\\C"));
    PutValues(Sub("Tree\\A"), 3);
    CreateKey(HKEY_CURRENT_USER, Sub("Sibling"));
    DeleteKeyTree(HKEY_CURRENT_USER, Sub("Tree"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Tree")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Sibling")));
}

TEST_F(RegistryLayer, AnEmptySubkeyNeverEmptiesAWholeRoot) {
    CreateKey(HKEY_CURRENT_USER, Sub("Canary"));
    SetValue(HKEY_CURRENT_USER, "", "VelloranRootValue", "1", REG_SZ);
    for (const char* empty : {"", " ", "\\", " \\ "}) {
        DeleteKeyTree(HKEY_CURRENT_USER, empty);
        DeleteAllSubkeys(HKEY_CURRENT_USER, empty);
        DeleteAllValues(HKEY_CURRENT_USER, empty);
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Canary")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Wine"));
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, "", "VelloranRootValue").has_value());
    DeleteValue(HKEY_CURRENT_USER, "", "VelloranRootValue");
}

TEST_F(RegistryLayer, NamesOutsideAsciiRoundTripThroughTheCodePage) {
    // Windows-1252 has these letters, so the code-page conversion keeps them.
    SetValue(HKEY_CURRENT_USER, Sub("Caf\xC3\xA9"), "na\xC3\xAFve", "d\xC3\xA9j\xC3\xA0", REG_SZ);
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, Sub("Caf\xC3\xA9"), "na\xC3\xAFve").value_or("?"),
              "d\xC3\xA9j\xC3\xA0");
}
