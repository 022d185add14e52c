// The Windows cleaners against real traces in the Wine prefix: each test seeds what a user's system
// holds, runs the cleaner and checks that exactly the traces are gone and everything beside them stays.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>
#include <knownfolders.h>

#include <functional>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "engine/WindowsCleaners.h"
#include "platform/Files.h"
#include "platform/MailAutomation.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "platform/Processes.h"
#include "registry/Registry.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/WineLinks.h"
#include "support/TestRun.h"

using namespace vl;
using vt::PathExists;

namespace {

// The Explorer key is the parent of RunMRU and RecentDocs; tests put a plain value and canary
// subkeys under it to show that removing a history never reaches up to, or sideways into, this
// key.
const char* kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
// The Run history key. The tests also seed this name with "Keep" appended, a sibling that a match
// on the name's prefix would wrongly take.
const char* kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
// The first of the two keys the find history cleaner must remove; a run with FileFind selected
// removes it too.
const char* kDocFind = "Software\\Microsoft\\Windows\\Currentversion\\Explorer\\Doc Find Spec MRU";
// The parent of FilesNamedMRU. Its ContainingTextMRU subkey is seeded as a neighbour that must
// survive the find history cleaner.
const char* kBar = "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}";
// The second find history key. It lies below kBar, so removing it must leave kBar and its other
// subkeys in place.
const char* kFilesNamed =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
// The stream history key that ClearStreamHistory removes; the Explorer\Streams key beside it is
// seeded and must stay.
const char* kStreamMru = "Software\\Microsoft\\Windows\\CurrentVersion\\StreamMRU";
// A machine-wide key under HKEY_LOCAL_MACHINE; the stream history test writes a value here and
// checks that the cleaner neither changes it nor makes a copy of the path under the current user.
const char* kMemoryManagement = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";

// The task text of a finished item's row: the item's own text followed by the KESH_Stat4 text. For
// KESH_Obj2 this gives "Run history cleared", which the first test pins.
std::string Completed(const char* objectKey) { return LangText(objectKey) + LangText("KESH_Stat4"); }

// Seeds through the system's own calls and checks each, so a set-up that failed fails the test instead of
// letting a "key is gone" check pass for the wrong reason.

using vt::MakeDirs;
using vt::MakeFile;

// A fixture around one vt::TestRun. The test body hands it to the cleaners and then reads that
// run's log through the helpers below.
class WindowsCleaners : public ::testing::Test {
protected:
    // Clears any yield hook a test installed, so that a hook setting abort cannot carry into the
    // next test. TearDown clears it again for a test that returns early on a failed ASSERT.
    void SetUp() override { SetYieldHook(nullptr); }
    void TearDown() override { SetYieldHook(nullptr); }
    // Both helpers pass straight to the run: HasRow tells whether some row's task holds the given
    // text, and Rows gives the whole log as text for failure messages.
    bool HasRow(const std::string& taskPart) const { return cleaning.HasRow(taskPart); }
    std::string Rows() const { return cleaning.RowsText(); }
    // Finds the first row whose task starts with path, ignoring case, so a file's path finds its
    // row whatever the cleaner's casing. The status is copied out only when a pointer is given;
    // with no match it is left untouched and the result is false.
    bool RowFor(const std::string& path, std::string* status = nullptr) const {
        for (const LogRow& r : cleaning.log.Rows())
            if (StartsWithNoCase(r.task, path)) {
                if (status) *status = r.status;
                return true;
            }
        return false;
    }
    // The run the cleaners work for, and the whole runs' context.
    vt::TestRun cleaning;
    // The only row, checked for task and a time-stamp status.
    void ExpectSingleRow(const std::string& task) {
        // Asserts that there is exactly one row, then checks its task, and checks that the status
        // holds " @ ", the separator the completion statuses carry before their time stamp.
        ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
        EXPECT_EQ(cleaning.log.Rows()[0].task, task);
        EXPECT_NE(cleaning.log.Rows()[0].status.find(" @ "), std::string::npos) << cleaning.log.Rows()[0].status;
    }
};

// ---- registry histories ----

// The two MRU histories with their traces, without them, and with the run stopped: the keys go whatever the
// state, so a stop leaves no half-emptied history behind; their values go one by one unless the run stopped;
// the keys beside them stay; one row, "cleared" or "Aborted".
TEST_F(WindowsCleaners, MruHistoriesInEachState) {
    // One entry per cleaner: the cleaner function, the language key of its object text, and every
    // key it must remove. The find history has two keys, so its expected removal counts double.
    const struct {
        void (*clear)(const Cleaning&);
        const char* object;
        std::vector<std::string> keys;
    } cleaners[] = {{ClearRunHistory, "KESH_Obj2", {kRunMru}},
                    {ClearFindHistory, "KESH_Obj5", {kDocFind, kFilesNamed}}};
    // The three seedings each cleaner meets: keys with values and a subkey, keys absent, and keys
    // present with the run stopped before the call.
    enum State { Traces, Missing, Stopped };
    // A sibling named RunMRUKeep. Its name starts with the Run history key's whole name, so only
    // removal by exact key spares it.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kRunMru) + "Keep",
                {{"a", "stay"}});  // a sibling whose name starts the same
    // A subkey of kBar beside FilesNamedMRU; removing the find history must leave it.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kBar) + "\\ContainingTextMRU", {{"a", "stay"}});
    // A value on the Explorer key itself, the parent of RunMRU, checked after every pass.
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kExplorer, "ExplorerValue", "stay", REG_SZ).Ok());
    for (const auto& c : cleaners)
        for (State state : {Traces, Missing, Stopped}) {
            SCOPED_TRACE(std::string(c.object) + " state " + std::to_string(state));
            // Each key is dropped first, so every pass starts from nothing whatever the last pass
            // left. The Missing state stops there and keeps the key absent.
            for (const std::string& key : c.keys) {
                ASSERT_TRUE(vt::DropKey(HKEY_CURRENT_USER, key));
                if (state == Missing) continue;
                // Two values and a subkey per key, which gives the per-key removal counts expected
                // below.
                vt::SeedKey(HKEY_CURRENT_USER, key, {{"a", "notepad\\1"}, {"MRUList", "a"}});
                vt::SeedKey(HKEY_CURRENT_USER, key + "\\Sub", {{"x", "y"}});
            }
            // A fresh run per pass, so the removal count and the single row belong to this pass
            // alone.
            vt::TestRun run;
            // In the Stopped state abort is set before the cleaner starts, so the cleaner sees a
            // stopped run from the outset.
            run.state.abort = state == Stopped;

            c.clear(run);

            for (const std::string& key : c.keys) EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key)) << key;
            EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kRunMru) + "Keep", "a").value_or(""), "stay");
            EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kBar) + "\\ContainingTextMRU", "a").value_or(""),
                      "stay");
            EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, kExplorer, "ExplorerValue").value_or(""), "stay");
            // Two values, then the key with its subkey; a stopped run takes the key alone.
            const int64_t perKey = state == Traces ? 3 : state == Stopped ? 1 : 0;
            EXPECT_EQ(vt::KeysRemoved(run.removals), perKey * static_cast<int64_t>(c.keys.size()));
            // Every state gives exactly one row, including the Missing state, where no key
            // existed.
            ASSERT_EQ(run.log.Rows().size(), 1u) << run.RowsText();
            const LogRow& row = run.log.Rows()[0];
            EXPECT_FALSE(row.failed);
            // A stopped run's row carries the bare object text with the KESH_Stat2 status. Any
            // other state carries the completed text with a time-stamped status. Neither is marked
            // failed.
            if (state == Stopped) {
                EXPECT_EQ(row.task, LangText(c.object));
                EXPECT_EQ(row.status, LangText("KESH_Stat2"));
            } else {
                EXPECT_EQ(row.task, Completed(c.object));
                EXPECT_NE(row.status.find(" @ "), std::string::npos) << row.status;
            }
        }
    // Pins the English text of one completion row, so that the key plus the KESH_Stat4
    // concatenation is checked against real words once.
    EXPECT_EQ(Completed("KESH_Obj2"), "Run history cleared");
}

// Names outside the code page go to the system whole: the Run history's own values and subkeys go, and a key of
// question marks (what those names would turn into through the code page) stays.
TEST_F(WindowsCleaners, RunHistoryNamesOutsideTheCodePage) {
    // UTF-8 bytes for names that the ANSI code page cannot hold. A cleaner that narrowed them
    // would see different names from the ones stored.
    const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    const std::string cjk = "\xE5\xB1\xA5\xE6\xAD\xB4";                               // 履歴
    // Value names outside the code page, with value data outside it too, beside a plain MRUList.
    vt::SeedKey(HKEY_CURRENT_USER, kRunMru,
                {{cyrillic.c_str(), "notepad \xD0\xB4\xD0\xB0\\1"}, {cjk.c_str(), "calc\\1"}, {"MRUList", "ab"}});
    // A subkey whose name is outside the code page, so removing the key must handle non-ANSI
    // subkey names as well.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kRunMru) + "\\" + cjk, {{"x", "y"}});
    // A canary named with question marks, what a lossy conversion through the code page would make
    // of the Cyrillic name. A cleaner that passed names through that conversion would reach this
    // key.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kExplorer) + "\\??????", {{"canary", "stay"}});
    // A second canary, named RunMRU followed by question marks, which only a mangled or
    // prefix-matched name would reach. It must keep its value.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kExplorer) + "\\RunMRU??", {{"canary", "stay"}});

    ClearRunHistory(cleaning);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRunMru));
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kExplorer) + "\\??????", "canary").value_or(""), "stay");
    EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, std::string(kExplorer) + "\\RunMRU??", "canary").value_or(""), "stay");
    ExpectSingleRow(Completed("KESH_Obj2"));
    // Both canaries are dropped, so the Explorer key is left as the later tests expect it.
    EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, std::string(kExplorer) + "\\??????"));
    EXPECT_TRUE(vt::DropKey(HKEY_CURRENT_USER, std::string(kExplorer) + "\\RunMRU??"));
}

// The stream history goes whole, its neighbour Streams stays, and a machine-wide setting is
// neither changed nor copied into the user's hive.
TEST_F(WindowsCleaners, StreamHistoryGoesAndThePageFileSettingIsLeftAlone) {
    // A value, an MRUListEx and a subkey, so removal must take a key that has children.
    vt::SeedKey(HKEY_CURRENT_USER, kStreamMru, {{"0", "\x01\x02"}, {"MRUListEx", "x"}});
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kStreamMru) + "\\Sub", {{"x", "y"}});
    // A sibling under Explorer whose value must survive.
    vt::SeedKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams",
                {{"keep", "stay"}});
    // The machine's own setting, as a user who wants the page file wiped would have it.
    {
        // Created with raw Win32 calls under HKEY_LOCAL_MACHINE; the vt::SeedKey helper is used
        // only for HKEY_CURRENT_USER in these tests.
        HKEY k;
        ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, Widen(kMemoryManagement).c_str(), &k), ERROR_SUCCESS);
        DWORD one = 1;
        // A DWORD of 1, read back below for both its type and its value.
        RegSetValueExW(k, L"ClearPageFileAtShutdown", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), sizeof one);
        RegCloseKey(k);
    }

    ClearStreamHistory(cleaning);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kStreamMru));
    EXPECT_EQ(
        ReadStringValue(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams", "keep")
            .value_or(""),
        "stay");
    // A top-level SYSTEM key under the current user would mean the machine path had been used
    // against the wrong hive.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "SYSTEM"));
    // The value's type and data are both checked, so that rewriting it as another type also fails
    // the test.
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(kMemoryManagement).c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(k, L"ClearPageFileAtShutdown", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 1u);
    // Only the key counts here. Unlike the MRU cleaners, whose values were counted one by one,
    // this cleaner's removal count shows just the key.
    EXPECT_EQ(vt::KeysRemoved(cleaning.removals), 1) << "the stream history's key";
    ExpectSingleRow(Completed("KESH_Obj15"));
}

// ---- clipboard, recycle bin, recent documents ----

bool PutClipboardText(const wchar_t* text) {
    // Opens the clipboard with no owner window. On failure it returns false having changed
    // nothing; otherwise it empties the clipboard before setting new data.
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // The byte count includes the terminator: "held" is 4 characters plus 1, times 2 bytes, so 10
    // bytes.
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    // Clipboard data must be a movable global block. Once SetClipboardData succeeds, the system
    // owns the block.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(mem), text, bytes);
    GlobalUnlock(mem);
    // Success means the system took the data; the clipboard is closed either way.
    bool ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    CloseClipboard();
    return ok;
}

// The clipboard cleaner removes the text a user copied and leaves no format behind.
TEST_F(WindowsCleaners, ClipboardIsEmptied) {
    ASSERT_TRUE(PutClipboardText(L"my secret password"));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ClearClipboard(cleaning);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // No format at all remains, not only the text: the formats the system derives from the text
    // are gone too.
    EXPECT_EQ(CountClipboardFormats(), 0);
    ExpectSingleRow(Completed("KESH_Obj21"));
}

// Another thread holds the clipboard open while the cleaner runs, so the cleaner cannot open it.
// It must log a failure and leave the data.
TEST_F(WindowsCleaners, ClipboardHeldByAnotherWindowGivesAFailureRow) {
    ASSERT_TRUE(PutClipboardText(L"held"));
    // Manual-reset events: opened tells the test that the holder is ready, and release lets the
    // holder close the clipboard.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The context lives on this test's stack. That holds because the thread is joined before the
    // test returns.
    struct Ctx {
        HANDLE opened, release;
    } ctx{opened, release};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* c = static_cast<Ctx*>(p);
            // A message-only window is the clipboard's owner while the thread holds it.
            HWND w = CreateWindowW(L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            BOOL ok = OpenClipboard(w);
            // The opened event is signalled even if OpenClipboard failed. The cleaner would then
            // succeed, and the row checks below would fail visibly.
            SetEvent(c->opened);
            WaitForSingleObject(c->release, INFINITE);
            if (ok) CloseClipboard();
            DestroyWindow(w);
            return 0;
        },
        &ctx, 0, nullptr);
    // The cleaner runs only once the holder has the clipboard open.
    WaitForSingleObject(opened, INFINITE);

    ClearClipboard(cleaning);

    // The holder is released and joined before any assertion, so a failed ASSERT cannot return
    // while the thread still holds the clipboard.
    SetEvent(release);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(opened);
    CloseHandle(release);
    ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
    // The failure row carries the bare object text, not the completed text, with the KESH_Stat3
    // status.
    EXPECT_EQ(cleaning.log.Rows()[0].task, LangText("KESH_Obj21"));
    EXPECT_EQ(cleaning.log.Rows()[0].status, LangText("KESH_Stat3"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));  // left as it was
}

// Returns -1 when the query fails, so both the at-least-one check and the zero check fail instead
// of passing by accident.
int64_t RecycledItems() {
    // The size field has to be set before the call.
    SHQUERYRBINFO info = {sizeof info};
    if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return -1;
    return info.i64NumItems;
}

// Sends one file to the recycle bin. pFrom is a list ended by a double null, so a second null is
// pushed after the string's own terminator.
bool Recycle(const std::string& path) {
    std::wstring from = Widen(path);
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_ALLOWUNDO sends the file to the bin instead of deleting it. The other flags keep the
    // operation free of prompts and UI.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // Both the return code and the aborted flag must show success.
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

// The recycle bin is emptied of the file deleted to it, while files that were never deleted stay.
TEST_F(WindowsCleaners, RecycleBinIsEmptied) {
    MakeFile("C:\\rbin\\doomed.txt", "deleted but recoverable");
    MakeFile("C:\\rbin\\keep.txt", "stays");
    ASSERT_TRUE(Recycle("C:\\rbin\\doomed.txt"));
    ASSERT_FALSE(PathExists("C:\\rbin\\doomed.txt"));
    // The bin holds at least the recycled file; other items may already be there.
    ASSERT_GE(RecycledItems(), 1);

    EmptyRecycleBin(cleaning, "", true, true, true);

    // The bin is fully empty, not merely short of the seeded file.
    EXPECT_EQ(RecycledItems(), 0);
    EXPECT_FALSE(PathExists("C:\\rbin\\doomed.txt"));
    EXPECT_TRUE(PathExists("C:\\rbin\\keep.txt"));
    ExpectSingleRow(Completed("KESH_Obj1"));
}

// Lists one folder's entry names without "." and "..". A missing folder yields an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(Widen(folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::string n = Narrow(fd.cFileName);
        if (n != "." && n != "..") names.push_back(n);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

// The recent documents cleaner removes the shell's shortcut and its registry list, but never the
// document, other files, or a subfolder's contents.
TEST_F(WindowsCleaners, RecentDocumentsListIsClearedButTheDocumentsStay) {
    MakeFile("C:\\docs\\letter.txt", "the document itself");
    // The shell records the document twice: as a shortcut in the Recent folder and as an entry
    // under Explorer\RecentDocs. Both are checked below.
    SHAddToRecentDocs(SHARD_PATHW, L"C:\\docs\\letter.txt");
    std::string recent = SpecialFolderPath(CSIDL_RECENT);
    ASSERT_FALSE(recent.empty());
    bool listed = false;
    // The shell chooses the shortcut's name, so a name holding "letter" is what is looked for.
    for (const std::string& n : FolderNames(recent)) listed = listed || n.find("letter") != std::string::npos;
    ASSERT_TRUE(listed) << "the shell did not record the document";
    const std::string recentDocsKey = std::string(kExplorer) + "\\RecentDocs";
    ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, recentDocsKey));
    // Beside the list: a file that is no shortcut, and a subfolder with a shortcut of its own.
    MakeFile(recent + "\\notes.txt", "stays");
    MakeFile(recent + "\\Sub\\inner.lnk", "stays");

    ClearRecentDocs(cleaning);

    // After cleaning, no name in the Recent folder holds "letter".
    for (const std::string& n : FolderNames(recent)) EXPECT_EQ(n.find("letter"), std::string::npos) << n;
    EXPECT_EQ(vt::ReadFileBytes("C:\\docs\\letter.txt"), "the document itself");
    EXPECT_TRUE(PathExists(recent + "\\notes.txt"));
    // The registry list is removed along with the shortcuts.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, recentDocsKey));
    // A shortcut inside a subfolder stays, so the cleaner works on the top level of the Recent
    // folder only.
    EXPECT_TRUE(PathExists(recent + "\\Sub\\inner.lnk"));
    ExpectSingleRow(Completed("KESH_Obj6"));
}

}  // namespace

// ---- Outlook's Deleted Items, through late-bound automation ----

namespace {

// A small stand-in for Outlook's object model, reached by name through IDispatch as the real one is.
struct FakeOutlook {
    // State shared between the fake objects and the test. items is what Count returns; failRemove
    // makes each Remove fail; removeKeepsItems makes Remove succeed without reducing the count;
    // calls records each logged call in order.
    long items = 0;
    bool failRemove = false;
    bool removeKeepsItems = false;
    std::vector<std::string> calls;
};

// A minimal IDispatch whose members are name and handler pairs. A member's DISPID is its position
// plus one, and a single reference count frees the object at zero.
class FakeObject final : public IDispatch {
public:
    using Handler = std::function<HRESULT(DISPPARAMS*, VARIANT*)>;
    explicit FakeObject(std::vector<std::pair<std::wstring, Handler>> members) : members_(std::move(members)) {}
    // Answers only IUnknown and IDispatch, adding a reference for the caller. Any other interface
    // sets the out pointer to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The object deletes itself when the last reference goes; the value returned is read before
    // the delete.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --refs_;
        if (r == 0) delete this;
        return r;
    }
    // Reports no type information, so callers can reach the members only by name through
    // GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Maps each name to its DISPID, ignoring case. If several members share a name, the last match
    // wins. The first unknown name returns DISP_E_UNKNOWNNAME, and the names after it are left
    // unmapped.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (size_t m = 0; m < members_.size(); ++m)
                if (_wcsicmp(members_[m].first.c_str(), names[i]) == 0) ids[i] = static_cast<DISPID>(m + 1);
            if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    // Ignores the call flags, so one handler serves a property get and a method call alike.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // Only ids 1 to the member count are valid: with two members, 1 and 2 dispatch, while 0
        // and 3 return DISP_E_MEMBERNOTFOUND.
        if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
        return members_[id - 1].second(params, result);
    }

private:
    // Starts at one: whoever creates the object holds its first reference.
    ULONG refs_ = 1;
    std::vector<std::pair<std::wstring, Handler>> members_;
};

// Renders a call's single argument as text for the call log: GetNamespace("MAPI") logs "MAPI" and
// GetDefaultFolder(3) logs "3". No argument, several arguments, or a failed conversion gives "?".
std::string ArgText(DISPPARAMS* p) {
    if (!p || p->cArgs != 1) return "?";
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, &p->rgvarg[0], 0, VT_BSTR))) return "?";
    std::string s = Narrow(v.bstrVal);
    VariantClear(&v);
    return s;
}

// Puts the object into the result without adding a reference. Every handler calls AddRef on its
// object first, so the reference it hands over is a new one.
HRESULT ReturnObject(VARIANT* result, IDispatch* object) {
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;  // the new object's one reference goes to the caller
    return S_OK;
}

// Builds the chain the cleaner walks: application, then namespace, then folder, then items. The
// lambdas capture the FakeOutlook by reference, so it must outlive every call the cleaner makes.
IDispatch* MakeFakeOutlook(FakeOutlook& o) {
    auto* items = new FakeObject({
        {L"Count",
         [&o](DISPPARAMS*, VARIANT* r) {
             VariantInit(r);
             r->vt = VT_I4;
             r->lVal = o.items;
             return S_OK;
         }},
        {L"Remove",
         [&o](DISPPARAMS* p, VARIANT*) -> HRESULT {
             o.calls.push_back("Remove(" + ArgText(p) + ")");
             if (o.failRemove) return DISP_E_EXCEPTION;
             if (!o.removeKeepsItems && o.items > 0) --o.items;
             return S_OK;
         }},
    });
    // Each call hands out the same items object with a new reference, so repeated lookups see one
    // shared count.
    auto* folder = new FakeObject({{L"Items", [items](DISPPARAMS*, VARIANT* r) {
                                        items->AddRef();
                                        return ReturnObject(r, items);
                                    }}});
    // The folder's argument is logged, and the tests check it as "3".
    auto* ns = new FakeObject({{L"GetDefaultFolder", [folder, &o](DISPPARAMS* p, VARIANT* r) {
                                    o.calls.push_back("GetDefaultFolder(" + ArgText(p) + ")");
                                    folder->AddRef();
                                    return ReturnObject(r, folder);
                                }}});
    // The application object offers GetNamespace and a Quit that is only logged.
    auto* app = new FakeObject({
        {L"GetNamespace",
         [ns, &o](DISPPARAMS* p, VARIANT* r) {
             o.calls.push_back("GetNamespace(" + ArgText(p) + ")");
             ns->AddRef();
             return ReturnObject(r, ns);
         }},
        {L"Quit",
         [&o](DISPPARAMS*, VARIANT*) {
             o.calls.push_back("Quit");
             return S_OK;
         }},
    });
    // The app holds the chain for the test's lifetime; a few references leak with it, as a fake may.
    return app;
}

class OutlookDeletedItemsTest : public WindowsCleaners {
protected:
    // Installs a factory that builds a fresh chain over the fixture's FakeOutlook and counts each
    // creation in created.
    void UseFake() {
        SetMailAppFactory([this](IDispatch** app) {
            ++created;
            *app = MakeFakeOutlook(outlook);
            return S_OK;
        });
    }
    // Removes the factory before the base TearDown, so later tests get the real automation again.
    void TearDown() override {
        SetMailAppFactory(nullptr);
        WindowsCleaners::TearDown();
    }
    FakeOutlook outlook;
    int created = 0;
};

// A machine without Outlook has nothing of it to clean: "Not found", no failure, whatever the run. An Outlook that
// is there and refuses is a failure, with its error.
TEST_F(OutlookDeletedItemsTest, WithoutOutlookTheItemIsNotFound) {
    // Uses the real automation with no factory installed, which on this machine finds no Outlook.
    ClearOutlookDeletedItems(cleaning);  // the real automation: this machine has no Outlook
    ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
    EXPECT_EQ(cleaning.log.Rows()[0].task, LangText("KESH_Obj19"));
    EXPECT_EQ(cleaning.log.Rows()[0].status, LangText("KESH_NotFound"));
    EXPECT_FALSE(cleaning.log.Rows()[0].failed);

    // The HRESULTs a factory may return. A class that is not registered or a bad class string
    // means Outlook is absent, which gives Not found. Access denied and a failed server start mean
    // it is there but refuses, which is a failure.
    struct Case {
        HRESULT created;
        bool failed;
    } cases[] = {{REGDB_E_CLASSNOTREG, false},
                 {CO_E_CLASSSTRING, false},
                 {E_ACCESSDENIED, true},
                 {CO_E_SERVER_EXEC_FAILURE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        // The lambda captures c by reference; the factory is replaced on the next pass, before c
        // goes out of scope.
        SetMailAppFactory([&](IDispatch** app) {
            *app = nullptr;
            return c.created;
        });
        cleaning.log.Clear();
        ClearOutlookDeletedItems(cleaning);
        ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
        EXPECT_EQ(cleaning.log.Rows()[0].failed, c.failed);
        // A failure's status is the KESH_Stat3 text followed by ComErrorText of the HRESULT in
        // parentheses; an absent Outlook gives KESH_NotFound alone.
        EXPECT_EQ(cleaning.log.Rows()[0].status,
                  c.failed ? LangText("KESH_Stat3") + " (" + ComErrorText(c.created) + ")" : LangText("KESH_NotFound"));
    }
}

TEST_F(OutlookDeletedItemsTest, OutcomesOfTheRemovalLoop) {
    // Each case sets up the fake and states the expected row, the items left, and whether Quit was
    // called.
    struct Case {
        const char* name;
        long items;
        bool failRemove, removeKeepsItems;
        long abortAfterRemovals;  // 0: never
        const char* status;       // nullptr: a completion row
        long itemsLeft;
        bool quit;
    } cases[] = {
        {"three items", 3, false, false, 0, nullptr, 0, true},
        {"already empty", 0, false, false, 0, nullptr, 0, true},
        {"removal refused", 2, true, false, 0, "KESH_Stat3", 2, false},
        {"items remain", 2, false, true, 0, "KESH_Stat3", 2, true},
        {"aborted after the first", 3, false, false, 1, "KESH_Stat2", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is reset per case: the fake, the run state (which clears an earlier abort),
        // the tally and the log. Then the factory is installed again.
        outlook = FakeOutlook{};
        outlook.items = c.items;
        outlook.failRemove = c.failRemove;
        outlook.removeKeepsItems = c.removeKeepsItems;
        cleaning.state = RunState{};
        cleaning.NewTally();
        cleaning.log.Clear();
        UseFake();
        long removals = 0;
        // The hook counts yields. With abortAfterRemovals set to 1, the first yield sets abort;
        // with 0 it never does.
        SetYieldHook([&] {
            if (c.abortAfterRemovals && ++removals == c.abortAfterRemovals) cleaning.state.abort = true;
        });

        ClearOutlookDeletedItems(cleaning);
        SetYieldHook(nullptr);

        ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
        const LogRow& row = cleaning.log.Rows()[0];
        // A status row carries the bare object text. Only KESH_Stat3 marks it failed; KESH_Stat2,
        // the stopped case, does not.
        if (c.status) {
            EXPECT_EQ(row.task, LangText("KESH_Obj19"));
            // A failure carries the automation's own error after the word.
            EXPECT_EQ(row.status.rfind(LangText(c.status), 0), 0u) << row.status;
            EXPECT_EQ(row.failed, std::string(c.status) == "KESH_Stat3");
        } else {
            EXPECT_EQ(row.task, Completed("KESH_Obj19"));
            EXPECT_NE(row.status.find(" @ "), std::string::npos);
        }
        // Traced: three items, aborted after the first, leaves 2 and still quits. A refused
        // removal leaves 2 with no Quit. Removals that keep the items leave 2, quit, and fail.
        EXPECT_EQ(outlook.items, c.itemsLeft);
        ASSERT_GE(outlook.calls.size(), 2u);
        // The cleaner first asks for the MAPI namespace, then for folder 3.
        EXPECT_EQ(outlook.calls[0], "GetNamespace(MAPI)");
        EXPECT_EQ(outlook.calls[1], "GetDefaultFolder(3)");
        // Every call between the folder lookup and Quit is Remove with argument 1.
        for (size_t i = 2; i < outlook.calls.size() && outlook.calls[i] != "Quit"; ++i)
            EXPECT_EQ(outlook.calls[i], "Remove(1)");
        // Quit, when called, is the last call, and whether it came must match the case.
        EXPECT_EQ(!outlook.calls.empty() && outlook.calls.back() == "Quit", c.quit);
    }
}

// A run already stopped before the cleaner creates no automation object and writes no row.
TEST_F(OutlookDeletedItemsTest, AbortBeforeTheCleanerLeavesOutlookAlone) {
    UseFake();
    outlook.items = 2;
    cleaning.state.abort = true;
    ClearOutlookDeletedItems(cleaning);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(cleaning.log.Rows().empty());
    EXPECT_EQ(outlook.items, 2);
}

}  // namespace

// ---- folders and patterns ----

namespace {

// The program takes the temporary folder from the system (TMP, else TEMP, else the profile), which fills
// them from HKCU\Environment when a session starts: the test sets the variable the system reads.
struct TempEnv {
    // Saves TMP and TEMP, then sets the variable named. The destructor puts both back and unsets
    // any that had no value.
    explicit TempEnv(const std::string& value, const wchar_t* name = L"TMP") : name(name) {
        for (int i = 0; i < 2; ++i) {
            wchar_t buf[1024];
            // A value counts as saved only when it fits the buffer; a value of 1024 characters or
            // more is treated as unset and is unset again on restore.
            DWORD n = GetEnvironmentVariableW(kNames[i], buf, 1024);
            had[i] = n > 0 && n < 1024;
            if (had[i]) old[i] = buf;
        }
        // TMP comes first: with TEMP tested, TMP is unset.
        if (std::wstring(name) == L"TEMP") SetEnvironmentVariableW(L"TMP", nullptr);
        SetEnvironmentVariableW(name, Widen(value).c_str());
    }
    ~TempEnv() {
        // Both variables are restored whichever one was set, because setting TEMP also cleared
        // TMP.
        for (int i = 0; i < 2; ++i) SetEnvironmentVariableW(kNames[i], had[i] ? old[i].c_str() : nullptr);
    }
    // Index 0 is TMP and index 1 is TEMP, matching the had and old arrays.
    static constexpr const wchar_t* kNames[2] = {L"TMP", L"TEMP"};
    const wchar_t* name;
    bool had[2] = {};
    std::wstring old[2];
};


// The temporary folder is emptied in every form its entries can take, while the folder itself, the
// hidden and read-only files, and everything outside it stay.
TEST_F(WindowsCleaners, TempFilesGoAndTheFolderAndEverythingOutsideStay) {
    std::string temp = AddBackslash(TempFolderPath());
    // Pins the prefix's default temporary folder, which the canaries beside it at the end rely on.
    ASSERT_EQ(ToLowerAscii(temp), "c:\\users\\root\\temp\\");
    // A 3000-byte file, so that the byte tally at the end reaches at least 3000.
    MakeFile(temp + "a.tmp", std::string(3000, 'a'));
    MakeFile(temp + "dir1\\x.tmp");
    MakeFile(temp + "dir1\\dir2\\y.tmp");
    MakeDirs(temp + "emptydir");
    // A hidden file, which the walk leaves, and a read-only file, which the system refuses to
    // delete.
    MakeFile(temp + "hidden.tmp", "h", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(temp + "readonly.tmp", "r", FILE_ATTRIBUTE_READONLY);
    // A name outside the code page; it must be erased through wide calls.
    const std::string unicode =
        temp + "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xE6\x96\x87.tmp";  // outside the code page
    MakeFile(unicode, "u");
    std::string deep = temp + "deep";
    CreateDirectoryW(Widen("\\\\?\\" + deep).c_str(), nullptr);
    while (deep.size() < 300) {
        deep += "\\" + std::string(40, 'd');
        CreateDirectoryW(Widen("\\\\?\\" + deep).c_str(), nullptr);
    }
    // A file whose full path exceeds MAX_PATH, so erasing it needs long-path calls.
    MakeFile("\\\\?\\" + deep + "\\long.tmp", "long path");
    ASSERT_TRUE(PathExists("\\\\?\\" + deep + "\\long.tmp"));
    // Canaries in the profile, in a sibling folder whose name starts with Temp, and elsewhere on
    // the drive.
    MakeFile("C:\\users\\root\\keep.txt", "profile file");
    MakeFile("C:\\users\\root\\TempKeep\\k.txt", "sibling folder");
    MakeFile("C:\\outside\\keep.txt", "elsewhere");

    ClearTempFiles(cleaning);

    // The temporary folder itself is kept while its contents go.
    EXPECT_TRUE(PathExists(temp)) << "the folder itself stays";
    EXPECT_FALSE(PathExists(temp + "a.tmp"));
    EXPECT_FALSE(PathExists(temp + "dir1"));
    EXPECT_FALSE(PathExists(temp + "emptydir"));
    EXPECT_FALSE(PathExists(unicode));
    EXPECT_FALSE(PathExists(temp + "deep"));
    EXPECT_TRUE(PathExists(temp + "hidden.tmp")) << "hidden entries are not the walk's to erase";
    // A read-only file is refused by the system: it stays, and its row says why.
    std::string status;
    EXPECT_TRUE(PathExists(temp + "readonly.tmp"));
    EXPECT_TRUE(RowFor(temp + "readonly.tmp", &status)) << Rows();
    // The row's status is the system's own message text for ERROR_ACCESS_DENIED.
    EXPECT_EQ(status, SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(vt::ReadFileBytes("C:\\users\\root\\keep.txt"), "profile file");
    EXPECT_EQ(vt::ReadFileBytes("C:\\users\\root\\TempKeep\\k.txt"), "sibling folder");
    EXPECT_EQ(vt::ReadFileBytes("C:\\outside\\keep.txt"), "elsewhere");
    // Each erased file also gets a row of its own.
    EXPECT_TRUE(RowFor(temp + "a.tmp")) << Rows();
    // Not all of the folder went: the item's row says how much did and that a row failed, never "cleared".
    ASSERT_FALSE(cleaning.log.Rows().empty());
    const LogRow& last = cleaning.log.Rows().back();
    EXPECT_TRUE(last.failed);
    EXPECT_EQ(last.task, LangText("KESH_Obj16"));
    // The last row is the item's failure row: it starts with "Partly failed: ", holds " items, ",
    // and ends with the 21 characters "; rows that failed: 1", for the read-only file alone.
    EXPECT_EQ(last.status.rfind("Partly failed: ", 0), 0u) << last.status;
    EXPECT_NE(last.status.find(" items, "), std::string::npos) << last.status;
    EXPECT_EQ(last.status.substr(last.status.size() - 21), "; rows that failed: 1") << last.status;
    EXPECT_FALSE(HasRow(Completed("KESH_Obj16")));
    // The refused file would fail every later test's temp cleaning.
    SetFileAttributesW(Widen(temp + "readonly.tmp").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(Widen(temp + "readonly.tmp").c_str()));
    // At least three removals, and at least 3000 bytes from a.tmp.
    EXPECT_GE(cleaning.removals.Count(), 3);
    EXPECT_GE(cleaning.removals.Bytes(), 3000);
}

// Runs a host shell command; Wine does not wait for a Unix child, so callers look for its effect. Only handles
// that Wine really handed out are closed.
bool RunHostShell(const std::string& command) {
    std::string cmd = "\"\\\\?\\unix\\bin\\sh\" -c \"" + command + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // The handles are closed only when their ids match what CreateProcess reported. The wait is
    // capped at 10 seconds.
    if (pi.dwProcessId != 0 && GetProcessId(pi.hProcess) == pi.dwProcessId &&
        GetThreadId(pi.hThread) == pi.dwThreadId) {
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // The result says only that the process started, not how the command ended.
    return true;
}

// Asks Wine for the host path of a Windows path, looking the function up in kernel32 once. It
// returns empty when the function is missing or the call fails, and frees Wine's buffer from the
// process heap.
std::string UnixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    static const auto toUnix =
        reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    char* p = toUnix ? toUnix(Widen(windowsPath).c_str()) : nullptr;
    if (!p) return {};
    std::string out = p;
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

// A folder the system shows in its parent's listing but cannot list itself: it lies deeper than the host's
// longest path (the host made it step by step), so listing it fails however the cleaner asks. What it holds
// stays, and the cleaning must not call the folder cleared.
TEST_F(WindowsCleaners, AFolderThatCannotBeListedIsAFailureNotCleared) {
    // A folder too deep to list must produce a failure row, and the item must never be reported as
    // cleared.
    const std::string root = "C:\\unlisted";
    MakeFile(root + "\\plain.tmp", "temp");
    const std::string unixRoot = UnixPathOf(root);
    ASSERT_FALSE(unixRoot.empty());
    std::string deep = unixRoot;
    // Twenty levels of 251 characters each ("/" plus 250) add 5020 characters, well past the 4096
    // checked below.
    for (int i = 0; i < 20; ++i) deep += "/" + std::string(250, static_cast<char>('a' + i));
    ASSERT_GT(deep.size(), 4096u);
    // The host's mkdir makes each level relative to the last; the marker tells when it is done.
    ASSERT_TRUE(RunHostShell("mkdir -p '" + deep + "' && touch '" + unixRoot + "/made'"));
    // Polls for up to 400 times 25 ms, which is 10 seconds, because Wine does not wait for the
    // host command to finish.
    for (int i = 0; i < 400 && !PathExists(root + "\\made"); ++i) Sleep(25);
    ASSERT_TRUE(PathExists(root + "\\made"));
    DeleteFileW(Widen(root + "\\made").c_str());

    // A walk that keeps every folder tries no folder's removal: only the listing can fail, and it has its row.
    EraseFolderTree(cleaning, root, false, false);
    size_t failures = 0;
    for (const LogRow& r : cleaning.log.Rows())
        if (r.failed) {
            ++failures;
            EXPECT_GT(r.task.size(), 3000u) << r.task.substr(0, 80);
            EXPECT_FALSE(r.status.empty());
        }
    EXPECT_EQ(failures, 1u);
    EXPECT_FALSE(PathExists(root + "\\plain.tmp"));

    // plain.tmp is seeded again for the same check through ClearTempFiles, with TMP pointing at
    // the root.
    MakeFile(root + "\\plain.tmp", "temp");
    cleaning.log.Clear();
    {
        TempEnv env(root);
        ClearTempFiles(cleaning);
    }
    EXPECT_FALSE(PathExists(root + "\\plain.tmp"));
    // The first deep folder is still there, since what lies below it could not be listed.
    EXPECT_TRUE(PathExists(root + "\\" + std::string(250, 'a')));
    // The folder that could not be listed has a failure row with the system's reason (the folders above it then
    // have theirs: they are not empty).
    ASSERT_FALSE(cleaning.log.Rows().empty());
    // The first row is the folder that could not be listed. Its task ends with a backslash, and
    // its status is the listing's own error, not "directory not empty".
    const LogRow& unlisted = cleaning.log.Rows().front();
    EXPECT_TRUE(unlisted.failed);
    EXPECT_GT(unlisted.task.size(), 3000u);
    EXPECT_EQ(unlisted.task.back(), '\\');
    EXPECT_FALSE(unlisted.status.empty());
    EXPECT_NE(unlisted.status, SystemErrorText(ERROR_DIR_NOT_EMPTY));
    ASSERT_FALSE(cleaning.log.Rows().empty());
    // The item's own row comes last and is a failure, never the completed text.
    EXPECT_TRUE(cleaning.log.Rows().back().failed) << Rows();
    EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Obj16"));
    EXPECT_FALSE(HasRow(Completed("KESH_Obj16"))) << Rows();
    // The tree is removed on the host, since Windows calls cannot reach its deepest level.
    RunHostShell("rm -rf '" + unixRoot + "'");
}

// A TMP or TEMP that names no temporary folder (the system's, the programs', the user's own folders or
// what holds them) is refused with a row saying why and the failure row; nothing there is touched.
TEST_F(WindowsCleaners, TempFolderThatIsNoPlaceToEmptyIsRefused) {
    // Special folder paths from the prefix; the program folders must resolve for their cases to
    // mean anything.
    const std::string profile = SpecialFolderPath(CSIDL_PROFILE);
    const std::string programs = SpecialFolderPath(CSIDL_PROGRAM_FILES);
    const std::string programsX86 = SpecialFolderPath(CSIDL_PROGRAM_FILESX86);
    ASSERT_FALSE(programs.empty());
    ASSERT_FALSE(programsX86.empty());
    // Returns a known folder's path, or empty on failure. CoTaskMemFree accepts the null pointer
    // left when the call fails.
    auto known = [](const GUID& id) {
        PWSTR p = nullptr;
        std::string out;
        if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &p))) out = Narrow(p);
        CoTaskMemFree(p);
        return out;
    };
    // A link is judged by where it leads.
    if (!PathExists("C:\\vl-to-system32"))
        ASSERT_TRUE(vt::MakeFolderLink("C:\\windows\\system32", "C:\\vl-to-system32"));
    // One value for TMP or TEMP and the language key of its refusal reason.
    struct Case {
        std::string value;
        const char* reason;  // null: the Windows folder by name, told by the failure row alone
    };
    const std::vector<Case> cases = {
        {"c:\\windows", nullptr},  // the system's own folder, in lower case without the backslash
        {"C:\\WINNT\\", nullptr},
        {"C:\\", "KESH_SDRoot"},
        // The system resolves a relative value against the current folder, here the program's.
        {"c:", "KESH_SDSystem"},
        {".", "KESH_SDSystem"},
        {"C:\\windows\\..", "KESH_SDRoot"},
        {"C:\\velloran", "KESH_SDSystem"},
        {"C:\\users", "KESH_SDProfiles"},
        {profile, "KESH_SDProfiles"},
        {"C:\\users\\Public", "KESH_SDProfiles"},
        {"C:\\windows\\system32", "KESH_SDInSystem"},
        {"C:\\windows\\system32\\drivers\\", "KESH_SDInSystem"},
        {"C:\\windows\\temp\\..\\system32", "KESH_SDInSystem"},
        {"C:\\vl-to-system32", "KESH_SDInSystem"},
        {programs, "KESH_SDInSystem"},
        {programs + "\\Common Files", "KESH_SDInSystem"},
        {programsX86, "KESH_SDInSystem"},
        {programsX86 + "\\Internet Explorer", "KESH_SDInSystem"},
        {SpecialFolderPath(CSIDL_COMMON_APPDATA), "KESH_SDInSystem"},
        {"C:\\velloran\\plugins", "KESH_SDInSystem"},
        {SpecialFolderPath(CSIDL_PERSONAL), "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_DESKTOPDIRECTORY), "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_MYPICTURES), "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_MYMUSIC), "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_MYVIDEO), "KESH_SDUserFolder"},
        {known(FOLDERID_Downloads), "KESH_SDUserFolder"},
        {profile + "\\AppData", "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_APPDATA), "KESH_SDUserFolder"},
        {SpecialFolderPath(CSIDL_LOCAL_APPDATA), "KESH_SDUserFolder"},
        {known(FOLDERID_LocalAppDataLow), "KESH_SDUserFolder"},
    };
    // A canary in every place; each must keep its bytes.
    std::vector<std::string> canaries;
    // Every place listed in the cases gets a canary holding its own value as its bytes, unless the
    // value is under 3 characters, holds "..", or names the link. Those skipped values name places
    // that other cases already cover.
    for (const Case& c : cases) {
        // An empty or blank value would be a broken case; such a value is tested separately.
        ASSERT_FALSE(Trim(c.value).empty());
        // One canary per place, however it is named.
        if (c.value.size() < 3 || c.value.find("..") != std::string::npos || c.value.rfind("C:\\vl-", 0) == 0)
            continue;
        const std::string canary = AddBackslash(c.value) + "vl-temp-canary.txt";
        MakeFile(canary, c.value);
        canaries.push_back(canary);
    }
    // Every case runs both with noOverWrites at 0 and at 7; the refusal must hold under both
    // settings.
    for (int16_t passes : {0, 7}) {
        cleaning.settings.noOverWrites = passes;
        for (const Case& c : cases)
            for (const wchar_t* variable : {L"TMP", L"TEMP"}) {
                SCOPED_TRACE(c.value + (variable[1] == L'M' ? " as TMP" : " as TEMP") + " at " +
                             std::to_string(passes));
                TempEnv env(c.value, variable);
                cleaning.log.Clear();
                ClearTempFiles(cleaning);
                const auto& rows = cleaning.log.Rows();
                // A refusal with a reason gives two rows, the failed reason row and then the
                // item's row. The Windows folder named outright gives only the item's row.
                ASSERT_EQ(rows.size(), c.reason ? 2u : 1u) << Rows();
                if (c.reason) {
                    EXPECT_EQ(rows[0].status, LangText(c.reason)) << Rows();
                    EXPECT_TRUE(rows[0].failed);
                }
                // The item's row always ends the log with KESH_Stat3.
                EXPECT_EQ(rows.back().task, LangText("KESH_Obj16"));
                EXPECT_EQ(rows.back().status, LangText("KESH_Stat3"));
            }
    }
    for (const std::string& canary : canaries) {
        EXPECT_TRUE(PathExists(canary)) << canary;
        DeleteFileW(Widen(canary).c_str());
    }
    EXPECT_TRUE(vt::RemoveLink("C:\\vl-to-system32"));
    // No case removed anything at all.
    EXPECT_EQ(cleaning.removals.Count(), 0);
    cleaning.settings.noOverWrites = 0;
}

// The user's folders count where the system keeps them: a Documents moved out of the profile makes its new
// place, and the folder that holds it, no temporary folder.
TEST_F(WindowsCleaners, MovedUserFolderAndWhatHoldsItAreRefused) {
    // The key where the shell reads the user's folders, holding values such as Personal.
    const wchar_t* shellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    // Writes Personal as REG_EXPAND_SZ, counting its terminator. The ASSERT inside the lambda
    // leaves only the lambda, not the test.
    auto setPersonal = [&](const std::wstring& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, shellFolders, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        RegSetValueExW(key, L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    };
    MakeFile("C:\\vl-data\\docs\\letter.txt", "a document");
    setPersonal(L"C:\\vl-data\\docs");
    // The system must report the moved folder before the refusal is tested against it.
    ASSERT_TRUE(EqualsNoCase(NormalizedFolderPath(SpecialFolderPath(CSIDL_PERSONAL)), "C:\\vl-data\\docs\\"))
        << SpecialFolderPath(CSIDL_PERSONAL);
    // The guard takes the shell's folders again after a few seconds.
    Sleep(5200);
    // Both the moved Documents folder and the folder that holds it are refused with
    // KESH_SDUserFolder.
    for (const char* value : {"C:\\vl-data", "C:\\vl-data\\docs"}) {
        SCOPED_TRACE(value);
        TempEnv env(value);
        cleaning.log.Clear();
        ClearTempFiles(cleaning);
        ASSERT_EQ(cleaning.log.Rows().size(), 2u) << Rows();
        EXPECT_EQ(cleaning.log.Rows()[0].status, LangText("KESH_SDUserFolder"));
    }
    // Personal is restored, and the wait afterwards lets the guard read the restored folders
    // before the next test.
    setPersonal(L"%USERPROFILE%\\Documents");
    EXPECT_EQ(vt::ReadFileBytes("C:\\vl-data\\docs\\letter.txt"), "a document");
    Sleep(5200);
}

// The pure check behind the refusals: only a full path that is neither a system, program or user
// folder nor one of their parents is safe to empty.
TEST(FolderSafeToEmpty, OnlyFullPathsAwayFromTheSystemsOwnPlaces) {
    struct Case {
        const char* folder;
        bool safe;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"\\", false},
        {".", false},
        {"Temp", false},  // relative: it would depend on the current folder
        {"C:", false},    // the current folder of drive C:
        {"C:\\", false},
        {"c:/", false},
        {"\\\\server\\share\\", false},
        {"\\\\server\\share\\temp", true},
        {"\\\\?\\C:\\", false},
        {"C:\\Windows", false},
        {"C:\\windows\\system32\\..", false},
        {"C:\\users", false},
        {"C:\\users\\root\\", false},
        {"C:\\velloran", false},  // the program's folder (and the current one in the tests)
        {"C:\\users\\root\\Temp\\", true},
        {"C:\\users\\root\\AppData\\Local\\Temp", true},
        {"C:\\windows\\temp", true},
        {"C:\\velloran\\plugins", false},  // inside the program's folder
        {"C:\\windows\\system32", false},
        {"C:\\windows\\temp\\sub", true},
        {"C:\\users\\root\\Documents", false},
        {"C:\\users\\root\\Documents\\scratch", true},
        {"C:\\users\\root\\AppData", false},
        {"C:\\ProgramData", false},
        {"C:\\ProgramData\\vendor\\temp", true},
        {"C:\\Program Files\\vendor\\temp", false},
        {"D:\\scratch", true},
    };
    // The folder is shown in brackets, so blank and empty values stay visible in a failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(FolderSafeToEmpty(c.folder), c.safe) << "[" << c.folder << "]";
    // A folder's short (8.3) name compares as its long one.
    MakeDirs("C:\\a rather long folder name\\inside");
    wchar_t shortName[MAX_PATH] = {};
    // GetShortPathNameW returns the name's length, and 0 on failure.
    ASSERT_GT(GetShortPathNameW(L"C:\\a rather long folder name\\inside", shortName, MAX_PATH), 0u);
    EXPECT_NE(Narrow(shortName), "C:\\a rather long folder name\\inside");
    EXPECT_TRUE(EqualsNoCase(NormalizedFolderPath(Narrow(shortName)), "C:\\a rather long folder name\\inside\\"));
}

// The hook sets abort at the first yield.
TEST_F(WindowsCleaners, TempFilesAbortStopsTheWalkWithAnAbortRow) {
    MakeFile("C:\\abortable\\1.tmp");
    MakeFile("C:\\abortable\\2.tmp");
    MakeFile("C:\\abortable\\3.tmp");
    MakeFile("C:\\abortable\\4.tmp");
    TempEnv env("C:\\abortable");
    SetYieldHook([this] { cleaning.state.abort = true; });

    ClearTempFiles(cleaning);

    int left = 0;
    // Each bool counts as 0 or 1, so at least two of the four files must be left.
    for (const char* f : {"1", "2", "3", "4"}) left += PathExists(std::string("C:\\abortable\\") + f + ".tmp");
    EXPECT_GE(left, 2) << "the walk goes on after the abort";
    ASSERT_FALSE(cleaning.log.Rows().empty());
    EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Obj16"));
    // The item ends with the KESH_Stat6 row.
    EXPECT_EQ(cleaning.log.Rows().back().status, LangText("KESH_Stat6"));
}

// A folder link inside the temporary folder is not followed into the folder it points to.
TEST_F(WindowsCleaners, TempFolderLinkIsNotFollowed) {
    MakeFile("C:\\linktarget\\precious.txt", "outside the temp folder");
    MakeFile("C:\\linkedtemp\\plain.tmp", "temp");
    // A link inside the temporary folder leading to a folder outside it.
    ASSERT_TRUE(vt::MakeFolderLink("C:\\linktarget", "C:\\linkedtemp\\link"));
    ASSERT_TRUE(PathExists("C:\\linkedtemp\\link\\precious.txt"));
    TempEnv env("C:\\linkedtemp");

    ClearTempFiles(cleaning);

    // The target keeps its bytes while the ordinary temporary file goes.
    EXPECT_EQ(vt::ReadFileBytes("C:\\linktarget\\precious.txt"), "outside the temp folder");
    EXPECT_FALSE(PathExists("C:\\linkedtemp\\plain.tmp"));
}

// A temporary folder that is itself a link (here to a folder no drive reaches) is left with its target: a row
// says so, and the item fails instead of saying it cleared anything, in a clean and in a preview.
TEST_F(WindowsCleaners, TempFolderThatIsALinkIsLeftAndTheItemFails) {
    // A target folder that no Windows drive reaches.
    const std::string outside = vt::OutsideTheDrives() + "\\temp-target";
    CreateDirectoryW(Widen(outside).c_str(), nullptr);
    ASSERT_TRUE(vt::WriteFileBytes(outside + "\\canary.tmp", "outside the drives"));
    ASSERT_TRUE(vt::MakeFolderLink(outside, "C:\\vl-temp-link"));
    // Runs as a clean and as a preview, each at 0 and at 7 for noOverWrites.
    for (bool preview : {false, true})
        for (int16_t passes : {0, 7}) {
            SCOPED_TRACE(std::string(preview ? "preview" : "clean") + " at " + std::to_string(passes));
            cleaning.settings.noOverWrites = passes;
            cleaning.log.Clear();
            // NewTally(preview) starts a fresh tally in the chosen mode. The sink reference is
            // taken afterwards, so it names the new tally.
            cleaning.NewTally(preview);
            const RemovalSink& sink = cleaning.removals;
            TempEnv env("C:\\vl-temp-link");
            ClearTempFiles(cleaning);
            ASSERT_EQ(cleaning.log.Rows().size(), 2u) << Rows();
            // The link's row gives the folder with a trailing backslash and KESH_SDLinkKept; the
            // item's row follows with KESH_Stat3.
            EXPECT_EQ(cleaning.log.Rows()[0].task, "C:\\vl-temp-link\\");
            EXPECT_EQ(cleaning.log.Rows()[0].status, LangText("KESH_SDLinkKept"));
            EXPECT_EQ(cleaning.log.Rows()[1].task, LangText("KESH_Obj16"));
            EXPECT_EQ(cleaning.log.Rows()[1].status, LangText("KESH_Stat3"));
            EXPECT_EQ(vt::ReadFileBytes(outside + "\\canary.tmp"), "outside the drives");
            // Nothing is counted for removal, not even in a preview.
            EXPECT_EQ(sink.Count(), 0);
        }
    EXPECT_TRUE(vt::RemoveLink("C:\\vl-temp-link"));
    cleaning.settings.noOverWrites = 0;
}

// Names no Windows call can open (made on the host: a disk written by another system) each get a row, in a
// clean and in a preview; the preview does not offer them, and the item does not claim the folder cleared.
TEST_F(WindowsCleaners, TempNamesWindowsCannotOpenGetARowEach) {
    // Names created on the host that no Windows call can open each need a row of their own.
    const std::string temp = "C:\\vl-odd-temp";
    MakeDirs(temp);
    TempEnv env(temp);
    // Six names, each holding one character from the set that oddLeft looks for.
    const char* formats[] = {"star*.tmp",    "what?.tmp",      "back\\\\slash.tmp",
                             "ctl\\001.tmp", "tab\\tname.tmp", "pipe|.tmp"};
    auto oddLeft = [&] {
        std::vector<DirEntry> entries;
        (void)ListPattern(Widen("\\\\?\\" + temp + "\\*"), entries);
        int n = 0;
        for (const DirEntry& e : entries) n += e.name.find_first_of(L"*?\\\x01\t|") != std::wstring::npos;
        return n;
    };
    for (const char* f : formats) ASSERT_TRUE(vt::MakeHostFile(temp, f, "odd")) << f;
    // All six odd names exist before any cleaning.
    ASSERT_EQ(oddLeft(), 6);
    // The preview runs first and must leave everything in place. plain.tmp is seeded again on each
    // pass.
    for (bool preview : {true, false})
        for (int16_t passes : {0, 7}) {
            SCOPED_TRACE(std::string(preview ? "preview" : "clean") + " at " + std::to_string(passes));
            cleaning.settings.noOverWrites = passes;
            MakeFile(temp + "\\plain.tmp", "plain");
            cleaning.log.Clear();
            cleaning.NewTally(preview);
            const RemovalSink& sink = cleaning.removals;
            ClearTempFiles(cleaning);
            int odd = 0;
            for (const LogRow& r : cleaning.log.Rows()) {
                if (r.status == LangText("KESH_SDBadName")) {
                    ++odd;
                    EXPECT_TRUE(r.failed);
                }
                // No row except the one for plain.tmp has the preview status of an erased file, so
                // the odd names are never offered for erasing.
                EXPECT_NE(r.status == PreviewStatus(RemovalKind::ErasedFile) && r.task != temp + "\\plain.tmp", true)
                    << r.task;
            }
            EXPECT_EQ(odd, 6) << Rows();
            // plain.tmp is the only removal counted.
            EXPECT_EQ(sink.Count(), 1) << "the plain file alone goes";
            EXPECT_EQ(oddLeft(), 6);
            // plain.tmp survives only in a preview.
            EXPECT_EQ(PathExists(temp + "\\plain.tmp"), preview);
            EXPECT_FALSE(HasRow(Completed("KESH_Obj16"))) << Rows();
            if (!preview) {
                EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Obj16"));
                EXPECT_TRUE(cleaning.log.Rows().back().failed);
                // The clean's status is exactly the text that PartlyFailedText builds from 1, 5
                // and 6.
                EXPECT_EQ(cleaning.log.Rows().back().status, PartlyFailedText(1, 5, 6));
            }
        }
    cleaning.settings.noOverWrites = 0;
}

// Links in or as the folders the cleaners empty: what they point to keeps its bytes at every level.
TEST_F(WindowsCleaners, LinksInTheCleanedFoldersLeaveTheirTargetsAlone) {
    // Links in and as the cleaned folders lead to these targets, whose bytes must survive every
    // cleaner.
    MakeFile("C:\\wl-target\\canary.txt", "link target");
    MakeFile("C:\\wl-target\\notes.lnk", "a shortcut's bytes");
    const std::string outside = vt::OutsideTheDrives() + "\\wc-canary.txt";
    ASSERT_TRUE(vt::WriteFileBytes(outside, "outside the drives"));
    MakeDirs("C:\\wl-temp");
    // File links in the temporary folder: one to a file on the drive, and one to a file outside
    // every drive.
    ASSERT_TRUE(vt::MakeFileLink("C:\\wl-target\\canary.txt", "C:\\wl-temp\\in.tmp"));
    ASSERT_TRUE(vt::MakeFileLink(outside, "C:\\wl-temp\\out.tmp"));
    const std::string recent = SpecialFolderPath(CSIDL_RECENT);
    // A file link in the Recent folder to a .lnk file, so the recent documents cleaner meets a
    // shortcut that is itself a link.
    ASSERT_TRUE(vt::MakeFileLink("C:\\wl-target\\notes.lnk", recent + "\\notes.lnk"));
    // The Downloaded Program Files folder is replaced by a folder link to the target folder.
    const std::string dpf = "C:\\windows\\Downloaded Program Files";
    {
        // Whatever an earlier test left in it goes first: the folder has to make way for the link.
        std::wstring from = Widen(dpf);
        from.push_back(L'\0');
        SHFILEOPSTRUCTW op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        // Without FOF_ALLOWUNDO the folder is deleted outright instead of going to the bin.
        op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        SHFileOperationW(&op);
    }
    ASSERT_FALSE(PathExists(dpf));
    ASSERT_TRUE(vt::MakeFolderLink("C:\\wl-target", dpf));

    for (int16_t passes : {0, 7}) {
        SCOPED_TRACE(passes);
        cleaning.settings.noOverWrites = passes;
        cleaning.log.Clear();
        // own.tmp is seeded again on each pass.
        MakeFile("C:\\wl-temp\\own.tmp", "own");
        {
            TempEnv env("C:\\wl-temp");
            ClearTempFiles(cleaning);
        }
        EXPECT_FALSE(PathExists("C:\\wl-temp\\own.tmp"));
        // in.tmp still reads the target's bytes, so the link and its target both survived.
        EXPECT_EQ(vt::ReadFileBytes("C:\\wl-temp\\in.tmp"), "link target");
        std::string status;
        EXPECT_TRUE(RowFor("C:\\wl-temp\\out.tmp", &status)) << Rows();
        EXPECT_EQ(status, LangText("KESH_SDLinkKept"));
        {
            // The temporary folder itself a link.
            TempEnv env("C:\\wl-temp\\..\\windows\\Downloaded Program Files");
            ClearTempFiles(cleaning);
        }
        ClearDownloadedPrograms(cleaning);
        ClearRecentDocs(cleaning);
        EXPECT_EQ(vt::ReadFileBytes("C:\\wl-target\\canary.txt"), "link target");
        EXPECT_EQ(vt::ReadFileBytes("C:\\wl-target\\notes.lnk"), "a shortcut's bytes");
        EXPECT_EQ(vt::ReadFileBytes(outside), "outside the drives");
        // Downloaded Program Files is logged as a kept link.
        EXPECT_TRUE(RowFor(dpf, &status)) << Rows();
        EXPECT_EQ(status, LangText("KESH_SDLinkKept"));
    }
    // Both links are removed, and the target shortcut keeps its bytes afterwards.
    EXPECT_TRUE(vt::RemoveLink(dpf));
    EXPECT_TRUE(vt::RemoveLink(recent + "\\notes.lnk"));
    EXPECT_EQ(vt::ReadFileBytes("C:\\wl-target\\notes.lnk"), "a shortcut's bytes");
}

// Disk-scan fragments go from each fixed drive root. C: is always checked, and D: only when it is
// a fixed drive.
TEST_F(WindowsCleaners, ScanDiskFragmentsInTheDriveRootsOnly) {
    std::vector<std::string> roots = {"C:\\"};
    if (GetDriveTypeW(L"D:\\") == DRIVE_FIXED) roots.push_back("D:\\");
    for (const std::string& root : roots) {
        // Per root: a fragment, a hidden fragment, a name that merely contains .chk, and a
        // fragment in a subfolder, which must stay.
        MakeFile(root + "FILE0000.CHK", "fragment");
        MakeFile(root + "hidden0001.chk", "fragment", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root + "keep.chk.txt", "not a fragment");
        MakeFile(root + "chkdeep\\FILE0002.CHK", "in a subfolder");
    }

    ClearScanDiskFiles(cleaning);

    for (const std::string& root : roots) {
        EXPECT_FALSE(PathExists(root + "FILE0000.CHK")) << root;
        EXPECT_FALSE(PathExists(root + "hidden0001.chk")) << root;
        EXPECT_TRUE(PathExists(root + "keep.chk.txt")) << root;
        EXPECT_TRUE(PathExists(root + "chkdeep\\FILE0002.CHK")) << root;
    }
    ASSERT_FALSE(cleaning.log.Rows().empty());
    EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Obj14"));  // no " cleared"
    // The status still carries its time stamp.
    EXPECT_NE(cleaning.log.Rows().back().status.find(" @ "), std::string::npos);
}

// The folder keeps its hidden system desktop.ini and its own existence, while its other contents
// go. Its siblings stay.
TEST_F(WindowsCleaners, DownloadedProgramFilesAreEmptiedNotRemoved) {
    const std::string dpf = "C:\\windows\\Downloaded Program Files\\";
    MakeFile(dpf + "control.ocx", "activex");
    MakeFile(dpf + "CONFLICT.1\\setup.inf", "inf");
    // A hidden system desktop.ini that must survive the emptying.
    MakeFile(dpf + "desktop.ini", "[.ShellClassInfo]", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    MakeFile("C:\\windows\\Downloaded Program Files Old\\keep.ocx", "sibling");
    MakeFile("C:\\windows\\keep.ocx", "windows folder");

    ClearDownloadedPrograms(cleaning);

    EXPECT_TRUE(PathExists(dpf));
    EXPECT_FALSE(PathExists(dpf + "control.ocx"));
    EXPECT_FALSE(PathExists(dpf + "CONFLICT.1"));
    EXPECT_TRUE(PathExists(dpf + "desktop.ini"));
    EXPECT_TRUE(PathExists("C:\\windows\\Downloaded Program Files Old\\keep.ocx"));
    EXPECT_TRUE(PathExists("C:\\windows\\keep.ocx"));
    ASSERT_FALSE(cleaning.log.Rows().empty());
    EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Obj13"));
}

// Builds a store path: the special folder, then the part below it, then an identity folder, then
// Outlook Express, with a trailing backslash.
std::string OeStore(int csidl, const char* below) {
    return SpecialFolderPath(csidl) + below + "\\{1A2B3C4D-0000-0000-0000-000000000001}\\Microsoft\\Outlook Express\\";
}

// The Outlook Express cleaner finds Deleted Items stores below identity folders in three places,
// and nothing elsewhere.
TEST_F(WindowsCleaners, OutlookExpressDeletedItemsFoundBelowEachIdentityFolder) {
    // Nothing there yet: the single not-found row.
    ClearOEDeletedItems(cleaning);
    ASSERT_EQ(cleaning.log.Rows().size(), 1u) << Rows();
    EXPECT_EQ(cleaning.log.Rows()[0].task, LangText("KESH_Obj26"));
    // With nothing there, the single row's status is the KESH_Obj20 text.
    EXPECT_EQ(cleaning.log.Rows()[0].status, LangText("KESH_Obj20"));
    cleaning.log.Clear();

    // Stores below the local, the profile and the roaming application data.
    const std::string local = OeStore(CSIDL_LOCAL_APPDATA, "\\Identities");
    const std::string profile = OeStore(CSIDL_PROFILE, "\\Application Data\\Identities");
    const std::string roaming = OeStore(CSIDL_APPDATA, "\\Identities");
    MakeFile(local + "Deleted Items.dbx", "mail one");
    MakeFile(local + "Inbox.dbx", "kept mail");
    // A lowercase file name must still match.
    MakeFile(profile + "deleted items.dbx", "mail two");
    // "Old Deleted Items.dbx" must match as well, which makes three removals.
    MakeFile(roaming + "Old Deleted Items.dbx", "mail three");
    MakeFile(roaming + "Sent Items.dbx", "kept mail");
    MakeFile("C:\\outside\\Deleted Items.dbx", "not below an identity folder");

    ClearOEDeletedItems(cleaning);

    EXPECT_FALSE(PathExists(local + "Deleted Items.dbx"));
    EXPECT_FALSE(PathExists(profile + "deleted items.dbx"));
    EXPECT_FALSE(PathExists(roaming + "Old Deleted Items.dbx"));
    EXPECT_TRUE(PathExists(local + "Inbox.dbx"));
    EXPECT_TRUE(PathExists(roaming + "Sent Items.dbx"));
    EXPECT_TRUE(PathExists("C:\\outside\\Deleted Items.dbx"));
    // Exactly the three stores go; Inbox, Sent Items and the file outside stay.
    EXPECT_EQ(cleaning.removals.Count(), 3);
    ASSERT_FALSE(cleaning.log.Rows().empty());
    EXPECT_EQ(cleaning.log.Rows().back().task, Completed("KESH_Obj26"));
}

}  // namespace

// ---- a whole run with the Windows items selected ----

namespace {

// The ten clean settings a whole run turns on.
const char* const kWindowsItems[] = {"RunHistory", "FileFind",  "EmailHistory",  "Clipboard",       "RecBin",
                                     "RecentDocs", "TempFiles", "ScanDiscFiles", "DownloadedFiles", "RegistryStreams"};

TEST_F(WindowsCleaners, RunWithTheWindowsItemsErasesExactlyTheirTraces) {
    vt::ScriptedDialogs prompts;
    // Every clean setting is turned off first, then only the ten are turned on, so no other item
    // runs.
    for (const SettingDef& d : SettingsCatalogue())
        if (EqualsNoCase(d.section, kCleanSettings)) cleaning.settings.Set(kCleanSettings, d.name, "0");
    for (const char* item : kWindowsItems) cleaning.settings.Set(kCleanSettings, item, "1");

    // Traces.
    vt::SeedKey(HKEY_CURRENT_USER, kRunMru, {{"a", "cmd\\1"}, {"MRUList", "a"}});
    vt::SeedKey(HKEY_CURRENT_USER, kDocFind, {{"a", "*.xls"}});
    vt::SeedKey(HKEY_CURRENT_USER, kFilesNamed, {{"a", "budget"}});
    vt::SeedKey(HKEY_CURRENT_USER, kStreamMru, {{"0", "stream"}});
    ASSERT_TRUE(PutClipboardText(L"copied secret"));
    MakeFile("C:\\run\\recycled.txt", "in the bin");
    ASSERT_TRUE(Recycle("C:\\run\\recycled.txt"));
    MakeFile("C:\\run\\opened.txt", "a document");
    SHAddToRecentDocs(SHARD_PATHW, L"C:\\run\\opened.txt");
    const std::string temp = AddBackslash(TempFolderPath());
    MakeFile(temp + "run.tmp", "temp");
    MakeFile(temp + "rundir\\inner.tmp", "temp");
    MakeFile("C:\\RUN0000.CHK", "fragment");
    MakeFile("C:\\windows\\Downloaded Program Files\\run.ocx", "activex");
    const std::string oe = OeStore(CSIDL_LOCAL_APPDATA, "\\Identities");
    MakeFile(oe + "Deleted Items.dbx", "deleted mail");
    // Beside them.
    vt::SeedKey(HKEY_CURRENT_USER, std::string(kRunMru) + "Keep", {{"a", "stay"}});
    vt::SeedKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams",
                {{"keep", "stay"}});
    MakeFile("C:\\run\\keep.txt", "stays");
    MakeFile(oe + "Inbox.dbx", "kept mail");
    MakeFile("C:\\chkdir\\KEEP0000.CHK", "stays");
    MakeFile("C:\\users\\root\\Documents\\report.doc", "stays");

    // The run shares the fixture's settings, log and state, so the helpers can read its rows.
    RunContext run(cleaning.settings, cleaning.log, cleaning.state);
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRunMru));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kDocFind));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kFilesNamed));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kStreamMru));
    // The clipboard is left with no format at all.
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(RecycledItems(), 0);
    for (const std::string& n : FolderNames(SpecialFolderPath(CSIDL_RECENT)))
        EXPECT_EQ(n.find("opened"), std::string::npos) << n;
    EXPECT_FALSE(PathExists(temp + "run.tmp"));
    EXPECT_FALSE(PathExists(temp + "rundir"));
    EXPECT_TRUE(PathExists(temp));
    EXPECT_FALSE(PathExists("C:\\RUN0000.CHK"));
    EXPECT_FALSE(PathExists("C:\\windows\\Downloaded Program Files\\run.ocx"));
    EXPECT_FALSE(PathExists(oe + "Deleted Items.dbx"));

    // The neighbours of every trace are checked below.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::string(kRunMru) + "Keep"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams"));
    EXPECT_EQ(vt::ReadFileBytes("C:\\run\\keep.txt"), "stays");
    EXPECT_EQ(vt::ReadFileBytes("C:\\run\\opened.txt"), "a document");
    EXPECT_EQ(vt::ReadFileBytes(oe + "Inbox.dbx"), "kept mail");
    EXPECT_EQ(vt::ReadFileBytes("C:\\chkdir\\KEEP0000.CHK"), "stays");
    EXPECT_EQ(vt::ReadFileBytes("C:\\users\\root\\Documents\\report.doc"), "stays");

    // Every Windows cleaner reported, Outlook's absence among them, and the run went to its end.
    for (const char* key : {"KESH_Obj2", "KESH_Obj5", "KESH_Obj19", "KESH_Obj26", "KESH_Obj21", "KESH_Obj1",
                            "KESH_Obj6", "KESH_Obj16", "KESH_Obj14", "KESH_Obj13", "KESH_Obj15"})
        EXPECT_TRUE(HasRow(LangText(key))) << key << "\n" << Rows();
    bool outlookMissing = false;
    for (const LogRow& r : cleaning.log.Rows())
        outlookMissing = outlookMissing || (r.task == LangText("KESH_Obj19") && r.status == LangText("KESH_NotFound"));
    EXPECT_TRUE(outlookMissing) << "no Outlook here: it is not found, which is no failure";
    // Everything asked for went: no row failed, so the run ends with the success message.
    EXPECT_FALSE(summary.anyFailed) << Rows();
    // With no failed row, the run ends with the success message.
    EXPECT_EQ(RunEndMessage(summary), kSuccessMessage);
    ASSERT_FALSE(cleaning.log.Rows().empty());
    EXPECT_EQ(cleaning.log.Rows().back().task, "Finished");
    // Matches the per-key counts above: RunMRU gives 2 values plus the key, 3; each find key gives
    // 1 value plus the key, 4; the stream key alone gives 1. That makes 8.
    EXPECT_EQ(summary.keysAndValues, 8);
}

// An abort at the first yield stops the run: the items before it are done, and those after the
// temporary files are skipped.
TEST_F(WindowsCleaners, AbortDuringTheTempFilesSkipsTheLaterWindowsItems) {
    vt::ScriptedDialogs prompts;
    for (const SettingDef& d : SettingsCatalogue())
        if (EqualsNoCase(d.section, kCleanSettings)) cleaning.settings.Set(kCleanSettings, d.name, "0");
    for (const char* item : kWindowsItems) cleaning.settings.Set(kCleanSettings, item, "1");
    cleaning.settings.Set(kCleanSettings, "EmailHistory", "0");  // its search yields before the temp folder's walk

    // The Run history runs before the temporary files, so it must be gone.
    vt::SeedKey(HKEY_CURRENT_USER, kRunMru, {{"a", "cmd\\1"}});
    const std::string temp = AddBackslash(TempFolderPath());
    MakeFile(temp + "abort1.tmp");
    MakeFile(temp + "abort2.tmp");
    MakeFile(temp + "abort3.tmp");
    MakeFile("C:\\ABORT000.CHK", "fragment");
    MakeFile("C:\\windows\\Downloaded Program Files\\abort.ocx", "activex");
    vt::SeedKey(HKEY_CURRENT_USER, kStreamMru, {{"0", "stream"}});
    SetYieldHook([this] { cleaning.state.abort = true; });  // the user confirms the abort at the first yield

    RunContext run(cleaning.settings, cleaning.log, cleaning.state);
    const RunSummary summary = RunCleaning(run);
    ASSERT_TRUE(summary.ran);
    SetYieldHook(nullptr);

    // Removed before the abort.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRunMru));  // before the abort
    int left = 0;
    for (const char* f : {"abort1.tmp", "abort2.tmp", "abort3.tmp"}) left += PathExists(temp + f);
    // The abort leaves at least two of the three temporary files.
    EXPECT_GE(left, 2);
    // The items after the temporary files were never run: their traces are all still present.
    EXPECT_TRUE(PathExists("C:\\ABORT000.CHK"));
    EXPECT_TRUE(PathExists("C:\\windows\\Downloaded Program Files\\abort.ocx"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kStreamMru));
    bool tempAborted = false;
    for (const LogRow& r : cleaning.log.Rows())
        tempAborted = tempAborted || (r.task == LangText("KESH_Obj16") && r.status == LangText("KESH_Stat6"));
    EXPECT_TRUE(tempAborted) << Rows();
    // None of them wrote a row.
    EXPECT_FALSE(HasRow(LangText("KESH_Obj14")));
    EXPECT_FALSE(HasRow(LangText("KESH_Obj13")));
    EXPECT_FALSE(HasRow(LangText("KESH_Obj15")));
    ASSERT_FALSE(cleaning.log.Rows().empty());
    // The run's last row has the KESH_Stat1 text.
    EXPECT_EQ(cleaning.log.Rows().back().task, LangText("KESH_Stat1"));
    // The fragment left by the skipped cleaner is deleted, so it does not linger in the drive root
    // for later tests.
    DeleteFileW(L"C:\\ABORT000.CHK");
}

}  // namespace
