#include "engine/WindowsCleaners.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Cleaning.h"
#include "core/ItemRows.h"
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
#include "platform/Processes.h"
#include "registry/Registry.h"

namespace vl {

namespace {

constexpr const char* kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr const char* kDocFindSpecMru = "Software\\Microsoft\\Windows\\Currentversion\\Explorer\\Doc Find Spec MRU";
constexpr const char* kFilesNamedMru =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
constexpr const char* kStreamMru = "Software\\Microsoft\\Windows\\CurrentVersion\\StreamMRU";
constexpr const char* kDeletedItemsDbx = "Deleted Items.dbx";

// The closing rows claim success only when nothing of the item failed (ItemRows); a preview shows what would
// go in rows of its own and a summary per item instead of them.
void CompletedRow(const ItemRows& item, const char* objectKey) { item.CloseCleared(LangText(objectKey)); }
void ShortCompletedRow(const ItemRows& item, const char* objectKey) {
    item.Close(LangText(objectKey), LangText(objectKey), TimeStamp());
}
void StatusRow(const Cleaning& run, const char* objectKey, const char* statusKey) {
    run.log.Add(LangText(objectKey), LangText(statusKey));
}
void FailedRow(const Cleaning& run, const char* objectKey) {
    run.log.AddFailure(LangText(objectKey), LangText("KESH_Stat3"));
}
void FailedRow(const Cleaning& run, const char* objectKey, HRESULT hr) {
    run.log.AddFailure(LangText(objectKey), LangText("KESH_Stat3") + " (" + ComErrorText(hr) + ")");
}

// Deletes the values one by one (so an abort leaves a trace of how far it got), then the whole key.
void EmptyRegistryKey(const Cleaning& run, const char* subkey) {
    EmptyAndDeleteKey(run.removals, HKEY_CURRENT_USER, subkey);
}

// The automation object's class is not registered: the mail program is not installed, which leaves
// nothing of it to clean.
bool NotInstalled(HRESULT hr) {
    return hr == REGDB_E_CLASSNOTREG || hr == CO_E_CLASSSTRING || hr == CO_E_APPNOTFOUND ||
           hr == CLASS_E_CLASSNOTAVAILABLE || hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
           hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

}  // namespace

const char* WhyNotToEmpty(const std::string& folder) {
    if (Trim(folder).empty()) return "KESH_SDNotFull";
    if (const char* key = GuardTextKey(GuardOfFolderToEmpty(Trim(folder)))) return key;
    // A relative TMP (".") names the current folder, wherever the program was started.
    if (EqualsNoCase(NormalizedFolderPath(Trim(folder)), NormalizedFolderPath(CurrentFolderPath())))
        return "KESH_SDCurrent";
    return nullptr;
}

bool FolderSafeToEmpty(const std::string& folder) { return WhyNotToEmpty(folder) == nullptr; }

void ClearRunHistory(const Cleaning& run) {
    const ItemRows item(run);
    EmptyRegistryKey(run, kRunMru);
    if (run.Stopping())
        StatusRow(run, "KESH_Obj2", "KESH_Stat2");
    else
        CompletedRow(item, "KESH_Obj2");
}

void ClearFindHistory(const Cleaning& run) {
    const ItemRows item(run);
    EmptyRegistryKey(run, kDocFindSpecMru);
    EmptyRegistryKey(run, kFilesNamedMru);
    if (run.Stopping())
        StatusRow(run, "KESH_Obj5", "KESH_Stat2");
    else
        CompletedRow(item, "KESH_Obj5");
}

void ClearOutlookDeletedItems(const Cleaning& run) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    OutlookDeletedItems mail;
    long count = 0;
    HRESULT hr = mail.Open();
    if (NotInstalled(hr)) return StatusRow(run, "KESH_Obj19", "KESH_NotFound");
    if (SUCCEEDED(hr)) hr = mail.Count(count);
    if (FAILED(hr)) return FailedRow(run, "KESH_Obj19", hr);
    bool aborted = false;
    for (long i = 1; i <= count; ++i) {
        // A preview leaves the first item where it is and names the next one the same way: each counts once.
        const HRESULT removed = static_cast<HRESULT>(
            run.removals.Remove(RemovalKind::MailItem, LangText("KESH_Obj19") + " #" + std::to_string(i), 0,
                                [&]() -> unsigned long { return static_cast<unsigned long>(mail.RemoveFirst()); }));
        if (FAILED(removed)) return FailedRow(run, "KESH_Obj19", removed);
        DoEvents();
        if (run.Stopping()) {
            aborted = true;
            break;
        }
    }
    if (aborted) {
        StatusRow(run, "KESH_Obj19", "KESH_Stat2");
    } else if (count != 0 && !run.Preview()) {
        long left = 0;
        if (FAILED(hr = mail.Count(left))) return FailedRow(run, "KESH_Obj19", hr);
        if (left == 0)
            CompletedRow(item, "KESH_Obj19");
        else
            FailedRow(run, "KESH_Obj19");
    } else {
        CompletedRow(item, "KESH_Obj19");
    }
    (void)mail.Quit();
}

void ClearOEDeletedItems(const Cleaning& run) {
    struct Base {
        int csidl;
        const char* below;
    };
    const Base bases[] = {
        {CSIDL_LOCAL_APPDATA, "Identities"},
        {CSIDL_PROFILE, "Application Data\\Identities"},
        {CSIDL_APPDATA, "Identities"},
    };
    const ItemRows item(run);
    std::vector<std::string> found;
    for (const Base& b : bases) {
        std::string special = SpecialFolderPath(b.csidl);
        // A folder the system does not have must not turn into a path below the current drive's root.
        if (Trim(special).empty()) continue;
        FindFilesNamed(run, AddBackslash(special) + b.below, kDeletedItemsDbx, found);
    }
    // No mail folder found: the program is not installed, or keeps no deleted items.
    if (found.empty() && item.Failures() == 0) return StatusRow(run, "KESH_Obj26", "KESH_Obj20");
    // Two bases can reach the same folder (the profile's "Application Data" is the roaming folder).
    std::vector<std::string> unique;
    for (const std::string& path : found) {
        bool seen = false;
        for (const std::string& u : unique) seen = seen || EqualsNoCase(u, path);
        if (!seen) unique.push_back(path);
    }
    for (const std::string& path : unique) SecureDeleteFile(run, path);
    CompletedRow(item, "KESH_Obj26");
}

void ClearClipboard(const Cleaning& run) {
    // An empty clipboard has nothing to clear; a held one with contents is told as before.
    const bool emptied =
        !ClipboardHasContents() || run.removals.RemoveIf(RemovalKind::Clipboard, LangText("KESH_Obj21"), 0,
                                                         [] { return EmptyClipboardContents(GetActiveWindow()); });
    if (emptied)
        CompletedRow(ItemRows(run), "KESH_Obj21");
    else
        FailedRow(run, "KESH_Obj21");
}

void EmptyRecycleBin(const Cleaning& run, const char* rootPath, bool noConfirmation, bool noProgressUi, bool noSound) {
    DWORD flags = (noConfirmation ? SHERB_NOCONFIRMATION : 0) | (noProgressUi ? SHERB_NOPROGRESSUI : 0) |
                  (noSound ? SHERB_NOSOUND : 0);
    const std::string root = rootPath ? rootPath : "";
    const ItemRows item(run);
    // What the bin holds is asked first, so the clean counts what went and a preview what would.
    int64_t items = 0, bytes = 0;
    if (!QueryRecycleBins(root, items, bytes)) items = 1, bytes = 0;
    HRESULT hr = S_OK;
    if (items > 0)
        (void)run.removals.Remove(RemovalKind::RecycleBin, LangText("KESH_Obj1") + " (" + std::to_string(items) + ")",
                                  bytes, [&]() -> unsigned long {
                                      hr = EmptyRecycleBins(GetActiveWindow(), root, flags);
                                      // The shell answers an error for a bin that was empty already.
                                      int64_t left = 0, leftBytes = 0;
                                      if (FAILED(hr) && QueryRecycleBins(root, left, leftBytes) && left == 0) hr = S_OK;
                                      return FAILED(hr) ? 1 : 0;
                                  });
    if (FAILED(hr)) return FailedRow(run, "KESH_Obj1", hr);
    CompletedRow(item, "KESH_Obj1");
}

void ClearRecentDocs(const Cleaning& run) {
    const ItemRows item(run);
    RemovalSink& removals = run.removals;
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
        DeleteShortcutsIn(
            recent, [&](const std::string& path, uint64_t size, const std::function<unsigned long()>& remove) {
                if (unsigned long e = removals.Remove(RemovalKind::File, path, static_cast<int64_t>(size), remove))
                    run.log.AddFailure(path, SystemErrorText(e));
            });
    CompletedRow(item, "KESH_Obj6");
}

void ClearTempFiles(const Cleaning& run) {
    std::string temp = TempFolderPath();
    std::string upper = ToUpperAscii(Trim(AddBackslash(temp)));
    if (upper == "C:\\WINDOWS\\" || upper == "C:\\WINNT\\") {
        FailedRow(run, "KESH_Obj16");
        return;
    }
    // A TEMP or TMP set to a place that is no temporary folder (system32, Documents, the profile) is told and
    // left as it is; so is a temporary folder that is a link, whose target was not asked for.
    const char* refused = WhyNotToEmpty(temp);
    if (!refused) {
        bool link = false;
        auto full = ResolveFullPath(Trim(temp));
        const DWORD e = full ? IsFolderLink(*full, link) : ERROR_INVALID_NAME;
        if (e && !IsMissingError(e)) {
            run.log.AddFailure(temp, SystemErrorText(e));
            FailedRow(run, "KESH_Obj16");
            return;
        }
        if (link) refused = "KESH_SDLinkKept";
    }
    if (refused) {
        run.log.AddFailure(temp, LangText(refused));
        FailedRow(run, "KESH_Obj16");
        return;
    }
    const ItemRows item(run);
    EraseFolderTree(run, AddBackslash(temp), false, true);
    if (run.Stopping())
        StatusRow(run, "KESH_Obj16", "KESH_Stat6");
    else
        CompletedRow(item, "KESH_Obj16");
}

void ClearScanDiskFiles(const Cleaning& run) {
    // A drive without a medium must not bring up the system's "insert a disk" box.
    const ItemRows item(run);
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (const char* root : {"C:\\", "D:\\"}) {
        UINT type = GetDriveTypeA(root);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
        ErasePattern(run, std::string(root) + "*.chk");
    }
    SetErrorMode(oldMode);
    if (run.Stopping())
        StatusRow(run, "KESH_Obj14", "KESH_Stat6");
    else
        ShortCompletedRow(item, "KESH_Obj14");
}

void ClearDownloadedPrograms(const Cleaning& run) {
    std::string windows = SystemWindowsFolder();
    if (Trim(windows).empty()) {
        FailedRow(run, "KESH_Obj13");
        return;
    }
    const ItemRows item(run);
    EraseFolderTree(run, AddBackslash(windows) + "Downloaded Program Files", false, true);
    if (run.Stopping())
        StatusRow(run, "KESH_Obj13", "KESH_Stat6");
    else
        ShortCompletedRow(item, "KESH_Obj13");
}

void ClearStreamHistory(const Cleaning& run) {
    const ItemRows item(run);
    AddRegistryFailureRow(run.log, DeleteKeyTree(run.removals, HKEY_CURRENT_USER, kStreamMru));
    // The page-file setting is deliberately left alone: Windows reads it only from the machine's hive as a
    // number, and changing it there is a system-wide choice (and turning it off would weaken privacy).
    CompletedRow(item, "KESH_Obj15");
}

}  // namespace vl
