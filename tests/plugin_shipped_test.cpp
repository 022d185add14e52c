// The plug-ins shipped in the program's plugins folder: listed unticked, with a description, naming the
// keys their programs really use, and erasing exactly those traces when ticked.
#include "plugin_test_support.h"
#include "plugins/Ini.h"
#include "support/TestRun.h"

using namespace vl;
using namespace vt;

namespace {

// One expected shipped plug-in: its listed name and the removal entries its file must hold.
struct Shipped {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;  // key, value in section "Info"
};

// Path prefixes shared by the expected entries; each ends in a backslash so a subkey name can
// follow.
const std::string kApplets = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\";
const std::string kTsc = "HKEY_CURRENT_USER\\Software\\Microsoft\\Terminal Server Client\\";
const std::string kWmp = "HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Player\\";

// Kept in list order, since rows are compared by index.
const std::vector<Shipped> kShipped = {
    {"Paint", {{"DelRegValueList1", kApplets + "Paint\\Recent File List"}}},
    {"Remote Desktop Connection", {{"DelRegKeyList1", kTsc + "Servers"}, {"DelRegValueList1", kTsc + "Default"}}},
    {"Windows Media Player",
     {{"DelRegValueList1", kWmp + "RecentFileList"}, {"DelRegValueList2", kWmp + "RecentURLList"}}},
    {"WordPad", {{"DelRegValueList1", kApplets + "Wordpad\\Recent File List"}}},
};

// Drops the hive name up to the first backslash, so a full path becomes one under
// HKEY_CURRENT_USER; with no backslash, npos + 1 wraps to 0 and the whole string comes back.
std::string Sub(const std::string& path) { return path.substr(path.find('\\') + 1); }

TEST(ShippedPlugins, ListedUntickedAndErasingTheirTraces) {
    // This test has no fixture, so it makes its own scripted dialogs and recording run.
    ScriptedDialogs prompts;
    TestRun run;
    LoadPlugins();
    // The folder must hold exactly these plug-ins.
    ASSERT_EQ(ThePluginList().Count(), kShipped.size());
    clsIni ini;
    for (size_t i = 0; i < kShipped.size(); ++i) {
        const PluginRow& row = ThePluginList().Rows()[i];
        EXPECT_EQ(row.name, kShipped[i].name);
        EXPECT_EQ(row.status, "0") << row.name;
        EXPECT_FALSE(row.checked) << row.name;
        EXPECT_GT(row.description.size(), 20u) << row.name;
        ini.SetIniPath(PluginFilePath(row.name));
        for (const auto& [key, value] : kShipped[i].entries)
            EXPECT_EQ(ini.GetIniSetting("Info", key), value) << row.name << " " << key;
        // Each of these keys that a plug-in does not list must read empty in its file;
        // DelRegValue1, for example, is checked for all four.
        for (const char* absent : {"DelRegKeyList2", "DelRegValueList3", "DelRegValue1", "DelFile1"}) {
            bool listed = false;
            for (const auto& e : kShipped[i].entries) listed |= e.first == absent;
            if (!listed) {
                EXPECT_EQ(ini.GetIniSetting("Info", absent), "") << row.name << " " << absent;
            }
        }
    }

    // Traces as the programs leave them, and what lies beside them.
    size_t expectedKeys = 0;
    for (const auto& plugin : kShipped) {
        for (const auto& [key, value] : plugin.entries) {
            std::string sub = Sub(value);
            // A key list takes the two subkeys, a value list the four values.
            expectedKeys += key.rfind("DelRegKeyList", 0) == 0 ? 2 : 4;
            if (key.rfind("DelRegKeyList", 0) == 0) {
                SetString(HKEY_CURRENT_USER, sub + "\\host.example.org", "UsernameHint", "alice");
                SetString(HKEY_CURRENT_USER, sub + "\\10.0.0.5", "UsernameHint", "bob");
                // A value on the listed key itself, which a key list must leave.
                SetString(HKEY_CURRENT_USER, sub, "KeepValue");
            } else {
                for (const char* v : {"File1", "File2", "MRU0", "URL0"}) SetString(HKEY_CURRENT_USER, sub, v, "C:\\x");
                // A subkey under a value list's key, which must survive.
                EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, sub + "\\KeepKey").Ok()) << "seeding";
            }
            // A value in the parent key, showing nothing above the listed key is touched.
            SetString(HKEY_CURRENT_USER, sub.substr(0, sub.rfind('\\')), "SiblingValue");
        }
    }
    ThePluginList().SelectAll();
    RunSelectedPlugins(run);
    // The run's removal count must equal that total.
    EXPECT_EQ(vt::KeysRemoved(run.removals), static_cast<int64_t>(expectedKeys));
    for (const auto& plugin : kShipped) {
        for (const auto& [key, value] : plugin.entries) {
            std::string sub = Sub(value);
            if (key.rfind("DelRegKeyList", 0) == 0) {
                EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, sub + "\\host.example.org")) << value;
                EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, sub + "\\10.0.0.5")) << value;
                EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, sub, "KeepValue")) << value;
            } else {
                for (const char* v : {"File1", "File2", "MRU0", "URL0"})
                    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, sub, v)) << value << " " << v;
                EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, sub + "\\KeepKey")) << value;
            }
            EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, sub.substr(0, sub.rfind('\\')), "SiblingValue")) << value;
        }
    }
    ASSERT_EQ(run.log.Rows().size(), kShipped.size());
    // Each plug-in logs one row whose status begins with "Completed : ".
    for (const auto& row : run.log.Rows()) EXPECT_EQ(row.status.rfind("Completed : ", 0), 0u) << row.task;
}

}  // namespace
