// The winapp2.ini reader: every key of the format, the encodings and line ends, and broken entries, each
// left out with a problem naming its line while the rest of the file loads.
#include <gtest/gtest.h>

#include "platform/Text.h"
#include "rules/RuleRun.h"
#include "rules/Rules.h"

using namespace vl;

namespace {

// Linear search by exact name that returns the first match or nullptr; the pointer is only valid
// while db lives.
const Rule* Find(const RuleDatabase& db, const std::string& name) {
    for (const Rule& r : db.rules)
        if (r.name == name) return &r;
    return nullptr;
}

// One entry uses every key: a byte-order mark and comment lines come before the first header, and
// short roots such as HKCU must come back as full root names. A second entry checks that Section
// supplies the category when there is no LangSecRef.
TEST(RulesReader, EveryKeyOfTheFormat) {
    const std::string text =
        "\xEF\xBB\xBF; Version: 1\r\n"
        "; a comment\r\n"
        "\r\n"
        "[Sample Player *]\r\n"
        "LangSecRef=3023\r\n"
        "Detect=HKCU\\Software\\Sample\r\n"
        "Detect2=HKLM\\Software\\Sample\r\n"
        "DetectFile=%ProgramFiles%\\Sample\r\n"
        "DetectFile2=%AppData%\\Sample*\r\n"
        "DetectOS=6.1|\r\n"
        "SpecialDetect=DET_CHROME\r\n"
        "Default=True\r\n"
        "Warning=This removes your playlists.\r\n"
        "FileKey1=%AppData%\\Sample|*.log;*.tmp\r\n"
        "FileKey2=%LocalAppData%\\Sample\\Cache|*.*|RECURSE\r\n"
        "FileKey3=%LocalAppData%\\Sample\\Thumbs||REMOVESELF\r\n"
        "FileKey4=%Temp%\\Sample\r\n"
        "RegKey1=HKCU\\Software\\Sample\\Recent\r\n"
        "RegKey2=HKCU\\Software\\Sample|LastFile\r\n"
        "ExcludeKey1=FILE|%AppData%\\Sample\\|keep.log\r\n"
        "ExcludeKey2=PATH|%LocalAppData%\\Sample\\Cache\\Saved\\|*.dat;*.idx\r\n"
        "ExcludeKey3=PATH|%LocalAppData%\\Sample\\Cache\\Pinned\\\r\n"
        "ExcludeKey4=REG|HKCU\\Software\\Sample\\Recent\\Pinned\r\n"
        "\r\n"
        "[Other Tool]\r\n"
        "Section=My Tools\r\n"
        "FileKey1=%WinDir%\\Other|x.log\r\n";
    const RuleDatabase db = ParseRules(text);
    // The streamed message is only built when the check fails, so problems[0] is only read when a
    // problem exists.
    EXPECT_TRUE(db.problems.empty()) << db.problems[0].what;
    ASSERT_EQ(db.rules.size(), 2u);
    const Rule& r = db.rules[0];
    EXPECT_EQ(r.name, "Sample Player *");
    // The display name drops the trailing " *" of the entry's name.
    EXPECT_EQ(RuleDisplayName(r), "Sample Player");
    EXPECT_EQ(r.line, 4);
    EXPECT_EQ(RuleCategory(r), "Multimedia");
    EXPECT_EQ(r.detectKeys, (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Sample",
                                                      "HKEY_LOCAL_MACHINE\\Software\\Sample"}));
    EXPECT_EQ(r.detectFiles.size(), 2u);
    EXPECT_TRUE(r.hasDetectOs);
    EXPECT_EQ(r.detectOsMin, "6.1");
    EXPECT_EQ(r.detectOsMax, "");
    EXPECT_EQ(r.specialDetects.size(), 1u);
    EXPECT_EQ(r.warning, "This removes your playlists.");
    // An empty pattern part ("||REMOVESELF") and no bar at all both default to "*", as the checks
    // below show.
    ASSERT_EQ(r.fileKeys.size(), 4u);
    EXPECT_EQ(r.fileKeys[0].folder, "%AppData%\\Sample");
    EXPECT_EQ(r.fileKeys[0].patterns, (std::vector<std::string>{"*.log", "*.tmp"}));
    EXPECT_EQ(r.fileKeys[0].flag, FileKeyFlag::None);
    EXPECT_EQ(r.fileKeys[1].flag, FileKeyFlag::Recurse);
    EXPECT_EQ(r.fileKeys[2].flag, FileKeyFlag::RemoveSelf);
    EXPECT_EQ(r.fileKeys[2].patterns, std::vector<std::string>{"*"}) << "no pattern means every file";
    EXPECT_EQ(r.fileKeys[3].patterns, std::vector<std::string>{"*"});
    ASSERT_EQ(r.regKeys.size(), 2u);
    EXPECT_EQ(r.regKeys[0].key, "HKEY_CURRENT_USER\\Software\\Sample\\Recent");
    EXPECT_FALSE(r.regKeys[0].hasValue);
    EXPECT_TRUE(r.regKeys[1].hasValue);
    EXPECT_EQ(r.regKeys[1].value, "LastFile");
    // Exclusion folders lose their trailing backslash, and a PATH exclusion with no pattern part
    // keeps an empty pattern list.
    ASSERT_EQ(r.excludes.size(), 4u);
    EXPECT_EQ(r.excludes[0].kind, ExcludeKind::File);
    EXPECT_EQ(r.excludes[0].folder, "%AppData%\\Sample");
    EXPECT_EQ(r.excludes[0].patterns, std::vector<std::string>{"keep.log"});
    EXPECT_EQ(r.excludes[1].kind, ExcludeKind::Path);
    EXPECT_EQ(r.excludes[1].patterns, (std::vector<std::string>{"*.dat", "*.idx"}));
    EXPECT_TRUE(r.excludes[2].patterns.empty()) << "no pattern keeps everything there";
    EXPECT_EQ(r.excludes[3].kind, ExcludeKind::Registry);
    EXPECT_EQ(r.excludes[3].key, "HKEY_CURRENT_USER\\Software\\Sample\\Recent\\Pinned");
    EXPECT_EQ(RuleCategory(db.rules[1]), "My Tools");
}

// The same entry is read through LF only, through UTF-16 with its mark and CR LF, and through
// stray blanks with no final line end.
TEST(RulesReader, LineEndsAndEncodings) {
    const std::string body = "[Caf\xC3\xA9 Tool]\nLangSecRef=3021\nFileKey1=%AppData%\\Caf\xC3\xA9|*.log\n";
    // LF, no mark.
    RuleDatabase lf = ParseRules(body);
    ASSERT_EQ(lf.rules.size(), 1u);
    EXPECT_EQ(lf.rules[0].name, "Caf\xC3\xA9 Tool");
    // UTF-16 with its mark, CR LF.
    std::wstring w = Widen("[Caf\xC3\xA9 Tool]\r\nFileKey1=%AppData%\\Caf\xC3\xA9|*.log\r\n");
    // Builds UTF-16LE by hand: the FF FE mark, then each wchar_t as its low byte followed by its
    // high byte.
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : w) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    RuleDatabase u16 = ParseRules(utf16);
    ASSERT_EQ(u16.rules.size(), 1u);
    EXPECT_EQ(u16.rules[0].fileKeys[0].folder, "%AppData%\\Caf\xC3\xA9");
    // No final line end, blanks around keys and values.
    RuleDatabase bare = ParseRules("  [A]  \r\n  FileKey1 = %Temp%\\A | *.tmp ");
    ASSERT_EQ(bare.rules.size(), 1u);
    EXPECT_EQ(bare.rules[0].fileKeys[0].folder, "%Temp%\\A");
    EXPECT_EQ(bare.rules[0].fileKeys[0].patterns, std::vector<std::string>{"*.tmp"});
}

// Each known LangSecRef maps to its category name; 3032 and an unknown code such as 0 both give
// "Other".
TEST(RulesReader, CategoryCodesByName) {
    const struct {
        int code;
        const char* name;
    } cases[] = {{3001, "Internet Explorer"},
                 {3005, "Microsoft Edge (legacy)"},
                 {3006, "Microsoft Edge"},
                 {3021, "Applications"},
                 {3022, "Internet"},
                 {3023, "Multimedia"},
                 {3024, "Utilities"},
                 {3025, "Windows"},
                 {3026, "Firefox"},
                 {3027, "Opera"},
                 {3028, "Safari"},
                 {3029, "Google Chrome"},
                 {3030, "Thunderbird"},
                 {3031, "Windows Store"},
                 {3033, "Vivaldi"},
                 {3034, "Brave"},
                 {3035, "Opera GX"},
                 {3036, "Spotify"},
                 {3039, "Arc"},
                 {3040, "iTunes"},
                 {3042, "WhatsApp"},
                 {3032, "Other"},
                 {0, "Other"}};
    for (const auto& c : cases) {
        Rule r;
        r.langSecRef = c.code;
        EXPECT_EQ(RuleCategory(r), c.name) << c.code;
    }
}

// Each broken entry sits between two good ones: it alone is left out, with its line, and both neighbours load.
TEST(RulesReader, BrokenEntriesAreLeftOutAndTheRestLoads) {
    // Ten wildcards in one pattern is a count that breaks the entry; nine still load, as the last
    // check shows.
    const std::string tenWild = "??????????";
    const struct {
        const char* label;
        std::string lines;  // the broken entry, starting on line 4
        int line;           // the line the problem names
    } cases[] = {
        {"no header end", "[Broken\r\nFileKey1=%Temp%\\B|*.tmp\r\n", 4},
        {"no key=value", "[Broken]\r\nFileKey1 %Temp%\\B\r\n", 5},
        {"unknown key", "[Broken]\r\nFileKey1=%Temp%\\B|*.tmp\r\nDeleteEverything=1\r\n", 6},
        {"unknown variable", "[Broken]\r\nFileKey1=%Nowhere%\\B|*.tmp\r\n", 5},
        {"unclosed variable", "[Broken]\r\nFileKey1=%Temp\\B|*.tmp\r\n", 5},
        {"ten wildcards in a pattern", "[Broken]\r\nFileKey1=%Temp%\\B|" + tenWild + "\r\n", 5},
        {"ten wildcards in a folder", "[Broken]\r\nFileKey1=%Temp%\\*?*?*\\?*?*?*|*.x\r\n", 5},
        {"unknown flag", "[Broken]\r\nFileKey1=%Temp%\\B|*.tmp|EVERYTHING\r\n", 5},
        {"four parts", "[Broken]\r\nFileKey1=%Temp%\\B|*.tmp|RECURSE|X\r\n", 5},
        {"pattern with a folder", "[Broken]\r\nFileKey1=%Temp%\\B|..\\*.tmp\r\n", 5},
        {"pattern of dots", "[Broken]\r\nFileKey1=%Temp%\\B|..\r\n", 5},
        {"a whole registry root", "[Broken]\r\nRegKey1=HKCU\\\r\n", 5},
        {"an unknown root", "[Broken]\r\nRegKey1=HKXX\\Software\\B\r\n", 5},
        {"an unknown exclusion", "[Broken]\r\nExcludeKey1=DIR|%Temp%\\B\r\n", 5},
        {"a broken exclusion", "[Broken]\r\nFileKey1=%Temp%\\B|*\r\nExcludeKey1=PATH|%Nope%\\B\\\r\n", 6},
        {"a category that is no number", "[Broken]\r\nLangSecRef=abc\r\n", 5},
        {"DetectOS without a bar", "[Broken]\r\nDetectOS=10.0\r\n", 5},
        {"an unknown special detection", "[Broken]\r\nSpecialDetect=DET_EVERYTHING\r\n", 5},
        {"an over-long value", "[Broken]\r\nFileKey1=%Temp%\\" + std::string(kRuleValueLimit, 'x') + "\r\n", 5},
        {"a second entry of a name", "[First]\r\nFileKey1=%Temp%\\B|*.tmp\r\n", 4},
    };
    for (const auto& c : cases) {
        const std::string text = "[First]\r\nLangSecRef=3021\r\nFileKey1=%Temp%\\A|*.tmp\r\n" + c.lines +
                                 "\r\n[Last]\r\nFileKey1=%Temp%\\C|*.tmp\r\n";
        const RuleDatabase db = ParseRules(text);
        SCOPED_TRACE(c.label);
        // Exactly one problem per case, so a fault in one entry never spills a second problem onto
        // its neighbours.
        ASSERT_EQ(db.problems.size(), 1u);
        EXPECT_EQ(db.problems[0].line, c.line);
        EXPECT_FALSE(db.problems[0].what.empty());
        EXPECT_NE(Find(db, "First"), nullptr);
        EXPECT_NE(Find(db, "Last"), nullptr);
        EXPECT_EQ(Find(db, "Broken"), nullptr);
        // Two rules means the broken entry is not kept in part, and a repeated name keeps only the
        // first entry.
        EXPECT_EQ(db.rules.size(), 2u);
    }
    // An over-long value is refused, never cut to a shorter (other) path.
    const RuleDatabase longValue =
        ParseRules("[A]\r\nFileKey1=%Temp%\\" + std::string(kRuleValueLimit + 10, 'x') + "|*.tmp\r\n");
    // A value 10 past the limit drops the whole rule instead of keeping a shortened path.
    EXPECT_TRUE(longValue.rules.empty());
    // Keys before any header belong to nothing: a problem, and the entries after load.
    const RuleDatabase stray = ParseRules("FileKey1=%Temp%\\X|*\r\n[A]\r\nFileKey1=%Temp%\\A|*.tmp\r\n");
    ASSERT_EQ(stray.problems.size(), 1u);
    EXPECT_EQ(stray.problems[0].line, 1);
    EXPECT_EQ(stray.rules.size(), 1u);
    // Versions as DetectOS gives them.
    for (const char* v : {"6.1|", "|6.3", "10.0|", "6.2|10.0", "10.0.19041|", "|"})
        EXPECT_EQ(ParseRules(std::string("[A]\r\nDetectOS=") + v + "\r\n").rules.size(), 1u) << v;
    for (const char* v : {"x|", "6.|", "10.0.|", "-1|"})
        EXPECT_EQ(ParseRules(std::string("[A]\r\nDetectOS=") + v + "\r\n").rules.size(), 0u) << v;
    // Nine wildcards are still a pattern.
    EXPECT_EQ(ParseRules("[A]\r\nFileKey1=%Temp%\\A|?????????\r\n").rules.size(), 1u);
}

// Matching ignores case, accented letters included, and "*.*" also matches a name without a dot.
// The last case chains many stars before a "b" that never comes, a shape where plain backtracking
// grows steeply; it must still return false.
TEST(RulesReader, WildcardMatching) {
    const struct {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    } cases[] = {
        {L"*", L"anything.txt", true},
        {L"*.*", L"no_extension", true},
        {L"*.log", L"A.LOG", true},
        {L"*.log", L"a.log.txt", false},
        {L"a?c", L"abc", true},
        {L"a?c", L"ac", false},
        {L"*cache*", L"MyCacheFile", true},
        {L"data_*.db", L"data_1.db", true},
        {L"data_*.db", L"data.db", false},
        {L"\u00e9t\u00e9*", L"\u00c9T\u00c9.txt", true},
        {L"*a*a*a*a*a*a*a*a*b", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    // The pattern is narrowed only to label a failing case.
    for (const auto& c : cases) EXPECT_EQ(RuleWildcardMatch(c.pattern, c.name), c.match) << Narrow(c.pattern);
}

}  // namespace
