// Internet Explorer's URL cache: temporary internet files, local-file history entries, cookies (less the
// keep list) and the cache index files.
#include <shlobj.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>

#include "browsers/InternetExplorer.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/ItemRows.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/ShellFolders.h"
#include "platform/Text.h"
#include "platform/UrlCache.h"

namespace vl {

namespace {


const std::string& KeptCookieText() {
    static const std::string text = [] {
        std::string t = LangText("KESH_CookieKept");
        return t.empty() ? std::string("Kept: on the cookie keep list") : t;
    }();
    return text;
}

// The row every cache cleaner ends with; it claims success only when nothing of the item failed.
void CacheRow(const Cleaning& run, const ItemRows& item, const char* objectKey, const char* abortedStatusKey) {
    if (run.Stopping())
        run.log.Add(LangText(objectKey), LangText(abortedStatusKey));
    else
        item.CloseCleared(LangText(objectKey));
}

// A walk that gave up before the end of the cache has left entries it never saw.
void WalkRow(const Cleaning& run, const char* objectKey, DWORD gaveUp) {
    if (gaveUp) run.log.AddFailure(LangText(objectKey), LangText("KESH_Stat3") + " (" + SystemErrorText(gaveUp) + ")");
}

// Deletes the entry; a refusal (an entry in use) gets its row.
bool DeleteEntry(const Cleaning& run, const CacheEntry& entry, int64_t bytes) {
    const unsigned long e = run.removals.Remove(RemovalKind::CacheEntry, entry.name, bytes, [&]() -> unsigned long {
        if (DeleteUrlCacheEntryNamed(entry.name)) return 0;
        const DWORD error = GetLastError();
        return error ? error : ERROR_ACCESS_DENIED;
    });
    // An entry that went meanwhile (the walk yields between entries) is no failure.
    if (e && e != ERROR_FILE_NOT_FOUND) run.log.AddFailure(entry.name, SystemErrorText(e));
    return e == 0;
}

bool PrefixIs(const std::string& name, std::string_view upperPrefix) {
    return ToUpperAscii(name.substr(0, upperPrefix.size())) == upperPrefix;
}

// Deletes the entry; its file's bytes count only when the entry is really gone.
void DeleteEntryCounted(const Cleaning& run, const CacheEntry& entry) {
    if (!entry.hasName) return;
    // An entry whose file is on the never-touch list stays: deleting the entry deletes its file.
    if (!entry.localFile.empty() && run.removals.Keeps(RemovalKind::File, entry.localFile))
        return run.removals.TellKept(RemovalKind::File, entry.localFile);
    const int64_t length = entry.localFile.empty() ? -1 : FileLength(entry.localFile);
    (void)DeleteEntry(run, entry, std::max<int64_t>(length, 0));
}

// Overwrites the file with as many spaces as it is long. A file that another process holds open, a link to a
// file elsewhere, or a file with a second name is left as it is, with a failure row that says why.
void BlankFile(const Cleaning& run, const std::string& path) {
    const int64_t length = FileLength(path);
    if (length < 0) return;
    UniqueFileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return run.log.AddFailure(path, SystemErrorText(GetLastError()));
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info))
        return run.log.AddFailure(path, SystemErrorText(GetLastError()));
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return run.log.AddFailure(path, LangText("KESH_SDLinkKept"));
    if (info.nNumberOfLinks > 1) return run.log.AddFailure(path, LangText("KESH_IdxHardLink"));
    const unsigned long e = run.removals.Remove(RemovalKind::BlankedFile, path, length, [&]() -> unsigned long {
        if (!SetEndOfFile(file.get())) return GetLastError();  // the handle stands at 0: the file is emptied
        const std::string spaces(static_cast<size_t>(std::min<int64_t>(length, 1 << 20)), ' ');
        for (int64_t left = length; left > 0;) {
            DWORD chunk = static_cast<DWORD>(std::min<int64_t>(left, static_cast<int64_t>(spaces.size())));
            DWORD written = 0;
            if (!WriteFile(file.get(), spaces.data(), chunk, &written, nullptr)) return GetLastError();
            if (written == 0) return ERROR_WRITE_FAULT;
            left -= written;
        }
        return 0;
    });
    if (e) run.log.AddFailure(path, SystemErrorText(e));
}

}  // namespace

void ClearIETempFiles(const Cleaning& run) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    WalkRow(run, "KESH_Obj16",
            WalkUrlCache(
                nullptr, [&run] { return run.Stopping(); },
                [&](const CacheEntry& entry) {
                    // The cache also hands out history and cookie entries; those have cleaners of their own.
                    if (PrefixIs(entry.name, "VISITED:") || PrefixIs(entry.name, "COOKIE:")) return;
                    DeleteEntryCounted(run, entry);
                }));
    CacheRow(run, item, "KESH_Obj16", "KESH_Stat9");
}

void ClearIEVisitedFiles(const Cleaning& run) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    ClearIEHistory(run, true);
    WalkRow(run, "KESH_Obj17",
            WalkUrlCache(
                kVisitedPattern, [&run] { return run.Stopping(); },
                [&](const CacheEntry& entry) {
                    // Only addresses of local files; visited web addresses stay in the cache.
                    if (entry.hasName && FindNoCase(entry.name, "file:") != std::string::npos)
                        (void)DeleteEntry(run, entry, 0);
                }));
    CacheRow(run, item, "KESH_Obj17", "KESH_Stat9");
}

void ClearIECookies(const Cleaning& run, const CookieKeepTest& isKept) {
    if (run.Stopping()) return;
    const ItemRows item(run);
    WalkRow(run, "KESH_Obj18",
            WalkUrlCache(
                kCookiePattern, [&run] { return run.Stopping(); },
                [&](const CacheEntry& entry) {
                    if (!IsCookieEntryName(entry.name)) return;
                    // Asked afresh for every cookie: the keep list may be reloaded while the walk yields.
                    if (isKept && isKept(CookieKey(entry.localFile))) return run.log.Add(entry.name, KeptCookieText());
                    DeleteEntryCounted(run, entry);
                }));
    CacheRow(run, item, "KESH_Obj18", "KESH_Stat9");
}

void BlankIndexDatFiles(const Cleaning& run, const std::function<bool()>& keepsCookies) {
    const ItemRows item(run);
    const std::string cookies = SpecialFolderPath(CSIDL_COOKIES);
    const std::string history = SpecialFolderPath(CSIDL_HISTORY);
    struct Target {
        const std::string& folder;
        const char* file;
        bool cookieIndex;
    } targets[] = {
        {cookies, "index.dat", true},
        {history, "index.dat", false},
        {history, "History.IE5\\index.dat", false},
    };
    for (const Target& t : targets) {
        if (run.Stopping()) continue;
        if (t.folder.empty()) continue;  // never a path relative to the working folder or a root
        // A blank cookie index makes the cache forget every cookie, kept ones too.
        if (t.cookieIndex && keepsCookies && keepsCookies()) continue;
        BlankFile(run, JoinPath(t.folder, t.file));
    }
    CacheRow(run, item, "KESH_Obj24", "KESH_Stat2");
}

}  // namespace vl
