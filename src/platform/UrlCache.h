#pragma once
// The WinINet URL cache: the two-call enumeration (a size probe, then the entry into a buffer of that
// size), the walk over it that the cache cleaners and the cookie manager share, and deletion by entry name.
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vl {

// Search patterns. The system matches a container's prefix without regard to case; Wine compares it
// with case, so the patterns are spelled as the containers name themselves.
inline constexpr const wchar_t* kVisitedPattern = L"Visited:";
inline constexpr const wchar_t* kCookiePattern = L"Cookie:";

// Size in bytes that the first entry matching `pattern` (nullptr: every content entry) needs; 0 when
// there is none, or when the cache could not be asked (then `error`, when given, holds why; else 0).
uint32_t UrlCacheFirstEntrySize(const wchar_t* pattern, DWORD* error = nullptr);
// Fills `buffer` (of `size` bytes) with the first entry; the enumeration handle (closed with
// FindCloseUrlCache), nullptr on failure.
HANDLE UrlCacheFirstEntry(const wchar_t* pattern, void* buffer, uint32_t size);
// Size the next entry needs; 0 when no entry is left, or when the cache could not be asked (`error` as above).
uint32_t UrlCacheNextEntrySize(HANDLE find, DWORD* error = nullptr);
bool UrlCacheNextEntry(HANDLE find, void* buffer, uint32_t size);

// Removes the entry and its local file. False when the system refuses (an entry in use).
bool DeleteUrlCacheEntryNamed(const std::string& name);

struct CacheEntry {
    std::string name;       // source name: address, "Cookie:user@host/", "Visited: user@address"
    std::string localFile;  // full path of the entry's content; may be empty
    bool hasName = false;   // the record carried a name at all
};

// Walks the entries matching `pattern` (nullptr: the content entries). Each entry is probed for its
// size and received in a fresh block of exactly that size. `stop` (when given) is asked before every
// entry after the first. The walk yields to the message loop once per further entry.
// `afterFirst` runs after the first entry, or at once when there is none. Returns 0 when the walk reached the
// end of the entries or was stopped, otherwise the system's error that made it give up early.
DWORD WalkUrlCache(const wchar_t* pattern, const std::function<bool()>& stop,
                   const std::function<void(const CacheEntry&)>& onEntry, const std::function<void()>& afterFirst = {});

// True when the name begins with "Cookie:" exactly, as the cookie container names its entries.
bool IsCookieEntryName(const std::string& name);
// The key by which a cookie is kept: the bare name of its local file (the text after the last "\").
std::string CookieKey(const std::string& localFile);

// Length of a file in bytes; -1 when it cannot be read.
int64_t FileLength(const std::string& path);

}  // namespace vl
