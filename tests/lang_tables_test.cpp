// The language libraries: every key of the English table has a German text in lang-de.dll, the German
// library is chosen by Startup\Language, and English answers whatever German does not.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <span>
#include <string>

#include "core/Language.h"
#include "core/Settings.h"
#include "lang/TextsBrowsers.h"
#include "lang/TextsCookies.h"
#include "lang/TextsHeadings.h"
#include "lang/TextsKeep.h"
#include "lang/TextsMain.h"
#include "lang/TextsPlugins.h"
#include "lang/TextsPreview.h"
#include "lang/TextsRules.h"
#include "lang/TextsSecure.h"
#include "lang/TextsSettings.h"
#include "lang/TextsTips.h"
#include "lang/TextsWindows.h"
#include "lang/de/TextsBrowsers.h"
#include "lang/de/TextsCookies.h"
#include "lang/de/TextsHeadings.h"
#include "lang/de/TextsKeep.h"
#include "lang/de/TextsMain.h"
#include "lang/de/TextsPlugins.h"
#include "lang/de/TextsPreview.h"
#include "lang/de/TextsRules.h"
#include "lang/de/TextsSecure.h"
#include "lang/de/TextsSettings.h"
#include "lang/de/TextsTips.h"
#include "lang/de/TextsWindows.h"
#include "support/AppHarness.h"
#include "support/TestSupport.h"

using namespace vl;

namespace {

struct Table {
    const char* file;
    std::span<const LangEntry> english, german;
};
const Table kTables[] = {
    {"TextsMain.h", kTextsMain, de::kTextsMain},
    {"TextsWindows.h", kTextsWindows, de::kTextsWindows},
    {"TextsSecure.h", kTextsSecure, de::kTextsSecure},
    {"TextsBrowsers.h", kTextsBrowsers, de::kTextsBrowsers},
    {"TextsPlugins.h", kTextsPlugins, de::kTextsPlugins},
    {"TextsCookies.h", kTextsCookies, de::kTextsCookies},
    {"TextsPreview.h", kTextsPreview, de::kTextsPreview},
    {"TextsRules.h", kTextsRules, de::kTextsRules},
    {"TextsSettings.h", kTextsSettings, de::kTextsSettings},
    {"TextsHeadings.h", kTextsHeadings, de::kTextsHeadings},
    {"TextsKeep.h", kTextsKeep, de::kTextsKeep},
    {"TextsTips.h", kTextsTips, de::kTextsTips},
};

using GetValueForIdFn = short(__stdcall*)(const char*, char*, short);

// What the shipped library gives for a key, through the program's own call; nullopt for no answer.
std::optional<std::string> Answer(GetValueForIdFn fn, const char* key) {
    char buffer[256];
    memset(buffer, 0, sizeof buffer);
    if (!fn(key, buffer, 0)) return std::nullopt;
    buffer[255] = '\0';
    return std::string(buffer);
}

TEST(LanguageTables, EveryEnglishKeyHasAGermanTextInItsMirrorFileAndInTheLibrary) {
    HMODULE german = LoadLibraryW(L"C:\\velloran\\lang-de.dll");
    ASSERT_TRUE(german);
    auto fn = reinterpret_cast<GetValueForIdFn>(GetProcAddress(german, "GetValueForID"));
    ASSERT_TRUE(fn);
    std::string missing, stray, cut;
    for (const Table& t : kTables) {
        std::set<std::string> germanKeys, englishKeys;
        for (const LangEntry& e : t.german) germanKeys.insert(e.key);
        for (const LangEntry& e : t.english) {
            if (!*e.key) continue;
            englishKeys.insert(e.key);
            const bool inMirror = germanKeys.count(e.key) != 0;
            const auto text = Answer(fn, e.key);
            // A German text may be empty only where the English one is.
            if (!inMirror || !text || (text->empty() && *e.text))
                missing += std::string("\n  ") + e.key + " (de/" + t.file + ")";
            // The program's buffer holds 255 characters; a text that fills it has lost its end.
            else if (text->size() >= 255)
                cut += std::string("\n  ") + e.key + " (de/" + t.file + ")";
        }
        for (const std::string& key : germanKeys)
            if (!key.empty() && !englishKeys.count(key)) stray += "\n  " + key + " (de/" + t.file + ")";
    }
    EXPECT_TRUE(missing.empty()) << "English keys without a German text:" << missing;
    EXPECT_TRUE(stray.empty()) << "German keys the English table does not have:" << stray;
    EXPECT_TRUE(cut.empty()) << "German texts longer than the 255 characters the program reads:" << cut;
    FreeLibrary(german);
}

TEST(LanguageTables, GermanTextsReachTheProgramAndEnglishAnswersTheRest) {
    SetLanguage("de");
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(LangText("KESH_mnuOpen"),
              "\xC3\x96"
              "ffnen");  // umlauts arrive whole
    EXPECT_EQ(LangText("KESH_Cmd15"), "&Reinigung starten");
    EXPECT_EQ(LangText("TTL_Kesh"), "Velloran");
    SetLanguage("xx");  // anything unknown is English
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(LangText("KESH_Cmd15"), "&Start cleaning");
    SetLanguage("en");
}

// Runs in a child process (below): the language comes from the store at the first lookup, and a key or a
// whole library German lacks falls back to English.
TEST(LanguageChild, ChosenFromTheStoreWithEnglishBehindIt) {
    if (!getenv("VELLORAN_LANG_CHILD")) GTEST_SKIP() << "runs inside LanguageTables.TheStoreChooses";
    EXPECT_EQ(CurrentLanguage(), "de");
    const bool germanAway = !vt::PathExists("C:\\velloran\\lang-de.dll");
    EXPECT_EQ(LangText("KESH_Cmd15"), germanAway ? "&Start cleaning" : "&Reinigung starten");
}

TEST(LanguageTables, TheStoreChoosesAndAMissingGermanLibraryFallsBackToEnglish) {
    vt::ResetSettingsStore();
    ASSERT_TRUE(SaveSetting(kStartup, "Language", "de"));
    SetEnvironmentVariableW(L"VELLORAN_LANG_CHILD", L"1");
    const std::string child = "C:\\velloran\\lang_tables_test.exe";
    for (bool away : {false, true}) {
        if (away) ASSERT_TRUE(MoveFileW(L"C:\\velloran\\lang-de.dll", L"C:\\velloran\\lang-de.dll.away"));
        vt::ProcessResult r = vt::RunProcess(child, "--gtest_filter=LanguageChild.*");
        if (away) MoveFileW(L"C:\\velloran\\lang-de.dll.away", L"C:\\velloran\\lang-de.dll");
        EXPECT_EQ(r.exitCode, 0u) << (away ? "without lang-de.dll\n" : "") << r.out << r.err;
        EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
    }
    SetEnvironmentVariableW(L"VELLORAN_LANG_CHILD", nullptr);
    vt::ResetSettingsStore();
}

}  // namespace
