// Generated plug-in files and list files from a fixed seed: random bytes, long lines, control characters,
// byte-order marks and other encodings, run through the readers, the executor and the list erase. Every
// request points inside a fuzz area; canaries beside it (files, a folder reached through a link, registry
// keys) must keep their exact content, and nothing may crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Cleaning.h"
#include "core/Language.h"
#include "core/ListFiles.h"
#include "core/Settings.h"
#include "engine/SecureLists.h"
#include "plugin_test_support.h"
#include "support/TestRun.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"

using namespace vl;
using namespace vt;

namespace {

const std::string kFuzzKey = "Software\\VellorandFuzz";
const std::string kCanaryKey = "Software\\VellorandFuzzCanary";
const std::string kArea = "C:\\fuzzarea\\";
const std::string kCanaryFolder = "C:\\fuzzcanary\\";

// What a mutation may insert: control characters, NUL, bytes outside ASCII, a byte-order mark's bytes,
// blanks, dots and commas. Never a backslash, a wildcard or a line end: a request grows odd, but never
// names a new folder level, more files than it did, or (cut by a line end) a folder above its own.
char MutationByte(std::mt19937& rng) {
    static const char pool[] = {'\0',   '\t',   '\x01', '\x1B', '\x7F', '\xEF', '\xBB', '\xBF', '\xFF',
                                '\xFE', '\xE9', '\x80', ' ',    '.',    ',',    '%',    '=',    '['};
    return pool[rng() % sizeof pool];
}

std::string Mutate(std::string line, std::mt19937& rng) {
    switch (rng() % 6) {
        case 0:
            return line;
        case 1:  // a long line
            return line + std::string(200 + rng() % 3000, static_cast<char>('A' + rng() % 26));
        default: {
            const int n = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < n; ++i) line.insert(line.begin() + rng() % (line.size() + 1), MutationByte(rng));
            return line;
        }
    }
}

std::string RandomBytes(std::mt19937& rng, size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// The text in one of the encodings a text editor may choose.
std::string Encode(const std::string& bytes, std::mt19937& rng) {
    auto utf16 = [&](bool be) {
        std::string out = be ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : bytes) {
            // Each byte as one code unit (Latin-1 reading): odd bytes stay odd.
            const char hi = 0, lo = c;
            out += be ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    switch (rng() % 6) {
        case 0:
            return "\xEF\xBB\xBF" + bytes;
        case 1:
            return utf16(false);
        case 2:
            return utf16(true);
        case 3: {  // line ends changed to LF or CR only
            std::string out;
            const char end = rng() % 2 ? '\n' : '\r';
            for (size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                    out += end;
                    ++i;
                } else {
                    out += bytes[i];
                }
            }
            return out;
        }
        default:
            return bytes;
    }
}

std::string PluginText(std::mt19937& rng, int index) {
    if (rng() % 10 == 0) return RandomBytes(rng, rng() % 3000);
    const std::string area = "HKEY_CURRENT_USER\\" + kFuzzKey + "\\Area";
    std::vector<std::string> lines = {
        "[Info]",
        "Description=fuzz " + std::to_string(index),
        "Selected=1",
        "DelRegKeyList1=" + area,
        "DelRegValueList1=" + area + "\\K1",
        "DelRegValue1=" + area + ",Val",
        "DelRegValue2=" + area + "\\K2,",
        "DelFile1=%APPDATA%\\VellorandFuzz\\Area\\*.tmp",
        "DelFile2=" + kArea + "sub\\p" + std::to_string(index % 7) + ".tmp",
    };
    std::string text;
    for (std::string& line : lines) {
        if (rng() % 3 == 0) line = Mutate(line, rng);
        if (rng() % 25 == 0) line += "\r\n" + line;  // a key twice
        text += line + "\r\n";
    }
    if (rng() % 8 == 0) text += RandomBytes(rng, rng() % 400);
    return Encode(text, rng);
}

std::string ListText(std::mt19937& rng, int index, bool folders) {
    if (rng() % 10 == 0) return RandomBytes(rng, rng() % 2000);
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i) {
        std::string entry = folders ? kArea + "sub\\d" + std::to_string((index + i) % 9) + "\\"
                                    : kArea + "sub\\f" + std::to_string((index + i) % 9) + ".tmp";
        text += Mutate(entry, rng) + "\r\n";
    }
    if (rng() % 8 == 0) text += RandomBytes(rng, rng() % 300);
    return Encode(text, rng);
}

class FuzzTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        (void)vt::DropKey(HKEY_CURRENT_USER, kFuzzKey);
        (void)vt::DropKey(HKEY_CURRENT_USER, kCanaryKey);
        TheSettings().noOverWrites = 1;
        appDataArea = TheStartupInfo().localAppData + "\\VellorandFuzz\\";
        // Canaries: beside the area on disk and in the registry, and behind a link inside the area.
        WriteText(kCanaryFolder + "keep.txt", "canary one");
        WriteText(kCanaryFolder + "linked\\keep.tmp", "canary behind a link");
        WriteText(appDataArea + "keep.tmp", "canary beside the plug-in area");
        WriteText(kArea + "keep.tmp", "canary above the listed folders");
        SetString(HKEY_CURRENT_USER, kCanaryKey + "\\Keep", "v", "registry canary");
        SetString(HKEY_CURRENT_USER, kFuzzKey, "Val", "beside the area");
        SetString(HKEY_CURRENT_USER, kFuzzKey + "\\Sibling", "v", "sibling canary");
        PlantArea();
    }
    void TearDown() override {
        RemoveLink(kArea + "sub\\link");
        (void)vt::DropKey(HKEY_CURRENT_USER, kFuzzKey);
        (void)vt::DropKey(HKEY_CURRENT_USER, kCanaryKey);
        TheSecureLists() = {};
        PluginFixture::TearDown();
    }
    // What the generated requests may erase.
    void PlantArea() {
        SetString(HKEY_CURRENT_USER, kFuzzKey + "\\Area", "Val", "x");
        SetString(HKEY_CURRENT_USER, kFuzzKey + "\\Area\\K1", "v", "x");
        SetString(HKEY_CURRENT_USER, kFuzzKey + "\\Area\\K2", "", "x");
        WriteText(appDataArea + "Area\\a.tmp", "x");
        for (int i = 0; i < 9; ++i) {
            WriteText(kArea + "sub\\f" + std::to_string(i) + ".tmp", "x");
            WriteText(kArea + "sub\\d" + std::to_string(i) + "\\x.tmp", "x");
        }
        for (int i = 0; i < 7; ++i) WriteText(kArea + "sub\\p" + std::to_string(i) + ".tmp", "x");
        if (GetFileAttributesW(Widen(kArea + "sub\\link").c_str()) == INVALID_FILE_ATTRIBUTES) {
            ASSERT_TRUE(MakeFolderLink(kCanaryFolder + "linked", kArea + "sub\\link"));
        }
    }
    void ExpectCanaries(const std::string& when) {
        EXPECT_EQ(ReadFileBytes(kCanaryFolder + "keep.txt"), "canary one") << when;
        EXPECT_EQ(ReadFileBytes(kCanaryFolder + "linked\\keep.tmp"), "canary behind a link") << when;
        EXPECT_EQ(ReadFileBytes(appDataArea + "keep.tmp"), "canary beside the plug-in area") << when;
        EXPECT_EQ(ReadFileBytes(kArea + "keep.tmp"), "canary above the listed folders") << when;
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kCanaryKey + "\\Keep", "v").value_or("<gone>"), "registry canary")
            << when;
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kFuzzKey, "Val").value_or("<gone>"), "beside the area") << when;
        EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kFuzzKey + "\\Sibling", "v").value_or("<gone>"), "sibling canary")
            << when;
    }
    std::string appDataArea;
};

}  // namespace

TEST_F(FuzzTest, GeneratedPluginFilesTouchNothingOutsideTheirArea) {
    std::mt19937 rng(20261212);
    vt::TestRun run;
    run.settings.noOverWrites = 1;
    const int kBatches = 30, kPerBatch = 50;
    int index = 0;
    for (int batch = 0; batch < kBatches && !HasFailure(); ++batch) {
        EmptyPluginsFolder();
        for (int i = 0; i < kPerBatch; ++i, ++index) {
            const std::string path = PluginsFolder() + "\\fuzz" + std::to_string(index) + ".eep";
            ASSERT_TRUE(WriteFileBytes(path, PluginText(rng, index)));
        }
        LoadPlugins();
        ASSERT_EQ(ThePluginList().Count(), static_cast<size_t>(kPerBatch));
        ThePluginList().SelectAll();
        run.log.Clear();
        RunSelectedPlugins(run);
        // Every plug-in ends with its own row, whatever its file held.
        EXPECT_EQ(run.log.Rows().empty() ? "" : run.log.Rows().back().task,
                  LangText("KESH_Obj22") + ThePluginList().Rows().back().name);
        ExpectCanaries("plug-in batch " + std::to_string(batch));
        PlantArea();
    }
    EmptyPluginsFolder();
}

TEST_F(FuzzTest, GeneratedListFilesEraseNothingOutsideTheirArea) {
    std::mt19937 rng(1213);
    vt::TestRun run;
    run.settings.noOverWrites = 1;
    const std::string files = kArea + "files.dat", dirs = kArea + "dirs.dat";
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        ASSERT_TRUE(WriteFileBytes(files, ListText(rng, round, false)));
        ASSERT_TRUE(WriteFileBytes(dirs, ListText(rng, round, true)));
        SecureLists& lists = TheSecureLists();
        LoadListFile(lists.files, files);
        LoadListFile(lists.dirs, dirs);
        // Whatever was read is written back and reads the same.
        SaveListFile(lists.files, files);
        TextList again;
        LoadListFile(again, files);
        EXPECT_EQ(again.size(), lists.files.size()) << round;
        EraseFolderList(run);
        EraseFileList(run);
        EXPECT_TRUE(lists.files.empty());
        EXPECT_TRUE(lists.dirs.empty());
        if (round % 50 == 49) {
            ExpectCanaries("list round " + std::to_string(round));
            PlantArea();
            run.log.Clear();
            TheLog().Clear();  // the list files' own rows
        }
    }
    ExpectCanaries("after the list rounds");
}
