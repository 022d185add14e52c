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

uint32_t UrlCacheFirstEntrySize(const wchar_t* pattern) {
    DWORD size = 0;
    HANDLE find = FindFirstUrlCacheEntryW(pattern, nullptr, &size);
    if (find) FindCloseUrlCache(find);  // never expected without a buffer, but never leaked either
    return size;
}

HANDLE UrlCacheFirstEntry(const wchar_t* pattern, void* buffer, uint32_t size) {
    if (!buffer || size == 0) return nullptr;
    DWORD inOut = size;
    return FindFirstUrlCacheEntryW(pattern, AsEntry(buffer), &inOut);
}

uint32_t UrlCacheNextEntrySize(HANDLE find) {
    if (!find) return 0;
    DWORD size = 0;
    FindNextUrlCacheEntryW(find, nullptr, &size);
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

void WalkUrlCache(const wchar_t* pattern, const std::function<bool()>& stop,
                  const std::function<void(const CacheEntry&)>& onEntry, const std::function<void()>& afterFirst) {
    FrequentYields batched;
    MemoryBlock block;
    UniqueCacheEnum find;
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
    while (find && !(stop && stop())) {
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

int64_t FileLength(const std::string& path) {
    if (path.empty()) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace vl
