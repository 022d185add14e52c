#include "platform/UrlCache.h"

#include <shlobj.h>

#include "platform/Handles.h"
#include "platform/MemoryBlock.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"

namespace vl {

namespace {

auto* AsEntry(void* buffer) { return static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer); }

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

}  // namespace

namespace {
// What a size probe's error means: the end of the entries (or no container to hold any) is no error.
DWORD ProbeError(DWORD size) {
    const DWORD e = GetLastError();
    if (size > 0 || e == ERROR_NO_MORE_ITEMS || e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ||
        e == ERROR_INSUFFICIENT_BUFFER)
        return 0;
    return e;
}
}  // namespace

uint32_t UrlCacheFirstEntrySize(const wchar_t* pattern, DWORD* error) {
    DWORD size = 0;
    SetLastError(0);
    HANDLE find = FindFirstUrlCacheEntryW(pattern, nullptr, &size);
    const DWORD e = find ? 0 : ProbeError(size);
    if (find) FindCloseUrlCache(find);  // never expected without a buffer, but never leaked either
    if (error) *error = e;
    return size;
}

HANDLE UrlCacheFirstEntry(const wchar_t* pattern, void* buffer, uint32_t size) {
    if (!buffer || size == 0) return nullptr;
    DWORD inOut = size;
    return FindFirstUrlCacheEntryW(pattern, AsEntry(buffer), &inOut);
}

uint32_t UrlCacheNextEntrySize(HANDLE find, DWORD* error) {
    if (error) *error = 0;
    if (!find) return 0;
    DWORD size = 0;
    SetLastError(0);
    const BOOL got = FindNextUrlCacheEntryW(find, nullptr, &size);
    if (error && !got) *error = ProbeError(size);
    return size;
}

bool UrlCacheNextEntry(HANDLE find, void* buffer, uint32_t size) {
    if (!find || !buffer || size == 0) return false;
    DWORD inOut = size;
    return FindNextUrlCacheEntryW(find, AsEntry(buffer), &inOut) != FALSE;
}

bool DeleteUrlCacheEntryNamed(const std::string& name) {
    if (name.empty()) return false;
    return DeleteUrlCacheEntryW(Widen(name).c_str()) != FALSE;
}

bool IsCookieEntryName(const std::string& name) { return name.compare(0, 7, "Cookie:") == 0; }

std::string CookieKey(const std::string& localFile) {
    size_t slash = localFile.rfind('\\');
    return slash == std::string::npos ? localFile : localFile.substr(slash + 1);
}

DWORD WalkUrlCache(const wchar_t* pattern, const std::function<bool()>& stop,
                   const std::function<void(const CacheEntry&)>& onEntry, const std::function<void()>& afterFirst) {
    FrequentYields batched;
    MemoryBlock block;
    UniqueCacheEnum find;
    DWORD gaveUp = 0;
    const uint32_t firstSize = UrlCacheFirstEntrySize(pattern, &gaveUp);
    if (firstSize > 0) {
        block.Allocate(firstSize);
        find.reset(UrlCacheFirstEntry(pattern, block.Handle(), firstSize));
        if (!find) gaveUp = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        // A failed call leaves the block zero-filled: the entry reads as nameless and nothing happens.
        if (onEntry) onEntry(ReadEntry(block));
    }
    if (afterFirst) afterFirst();
    // An entry that keeps refusing its buffer must not hold the walk forever.
    int refusals = 0;
    while (find && !(stop && stop())) {
        DWORD probeError = 0;
        const uint32_t size = UrlCacheNextEntrySize(find.get(), &probeError);
        if (size < 1) {
            gaveUp = probeError;
            break;
        }
        block.Allocate(size);
        if (UrlCacheNextEntry(find.get(), block.Handle(), size)) {
            refusals = 0;
            if (onEntry) onEntry(ReadEntry(block));
        } else if (++refusals >= 3) {
            gaveUp = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
            break;
        }
        DoEvents();
    }
    find.reset();
    block.ReleaseMemory();
    return gaveUp;
}

int64_t FileLength(const std::string& path) {
    if (path.empty()) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace vl
