/*
 * Exercises the registry layer against the live HKEY_CURRENT_USER hive. Each fixture test works
 * under one scratch key that is wiped before and after it, and checks results through raw registry
 * calls rather than through the layer itself. Root parsing is checked as pure string work, and
 * writes are checked for the exact type and bytes the system stores. The deleting calls take the
 * run's removals record and are checked for what they leave behind on missing keys, an abort,
 * subkeys with children, blank subkeys, names outside the code page and long value names. A
 * refused subkey deletion is also turned into a failure row in the run's log.
 */
#include <gtest/gtest.h>

#include <shlwapi.h>

#include "core/CleaningLog.h"
#include "core/RunState.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "registry/Registry.h"
#include "support/TestRun.h"

using namespace vl;

namespace {

// Every fixture path hangs under this key, so one recursive delete removes all a test made; the
// delete in SetUp also clears whatever an interrupted earlier run left.
const char* const kBase = "Software\\VelloranRegistryTest";

// Fixture whose helpers read the registry through the plain API, so a check never depends on the
// layer it is checking.
class RegistryLayer : public ::testing::Test {
protected:
    void SetUp() override { SHDeleteKeyA(HKEY_CURRENT_USER, kBase); }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, kBase); }
    // The run the deleting calls work for.
    vt::TestRun run_;
    // Sub("A\\B") gives the base key plus "\\A\\B"; Sub("") ends in a backslash, which the wide
    // open below relies on when it appends a key name.
    static std::string Sub(const std::string& rest) { return std::string(kBase) + "\\" + rest; }
    // Writes REG_SZ values named v0 to v(count-1), each holding "x"; an ASSERT inside this void
    // helper only leaves the helper, not the calling test.
    static void PutValues(const std::string& key, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, key, "v" + std::to_string(i), "x", REG_SZ).Ok());
    }
    // A key that cannot be opened counts as 0 values, so a missing key and an emptied one look
    // alike to this helper.
    static DWORD ValueCount(const std::string& key) {
        UniqueKey k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return 0;
        DWORD values = 0;
        // Only the value-count out-parameter is asked for; every other field is passed as null.
        RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
        return values;
    }
    // Type and raw bytes of a value as the system hands them back.
    static std::pair<DWORD, std::string> RawValue(const std::string& key, const char* name) {
        UniqueKey k;
        // {0, "?"} marks a missing key or value; no stored value has type 0 with these bytes in
        // the tests below.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return {0, "?"};
        DWORD type = 0, size = 0;
        // The first query passes no buffer and only learns type and size; the second one fills a
        // buffer of that size.
        if (RegQueryValueExA(k.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {0, "?"};
        std::string bytes(size, '\0');
        RegQueryValueExA(k.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
        // Trims to the size the second query reported; for REG_SZ that size may include a
        // terminator, which is why the string check below compares through c_str().
        bytes.resize(size);
        return {type, bytes};
    }
};

}  // namespace

// Only full upper-case root names count, and a root needs a following backslash:
// "HKEY_CURRENT_USER" alone fails while "HKEY_DYN_DATA\\" gives that root with an empty subkey.
// Blanks before the root name and before its backslash are dropped. Every failure gives a null
// root and an empty subkey.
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

// REG_BINARY keeps exactly the three text bytes with no terminator, and REG_SZ holds the same text
// when read up to its first NUL.
TEST_F(RegistryLayer, SetValueStoresTheTextWithoutTerminator) {
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("A"), "bin", "abc", REG_BINARY).Ok()) << "SetValue";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("A"), "sz", "abc", REG_SZ).Ok()) << "SetValue";
    auto bin = RawValue(Sub("A"), "bin");
    EXPECT_EQ(bin.first, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bin.second, "abc");  // exactly three bytes
    auto sz = RawValue(Sub("A"), "sz");
    EXPECT_EQ(sz.first, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::string(sz.second.c_str()), "abc");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, Sub("A"), "sz").value_or("?"), "abc");
}

// For each of these types, SetValue reports ERROR_INVALID_PARAMETER, yet the key itself already
// exists afterwards and holds no value.
TEST_F(RegistryLayer, SetValueOfOtherTypesCreatesTheKeyButWritesNothing) {
    for (DWORD type : {REG_DWORD, REG_EXPAND_SZ, REG_MULTI_SZ, REG_NONE}) {
        const RegStatus status = SetValue(HKEY_CURRENT_USER, Sub("Typed"), "v", "1", type);
        EXPECT_EQ(status.error, ERROR_INVALID_PARAMETER) << type;
        // The status names its target as root name, backslash, subkey, comma, value name.
        EXPECT_EQ(status.what, "HKEY_CURRENT_USER\\" + Sub("Typed") + ",v");
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Typed")));
    EXPECT_EQ(ValueCount(Sub("Typed")), 0u);
}

// A null root fails both calls, and neither one leaves anything under HKEY_CURRENT_USER.
TEST_F(RegistryLayer, NoRootChangesNothing) {
    EXPECT_FALSE(SetValue(nullptr, Sub("X"), "v", "1", REG_SZ).Ok());
    EXPECT_FALSE(CreateKey(nullptr, Sub("Y")).Ok());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("X")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Y")));
}

// Deleting a value under a missing key counts as success without creating the key; on an existing
// key, only the named value goes.
TEST_F(RegistryLayer, DeleteValueOnMissingKeyCreatesNothing) {
    EXPECT_TRUE(DeleteValue(run_.removals, HKEY_CURRENT_USER, Sub("Missing"), "v").Ok()) << "DeleteValue";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Missing")));
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("K"), "keep", "1", REG_SZ).Ok()) << "SetValue";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("K"), "drop", "1", REG_SZ).Ok()) << "SetValue";
    EXPECT_TRUE(DeleteValue(run_.removals, HKEY_CURRENT_USER, Sub("K"), "drop").Ok()) << "DeleteValue";
    EXPECT_EQ(ValueCount(Sub("K")), 1u);
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, Sub("K"), "keep").has_value());
}

// Only the key's own values go: the key stays, and so do its child and the child's two values.
TEST_F(RegistryLayer, DeleteAllValuesKeepsTheKeyAndItsSubkeys) {
    PutValues(Sub("Vals"), 5);
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Vals\\Child")).Ok()) << "CreateKey";
    PutValues(Sub("Vals\\Child"), 2);
    EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, Sub("Vals")).Ok()) << "DeleteAllValues";
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Vals")));
    EXPECT_EQ(ValueCount(Sub("Vals")), 0u);
    EXPECT_EQ(ValueCount(Sub("Vals\\Child")), 2u);
}

// With abort set before the calls, both loops remove nothing yet still report Ok, so an abort is
// not a failure.
TEST_F(RegistryLayer, AbortFlagStopsTheLoops) {
    PutValues(Sub("Vals"), 5);
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Keys\\A")).Ok()) << "CreateKey";
    run_.state.abort = true;
    EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, Sub("Vals")).Ok()) << "DeleteAllValues";
    EXPECT_TRUE(DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, Sub("Keys")).Ok()) << "DeleteAllSubkeys";
    EXPECT_EQ(ValueCount(Sub("Vals")), 5u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\A")));
}

TEST_F(RegistryLayer, DeleteAllSubkeysStopsAtTheFirstSubkeyWithSubkeys) {
    // Enumeration order is alphabetical: A goes, B refuses (it has a child), C is never reached.
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Keys\\A")).Ok()) << "CreateKey";
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Keys\\B\\Deep")).Ok()) << "CreateKey";
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Keys\\C")).Ok()) << "CreateKey";
    PutValues(Sub("Keys"), 1);
    // The refusal is the call's outcome, naming the subkey that stayed.
    const RegStatus refused = DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, Sub("Keys"));
    // Keys\\A is deleted first, then Keys\\B is refused, and the call ends there; the value on
    // Keys itself is never touched.
    EXPECT_NE(refused.error, ERROR_SUCCESS);
    EXPECT_EQ(refused.what, "HKEY_CURRENT_USER\\" + Sub("Keys\\B"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\A")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\B\\Deep")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Keys\\C")));
    EXPECT_EQ(ValueCount(Sub("Keys")), 1u);
    // A cleaner turns the refusal into its row.
    EXPECT_TRUE(AddRegistryFailureRow(run_.log, refused));
    ASSERT_EQ(run_.log.Rows().size(), 1u);
    EXPECT_TRUE(run_.log.Rows()[0].failed);
    EXPECT_EQ(run_.log.Rows()[0].task, refused.what);
    EXPECT_EQ(run_.log.Rows()[0].status, SystemErrorText(static_cast<unsigned long>(refused.error)));
    // A default-built status adds no row and returns false.
    EXPECT_FALSE(AddRegistryFailureRow(run_.log, RegStatus{}));
    EXPECT_EQ(run_.log.Rows().size(), 1u);

    // When every subkey is a leaf, all of them go and the parent key stays.
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Leaves\\X")).Ok()) << "CreateKey";
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Leaves\\Y")).Ok()) << "CreateKey";
    EXPECT_TRUE(DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, Sub("Leaves")).Ok()) << "DeleteAllSubkeys";
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves\\X")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Leaves\\Y")));
}

// The whole tree goes, including values two levels down, while a sibling under the same parent
// stays.
TEST_F(RegistryLayer, DeleteKeyTreeRemovesEverythingBelow) {
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Tree\\A\\B\\C")).Ok()) << "CreateKey";
    PutValues(Sub("Tree\\A"), 3);
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Sibling")).Ok()) << "CreateKey";
    EXPECT_TRUE(DeleteKeyTree(run_.removals, HKEY_CURRENT_USER, Sub("Tree")).Ok()) << "DeleteKeyTree";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Tree")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Sibling")));
}

// Empty, blank and backslash-only subkeys must each be a no-op that still reports Ok. Three things
// stand guard: a key under the base, a key this test did not create, and a value at the hive's
// top.
TEST_F(RegistryLayer, AnEmptySubkeyNeverEmptiesAWholeRoot) {
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("Canary")).Ok()) << "CreateKey";
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, "", "VelloranRootValue", "1", REG_SZ).Ok()) << "SetValue";
    for (const char* empty : {"", " ", "\\", " \\ "}) {
        EXPECT_TRUE(DeleteKeyTree(run_.removals, HKEY_CURRENT_USER, empty).Ok()) << "DeleteKeyTree";
        EXPECT_TRUE(DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, empty).Ok()) << "DeleteAllSubkeys";
        EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, empty).Ok()) << "DeleteAllValues";
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Canary")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Wine"));
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, "", "VelloranRootValue").has_value());
    // The top-level value lies outside the base key, so TearDown would not remove it; it is
    // deleted here.
    EXPECT_TRUE(DeleteValue(run_.removals, HKEY_CURRENT_USER, "", "VelloranRootValue").Ok()) << "DeleteValue";
}

// Names outside the code page (Cyrillic, Chinese) reach the system whole. Through the code page they would turn
// into question marks and name another key: the canary "??????" stands where "Журнал" would land.
TEST_F(RegistryLayer, NamesOutsideTheCodePageAreTheKeysThemselves) {
    const std::string journal = "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB";  // Журнал
    const std::string record = "\xE8\xA8\x98\xE9\x8C\xB2";                           // 記録
    const std::string value = "\xE5\x90\x8D\xE5\x89\x8D";                            // 名前
    // If names went through the code page, the deletes below would hit these question-mark
    // canaries; the last two checks prove they survive.
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub("??????\\Canary")).Ok());
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("??????"), "??", "canary", REG_SZ).Ok());
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub(journal), value, "\xD0\xB4\xD0\xB0", REG_SZ).Ok());  // да
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub(journal), "Caf\xC3\xA9", "d\xC3\xA9j\xC3\xA0", REG_SZ).Ok());
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, Sub(journal + "\\" + record)).Ok());

    // Read back through the wide API on its own, not through the layer.
    UniqueKey k;
    // Builds the wide key name on its own, appended to Sub(""), whose trailing backslash separates
    // the two parts.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Widen(Sub("")) + L"\u0416\u0443\u0440\u043D\u0430\u043B").c_str(), 0,
                            KEY_READ, k.put()),
              ERROR_SUCCESS);
    wchar_t data[16] = {};
    // 16 wide chars make 32 bytes; offering only 30 keeps the last element zero, so the wstring
    // below always ends even if the stored data lacks a terminator.
    DWORD size = sizeof data - sizeof(wchar_t);
    ASSERT_EQ(RegQueryValueExW(k.get(), L"\u540D\u524D", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(data), L"\u0434\u0430");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, Sub(journal), value).value_or("?"), "\xD0\xB4\xD0\xB0");
    // Releases the handle before the deleting calls work on the same key.
    k.reset();

    // Subkeys, one value, the remaining values, then the tree go in turn, and each step is checked
    // through the same non-ASCII names.
    EXPECT_TRUE(DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, Sub(journal)).Ok());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub(journal + "\\" + record)));
    EXPECT_TRUE(DeleteValue(run_.removals, HKEY_CURRENT_USER, Sub(journal), value).Ok());
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, Sub(journal), value).has_value());
    EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, Sub(journal)).Ok());
    EXPECT_EQ(ValueCount(Sub(journal)), 0u);
    EXPECT_TRUE(DeleteKeyTree(run_.removals, HKEY_CURRENT_USER, Sub(journal)).Ok());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub(journal)));

    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("??????\\Canary")));
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, Sub("??????"), "??").value_or(""), "canary");
}

// A value name longer than 255 characters neither ends the walk nor stays behind.
TEST_F(RegistryLayer, LongValueNamesGoWithTheRest) {
    // 300 characters is past 255; the short names around it show that the walk neither stops at it
    // nor leaves it.
    const std::string longName(300, 'n');
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("Long"), "a", "1", REG_SZ).Ok());
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("Long"), longName, "1", REG_SZ).Ok());
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, Sub("Long"), "z", "1", REG_SZ).Ok());
    EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, Sub("Long")).Ok());
    EXPECT_EQ(ValueCount(Sub("Long")), 0u);
}

// On a missing key, each of the four deleting calls is Ok, and none of them creates the key.
TEST_F(RegistryLayer, WhatIsNotThereIsNothingToDo) {
    EXPECT_TRUE(DeleteKeyTree(run_.removals, HKEY_CURRENT_USER, Sub("None")).Ok());
    EXPECT_TRUE(DeleteAllValues(run_.removals, HKEY_CURRENT_USER, Sub("None")).Ok());
    EXPECT_TRUE(DeleteAllSubkeys(run_.removals, HKEY_CURRENT_USER, Sub("None")).Ok());
    EXPECT_TRUE(DeleteValue(run_.removals, HKEY_CURRENT_USER, Sub("None"), "v").Ok());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("None")));
}
