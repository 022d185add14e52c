#pragma once
// The WinINet URL cache: the two-call enumeration (a size probe, then the entry into a buffer of that
// size), deletion by entry name, and the shell folders that hold the cache's index files.
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <string>

namespace vl {

// Search patterns. The system matches a container's prefix without regard to case; Wine compares it
// with case, so the patterns are spelled as the containers name themselves.
inline constexpr const wchar_t* kVisitedPattern = L"Visited:";
inline constexpr const wchar_t* kCookiePattern = L"Cookie:";

// Size in bytes that the first entry matching `pattern` (nullptr: every content entry) needs; 0 when
// there is none.
uint32_t UrlCacheFirstEntrySize(const wchar_t* pattern);
// Fills `buffer` (of `size` bytes) with the first entry; the enumeration handle (closed with
// FindCloseUrlCache), nullptr on failure.
HANDLE UrlCacheFirstEntry(const wchar_t* pattern, void* buffer, uint32_t size);
// Size the next entry needs; 0 when no entry is left.
uint32_t UrlCacheNextEntrySize(HANDLE find);
bool UrlCacheNextEntry(HANDLE find, void* buffer, uint32_t size);

// Removes the entry and its local file. False when the system refuses (an entry in use).
bool DeleteUrlCacheEntryNamed(const std::string& name);

// Length of a file in bytes; -1 when it cannot be read.
int64_t FileLength(const std::string& path);

}  // namespace vl
