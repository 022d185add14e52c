#include "platform/UrlCache.h"

#include <shlobj.h>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {
auto* AsEntry(void* buffer) { return static_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer); }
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

int64_t FileLength(const std::string& path) {
    if (path.empty()) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace vl
