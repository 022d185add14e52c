#include <gtest/gtest.h>
#include <windows.h>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "engine/SecureLists.h"
#include "platform/Files.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"
#include "ui/ListActions.h"
#include "app/SettingsLifecycle.h"
#include "support/TestRun.h"

using namespace vl;

namespace {

using vt::Exists;

// The file and folder dialogs, answered from the test.
class FakePicker : public vt::ScriptedDialogs {
public:
    std::string file;
    std::string filter, title;
    unsigned flags = 0;
    std::string OpenFile(const std::string& f, unsigned fl) override {
        filter = f;
        flags = fl;
        return file;
    }
    std::string PickFolder(const std::string& t) override {
        title = t;
        return folder;
    }
};

class SecureListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string("C:\\sl\\") + info->name() + "\\";
        CreateDirectoryW(L"C:\\sl", nullptr);
        CreateDirectoryW(Widen(dir).c_str(), nullptr);
        TheLog().Clear();  // the list files' own rows
        TheSettings().noOverWrites = 7;
        run.settings.noOverWrites = 7;
        TheSecureLists() = {};
    }
    void TearDown() override {
        SetYieldHook(nullptr);
        TheSecureLists() = {};
    }
    std::string dir;
    // The run the list cleaners work for.
    vt::TestRun run;
};

TEST_F(SecureListsTest, ListFilesAreCodePageLinesEndedByCrLf) {
    // The test prefix runs with code page 1252.
    ASSERT_EQ(GetACP(), 1252u);
    const std::string path = dir + "files.dat";
    TextList list = {"C:\\a,b;c.txt", "C:\\caf\xC3\xA9 \"quoted\".txt", "D:\\folder\\"};
    SaveListFile(list, path);
    EXPECT_EQ(vt::ReadFileBytes(path), "C:\\a,b;c.txt\r\nC:\\caf\xE9 \"quoted\".txt\r\nD:\\folder\\\r\n");
    TextList back = {"stale entry"};
    LoadListFile(back, path);
    EXPECT_EQ(back, list);

    // Saving an empty list leaves an empty file; a missing file loads as an empty list.
    SaveListFile({}, path);
    EXPECT_EQ(vt::ReadFileBytes(path), "");
    back = {"stale"};
    LoadListFile(back, dir + "missing.dat");
    EXPECT_TRUE(back.empty());

    // Lines ended otherwise (edited by hand) still come back one entry each; empty lines name nothing.
    ASSERT_TRUE(vt::WriteFileBytes(path, "C:\\one.txt\nC:\\two.txt\r\n\r\nC:\\three.txt"));
    LoadListFile(back, path);
    EXPECT_EQ(back, (TextList{"C:\\one.txt", "C:\\two.txt", "C:\\three.txt"}));
}

// A list file another program holds open without sharing reads as unreadable, not as empty: saving the
// (empty) list then leaves it whole, and a later good read lifts that.
TEST_F(SecureListsTest, UnreadableListFileIsNeverSavedOver) {
    const std::string path = dir + "files.dat";
    const std::string stored = "C:\\keep\\one.txt\r\nC:\\keep\\two.txt\r\n";
    ASSERT_TRUE(vt::WriteFileBytes(path, stored));
    HANDLE held = CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    TextList list = {"stale"};
    EXPECT_EQ(LoadListFile(list, path), ListRead::Unreadable);
    EXPECT_TRUE(list.empty());
    ASSERT_FALSE(TheLog().Rows().empty());
    EXPECT_EQ(TheLog().Rows().back().task, path);
    EXPECT_EQ(TheLog().Rows().back().status, LangText("KESH_ListUnread") + SystemErrorText(ERROR_SHARING_VIOLATION));
    CloseHandle(held);

    // Still remembered after the holder let go: what the list shows is not what the file holds.
    EXPECT_FALSE(SaveListFile({"C:\\new.txt"}, path));
    EXPECT_EQ(vt::ReadFileBytes(path), stored);
    EXPECT_EQ(TheLog().Rows().back().status, LangText("KESH_ListKept"));

    EXPECT_EQ(LoadListFile(list, path), ListRead::Loaded);
    EXPECT_EQ(list, (TextList{"C:\\keep\\one.txt", "C:\\keep\\two.txt"}));
    EXPECT_TRUE(SaveListFile({"C:\\new.txt"}, path));
    EXPECT_EQ(vt::ReadFileBytes(path), "C:\\new.txt\r\n");
    EXPECT_EQ(LoadListFile(list, dir + "missing.dat"), ListRead::Missing);
}

// The settings lifecycle keeps both secure-deletion lists when their files were held at start-up.
TEST_F(SecureListsTest, SettingsSaveLeavesListFilesThatCouldNotBeRead) {
    const std::string files = JoinPath(ExeFolder(), "files.dat"), dirs = JoinPath(ExeFolder(), "dirs.dat");
    ASSERT_TRUE(vt::WriteFileBytes(files, "C:\\f.txt\r\n"));
    ASSERT_TRUE(vt::WriteFileBytes(dirs, "C:\\d\\\r\n"));
    HANDLE held = CreateFileW(Widen(files).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    LoadEraseSettings();
    CloseHandle(held);
    EXPECT_TRUE(TheSecureLists().files.empty());
    EXPECT_EQ(TheSecureLists().dirs, (TextList{"C:\\d\\"}));
    TheSecureLists().dirs.clear();
    SaveEraseSettings();
    EXPECT_EQ(vt::ReadFileBytes(files), "C:\\f.txt\r\n");
    EXPECT_EQ(vt::ReadFileBytes(dirs), "");
    LoadEraseSettings();
    EXPECT_EQ(TheSecureLists().files, (TextList{"C:\\f.txt"}));
    DeleteFileW(Widen(files).c_str());
    DeleteFileW(Widen(dirs).c_str());
}

// A list saved by a text editor with a byte-order mark reads as the text it holds; the program writes the
// code page back.
TEST_F(SecureListsTest, ByteOrderMarksAreReadAsTheirEncoding) {
    const TextList expected = {"C:\\caf\xC3\xA9\\a.txt", "C:\\\xD1\x84\\"};
    auto utf16 = [](const std::wstring& w, bool be) {
        std::string out = be ? "\xFE\xFF" : "\xFF\xFE";
        for (wchar_t c : w) {
            char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            out += be ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    const std::wstring wide = L"C:\\caf\u00E9\\a.txt\r\nC:\\\u0444\\\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        TextList entries;
    } cases[] = {
        {"utf-8", "\xEF\xBB\xBF" + Narrow(wide), expected},
        {"utf-16le", utf16(wide, false), expected},
        {"utf-16be", utf16(wide, true), expected},
        {"utf-16le, LF only, odd last byte", utf16(L"C:\\x\nC:\\y", false) + "Z", {"C:\\x", "C:\\y"}},
        {"code page", "C:\\caf\xE9\\a.txt\r\n", {"C:\\caf\xC3\xA9\\a.txt"}},
        {"bom only", "\xEF\xBB\xBF", {}},
    };
    const std::string path = dir + "bom.dat";
    for (const auto& c : cases) {
        ASSERT_TRUE(vt::WriteFileBytes(path, c.bytes));
        TextList list;
        EXPECT_EQ(LoadListFile(list, path), ListRead::Loaded) << c.name;
        EXPECT_EQ(list, c.entries) << c.name;
    }
    TextList list;
    ASSERT_TRUE(vt::WriteFileBytes(path, "\xEF\xBB\xBF" + Narrow(L"C:\\caf\u00E9\\a.txt\r\n")));
    LoadListFile(list, path);
    EXPECT_TRUE(SaveListFile(list, path));
    EXPECT_EQ(vt::ReadFileBytes(path), "C:\\caf\xE9\\a.txt\r\n");
}

TEST_F(SecureListsTest, NamesTheCodePageCannotSpellAreStoredByTheirShortPath) {
    const std::string file = dir + "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt";  // Cyrillic
    const std::string folder = dir + "\xE6\x96\x87\xE4\xBB\xB6\\";          // CJK
    ASSERT_TRUE(vt::WriteFileBytes(file, "x"));
    ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr));
    const std::string path = dir + "dirs.dat";
    SaveListFile({file, folder}, path);
    TextList back;
    LoadListFile(back, path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].find('?'), std::string::npos) << back[0];
    EXPECT_TRUE(FileExists(back[0])) << back[0];
    EXPECT_EQ(back[1].back(), '\\');
    EXPECT_TRUE(Exists(back[1])) << back[1];
    // The stored entry erases the very file it was made from.
    SecureDeleteFile(run, back[0]);
    EXPECT_FALSE(Exists(file));
}

TEST(ListContains, TrimmedWithoutRegardToCase) {
    const TextList list = {"C:\\Docs\\Secret.txt", "  D:\\x\\  ", "C:\\caf\xC3\xA9.txt"};
    struct Case {
        const char* text;
        bool found;
    } cases[] = {{"c:\\docs\\secret.TXT", true}, {"  C:\\Docs\\Secret.txt ", true}, {"D:\\X\\", true},
                 {"C:\\CAF\xC3\x89.TXT", true},  {"C:\\Docs\\Secret", false},       {"", false}};
    const ListIndex index(list);
    for (const auto& c : cases) {
        EXPECT_EQ(ListContains(list, c.text), c.found) << c.text;
        EXPECT_EQ(index.Contains(c.text), c.found) << c.text;
    }
    EXPECT_FALSE(ListContains({}, "x"));
    EXPECT_FALSE(ListIndex().Contains("x"));
}

TEST_F(SecureListsTest, RunErasesEveryListedEntryAndEmptiesTheLists) {
    ASSERT_TRUE(vt::WriteFileBytes(dir + "one.txt", "1"));
    ASSERT_TRUE(vt::WriteFileBytes(dir + "two.txt", "2"));
    CreateDirectoryW(Widen(dir + "folder").c_str(), nullptr);
    CreateDirectoryW(Widen(dir + "folder\\sub").c_str(), nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(dir + "folder\\sub\\three.txt", "3"));
    auto& lists = TheSecureLists();
    lists.files = {dir + "one.txt", dir + "missing.txt", "", dir + "two.txt"};
    lists.dirs = {dir + "folder\\", ""};
    EraseFolderList(run);
    EraseFileList(run);
    EXPECT_TRUE(lists.files.empty());
    EXPECT_TRUE(lists.dirs.empty());
    for (const char* gone : {"one.txt", "two.txt", "folder"}) EXPECT_FALSE(Exists(dir + gone)) << gone;
    EXPECT_EQ(run.removals.KindCount(RemovalKind::ErasedFile), 3);
    EXPECT_EQ(run.log.Rows().back().task, dir + "two.txt" + LangText("KESH_Stat7"));
}

// A listed file or folder, or a file the shell hands over, that is a link is left in place at every level,
// and what it points to keeps its bytes.
TEST_F(SecureListsTest, ListedLinksLeaveTheirTargetsAlone) {
    const std::string target = dir + "target\\";
    CreateDirectoryW(Widen(target).c_str(), nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(target + "canary.txt", "listed link target"));
    const std::string outside = vt::OutsideTheDrives() + "\\sl-canary.txt";
    ASSERT_TRUE(vt::WriteFileBytes(outside, "outside the drives"));
    const std::string fileLink = dir + "file-link.txt", outLink = dir + "out-link.txt", own = dir + "own.txt";
    ASSERT_TRUE(vt::MakeFileLink(target + "canary.txt", fileLink));
    ASSERT_TRUE(vt::MakeFileLink(outside, outLink));
    ASSERT_TRUE(vt::MakeFolderLink(target, dir + "folder-link"));

    auto check = [&](const char* what) {
        EXPECT_EQ(vt::ReadFileBytes(target + "canary.txt"), "listed link target") << what;
        EXPECT_EQ(vt::ReadFileBytes(outside), "outside the drives") << what;
        EXPECT_EQ(vt::ReadFileBytes(fileLink), "listed link target") << what;
        EXPECT_TRUE(Exists(dir + "folder-link")) << what;
        EXPECT_FALSE(Exists(own)) << what;
        EXPECT_EQ(run.removals.Count(), 1) << what;
        int kept = 0;
        for (const auto& r : run.log.Rows()) kept += r.status == LangText("KESH_SDLinkKept");
        EXPECT_GE(kept, 2) << what;
    };
    for (int16_t passes : {0, 7}) {
        SCOPED_TRACE(passes);
        run.settings.noOverWrites = passes;
        run.NewTally();
        run.log.Clear();
        ASSERT_TRUE(vt::WriteFileBytes(own, "own"));
        TheSecureLists().files = {fileLink, outLink, own};
        TheSecureLists().dirs = {dir + "folder-link\\"};
        EraseFolderList(run);
        EraseFileList(run);
        check("lists");

        run.NewTally();
        run.log.Clear();
        ASSERT_TRUE(vt::WriteFileBytes(own, "own"));
        vt::ScriptedDialogs prompts;
        prompts.answers = {IDYES};
        QueueOrEraseFiles(run, fileLink + "\r\n" + outLink + "\r\n" + own);
        check("shell hand-over");
    }
}

// A list line is checked as it stands when the run reaches it, whatever was checked when it was added: text
// the system would not take whole and folders no erasure may take with it are refused with a row.
TEST_F(SecureListsTest, BadListEntriesAreRefusedWithARow) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string parent = dir + "parent\\";
    CreateDirectoryW(Widen(parent).c_str(), nullptr);
    const std::vector<std::pair<std::string, std::string>> canaries = {
        {dir + "victim.txt", "what a cut line names"},
        {parent + "canary.txt", "in the folder above"},
        {"C:\\sl-canary.txt", "drive root"},
        {std::string(windows) + "\\sl-canary.txt", "windows"},
        {ExeFolder() + "\\sl-canary.txt", "program"},
        {"C:\\users\\sl-canary.txt", "profiles"},
        {"C:\\users\\root\\sl-canary.txt", "own profile"},
        {"C:\\users\\Public\\sl-canary.txt", "shared profile"},
        {std::string(windows) + "\\system32\\sl-canary.txt", "system32"},
        {std::string(windows) + "\\sl-inside\\canary.txt", "inside windows"},
        {dir + "listed-folder\\canary.txt", "a folder on the file list"},
    };
    CreateDirectoryW(Widen(std::string(windows) + "\\sl-inside").c_str(), nullptr);
    CreateDirectoryW(Widen(dir + "listed-folder").c_str(), nullptr);
    CreateDirectoryW(Widen(std::string(windows) + "\\Temp\\sl-temp").c_str(), nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(std::string(windows) + "\\Temp\\sl-temp\\x.txt", "x"));
    for (const auto& [path, text] : canaries) ASSERT_TRUE(vt::WriteFileBytes(path, text)) << path;
    ASSERT_TRUE(vt::MakeFolderLink("C:\\users", dir + "to-users"));
    ASSERT_TRUE(vt::WriteFileBytes(dir + "ext.txt", "x"));
    CreateDirectoryW(Widen(dir + "extdir").c_str(), nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(dir + "extdir\\x.txt", "x"));

    struct Case {
        bool folder;
        std::string entry;
        const char* status;  // key of the refusal; null: taken
    } cases[] = {
        {false, dir + "victim.txt" + std::string("\0.bak", 5), "KESH_SDControl"},
        {true, parent + std::string("\0child\\", 7), "KESH_SDControl"},
        {false, dir + "tab\there.txt", "KESH_SDControl"},
        {true, parent + "esc\x1b\\", "KESH_SDControl"},
        // Wine's path code faults on a name part this long below an existing folder.
        {true, parent + std::string(3000, 'K') + "\\", "KESH_SDLongName"},
        {false, dir + std::string(300, 'k') + ".txt", "KESH_SDLongName"},
        {false, parent + "...\\canary.txt", "KESH_SDDots"},
        {true, parent + ". \\", "KESH_SDDots"},
        {true, "C:\\", "KESH_SDRoot"},
        {true, std::string(windows) + "\\..\\", "KESH_SDRoot"},
        {false, "c:/", "KESH_SDRoot"},
        {true, std::string(windows) + "\\", "KESH_SDSystem"},
        {false, windows, "KESH_SDSystem"},
        {true, ExeFolder() + "\\", "KESH_SDSystem"},
        {true, "C:\\users\\", "KESH_SDProfiles"},
        {true, "C:\\USERS\\ROOT", "KESH_SDProfiles"},
        {true, "C:\\users\\Public\\", "KESH_SDProfiles"},
        {true, "C:\\users\\root\\..\\", "KESH_SDProfiles"},
        {false, "C:\\users\\root", "KESH_SDProfiles"},
        {true, dir + "to-users\\root\\", "KESH_SDProfiles"},  // a link on the way leads to a profile
        {true, std::string(windows) + "\\system32\\", "KESH_SDInWindows"},
        {true, std::string(windows) + "\\SL-INSIDE", "KESH_SDInWindows"},
        {true, std::string(windows) + "\\Temp\\..\\system32\\", "KESH_SDInWindows"},
        {true, std::string(windows) + "\\Temp\\sl-temp\\", nullptr},  // the Windows folder's Temp is no system
        {false, dir + "listed-folder", "KESH_SDIsFolder"},
        {false, "\\\\?\\" + dir + "ext.txt", nullptr},
        {true, "\\\\?\\" + dir + "extdir\\", nullptr},
    };
    // Through the list files, as a user's editor or another program left them.
    std::string filesDat, dirsDat;
    for (const Case& c : cases) (c.folder ? dirsDat : filesDat) += ToAcp(c.entry) + "\r\n";
    ASSERT_TRUE(vt::WriteFileBytes(dir + "files.dat", filesDat));
    ASSERT_TRUE(vt::WriteFileBytes(dir + "dirs.dat", dirsDat));
    LoadListFile(TheSecureLists().files, dir + "files.dat");
    LoadListFile(TheSecureLists().dirs, dir + "dirs.dat");
    ASSERT_EQ(TheSecureLists().files.size() + TheSecureLists().dirs.size(), std::size(cases));
    EraseFolderList(run);
    EraseFileList(run);

    for (const Case& c : cases) {
        std::vector<std::string> statuses;
        for (const auto& r : run.log.Rows())
            if (r.task == c.entry || r.task == c.entry + LangText("KESH_Stat7")) statuses.push_back(r.status);
        ASSERT_EQ(statuses.size(), 1u) << c.entry;
        if (c.status)
            EXPECT_EQ(statuses[0], LangText(c.status)) << c.entry;
        else
            EXPECT_NE(statuses[0].find(" @ "), std::string::npos) << c.entry << " | " << statuses[0];
    }
    for (const auto& [path, text] : canaries) EXPECT_EQ(vt::ReadFileBytes(path), text) << path;
    EXPECT_FALSE(Exists(dir + "ext.txt"));
    EXPECT_FALSE(Exists(dir + "extdir"));
    EXPECT_FALSE(Exists(std::string(windows) + "\\Temp\\sl-temp"));
    EXPECT_EQ(run.removals.KindCount(RemovalKind::ErasedFile), 3);
    for (const auto& [path, text] : canaries) DeleteFileW(Widen(path).c_str());
}

TEST_F(SecureListsTest, AbortLeavesTheRestOfTheLists) {
    run.settings.noOverWrites = 0;
    auto& lists = TheSecureLists();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(vt::WriteFileBytes(dir + std::to_string(i), "x"));
        lists.files.push_back(dir + std::to_string(i));
        CreateDirectoryW(Widen(dir + "d" + std::to_string(i)).c_str(), nullptr);
        lists.dirs.push_back(dir + "d" + std::to_string(i) + "\\");
    }
    // Abort while the first folder is being removed: the folder list stops after it.
    SetYieldHook([this] { run.state.abort = true; });
    EraseFolderList(run);
    EXPECT_EQ(lists.dirs.size(), 3u);
    EXPECT_FALSE(Exists(dir + "d0"));
    EXPECT_TRUE(Exists(dir + "d1"));
    EraseFileList(run);
    EXPECT_EQ(lists.files.size(), 4u);
    EXPECT_TRUE(Exists(dir + "0"));
}

TEST_F(SecureListsTest, CommandLineFilesAreErasedNowQueuedOrLeft) {
    const std::string a = dir + "a.txt", b = dir + "b.txt";
    const std::string text = a + "\r\n\r\n" + b + "\r\n";
    struct Case {
        int answer;
        bool erased;
        size_t queued;
        size_t messages;
    } cases[] = {{IDYES, true, 0, 1}, {IDNO, false, 2, 2}, {IDCANCEL, false, 0, 1}};
    for (const auto& c : cases) {
        TheSecureLists() = {};
        run.log.Clear();
        ASSERT_TRUE(vt::WriteFileBytes(a, "a"));
        ASSERT_TRUE(vt::WriteFileBytes(b, "b"));
        vt::ScriptedDialogs prompts;
        prompts.answers = {c.answer};
        QueueOrEraseFiles(run, text);
        ASSERT_EQ(prompts.shown.size(), c.messages);
        EXPECT_EQ(prompts.shown[0].text, "Press Yes to Delete now, No to put into queue to delete at scheduled time");
        EXPECT_EQ(prompts.shown[0].caption, kAppTitle);
        EXPECT_EQ(prompts.shown[0].flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_EQ(Exists(a), !c.erased);
        EXPECT_EQ(Exists(b), !c.erased);
        // The empty piece between the two line breaks is skipped.
        EXPECT_EQ(run.log.Rows().size(), c.erased ? 2u : 0u);
        EXPECT_EQ(TheSecureLists().files.size(), c.queued);
        if (c.queued) {
            EXPECT_EQ(TheSecureLists().files, (TextList{a, b}));
            EXPECT_EQ(prompts.shown[1].text, "Files queued for secure deletion");
            EXPECT_EQ(prompts.shown[1].flags, unsigned(MB_OK | MB_ICONINFORMATION));
        }
    }
}

TEST_F(SecureListsTest, AddingFilesSkipsDuplicatesAndCancel) {
    FakePicker picker;
    TextList files;
    picker.file = "C:\\Docs\\Secret.txt";
    ListButtons buttons = AddFileToList(files, -1);
    EXPECT_EQ(picker.filter, LangText("KESH_AF") + "(*.*)|*.*");
    EXPECT_EQ(picker.flags, 4u);
    EXPECT_EQ(files, TextList{"C:\\Docs\\Secret.txt"});
    EXPECT_TRUE(buttons.removeAll);
    EXPECT_FALSE(buttons.remove);
    for (const char* again : {"c:\\docs\\SECRET.txt", "  C:\\Docs\\Secret.txt  ", "", "   "}) {
        picker.file = again;
        buttons = AddFileToList(files, 0);
        EXPECT_EQ(files.size(), 1u) << again;
        EXPECT_TRUE(buttons.remove);
    }
    picker.file = "C:\\other.txt";
    AddFileToList(files, 0);
    EXPECT_EQ(files.size(), 2u);

    int selected = 0;
    buttons = RemoveSelected(files, selected);
    EXPECT_EQ(files, TextList{"C:\\other.txt"});
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(buttons.remove);
    EXPECT_TRUE(buttons.removeAll);
    buttons = RemoveSelected(files, selected);  // nothing selected: nothing removed
    EXPECT_EQ(files.size(), 1u);
}

TEST_F(SecureListsTest, AddingFoldersRefusesDrivesWindowsAndTheProgram) {
    FakePicker picker;
    vt::ScriptedDialogs& prompts = picker;
    TextList dirs;
    picker.folder = dir + "private";
    ListButtons buttons = AddFolderToList(dirs, -1);
    EXPECT_EQ(picker.title, "Select a directory that you want to be stored in list for eradication");
    EXPECT_EQ(dirs, TextList{dir + "private\\"});
    EXPECT_TRUE(buttons.removeAll);
    picker.folder = dir + "PRIVATE\\";
    AddFolderToList(dirs, -1);
    EXPECT_EQ(dirs.size(), 1u);
    EXPECT_TRUE(prompts.shown.empty());

    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    struct Case {
        std::string folder;
        const char* message;
    } refused[] = {{"C:\\", "KESH_DirRoot"},
                   {"D:", "KESH_DirRoot"},
                   {"C:\\temp\\..", "KESH_DirRoot"},
                   {windows, "KESH_DirSystem"},
                   {ExeFolder(), "KESH_DirSystem"},
                   {std::string(windows) + "\\system32", "KESH_DirInWindows"},
                   {std::string(windows) + "\\Fonts\\", "KESH_DirInWindows"},
                   {"C:\\users", "KESH_DirProfile"},
                   {"C:\\users\\root\\", "KESH_DirProfile"},
                   {"C:\\users\\Public", "KESH_DirProfile"}};
    for (const auto& c : refused) {
        prompts.shown.clear();
        picker.folder = c.folder;
        AddFolderToList(dirs, -1);
        EXPECT_EQ(dirs.size(), 1u) << c.folder;
        ASSERT_EQ(prompts.shown.size(), 1u) << c.folder;
        EXPECT_EQ(prompts.shown[0].text, LangText(c.message));
        EXPECT_FALSE(prompts.shown[0].text.empty());
    }
    // Cancelled picker: nothing.
    prompts.shown.clear();
    picker.folder = "";
    AddFolderToList(dirs, -1);
    EXPECT_EQ(dirs.size(), 1u);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SecureListsTest, RemoveAllAsksFirst) {
    vt::ScriptedDialogs prompts;
    TextList files = {"a", "b"}, dirs = {"c\\"};
    prompts.answers = {IDNO, IDYES, IDNO, IDYES};
    RemoveAllFiles(files);
    EXPECT_EQ(files.size(), 2u);
    RemoveAllFiles(files);
    EXPECT_TRUE(files.empty());
    RemoveAllFolders(dirs);
    EXPECT_EQ(dirs.size(), 1u);
    RemoveAllFolders(dirs);
    EXPECT_TRUE(dirs.empty());
    ASSERT_EQ(prompts.shown.size(), 4u);
    EXPECT_EQ(prompts.shown[0].text, LangText("KESH_AFRem"));
    EXPECT_EQ(prompts.shown[0].caption, LangText("KESH_AFRemConf"));
    EXPECT_EQ(prompts.shown[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(prompts.shown[2].text, LangText("KESH_DirRem"));
    EXPECT_EQ(prompts.shown[2].caption, LangText("KESH_Confirm"));
}

TEST_F(SecureListsTest, DeletionLevelOptionsSetThePassCount) {
    const int16_t passes[] = {0, 7, 20};
    for (int option = 0; option < 3; ++option) {
        SetDeletionLevel(option);
        EXPECT_EQ(TheSettings().noOverWrites, passes[option]);
    }
}

}  // namespace
