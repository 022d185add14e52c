/*
 * Exercises the secure-deletion engine directly: SecureDeleteFile for single paths,
 * EraseFolderTree and ErasePattern for walks, FindFilesNamed for name searches, and the pass
 * helpers FillCharacter, DrawFillCharacters and WritePass. Each fixture test works in its own
 * folder under C:\sd, named after the test, with a TestRun whose settings, log, run state and
 * removal tally the engine reads and updates. Mid-erasure bytes are seen through
 * erase::SetPassObserver, whose return value can also inject a disk error, and the stop button is
 * simulated through SetYieldHook. TearDown clears both hooks. Each outcome is judged on disk
 * contents, log rows and the tally's count and bytes together.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"
#include "support/TestRun.h"

using namespace vl;

namespace {

std::wstring W(const std::string& s) { return Widen(s); }
std::wstring Ext(const std::string& s) { return s.rfind("\\\\?\\", 0) == 0 ? Widen(s) : L"\\\\?\\" + Widen(s); }

// Any attributes at all count as existing, so this is true for folders and links as well as files.
bool Exists(const std::string& path) { return GetFileAttributesW(Ext(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// CREATE_ALWAYS truncates an existing file. Attributes are applied only after the handle is
// closed, so a read-only attribute cannot block the write itself.
void MakeFile(const std::string& path, const std::string& bytes, DWORD attributes = 0) {
    vl::UniqueFileHandle f(CreateFileW(Ext(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(f) << path;
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) << path;
    f.reset();
    if (attributes) {
        ASSERT_TRUE(SetFileAttributesW(Ext(path).c_str(), attributes)) << path;
    }
}

// Reads while the eraser holds the file open (it asks for delete access).
std::string ReadAll(const std::string& path) {
    // Sharing read, write and delete lets this open succeed while the engine holds the file. A
    // failed open returns a marker with the error code, which can never equal any expected
    // content.
    vl::UniqueFileHandle f(CreateFileW(Ext(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
    if (!f) return "<unreadable " + std::to_string(GetLastError()) + ">";
    std::string out;
    std::vector<char> buf(1 << 20);
    DWORD n = 0;
    while (ReadFile(f.get(), buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr) && n) out.append(buf.data(), n);
    return out;
}

void MakeDir(const std::string& path, DWORD attributes = 0) {
    // An already-existing folder is not an error, which lets SetUp call this on C:\sd for every
    // test.
    CreateDirectoryW(Ext(path).c_str(), nullptr);
    if (attributes) SetFileAttributesW(Ext(path).c_str(), attributes);
}

// Every byte as one pass leaves it: blocks A, B, A, ... and then the remainder in A.
::testing::AssertionResult HasPassLayout(const std::string& bytes, size_t length, char a, char b) {
    // Worked example: with length 2500 there are 2 full blocks, so bytes 0–1023 are A, 1024–2047
    // are B and the 452-byte remainder from 2048 on is A. With length 3*1024+100, the blocks are
    // A, B, A and the last 100 bytes are A.
    if (bytes.size() != length) return ::testing::AssertionFailure() << "length " << bytes.size() << " != " << length;
    const size_t blocks = length / 1024;
    for (size_t i = 0; i < length; ++i) {
        const size_t block = i / 1024;
        // Odd full blocks get B. Even blocks and the partial remainder, whose block index equals
        // blocks, get A.
        const char want = block < blocks && block % 2 ? b : a;
        if (bytes[i] != want)
            return ::testing::AssertionFailure() << "byte " << i << " is '" << bytes[i] << "', want '" << want << "'";
    }
    return ::testing::AssertionSuccess();
}

class SecureDelete : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder per test keeps leftovers of one test from colliding with files of another.
        dir = std::string("C:\\sd\\") + info->name() + "\\";
        MakeDir("C:\\sd");
        MakeDir(dir);
        run.settings.noOverWrites = 7;
        stat7 = LangText("KESH_Stat7");
        stat8 = LangText("KESH_Stat8");
        // An empty suffix would make task == path + stat7 match plain failure rows too, which
        // would blur the erased-versus-failed checks throughout.
        ASSERT_FALSE(stat7.empty());
    }
    void TearDown() override {
        SetYieldHook(nullptr);
        erase::SetPassObserver(nullptr);
    }
    const std::vector<LogRow>& Rows() { return run.log.Rows(); }
    std::string dir, stat7, stat8;
    vt::TestRun run;
};

TEST(FillCharacter, LastCharacterOfTheValueWithFifteenDigits) {
    struct Case {
        double days, seconds, random;
        char want;
    } cases[] = {
        {46000, 3600.5, 0.25, '5'},               // 49600.25
        {46000, 0, 0, '0'},                       // 46000
        {46000, 45123.4375, 0.70554, '6'},        // 91122.73196
        {46000, 0.1, 0.3333333333333333, '7'},    // 45999.7666666667 (15 digits, rounded)
        {45291, 86399.999, 0.999999999999, '9'},  // 131689.999000000 -> 131689.999
    };
    // The failure message prints days + seconds − random, the value the case comments give, so a
    // wrong character can be traced to its digits.
    for (const auto& c : cases)
        EXPECT_EQ(erase::FillCharacter(c.days, c.seconds, c.random), c.want) << c.days + c.seconds - c.random;
    char a = 0, b = 0;
    erase::DrawFillCharacters(a, b);
    EXPECT_TRUE(a >= '0' && a <= '9') << a;
    EXPECT_TRUE(b >= '0' && b <= '9') << b;
}

// The block arithmetic on lengths no test file could have: every byte offset is 64-bit.
TEST(WritePass, LengthsBeyondFourGiBAreWrittenWholeInOrder) {
    struct Case {
        uint64_t length;
    } cases[] = {{5ull << 30 | 452}, {(4ull << 30) + 3 * 1024 + 100}, {2500}, {1024}, {1}, {0}};
    for (const auto& c : cases) {
        uint64_t next = 0, writes = 0;
        std::string tail;
        // Returning 0 from the writer means success. Any other value ends the pass, as checked at
        // the end of this test.
        unsigned long e = erase::WritePass(c.length, '3', '8', [&](uint64_t offset, const char* data, size_t size) {
            EXPECT_EQ(offset, next);
            EXPECT_LE(size, erase::kChunk);
            // Each write continues the alternation where the last one stopped; checked at both ends.
            const uint64_t lastBlock = (offset + size - 1) / 1024;
            // The remainder starts at the length rounded down to a multiple of 1024. For 2500 that
            // is 2048, and every byte from there on is A.
            const bool inRemainder = offset >= c.length / 1024 * 1024;
            EXPECT_EQ(data[0], inRemainder || (offset / 1024) % 2 == 0 ? '3' : '8') << offset;
            if (!inRemainder) {
                EXPECT_EQ(data[size - 1], lastBlock % 2 ? '8' : '3') << offset;
            }
            // Only writes that reach into the last 4096 bytes are kept, so the multi-gigabyte
            // cases never hold their whole content in memory.
            if (offset + size + 4096 >= c.length) tail.append(data, size);
            next = offset + size;
            ++writes;
            return 0ul;
        });
        EXPECT_EQ(e, 0u);
        EXPECT_EQ(next, c.length) << c.length;
        if (c.length == 0) {
            EXPECT_EQ(writes, 0u);
        }
        // The last bytes: the final full blocks and the remainder, which is always A.
        const uint64_t rest = c.length % 1024;
        // For 5 GiB + 452, the last 452 collected bytes must all be '3'. For 1024 and 0, rest is 0
        // and nothing is checked.
        for (uint64_t i = 0; i < rest; ++i) ASSERT_EQ(tail[tail.size() - 1 - i], '3') << c.length;
    }
    // The first failing write ends the pass with its error.
    int calls = 0;
    // A 10 MiB pass whose second write fails with 33 has to return 33 and make no third call.
    EXPECT_EQ(
        erase::WritePass(10u << 20, 'a', 'b', [&](uint64_t, const char*, size_t) { return ++calls == 2 ? 33ul : 0ul; }),
        33u);
    EXPECT_EQ(calls, 2);
}

TEST_F(SecureDelete, EachPassWritesTheLayoutOverTheWholeFile) {
    struct Case {
        int16_t passes;
        size_t length;
    } cases[] = {{7, 2500}, {3, 3 * 1024 + 100}, {1, 2 * erase::kChunk + 3 * 1024 + 7}, {20, 0}, {7, 1023}};
    for (const auto& c : cases) {
        run.settings.noOverWrites = c.passes;
        // Run state, tally and log are reset for each case so that the row and count checks see
        // this case only.
        run.state = RunState{};
        run.NewTally();
        run.log.Clear();
        const std::string path = dir + "f" + std::to_string(c.length) + ".bin";
        MakeFile(path, std::string(c.length, 'x'));
        int seen = 0;
        // After each pass, the file on disk must already carry that pass's whole layout, and
        // passes are numbered from 1 with no gaps.
        erase::SetPassObserver([&](int pass, char a, char b) {
            EXPECT_EQ(pass, ++seen);
            EXPECT_TRUE(HasPassLayout(ReadAll(path), c.length, a, b)) << "pass " << pass;
            return 0ul;
        });
        SecureDeleteFile(run, path);
        EXPECT_EQ(seen, c.passes) << c.length;
        EXPECT_FALSE(Exists(path));
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0].task, path + stat7);
        EXPECT_EQ(Rows()[0].status.find(" @ ") != std::string::npos, true) << Rows()[0].status;
        EXPECT_EQ(run.removals.Count(), 1);
        // The tally holds the original length, so the 0-byte case counts one removal with 0 bytes.
        EXPECT_EQ(run.removals.Bytes(), static_cast<int64_t>(c.length));
    }
}

TEST_F(SecureDelete, StandardLevelDeletesWithoutOpening) {
    run.settings.noOverWrites = 0;
    const std::string path = dir + "plain.txt";
    MakeFile(path, "secret");
    // Held open for reading (sharing delete): the delete still succeeds, nothing asks to write.
    vl::UniqueFileHandle reader(CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    SecureDeleteFile(run, path);
    reader.reset();
    EXPECT_FALSE(Exists(path));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].task, path + stat7);
    EXPECT_EQ(run.removals.Count(), 1);
    EXPECT_EQ(run.removals.Bytes(), 6);
}

// A file past 4 GiB, made sparse in an instant; only paths that write nothing run on it here (the pass
// arithmetic for such lengths is checked through WritePass above).
TEST_F(SecureDelete, LengthsPastFourGiBAreCountedWhole) {
    // 5 GiB + 3 does not fit in 32 bits, so a truncated size would show up as 3 bytes or some
    // other small number.
    const int64_t length = (5ll << 30) + 3;
    const std::string path = dir + "huge.bin";
    {
        vl::UniqueFileHandle f(CreateFileW(Ext(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(f);
        LARGE_INTEGER end;
        end.QuadPart = length;
        ASSERT_TRUE(SetFilePointerEx(f.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(f.get()));
    }
    // Locked at the High level: nothing went, nothing counts.
    vl::UniqueFileHandle holder(CreateFileW(Ext(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    SecureDeleteFile(run, path);
    holder.reset();
    EXPECT_EQ(run.removals.Bytes(), 0);
    EXPECT_EQ(run.removals.Count(), 0);
    // Standard level: deleted and counted with its whole length.
    run.settings.noOverWrites = 0;
    SecureDeleteFile(run, path);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(run.removals.Bytes(), length);
    EXPECT_EQ(run.removals.Count(), 1);
}

TEST_F(SecureDelete, FailuresKeepTheFileReportTheSystemTextAndCountNothing) {
    struct Case {
        const char* name;
        int16_t passes;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {"readonly7.txt", 7, FILE_ATTRIBUTE_READONLY, ERROR_ACCESS_DENIED},
        {"readonly0.txt", 0, FILE_ATTRIBUTE_READONLY, ERROR_ACCESS_DENIED},
        {"locked.txt", 7, 0, ERROR_SHARING_VIOLATION},
        {"badpass.txt", 7, 0, ERROR_WRITE_FAULT},
    };
    for (const auto& c : cases) {
        run.settings.noOverWrites = c.passes;
        run.state = RunState{};
        run.NewTally();
        run.log.Clear();
        const std::string path = dir + c.name;
        const std::string content(5000, 'k');
        MakeFile(path, content, c.attributes);
        vl::UniqueFileHandle holder;
        if (c.error == ERROR_SHARING_VIOLATION) {
            holder.reset(CreateFileW(W(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(holder);
        } else if (c.error == ERROR_WRITE_FAULT) {
            // The disk fails in the second pass: deleting now would claim an erasure that did not happen.
            erase::SetPassObserver([](int pass, char, char) { return pass == 2 ? ERROR_WRITE_FAULT : 0ul; });
        }
        SecureDeleteFile(run, path);
        holder.reset();
        // The observer is cleared before the next case, which must not inherit the injected error.
        erase::SetPassObserver(nullptr);
        EXPECT_TRUE(Exists(path)) << c.name;
        ASSERT_EQ(Rows().size(), 1u) << c.name;
        EXPECT_EQ(Rows()[0].task, path);
        // The row carries the system's own text for the error, not the erased suffix.
        EXPECT_EQ(Rows()[0].status, SystemErrorText(c.error)) << c.name;
        EXPECT_EQ(run.removals.Count(), 0) << c.name;
        EXPECT_EQ(run.removals.Bytes(), 0) << c.name;
        // In the write-fault case, pass 1 has already overwritten the content, so only the other
        // cases keep the original bytes.
        if (c.error != ERROR_WRITE_FAULT) {
            EXPECT_EQ(ReadAll(path), content) << c.name;
        }
        // Clearing read-only lets a rerun's MakeFile with CREATE_ALWAYS overwrite the file, which
        // a read-only file would refuse.
        SetFileAttributesW(W(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(SecureDelete, AbortBetweenPassesKeepsTheFileWithItsRowAndCount) {
    const std::string path = dir + "aborted.bin";
    MakeFile(path, std::string(2500, 'x'));
    int passes = 0;
    char a = 0, b = 0;
    erase::SetPassObserver([&](int, char pa, char pb) {
        ++passes;
        a = pa;
        b = pb;
        return 0ul;
    });
    // The abort button is pressed while the first pass yields.
    SetYieldHook([this] { run.state.abort = true; });
    SecureDeleteFile(run, path);
    EXPECT_EQ(passes, 1);
    // The file is left holding exactly what pass 1 wrote.
    EXPECT_TRUE(HasPassLayout(ReadAll(path), 2500, a, b));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].task, path + stat8);
    EXPECT_EQ(run.removals.Count(), 0);  // it stays: nothing went
    EXPECT_EQ(run.removals.Bytes(), 0);
}

TEST_F(SecureDelete, HardLinkedFileLosesOnlyThisNameAndKeepsItsData) {
    const std::string path = dir + "linked.txt", other = dir + "other-name.txt";
    MakeFile(path, "shared data");
    ASSERT_TRUE(CreateHardLinkW(W(other).c_str(), W(path).c_str(), nullptr));
    SecureDeleteFile(run, path);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(ReadAll(other), "shared data");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].task, path + stat7);
    // The data is shared with another name, so it is not overwritten. The row says so, and 0 bytes
    // are counted for this removal.
    EXPECT_EQ(Rows()[0].status, LangText("KESH_SDHardLink"));
    EXPECT_EQ(run.removals.Count(), 1);
    EXPECT_EQ(run.removals.Bytes(), 0);
    // The last name left is an ordinary file again.
    SecureDeleteFile(run, other);
    EXPECT_FALSE(Exists(other));
    EXPECT_EQ(Rows().back().task, other + stat7);
    // With only one name left, the file is erased normally, and the 11 bytes of "shared data" are
    // counted.
    EXPECT_EQ(run.removals.Bytes(), 11);
}

// A walk through a folder takes what it knows from the listing; a second name still keeps the data there.
TEST_F(SecureDelete, HardLinkedFileInAWalkedFolderLosesOnlyThisName) {
    const std::string folder = dir + "walked\\", linked = folder + "linked.txt", other = dir + "other-name.txt";
    const std::function<void()> walks[] = {
        [&] { EraseFolderTree(run, folder, false, true); },
        [&] { ErasePattern(run, folder + "*.txt"); },
    };
    for (size_t w = 0; w < std::size(walks); ++w) {
        SCOPED_TRACE("walk " + std::to_string(w));
        MakeDir(folder);
        MakeFile(linked, "shared data");
        MakeFile(folder + "own.txt", "own bytes");
        ASSERT_TRUE(CreateHardLinkW(W(other).c_str(), W(linked).c_str(), nullptr));
        run.state = RunState{};
        run.NewTally();
        run.log.Clear();
        walks[w]();
        EXPECT_FALSE(Exists(linked));
        EXPECT_FALSE(Exists(folder + "own.txt"));
        EXPECT_EQ(ReadAll(other), "shared data");
        // Two rows: the hard-link row for linked.txt and the erased row for own.txt.
        ASSERT_EQ(Rows().size(), 2u);
        for (const LogRow& r : Rows())
            EXPECT_EQ(r.status == LangText("KESH_SDHardLink"), r.task == linked + stat7) << r.task << " | " << r.status;
        EXPECT_EQ(run.removals.Count(), 2);
        // 9 is the length of "own bytes".
        EXPECT_EQ(run.removals.Bytes(), 9);  // the overwritten file only
        // The outer name is removed so the next walk's CreateHardLinkW does not fail on an
        // existing file.
        DeleteFileW(W(other).c_str());
    }
}

TEST_F(SecureDelete, LongPathsAndNamesOutsideTheCodePage) {
    std::string deep = dir;
    // Each component holds the path length at the moment it is added, which makes it unique. The
    // loop stops once the path passes 300 characters, beyond MAX_PATH.
    while (deep.size() < 300) {
        deep += "folder-with-a-long-name-" + std::to_string(deep.size()) + "\\";
        MakeDir(deep);
    }
    const std::string names[] = {deep + "file.txt", dir + "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB-\xE6\x96\x87.txt",
                                 deep + "\xCE\xB1\xCE\xB2\xCE\xB3.dat"};
    for (const auto& path : names) {
        run.log.Clear();
        MakeFile(path, std::string(3000, 'q'));
        ASSERT_TRUE(Exists(path));
        // FileExists has to agree with the prefixed Exists for long paths and for names outside
        // the code page.
        EXPECT_TRUE(FileExists(path));
        SecureDeleteFile(run, path);
        EXPECT_FALSE(Exists(path)) << path;
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0].task, path + stat7);
    }
    // A long tree goes as a whole, through the folder walk.
    MakeFile(deep + "again.txt", "x");
    run.log.Clear();
    // With false then true, the nested folders go and dir itself stays, as the two checks below
    // require.
    EraseFolderTree(run, dir, false, true);
    EXPECT_FALSE(Exists(deep));
    EXPECT_TRUE(Exists(dir));
}

// Nothing that is not a full path, and no whole drive, is ever erased.
TEST_F(SecureDelete, EmptyRelativeAndRootPathsEraseNothing) {
    // Bait in the working folder (C:\velloran) and in C:\, visible to every selection.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string here = AddBackslash(cwd);
    MakeFile(here + "bait.txt", "keep");
    MakeFile("C:\\bait.txt", "keep");
    MakeFile("C:\\bait-hidden.txt", "keep", FILE_ATTRIBUTE_HIDDEN);
    MakeDir("C:\\baitdir");
    MakeFile("C:\\baitdir\\inner.txt", "keep");

    // These are blank, bare, current-folder-relative, drive-relative and device forms. None of
    // them is a full path to a file.
    const std::string files[] = {"",           "   ",        "bait.txt",           ".\\bait.txt",
                                 "\\bait.txt", "C:bait.txt", "\\\\.\\C:\\bait.txt"};
    const std::string folders[] = {
        "",  "   ",    ".", ".\\", "\\", "C:", "C:\\", "c:/", "C:\\baitdir\\..", "C:\\baitdir\\..\\.", "\\\\?\\C:\\",
        "*", "C:\\*\\"};
    const std::string patterns[] = {"",         "   ",         "*",       "*.*",  "\\*",
                                    "C:*",      "C:\\*",       "C:\\*.*", "C:\\", "C:\\baitdir\\..\\*",
                                    "C:\\???*", "\\\\?\\C:\\*"};
    for (const auto& f : files) SecureDeleteFile(run, f);
    for (const auto& d : folders) {
        // Both settings of the first flag are tried on every folder form.
        EraseFolderTree(run, d, true, true);
        EraseFolderTree(run, d, false, true);
    }
    for (const auto& p : patterns) ErasePattern(run, p);

    for (const char* bait : {"C:\\bait.txt", "C:\\bait-hidden.txt", "C:\\baitdir\\inner.txt"})
        EXPECT_EQ(ReadAll(bait), "keep") << bait;
    EXPECT_EQ(ReadAll(here + "bait.txt"), "keep");
    EXPECT_EQ(run.removals.Count(), 0);
    // A blank, relative or root path says why it was skipped; an empty one names nothing.
    for (const auto& row : Rows()) {
        EXPECT_FALSE(row.task.empty());
        EXPECT_TRUE(row.status == LangText("KESH_SDNotFull") || row.status == LangText("KESH_SDRoot"))
            << row.task << " | " << row.status;
    }
    // The 7 file paths, the 13 folder forms tried twice each and the 12 patterns make 45 calls,
    // and at least 20 rows must result.
    EXPECT_GE(Rows().size(), 20u);
}

TEST_F(SecureDelete, FolderTreeSparesHiddenSystemAndSaysWhatStayed) {
    const std::string root = dir + "tree\\";
    MakeDir(root);
    MakeFile(root + "a.txt", "a");
    MakeFile(root + "hidden.txt", "h", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(root + "system.txt", "s", FILE_ATTRIBUTE_SYSTEM);
    MakeFile(root + "readonly.txt", "r", FILE_ATTRIBUTE_READONLY);
    MakeDir(root + "sub");
    MakeFile(root + "sub\\b.txt", "b");
    MakeDir(root + "sub\\deeper");
    MakeFile(root + "sub\\deeper\\c.txt", "c");
    MakeDir(root + "hiddendir", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(root + "hiddendir\\d.txt", "d");
    MakeDir(root + "empty");
    MakeFile(root + "z.txt", "z");

    EraseFolderTree(run, dir + "tree", true, true);

    // Gone: a.txt, z.txt, the sub tree with its deeper folder, and the empty folder. Spared:
    // hidden, system and read-only files, and anything under the hidden folder.
    for (const char* gone : {"a.txt", "sub", "empty", "z.txt"}) EXPECT_FALSE(Exists(root + gone)) << gone;
    for (const char* kept : {"hidden.txt", "system.txt", "readonly.txt", "hiddendir\\d.txt"})
        EXPECT_TRUE(Exists(root + kept)) << kept;
    std::map<std::string, std::string> rows;
    for (const auto& r : Rows()) {
        // The map also fails the test if any path gets a second row.
        EXPECT_EQ(rows.count(r.task), 0u) << "second row for " << r.task;
        rows[r.task] = r.status;
    }
    // Folder rows use the trailing-backslash form plus the suffix, and the deepest items are
    // logged before their parents.
    EXPECT_TRUE(rows.count(root + "sub\\deeper\\c.txt" + stat7));
    EXPECT_TRUE(rows.count(root + "sub\\deeper\\" + stat7));
    EXPECT_TRUE(rows.count(root + "sub\\" + stat7));
    EXPECT_TRUE(rows.count(root + "empty\\" + stat7));
    EXPECT_EQ(rows[root + "readonly.txt"], SystemErrorText(ERROR_ACCESS_DENIED));
    // The folder still holds what was spared: its row reports the failure instead of an erasure.
    EXPECT_TRUE(Exists(root));
    EXPECT_EQ(rows.count(root + stat7), 0u);
    // The starting folder was given without a trailing backslash, yet its row uses root with one.
    // That row carries a failure, not the erased suffix.
    EXPECT_EQ(rows.count(root), 1u);
    // Four erased files (a, z, b, c) and three folders (deeper, sub, empty).
    EXPECT_EQ(run.removals.KindCount(RemovalKind::ErasedFile), 4);
    EXPECT_EQ(run.removals.KindCount(RemovalKind::Folder), 3);

    // Keeping the folder and its subfolders: only files go.
    run.log.Clear();
    MakeDir(root + "keep");
    MakeFile(root + "keep\\e.txt", "e");
    // With both flags false, files go and the folder tree stays.
    EraseFolderTree(run, root, false, false);
    EXPECT_TRUE(Exists(root + "keep"));
    EXPECT_FALSE(Exists(root + "keep\\e.txt"));
    for (const auto& r : Rows()) EXPECT_NE(r.task, root + "keep\\" + stat7);
}

TEST_F(SecureDelete, LinksInsideATreeAreNeverFollowed) {
    const std::string outside = dir + "outside\\", tree = dir + "tree\\";
    MakeDir(outside);
    MakeFile(outside + "canary.txt", "still here");
    MakeDir(outside + "inner");
    MakeFile(outside + "inner\\canary2.txt", "still here");
    MakeDir(tree);
    MakeFile(tree + "own.txt", "x");
    ASSERT_TRUE(vt::MakeFolderLink(outside, tree + "link"));
    // The second link bears a mail-file name, so a walk or search that matches by name must still
    // not enter it.
    ASSERT_TRUE(vt::MakeFolderLink(outside, tree + "Deleted Items.dbx"));

    EraseFolderTree(run, tree, false, true);
    EraseFolderTree(run, tree, true, true);
    ErasePattern(run, tree + "*");
    std::vector<std::string> found;
    FindFilesNamed(run, tree, "canary", found);
    EXPECT_TRUE(found.empty());

    EXPECT_EQ(ReadAll(outside + "canary.txt"), "still here");
    EXPECT_EQ(ReadAll(outside + "inner\\canary2.txt"), "still here");
    EXPECT_FALSE(Exists(tree + "own.txt"));
    // The link is reported; Wine cannot remove a Unix link without reaching its target, so it stays.
    bool reported = false;
    for (const auto& r : Rows())
        if (r.task == tree + "link" || r.task == tree + "link" + stat7) reported = true;
    EXPECT_TRUE(reported);
}

// Wine shows a symlink to a file as a plain file, and whatever is written or deleted through it reaches the
// target. At every level and through every operation, the link stays, its target keeps its bytes, and the
// row says the link was left.
TEST_F(SecureDelete, FileLinksAreLeftWithTheirTargetsUntouched) {
    const std::string outside = vt::OutsideTheDrives() + "\\sd-canary.txt";
    const std::string inDrive = dir + "elsewhere\\canary.txt";
    MakeDir(dir + "elsewhere");
    MakeFile(outside, "outside the drives");
    MakeFile(inDrive, "beside the cleaned folder");
    const std::string folder = dir + "cleaned\\";
    MakeDir(folder);
    const std::string linkOut = folder + "link-out.txt", linkIn = folder + "link-in.txt", own = folder + "own.txt";
    ASSERT_TRUE(vt::MakeFileLink(outside, linkOut));
    ASSERT_TRUE(vt::MakeFileLink(inDrive, linkIn));

    const std::function<void()> operations[] = {
        [&] {
            for (const auto& f : {linkOut, linkIn, own}) SecureDeleteFile(run, f);
        },
        [&] { EraseFolderTree(run, folder, true, true); },
        [&] { ErasePattern(run, folder + "*.txt"); },
        [&] {
            // The mail cleaner's way: found by part of the name, erased by the short path.
            std::vector<std::string> found;
            FindFilesNamed(run, folder, ".txt", found);
            ASSERT_EQ(found.size(), 3u);
            for (const auto& f : found) SecureDeleteFile(run, f);
        },
    };
    // Three levels times four operations make twelve runs. own.txt is recreated for each run,
    // while both links persist throughout.
    for (int16_t passes : {0, 7, 20}) {
        for (size_t op = 0; op < std::size(operations); ++op) {
            SCOPED_TRACE("passes " + std::to_string(passes) + ", operation " + std::to_string(op));
            run.settings.noOverWrites = passes;
            run.state = RunState{};
            run.NewTally();
            run.log.Clear();
            MakeFile(own, "own bytes");
            operations[op]();
            EXPECT_EQ(ReadAll(outside), "outside the drives");
            EXPECT_EQ(ReadAll(inDrive), "beside the cleaned folder");
            EXPECT_EQ(ReadAll(linkOut), "outside the drives") << "the link itself stays";
            EXPECT_EQ(ReadAll(linkIn), "beside the cleaned folder");
            EXPECT_FALSE(Exists(own));
            int kept = 0;
            for (const auto& r : Rows()) {
                // Only own.txt's row, or a row for the folder itself, may carry the erased suffix.
                // No link row may carry it.
                EXPECT_EQ(r.task.find(stat7) != std::string::npos,
                          r.task.find("own.txt") != std::string::npos || r.task == folder + stat7)
                    << r.task << " | " << r.status;
                kept += r.status == LangText("KESH_SDLinkKept");
            }
            // Exactly one "link kept" row for each of the two links.
            EXPECT_EQ(kept, 2);
            EXPECT_EQ(run.removals.Count(), 1);
            EXPECT_EQ(run.removals.Bytes(), 9);
        }
    }
}

// A preview of a walk or a pattern names a file link the way the clean treats it: left alone, without its
// target's size, and not counted; the plain file beside it is what would go.
TEST_F(SecureDelete, PreviewNamesFileLinksAsLeftAlone) {
    const std::string outside = vt::OutsideTheDrives() + "\\sd-preview-canary.txt";
    MakeFile(outside, std::string(5000, 'o'));
    const std::string folder = dir + "walked\\";
    MakeDir(folder);
    const std::string link = folder + "link.txt", own = folder + "own.txt";
    ASSERT_TRUE(vt::MakeFileLink(outside, link));
    MakeFile(own, "own bytes");
    const std::function<void()> operations[] = {[&] { EraseFolderTree(run, folder, false, true); },
                                                [&] { ErasePattern(run, folder + "*.txt"); }};
    for (int16_t passes : {0, 7})
        for (size_t op = 0; op < std::size(operations); ++op) {
            SCOPED_TRACE("passes " + std::to_string(passes) + ", operation " + std::to_string(op));
            run.settings.noOverWrites = passes;
            run.state = RunState{};
            run.NewTally();
            run.log.Clear();
            // NewTally(true) starts the preview tally. sink refers to the same run.removals
            // object, so both pairs of checks read one tally.
            run.NewTally(true);
            const RemovalSink& sink = run.removals;
            operations[op]();
            std::string linkStatus, ownStatus;
            for (const auto& r : Rows()) {
                if (r.task == link) linkStatus = r.status;
                if (r.task == own) ownStatus = r.status;
            }
            EXPECT_EQ(linkStatus, LangText("KESH_PvLinkAlone"));
            EXPECT_EQ(ownStatus, PreviewStatus(RemovalKind::ErasedFile));
            EXPECT_EQ(sink.Count(), 1);
            // 9 bytes is own.txt alone. The link's 5000-byte target adds nothing.
            EXPECT_EQ(sink.Bytes(), 9);
            EXPECT_EQ(run.removals.Count(), 1);
            EXPECT_EQ(run.removals.Bytes(), 9);
            // A preview deletes nothing, so own.txt remains.
            EXPECT_TRUE(Exists(own));
            EXPECT_EQ(ReadAll(outside), std::string(5000, 'o'));
        }
}

// Entries of the file list, or paths handed over by the shell, that name folders get a row each; the folder
// and what it holds stay.
TEST_F(SecureDelete, FolderGivenAsAFileGetsARow) {
    MakeDir(dir + "a folder");
    MakeFile(dir + "a folder\\inside.txt", "inside");
    for (int16_t passes : {0, 7}) {
        run.settings.noOverWrites = passes;
        run.log.Clear();
        SecureDeleteFile(run, dir + "a folder");
        // Both the bare and the trailing-backslash forms must each produce a failed "is a folder"
        // row.
        SecureDeleteFile(run, dir + "a folder\\");
        ASSERT_EQ(Rows().size(), 2u);
        for (const auto& r : Rows()) {
            EXPECT_EQ(r.status, LangText("KESH_SDIsFolder")) << r.task;
            EXPECT_TRUE(r.failed);
        }
        EXPECT_EQ(ReadAll(dir + "a folder\\inside.txt"), "inside");
        EXPECT_EQ(run.removals.Count(), 0);
    }
}

// A folder a walk, a pattern or a search starts from is not taken when it is a link itself; a link in the
// middle of the path resolves as Windows resolves it.
TEST_F(SecureDelete, FoldersThatAreLinksAreNotWalked) {
    const std::string target = dir + "target\\";
    MakeDir(target);
    MakeDir(target + "sub");
    MakeFile(target + "canary.txt", "stays");
    MakeFile(target + "sub\\inner.txt", "reached through a link on the way");
    const std::string outside = vt::OutsideTheDrives() + "\\sd-tree";
    MakeDir(outside);
    MakeFile(outside + "\\canary.txt", "outside the drives");
    ASSERT_TRUE(vt::MakeFolderLink(target, dir + "linked"));
    ASSERT_TRUE(vt::MakeFolderLink(outside, dir + "linked-out"));

    for (int16_t passes : {0, 7}) {
        run.settings.noOverWrites = passes;
        run.log.Clear();
        // Two links times four operations make eight rows per level, each reporting the link as
        // kept, with FindFilesNamed also writing one.
        for (const std::string link : {dir + "linked", dir + "linked-out"}) {
            EraseFolderTree(run, link, true, true);
            EraseFolderTree(run, link + "\\", false, true);
            ErasePattern(run, link + "\\*.txt");
            std::vector<std::string> found;
            FindFilesNamed(run, link, "canary", found);
            EXPECT_TRUE(found.empty());
        }
        EXPECT_EQ(ReadAll(target + "canary.txt"), "stays");
        EXPECT_EQ(ReadAll(outside + "\\canary.txt"), "outside the drives");
        EXPECT_TRUE(Exists(dir + "linked"));
        ASSERT_EQ(Rows().size(), 8u);
        for (const auto& r : Rows()) EXPECT_EQ(r.status, LangText("KESH_SDLinkKept")) << r.task;
        EXPECT_EQ(run.removals.Count(), 0);
    }
    EXPECT_EQ(ReadAll(target + "sub\\inner.txt"), "reached through a link on the way");
    EraseFolderTree(run, dir + "linked\\sub\\", true, true);
    EXPECT_FALSE(Exists(target + "sub"));
    EXPECT_EQ(ReadAll(target + "canary.txt"), "stays");
}

TEST_F(SecureDelete, AbortInsideATreeStopsBetweenFilesAndKeepsTheFolder) {
    run.settings.noOverWrites = 0;
    const std::string root = dir + "big\\";
    MakeDir(root);
    for (int i = 0; i < 10; ++i) MakeFile(root + "f" + std::to_string(i) + ".txt", "data");
    int yields = 0;
    SetYieldHook([&] {
        // abort is set at the third yield. By then three files are gone, and the folder that still
        // holds the other seven stays.
        if (++yields == 3) run.state.abort = true;
    });
    EraseFolderTree(run, root, true, true);
    int left = 0;
    for (int i = 0; i < 10; ++i) left += Exists(root + "f" + std::to_string(i) + ".txt");
    EXPECT_EQ(left, 10 - 3);
    EXPECT_TRUE(Exists(root));
    EXPECT_EQ(run.removals.Count(), 3);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(SecureDelete, PatternTakesHiddenFilesButNotSystemFilesOrSubfolders) {
    struct Entry {
        const char* name;
        DWORD attributes;
        bool erased;
    } entries[] = {
        {"vt_plain.chk", 0, true},
        {"vt_hidden.chk", FILE_ATTRIBUTE_HIDDEN, true},
        {"vt_readonly.chk", FILE_ATTRIBUTE_READONLY, false},
        {"vt_system.chk", FILE_ATTRIBUTE_SYSTEM, false},
        {"vt_hidsys.chk", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
        {"vt_other.txt", 0, false},
    };
    // In the drive's root, as the ScanDisk cleaner does it, and in a folder.
    for (const std::string& folder : {std::string("C:\\"), dir}) {
        run.log.Clear();
        for (const auto& e : entries) MakeFile(folder + e.name, "x", e.attributes);
        MakeDir(folder + "vt_sub");
        MakeFile(folder + "vt_sub\\vt_nested.chk", "x");
        ErasePattern(run, folder + "vt_*.chk");
        for (const auto& e : entries) EXPECT_EQ(Exists(folder + e.name), !e.erased) << folder << e.name;
        EXPECT_TRUE(Exists(folder + "vt_sub\\vt_nested.chk"));
        size_t erasedRows = 0;
        // Counts rows that end in the erased suffix and are longer than it, which should be the
        // plain and hidden files.
        for (const auto& r : Rows()) erasedRows += r.task.size() > stat7.size() && r.task.ends_with(stat7);
        EXPECT_EQ(erasedRows, 2u) << folder;
        bool readonlyRow = false;  // its open failed, its row says so
        for (const auto& r : Rows()) readonlyRow |= r.task == folder + "vt_readonly.chk";
        EXPECT_TRUE(readonlyRow) << folder;
    }
}

TEST_F(SecureDelete, FindFilesNamedSearchesTheTreeByPartOfTheName) {
    const std::string base = dir + "Identities\\";
    MakeDir(base);
    MakeDir(base + "{A1}");
    MakeDir(base + "{A1}\\Mail", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(base + "{A1}\\Mail\\Deleted Items.dbx", "1");
    MakeFile(base + "{A1}\\Mail\\Inbox.dbx", "2");
    // This system file matches despite its different case and its extra text before and after the
    // name, so matching is by case-insensitive part of the name.
    MakeFile(base + "old deleted items.DBX.bak", "3", FILE_ATTRIBUTE_SYSTEM);
    // Results are appended, so the entry that was already there stays first.
    std::vector<std::string> found{"kept"};
    FindFilesNamed(run, base, "Deleted Items.dbx", found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "kept");
    // Short paths, subfolders first; each names the same file as its long path.
    for (size_t i = 1; i < found.size(); ++i) {
        EXPECT_EQ(found[i].find(' '), std::string::npos) << found[i];
        EXPECT_TRUE(FileExists(found[i])) << found[i];
    }
    EXPECT_EQ(ReadAll(found[1]), "1");
    // The file inside the hidden Mail subfolder comes before the base folder's own file, and
    // Inbox.dbx is not matched.
    EXPECT_EQ(ReadAll(found[2]), "3");

    std::vector<std::string> none;
    // A missing folder, an empty name part and an empty base each add nothing.
    FindFilesNamed(run, dir + "missing\\", "Deleted Items.dbx", none);
    FindFilesNamed(run, base, "", none);
    FindFilesNamed(run, "", "Inbox", none);
    EXPECT_TRUE(none.empty());
}

TEST(FileExists, FilesOnlyAndNeverTheWorkingFolder) {
    MakeFile("C:\\fe.txt", "x");
    CreateDirectoryW(L"C:\\fedir", nullptr);
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {{"C:\\fe.txt", true},   {"c:/FE.TXT", true},        {"C:\\fedir", false},
                 {"C:\\fedir\\", false}, {"C:\\nothing.txt", false}, {"", false},
                 {"  ", false},          {"C:\\*.txt", false},       {"C:\\nofolder\\x.txt", false}};
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

TEST(AddBackslash, AppendsOnlyWhenMissing) {
    EXPECT_EQ(AddBackslash("C:\\x"), "C:\\x\\");
    EXPECT_EQ(AddBackslash("C:\\x\\"), "C:\\x\\");
    // An empty input gets a lone backslash, since it has no trailing one.
    EXPECT_EQ(AddBackslash(""), "\\");
}

}  // namespace
