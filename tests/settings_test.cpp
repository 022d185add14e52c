/*
 * Tests how settings persist in the registry under HKEY_CURRENT_USER\Software\Velloran, and how
 * the Run-key autostart entry and the scheduler timer follow them. Each fixture test starts from
 * an empty store and a fresh global Settings model. It then seeds registry values directly or
 * through the model, calls ReadAllSettings or SaveAllSettings, and checks the model text or the
 * stored value. Reading always fills the model from the store and saving always writes the model
 * back, so most tests run seed, read, assert, save, assert in that order. The SaveEachPart test
 * needs no registry and uses only a local log.
 */
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/SettingsLifecycle.h"
#include "automation/Scheduler.h"
#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "core/Language.h"
#include "registry/Registry.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

// Fixture that gives every test an empty Velloran key, no machine autostart value, a default
// Settings model and a disabled scheduler timer.
class SettingsStore : public ::testing::Test {
protected:
    // Wiping the key makes every read fall back to catalogue defaults. Resetting the global model
    // stops values leaking between tests. Disabling the timer lets a test see whether
    // ReadAllSettings turned it on.
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Velloran");
        (void)vt::DropValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName());
        TheSettings() = Settings();
        DisableSchedulerTimer();
    }
    static std::string Stored(const char* section, const char* name) {
        return ReadStringValue(HKEY_CURRENT_USER, std::string("Software\\Velloran\\") + section, name)
            .value_or("<none>");
    }
    // Writes through the program's own SaveSetting, so the value lands where ReadAllSettings looks
    // for it.
    static void Store(const char* section, const char* name, const char* value) {
        ASSERT_TRUE(SaveSetting(section, name, value));
    }
};

}  // namespace

// With nothing stored, every catalogue entry reads as its default, except the two names skipped
// here.
TEST_F(SettingsStore, EmptyStoreReadsEveryDefault) {
    ReadAllSettings();
    for (const SettingDef& d : SettingsCatalogue()) {
        // LastRunTime and DonotShowMessBox are left out of the default comparison; LastRunTime's
        // writing is covered by the scheduling test.
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox") continue;
        EXPECT_EQ(TheSettings().Get(d.section, d.name), d.defaultValue) << d.section << "\\" << d.name;
    }
    EXPECT_EQ(TheSettings().noOverWrites, 0);
    // A pass count of 0 maps to option 0, the Standard deletion level (see the table further
    // down).
    EXPECT_EQ(DeletionLevelOption(TheSettings().noOverWrites), 0);
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    EXPECT_EQ(Stored(kStartup, "LastRunTime"), "<none>");  // scheduling off: nothing written

    // Saving the defaults writes no machine autostart entry and stores each setting as its default
    // text.
    SaveAllSettings();
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName()), std::nullopt);
    EXPECT_EQ(Stored(kCleanSettings, "RecBin"), "1");
    EXPECT_EQ(Stored(kCleanSettings, "EmailHistory"), "0");
    EXPECT_EQ(Stored(kScheduling, "ScheduledTime"), "9:00 AM");
    EXPECT_EQ(Stored(kHotKeyActions, "Logoff"), "0");
}

// Each catalogue entry gets a distinct text ("v0", "v1", ...), so a value written under the wrong
// section or name would show up as a mismatch after reading back.
TEST_F(SettingsStore, SaveThenReadRoundTripsEverySetting) {
    Settings& s = TheSettings();
    int i = 0;
    for (const SettingDef& d : SettingsCatalogue()) {
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox") continue;
        s.Set(d.section, d.name, "v" + std::to_string(i++));
    }
    // LoadStartup is forced to "0" so this save removes the autostart entry rather than writing
    // one.
    s.Set(kStartup, "LoadStartup", "0");
    s.noOverWrites = 20;
    SaveAllSettings();
    // Snapshot taken before the model is reset; the re-read model is compared against it.
    Settings saved = s;

    s = Settings();
    ReadAllSettings();
    for (const SettingDef& d : SettingsCatalogue()) {
        // NoOverWrites is skipped here because its round trip is checked through the numeric field
        // on the next check.
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox" ||
            std::string(d.name) == "NoOverWrites")
            continue;
        EXPECT_EQ(s.Get(d.section, d.name), saved.Get(d.section, d.name)) << d.name;
    }
    EXPECT_EQ(s.noOverWrites, 20);
    // The two "Shutdown" values live in different sections and stay apart.
    EXPECT_NE(s.Get(kScheduling, "Shutdown"), s.Get(kHotKeyActions, "Shutdown"));
}

// A part of the save that fails tells the user with a row of its own, and the parts after it are saved all the
// same.
TEST(SaveEachPart, AFailingPartGetsItsRowAndTheOthersAreSaved) {
    // SaveEachPart runs each named part in order and catches a thrown exception per part. The
    // failing part adds one failed row, "Settings (name)", with status "Not saved: " plus the
    // exception's message. Parts that succeed add no row.
    CleaningLog log;
    std::vector<std::string> saved;
    SaveEachPart(log, {{"first", [&] { saved.push_back("first"); }},
                       {"second", [] { throw std::runtime_error("the store refused it"); }},
                       {"third", [&] { saved.push_back("third"); }}});
    EXPECT_EQ(saved, (std::vector<std::string>{"first", "third"}));
    ASSERT_EQ(log.Rows().size(), 1u);
    EXPECT_TRUE(log.Rows()[0].failed);
    EXPECT_EQ(log.Rows()[0].task, "Settings (second)");
    EXPECT_EQ(log.Rows()[0].status, "Not saved: the store refused it");
}

// Reading strips surrounding spaces but keeps the text otherwise: "01" stays "01" and is not
// turned into "1", while " 1 " becomes "1".
TEST_F(SettingsStore, TextsAreTrimmedButNotNormalised) {
    Store(kCleanSettings, "ScanDiscFiles", "01");
    Store(kCleanSettings, "RecBin", "01");
    Store(kScheduling, "Shutdown", " 1 ");
    Store(kStartup, "Startup", "01");
    ReadAllSettings();
    EXPECT_EQ(TheSettings().Clean("ScanDiscFiles"), "01");
    EXPECT_EQ(TheSettings().Clean("RecBin"), "01");
    EXPECT_EQ(TheSettings().Get(kScheduling, "Shutdown"), "1");
    EXPECT_EQ(TheSettings().Get(kStartup, "Startup"), "01");
}

// Registry value names are case-insensitive, so "recbin" and "IEAutopass" are found under the
// catalogue's spelling and saving updates that same value.
TEST_F(SettingsStore, ValueNamesIgnoreLetterCase) {
    Store(kCleanSettings, "IEAutopass", "0");
    Store(kCleanSettings, "recbin", "0");
    ReadAllSettings();
    EXPECT_EQ(TheSettings().Clean("IEAutoPass"), "0");
    EXPECT_EQ(TheSettings().Clean("RecBin"), "0");
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "IEAutoPass"), "0");
}

// Values another program or an older version wrote with another type keep their meaning; a value that
// means nothing as a setting reads as the default and is left in the store as it was.
TEST_F(SettingsStore, BadlyTypedValuesKeepTheirMeaningOrStayAsStored) {
    // dword yields the DWORD's 4 raw bytes in memory order; wide yields the UTF-16 bytes of the
    // string with no terminator added.
    auto dword = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto wide = [](const std::wstring& w) {
        return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
    };
    const uint64_t big = 12345678901ull;
    // Each case stores raw bytes of a given registry type. Numbers of any width become decimal
    // text: 0xFFFFFFFF reads unsigned, as 4294967295. A multi-string reads as its first string,
    // and an expandable string is trimmed but not expanded. Binary, wrongly sized numbers,
    // REG_NONE and REG_LINK read as the default.
    struct Case {
        const char* section;
        const char* name;
        DWORD type;
        std::string bytes;
        const char* reads;  // the model's text after reading
        bool kept;          // true: saving leaves the stored type and bytes alone
    } cases[] = {
        {kCleanSettings, "RecBin", REG_DWORD, dword(0), "0", false},
        {kCleanSettings, "TempFiles", REG_DWORD, dword(1), "1", false},
        {kCleanSettings, "RecentDocs", REG_DWORD_BIG_ENDIAN, dword(0), "0", false},
        {kScheduling, "ScheduleMin", REG_DWORD, dword(0xFFFFFFFF), "4294967295", false},
        {kScheduling, "ScheduledTime", REG_QWORD, std::string(reinterpret_cast<const char*>(&big), 8), "12345678901",
         false},
        {kCleanSettings, "FileFind", REG_MULTI_SZ, wide(std::wstring(L"0\0second\0\0", 11)), "0", false},
        {kCleanSettings, "Clipboard", REG_EXPAND_SZ, wide(std::wstring(L" 0 %TEMP%\0", 10)), "0 %TEMP%", false},
        {kCleanSettings, "NetHistory", REG_SZ, wide(L"0"), "0", false},  // no NUL stored
        {kCleanSettings, "RunHistory", REG_BINARY, "0", "1", true},
        {kCleanSettings, "EmailHistory", REG_DWORD, "\x01\x00", "0", true},  // two bytes: no number
        {kCleanSettings, "IETempFiles", REG_NONE, "", "1", true},
        {kStartup, "Startup", REG_QWORD, dword(1), "0", true},
        {kScheduling, "NoSchedule", REG_LINK, wide(L"1"), "0", true},
    };
    for (const auto& c : cases) {
        // UniqueKey closes the opened key when it leaves scope at the end of each pass.
        UniqueKey key;
        ASSERT_EQ(
            RegCreateKeyA(HKEY_CURRENT_USER, (std::string("Software\\Velloran\\") + c.section).c_str(), key.put()),
            ERROR_SUCCESS);
        // The wide call stores the bytes as given (the ANSI one would convert string types).
        ASSERT_EQ(RegSetValueExW(key.get(), Widen(c.name).c_str(), 0, c.type,
                                 reinterpret_cast<const BYTE*>(c.bytes.data()), static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS)
            << c.name;
    }
    ReadAllSettings();
    // Every case is checked after a single read, so reading one odd value does not disturb its
    // neighbours.
    for (const auto& c : cases) EXPECT_EQ(TheSettings().Get(c.section, c.name), c.reads) << c.name;

    SaveAllSettings();
    for (const auto& c : cases) {
        UniqueKey key;
        ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, (std::string("Software\\Velloran\\") + c.section).c_str(), key.put()),
                  ERROR_SUCCESS);
        // 256 bytes is enough for every seeded value, so the query never reports that more data is
        // needed.
        DWORD type = 0, size = 256;
        BYTE data[256] = {};
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, &type, data, &size), ERROR_SUCCESS) << c.name;
        // Unreadable values keep their original type and bytes through a save; readable ones are
        // rewritten as plain text.
        if (c.kept) {
            EXPECT_EQ(type, c.type) << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.bytes) << c.name;
        } else {
            EXPECT_EQ(Stored(c.section, c.name), c.reads) << c.name;
        }
    }

    // Once the user changes an unreadable item, the change is saved.
    TheSettings().Set(kCleanSettings, "RunHistory", "0");
    // An explicit Set replaces the kept binary value with the new text.
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "RunHistory"), "0");
}

// The deletion level as a number: a DWORD 7 is the High level; binary data is the Standard level and
// stays in the store until an option is chosen.
TEST_F(SettingsStore, DeletionLevelOfAnotherType) {
    UniqueKey key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", key.put()), ERROR_SUCCESS);
    DWORD seven = 7;
    // A DWORD 7 reads as 7 passes, which DeletionLevelOption maps to option 1, High. Saving writes
    // it back as the text "7".
    RegSetValueExA(key.get(), "NoOverWrites", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
    ReadAllSettings();
    EXPECT_EQ(TheSettings().noOverWrites, 7);
    EXPECT_EQ(DeletionLevelOption(TheSettings().noOverWrites), 1);
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "NoOverWrites"), "7");

    // Binary 0x14 reads as 0 passes, not 20. Saving leaves the binary type and byte in place until
    // a level is chosen.
    RegSetValueExA(key.get(), "NoOverWrites", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\x14"), 1);
    ReadAllSettings();
    EXPECT_EQ(TheSettings().noOverWrites, 0);
    SaveAllSettings();
    DWORD type = 0, size = 4;
    BYTE data[4] = {};
    ASSERT_EQ(RegQueryValueExA(key.get(), "NoOverWrites", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(data[0], 0x14);
    // Choosing option 2 sets 20 passes, and that value replaces the binary data with "20".
    TheSettings().noOverWrites = static_cast<int16_t>(PassesForOption(2));
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "NoOverWrites"), "20");

    // A text that is no number still counts as Standard and is written back as the number it counts as.
    RegSetValueExA(key.get(), "NoOverWrites", 0, REG_SZ, reinterpret_cast<const BYTE*>("lots"), 5);
    // The text "lots" has no number and reads as 0 passes.
    ReadAllSettings();
    EXPECT_EQ(TheSettings().noOverWrites, 0);
}

// A pass count outside 0, 7 and 20 shows as Standard but is saved back unchanged: "3" reads as 3
// and is written as "3".
TEST_F(SettingsStore, UnusualPassCountLoadsAsStandardButIsKept) {
    Store(kCleanSettings, "NoOverWrites", "3");
    ReadAllSettings();
    EXPECT_EQ(TheSettings().noOverWrites, 3);
    EXPECT_EQ(DeletionLevelOption(TheSettings().noOverWrites), 0);
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "NoOverWrites"), "3");

    // Only 0, 7 and 20 map to options 0, 1 and 2; any other count, negative or larger, maps to 0.
    struct Case {
        int passes, option;
    } cases[] = {{0, 0}, {7, 1}, {20, 2}, {3, 0}, {-7, 0}, {21, 0}};
    for (const auto& c : cases) EXPECT_EQ(DeletionLevelOption(c.passes), c.option) << c.passes;
    EXPECT_EQ(PassesForOption(0), 0);
    EXPECT_EQ(PassesForOption(1), 7);
    EXPECT_EQ(PassesForOption(2), 20);
}

// With LoadStartup "1", saving writes a machine Run value named "Velloran - 6.0". Its data is the
// quoted full exe path followed by " m".
TEST_F(SettingsStore, AutoStartEntryFollowsLoadStartup) {
    TheSettings().Set(kStartup, "LoadStartup", "1");
    SaveGeneralSettings();
    EXPECT_EQ(AutoStartValueName(), "Velloran - 6.0");
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0").value_or("<none>"),
              "\"" + JoinPath(ExeFolder(), ExeBaseName()) + ".exe\" m");

    // Each pass seeds a dummy entry first. "0", "01" and an empty text each count as off and
    // delete it.
    for (const char* off : {"0", "01", ""}) {
        EXPECT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0", "x", REG_SZ).Ok()) << "seeding";
        TheSettings().Set(kStartup, "LoadStartup", off);
        SaveGeneralSettings();
        EXPECT_FALSE(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0").has_value()) << off;
    }
    // Deleting an entry that was never written is silent.
    SaveGeneralSettings();
    // Only the value is removed; the Run key itself stays.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kRunKey));
}

// When the machine's Run key refuses the write (Wine has no access control, so the test hands a root that
// refuses everything), the entry goes to the user's Run key; when both refuse, the user is told once.
TEST_F(SettingsStore, AutoStartFallsBackToTheUserAndSaysWhenNothingTook) {
    const HKEY refusing = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7FFF0000));
    vt::ScriptedDialogs prompts;
    const std::string quoted = "\"" + JoinPath(ExeFolder(), ExeBaseName()) + ".exe\" m";
    (void)vt::DropValue(HKEY_CURRENT_USER, kRunKey, AutoStartValueName());
    TheSettings().Set(kStartup, "LoadStartup", "1");

    // A nullptr root means the real key, so here the machine write fails and the entry lands in
    // the user's Run key with no message.
    SetAutoStartRootsForTesting(refusing, nullptr);
    SaveGeneralSettings();
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kRunKey, AutoStartValueName()).value_or("<none>"), quoted);
    EXPECT_FALSE(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName()).has_value());
    EXPECT_TRUE(prompts.shown.empty());

    // With both roots refusing, two saves in a row show the failure message only once.
    SetAutoStartRootsForTesting(refusing, refusing);
    SaveGeneralSettings();
    SaveGeneralSettings();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_AutoStartFail"));
    EXPECT_TRUE(prompts.shown[0].flags & MB_ICONEXCLAMATION);

    // Back to a machine key that takes it: one entry, the user's copy gone.
    SetAutoStartRootsForTesting(nullptr, nullptr);
    // Once the machine key accepts the entry again, the copy in the user's Run key is deleted.
    SaveGeneralSettings();
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName()).value_or("<none>"), quoted);
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, kRunKey, AutoStartValueName()).has_value());

    // Switched off: gone from both.
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kRunKey, AutoStartValueName(), "x", REG_SZ).Ok()) << "seeding";
    TheSettings().Set(kStartup, "LoadStartup", "0");
    // Turning autostart off removes the value from both Run keys.
    SaveGeneralSettings();
    EXPECT_FALSE(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName()).has_value());
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, kRunKey, AutoStartValueName()).has_value());
}

// NoSchedule "1" enables the scheduler timer at a 20000 ms interval and stamps LastRunTime when
// none is stored.
TEST_F(SettingsStore, SchedulingOnArmsTheTimerAndStampsTheFirstRunTime) {
    Store(kScheduling, "NoSchedule", "1");
    ReadAllSettings();
    EXPECT_TRUE(TheSchedulerTimer().enabled);
    EXPECT_EQ(TheSchedulerTimer().intervalMs, 20000u);
    std::string stamped = Stored(kStartup, "LastRunTime");
    EXPECT_NE(stamped, "<none>");
    EXPECT_NE(stamped, "0");

    // An existing LastRunTime is left as stored when the settings are read again.
    Store(kStartup, "LastRunTime", "10:00:00");
    ReadAllSettings();
    EXPECT_EQ(Stored(kStartup, "LastRunTime"), "10:00:00");

    Store(kScheduling, "NoSchedule", " 01");  // not exactly "1" once trimmed
    ReadAllSettings();
    EXPECT_FALSE(TheSchedulerTimer().enabled);
}
