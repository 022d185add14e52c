#include "engine/WindowsCleaners.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "engine/GuardedFolders.h"
#include "engine/SecureDelete.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/MailAutomation.h"
#include "platform/RecycleBin.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr const char* kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr const char* kDocFindSpecMru = "Software\\Microsoft\\Windows\\Currentversion\\Explorer\\Doc Find Spec MRU";
constexpr const char* kFilesNamedMru =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
constexpr const char* kStreamMru = "Software\\Microsoft\\Windows\\CurrentVersion\\StreamMRU";
constexpr const char* kDeletedItemsDbx = "Deleted Items.dbx";

// A preview shows what would go in rows of its own and a summary per item instead of these.
void CompletedRow(const char* objectKey) { AddDoneRow(LangText(objectKey) + LangText("KESH_Stat4"), TimeStamp()); }
void ShortCompletedRow(const char* objectKey) { AddDoneRow(LangText(objectKey), TimeStamp()); }
void StatusRow(const char* objectKey, const char* statusKey) { AddLogRow(LangText(objectKey), LangText(statusKey)); }
void FailedRow(const char* objectKey) { AddFailureRow(LangText(objectKey), LangText("KESH_Stat3")); }

// Deletes the values one by one (so an abort leaves a trace of how far it got), then the whole key.
void EmptyRegistryKey(const char* subkey) {
    Run().keys += 1;
    DeleteAllValues(HKEY_CURRENT_USER, subkey);
    DeleteKeyTree(HKEY_CURRENT_USER, subkey);
}

}  // namespace

// A folder a cleaner is about to empty must be a full path that is no drive root, holds neither the Windows
// folder, a user profile nor the program's own folder, and is not the current folder: a misconfigured TMP
// (".", "C:\", the profile) must never empty those.
bool FolderSafeToEmpty(const std::string& folder) {
    if (Trim(folder).empty() || GuardOf(Trim(folder)) != FolderGuard::kNone) return false;
    return !EqualsNoCase(NormalizedFolderPath(Trim(folder)), NormalizedFolderPath(CurrentFolderPath()));
}

void ClearRunHistory() {
    EmptyRegistryKey(kRunMru);
    if (Run().Stopping())
        StatusRow("KESH_Obj2", "KESH_Stat2");
    else
        CompletedRow("KESH_Obj2");
}

void ClearFindHistory() {
    EmptyRegistryKey(kDocFindSpecMru);
    EmptyRegistryKey(kFilesNamedMru);
    if (Run().Stopping())
        StatusRow("KESH_Obj5", "KESH_Stat2");
    else
        CompletedRow("KESH_Obj5");
}

void ClearOutlookDeletedItems() {
    if (Run().Stopping()) return;
    OutlookDeletedItems mail;
    long count = 0;
    if (FAILED(mail.Open()) || FAILED(mail.Count(count))) {
        FailedRow("KESH_Obj19");
        return;
    }
    bool aborted = false;
    for (long i = 1; i <= count; ++i) {
        // A preview leaves the first item where it is and names the next one the same way: each counts once.
        const HRESULT removed = static_cast<HRESULT>(
            TheRemovals().Remove(RemovalKind::MailItem, LangText("KESH_Obj19") + " #" + std::to_string(i), 0,
                                 [&]() -> unsigned long { return static_cast<unsigned long>(mail.RemoveFirst()); }));
        if (FAILED(removed)) {
            FailedRow("KESH_Obj19");
            return;
        }
        DoEvents();
        if (Run().Stopping()) {
            aborted = true;
            break;
        }
    }
    if (aborted) {
        StatusRow("KESH_Obj19", "KESH_Stat2");
    } else if (count != 0 && !Previewing()) {
        long left = 0;
        if (FAILED(mail.Count(left))) {
            FailedRow("KESH_Obj19");
            return;
        }
        if (left == 0)
            CompletedRow("KESH_Obj19");
        else
            FailedRow("KESH_Obj19");
    } else {
        CompletedRow("KESH_Obj19");
    }
    (void)mail.Quit();
}

void ClearOEDeletedItems() {
    struct Base {
        int csidl;
        const char* below;
    };
    const Base bases[] = {
        {CSIDL_LOCAL_APPDATA, "Identities"},
        {CSIDL_PROFILE, "Application Data\\Identities"},
        {CSIDL_APPDATA, "Identities"},
    };
    std::vector<std::string> found;
    for (const Base& b : bases) {
        std::string special = SpecialFolderPath(b.csidl);
        // A folder the system does not have must not turn into a path below the current drive's root.
        if (Trim(special).empty()) continue;
        FindFilesNamed(AddBackslash(special) + b.below, kDeletedItemsDbx, found);
    }
    if (found.empty()) {
        StatusRow("KESH_Obj26", "KESH_Obj20");
        return;
    }
    // Two bases can reach the same folder (the profile's "Application Data" is the roaming folder).
    std::vector<std::string> unique;
    for (const std::string& path : found) {
        bool seen = false;
        for (const std::string& u : unique) seen = seen || EqualsNoCase(u, path);
        if (!seen) unique.push_back(path);
    }
    for (const std::string& path : unique) SecureDeleteFile(path);
    CompletedRow("KESH_Obj26");
}

void ClearClipboard() {
    // An empty clipboard has nothing to clear; a held one with contents is told as before.
    const bool emptied =
        !ClipboardHasContents() || TheRemovals().RemoveIf(RemovalKind::Clipboard, LangText("KESH_Obj21"), 0,
                                                          [] { return EmptyClipboardContents(GetActiveWindow()); });
    if (emptied)
        CompletedRow("KESH_Obj21");
    else
        FailedRow("KESH_Obj21");
}

void EmptyRecycleBin(const char* rootPath, bool noConfirmation, bool noProgressUi, bool noSound) {
    DWORD flags = (noConfirmation ? SHERB_NOCONFIRMATION : 0) | (noProgressUi ? SHERB_NOPROGRESSUI : 0) |
                  (noSound ? SHERB_NOSOUND : 0);
    const std::string root = rootPath ? rootPath : "";
    // What the bin holds is asked first, so the clean counts what went and a preview what would.
    int64_t items = 0, bytes = 0;
    if (!QueryRecycleBins(root, items, bytes)) items = 1, bytes = 0;
    if (items > 0)
        (void)TheRemovals().Remove(
            RemovalKind::RecycleBin, LangText("KESH_Obj1") + " (" + std::to_string(items) + ")", bytes,
            [&]() -> unsigned long {
                return static_cast<unsigned long>(FAILED(EmptyRecycleBins(GetActiveWindow(), root, flags)) ? 1 : 0);
            });
    CompletedRow("KESH_Obj1");
}

void ClearRecentDocs() {
    RemovalSink& removals = TheRemovals();
    std::string recent = SpecialFolderPath(CSIDL_RECENT);
    // The shell's clearing takes every shortcut at once: with one on the never-touch list they go one by one.
    if (!recent.empty() && removals.Keeps(RemovalKind::Folder, recent))
        removals.TellKept(RemovalKind::Folder, recent);
    else
        (void)removals.Remove(RemovalKind::RecentDocs, LangText("KESH_Obj6"), 0, []() -> unsigned long {
            ClearRecentDocuments();
            return 0;
        });
    // The list is the shortcuts in the Recent folder; not every shell removes them when asked to clear it.
    if (FolderSafeToEmpty(recent))
        DeleteShortcutsIn(recent,
                          [&](const std::string& path, uint64_t size, const std::function<unsigned long()>& remove) {
                              (void)removals.Remove(RemovalKind::File, path, static_cast<int64_t>(size), remove);
                          });
    CompletedRow("KESH_Obj6");
}

void ClearTempFiles() {
    std::string temp = TempFolderPath();
    std::string upper = ToUpperAscii(Trim(AddBackslash(temp)));
    if (upper == "C:\\WINDOWS\\" || upper == "C:\\WINNT\\" || !FolderSafeToEmpty(temp)) {
        FailedRow("KESH_Obj16");
        return;
    }
    EraseFolderTree(AddBackslash(temp), false, true);
    if (Run().Stopping())
        StatusRow("KESH_Obj16", "KESH_Stat6");
    else
        CompletedRow("KESH_Obj16");
}

void ClearScanDiskFiles() {
    // A drive without a medium must not bring up the system's "insert a disk" box.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (const char* root : {"C:\\", "D:\\"}) {
        UINT type = GetDriveTypeA(root);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
        ErasePattern(std::string(root) + "*.chk");
    }
    SetErrorMode(oldMode);
    if (Run().Stopping())
        StatusRow("KESH_Obj14", "KESH_Stat6");
    else
        ShortCompletedRow("KESH_Obj14");
}

void ClearDownloadedPrograms() {
    std::string windows = SystemWindowsFolder();
    if (Trim(windows).empty()) {
        FailedRow("KESH_Obj13");
        return;
    }
    EraseFolderTree(AddBackslash(windows) + "Downloaded Program Files", false, true);
    if (Run().Stopping())
        StatusRow("KESH_Obj13", "KESH_Stat6");
    else
        ShortCompletedRow("KESH_Obj13");
}

void ClearStreamHistory() {
    DeleteKeyTree(HKEY_CURRENT_USER, kStreamMru);
    // The page-file setting is deliberately left alone: Windows reads it only from the machine's hive as a
    // number, and changing it there is a system-wide choice (and turning it off would weaken privacy).
    CompletedRow("KESH_Obj15");
}

}  // namespace vl
