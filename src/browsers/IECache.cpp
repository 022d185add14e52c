// Internet Explorer's URL cache: temporary internet files, local-file history entries, cookies (less the
// keep list) and the cache index files.
#include "browsers/IECache.h"

#include <shlobj.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>

#include "app/Language.h"
#include "browsers/InternetExplorer.h"
#include "cookies/CookieManager.h"
#include "engine/CleaningLog.h"
#include "engine/RunState.h"
#include "engine/SecureDelete.h"
#include "engine/SecureLists.h"
#include "platform/Handles.h"
#include "platform/MemoryBlock.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/ShellFolders.h"
#include "platform/UrlCache.h"

namespace vl {

namespace {

// Reads the record at the head of the block and the two strings it points to.
CacheEntry ReadEntry(const MemoryBlock& block) {
    INTERNET_CACHE_ENTRY_INFOW record{};
    block.ReadFrom(&record, sizeof record);
    CacheEntry entry;
    entry.hasName = record.lpszSourceUrlName != nullptr;
    entry.name = block.ExtractString(record.lpszSourceUrlName, block.Size());
    entry.localFile = block.ExtractString(record.lpszLocalFileName, block.Size());
    return entry;
}

// The row every cache cleaner ends with.
void CacheRow(const char* objectKey, const char* abortedStatusKey) {
    if (Run().abort)
        AddLogRow(LangText(objectKey), LangText(abortedStatusKey));
    else
        AddLogRow(LangText(objectKey) + LangText("KESH_Stat4"), TimeStamp());
}

bool PrefixIs(const std::string& name, std::string_view upperPrefix) {
    return ToUpperAscii(name.substr(0, upperPrefix.size())) == upperPrefix;
}

// Deletes the entry; its file's bytes count only when the entry is really gone.
void DeleteEntryCounted(const CacheEntry& entry) {
    if (!entry.hasName) return;
    const int64_t length = entry.localFile.empty() ? -1 : FileLength(entry.localFile);
    if (DeleteUrlCacheEntryNamed(entry.name) && length > 0) Run().bytes += length;
}

bool HasRealEntry(const TextList& list) {
    return std::any_of(list.begin(), list.end(), [](const std::string& e) { return !Trim(e).empty(); });
}

// Overwrites the file with as many spaces as it is long. A file that another process holds open, a link
// to a file elsewhere, or a file with a second name is left as it is.
void BlankFile(const std::string& path) {
    const int64_t length = FileLength(path);
    if (length < 0) return;
    UniqueFileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) return;
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) || info.nNumberOfLinks > 1)
        return;
    if (!SetEndOfFile(file.get())) return;  // the handle stands at 0: the file is emptied
    const std::string spaces(static_cast<size_t>(std::min<int64_t>(length, 1 << 20)), ' ');
    for (int64_t left = length; left > 0;) {
        DWORD chunk = static_cast<DWORD>(std::min<int64_t>(left, static_cast<int64_t>(spaces.size())));
        DWORD written = 0;
        if (!WriteFile(file.get(), spaces.data(), chunk, &written, nullptr) || written == 0) return;
        left -= written;
    }
}

}  // namespace

bool IsCookieEntryName(const std::string& name) { return name.compare(0, 7, "Cookie:") == 0; }

std::string CookieKey(const std::string& localFile) {
    size_t slash = localFile.rfind('\\');
    return slash == std::string::npos ? localFile : localFile.substr(slash + 1);
}

void WalkUrlCache(const wchar_t* pattern, bool stopOnAbort, const std::function<void(const CacheEntry&)>& onEntry,
                  const std::function<void()>& afterFirst) {
    MemoryBlock block;
    UniqueAny<HANDLE, CloseCacheEnum, nullptr> find;
    const uint32_t firstSize = UrlCacheFirstEntrySize(pattern);
    if (firstSize > 0) {
        block.Allocate(firstSize);
        find.reset(UrlCacheFirstEntry(pattern, block.Handle(), firstSize));
        // A failed call leaves the block zero-filled: the entry reads as nameless and nothing happens.
        if (onEntry) onEntry(ReadEntry(block));
    }
    if (afterFirst) afterFirst();
    // An entry that keeps refusing its buffer must not hold the walk forever.
    int refusals = 0;
    while (find && !(stopOnAbort && Run().abort)) {
        const uint32_t size = UrlCacheNextEntrySize(find.get());
        if (size < 1) break;
        block.Allocate(size);
        if (UrlCacheNextEntry(find.get(), block.Handle(), size)) {
            refusals = 0;
            if (onEntry) onEntry(ReadEntry(block));
        } else if (++refusals >= 3) {
            break;
        }
        DoEvents();
    }
    find.reset();
    block.ReleaseMemory();
}

void ClearIETempFiles() {
    if (Run().abort) return;
    WalkUrlCache(nullptr, true, [](const CacheEntry& entry) {
        // The cache also hands out history and cookie entries; those have cleaners of their own.
        if (PrefixIs(entry.name, "VISITED:") || PrefixIs(entry.name, "COOKIE:")) return;
        DeleteEntryCounted(entry);
    });
    CacheRow("KESH_Obj16", "KESH_Stat9");
}

void ClearIEVisitedFiles() {
    if (Run().abort) return;
    ClearIEHistory(true);
    WalkUrlCache(kVisitedPattern, true, [](const CacheEntry& entry) {
        // Only addresses of local files; visited web addresses stay in the cache.
        if (entry.hasName && FindNoCase(entry.name, "file:") != std::string::npos) DeleteUrlCacheEntryNamed(entry.name);
    });
    CacheRow("KESH_Obj17", "KESH_Stat9");
}

void ClearIECookies() {
    if (Run().abort) return;
    // The keep list is the manager's; loading it here keeps its own cache walk out of this one.
    TheCookieManager();
    WalkUrlCache(kCookiePattern, true, [](const CacheEntry& entry) {
        if (!IsCookieEntryName(entry.name)) return;
        // Asked afresh for every cookie: the manager may be loaded (or reloaded) while the walk yields.
        if (IsKeptCookie(CookieKey(entry.localFile))) return;
        DeleteEntryCounted(entry);
    });
    CacheRow("KESH_Obj18", "KESH_Stat9");
}

void BlankIndexDatFiles() {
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
        if (Run().abort) continue;
        if (t.folder.empty()) continue;  // never a path relative to the working folder or a root
        // A blank cookie index makes the cache forget every cookie, kept ones too.
        if (t.cookieIndex && HasRealEntry(KeepListForCleaning())) continue;
        BlankFile(AddBackslash(t.folder) + t.file);
    }
    CacheRow("KESH_Obj24", "KESH_Stat2");
}

}  // namespace vl
