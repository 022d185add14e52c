#include <gtest/gtest.h>
#include <shlwapi.h>

#include "app/SettingsLifecycle.h"
#include "automation/Scheduler.h"
#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "registry/Registry.h"

using namespace vl;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Velloran");
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName());
        TheSettings() = Settings();
        DisableSchedulerTimer();
    }
    static std::string Stored(const char* section, const char* name) {
        return ReadStringValue(HKEY_CURRENT_USER, std::string("Software\\Velloran\\") + section, name)
            .value_or("<none>");
    }
    static void Store(const char* section, const char* name, const char* value) {
        ASSERT_TRUE(SaveSetting(section, name, value));
    }
};

}  // namespace

TEST_F(SettingsStore, EmptyStoreReadsEveryDefault) {
    ReadAllSettings();
    for (const SettingDef& d : SettingsCatalogue()) {
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox") continue;
        EXPECT_EQ(TheSettings().Get(d.section, d.name), d.defaultValue) << d.section << "\\" << d.name;
    }
    EXPECT_EQ(TheSettings().noOverWrites, 0);
    EXPECT_EQ(DeletionLevelOption(TheSettings().noOverWrites), 0);
    EXPECT_FALSE(TheSchedulerTimer().enabled);
    EXPECT_EQ(Stored(kStartup, "LastRunTime"), "<none>");  // scheduling off: nothing written

    SaveAllSettings();
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, AutoStartValueName()), std::nullopt);
    EXPECT_EQ(Stored(kCleanSettings, "RecBin"), "1");
    EXPECT_EQ(Stored(kCleanSettings, "EmailHistory"), "0");
    EXPECT_EQ(Stored(kScheduling, "ScheduledTime"), "9:00 AM");
    EXPECT_EQ(Stored(kHotKeyActions, "Logoff"), "0");
}

TEST_F(SettingsStore, SaveThenReadRoundTripsEverySetting) {
    Settings& s = TheSettings();
    int i = 0;
    for (const SettingDef& d : SettingsCatalogue()) {
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox") continue;
        s.Set(d.section, d.name, "v" + std::to_string(i++));
    }
    s.Set(kStartup, "LoadStartup", "0");
    s.noOverWrites = 20;
    SaveAllSettings();
    Settings saved = s;

    s = Settings();
    ReadAllSettings();
    for (const SettingDef& d : SettingsCatalogue()) {
        if (std::string(d.name) == "LastRunTime" || std::string(d.name) == "DonotShowMessBox" ||
            std::string(d.name) == "NoOverWrites")
            continue;
        EXPECT_EQ(s.Get(d.section, d.name), saved.Get(d.section, d.name)) << d.name;
    }
    EXPECT_EQ(s.noOverWrites, 20);
    // The two "Shutdown" values live in different sections and stay apart.
    EXPECT_NE(s.Get(kScheduling, "Shutdown"), s.Get(kHotKeyActions, "Shutdown"));
}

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

TEST_F(SettingsStore, ValueNamesIgnoreLetterCase) {
    Store(kCleanSettings, "IEAutopass", "0");
    Store(kCleanSettings, "recbin", "0");
    ReadAllSettings();
    EXPECT_EQ(TheSettings().Clean("IEAutoPass"), "0");
    EXPECT_EQ(TheSettings().Clean("RecBin"), "0");
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "IEAutoPass"), "0");
}

TEST_F(SettingsStore, ValuesOfTheWrongTypeReadAsDefaults) {
    UniqueKey key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Velloran\\CleanSettings", key.put()), ERROR_SUCCESS);
    DWORD zero = 0;
    RegSetValueExA(key.get(), "RecBin", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    RegSetValueExA(key.get(), "TempFiles", 0, REG_BINARY, reinterpret_cast<const BYTE*>("0"), 1);
    RegSetValueExA(key.get(), "NoOverWrites", 0, REG_SZ, reinterpret_cast<const BYTE*>("lots"), 5);
    ReadAllSettings();
    EXPECT_EQ(TheSettings().Clean("RecBin"), "1");
    EXPECT_EQ(TheSettings().Clean("TempFiles"), "1");
    EXPECT_EQ(TheSettings().noOverWrites, 0);
}

TEST_F(SettingsStore, UnusualPassCountLoadsAsStandardButIsKept) {
    Store(kCleanSettings, "NoOverWrites", "3");
    ReadAllSettings();
    EXPECT_EQ(TheSettings().noOverWrites, 3);
    EXPECT_EQ(DeletionLevelOption(TheSettings().noOverWrites), 0);
    SaveAllSettings();
    EXPECT_EQ(Stored(kCleanSettings, "NoOverWrites"), "3");

    struct Case {
        int passes, option;
    } cases[] = {{0, 0}, {7, 1}, {20, 2}, {3, 0}, {-7, 0}, {21, 0}};
    for (const auto& c : cases) EXPECT_EQ(DeletionLevelOption(c.passes), c.option) << c.passes;
    EXPECT_EQ(PassesForOption(0), 0);
    EXPECT_EQ(PassesForOption(1), 7);
    EXPECT_EQ(PassesForOption(2), 20);
}

TEST_F(SettingsStore, AutoStartEntryFollowsLoadStartup) {
    TheSettings().Set(kStartup, "LoadStartup", "1");
    SaveGeneralSettings();
    EXPECT_EQ(AutoStartValueName(), "Velloran - 6.0");
    EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0").value_or("<none>"),
              JoinPath(ExeFolder(), ExeBaseName()) + ".exe m");

    for (const char* off : {"0", "01", ""}) {
        SetValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0", "x", REG_SZ);
        TheSettings().Set(kStartup, "LoadStartup", off);
        SaveGeneralSettings();
        EXPECT_FALSE(ReadStringValue(HKEY_LOCAL_MACHINE, kRunKey, "Velloran - 6.0").has_value()) << off;
    }
    // Deleting an entry that was never written is silent.
    SaveGeneralSettings();
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kRunKey));
}

TEST_F(SettingsStore, SchedulingOnArmsTheTimerAndStampsTheFirstRunTime) {
    Store(kScheduling, "NoSchedule", "1");
    ReadAllSettings();
    EXPECT_TRUE(TheSchedulerTimer().enabled);
    EXPECT_EQ(TheSchedulerTimer().intervalMs, 20000u);
    std::string stamped = Stored(kStartup, "LastRunTime");
    EXPECT_NE(stamped, "<none>");
    EXPECT_NE(stamped, "0");

    Store(kStartup, "LastRunTime", "10:00:00");
    ReadAllSettings();
    EXPECT_EQ(Stored(kStartup, "LastRunTime"), "10:00:00");

    Store(kScheduling, "NoSchedule", " 01");  // not exactly "1" once trimmed
    ReadAllSettings();
    EXPECT_FALSE(TheSchedulerTimer().enabled);
}
