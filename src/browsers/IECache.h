#pragma once
// The URL-cache walk shared by the Internet Explorer cache cleaners and the cookie manager.
#include <functional>
#include <string>

namespace vl {

struct CacheEntry {
    std::string name;       // source name: address, "Cookie:user@host/", "Visited: user@address"
    std::string localFile;  // full path of the entry's content; may be empty
    bool hasName = false;   // the record carried a name at all
};

// Walks the entries matching `pattern` (nullptr: the content entries). Each entry is probed for its
// size and received in a fresh block of exactly that size. With `stopOnAbort` the abort flag is tested
// before every entry after the first. The walk yields to the message loop once per further entry.
// `afterFirst` runs after the first entry, or at once when there is none.
void WalkUrlCache(const wchar_t* pattern, bool stopOnAbort, const std::function<void(const CacheEntry&)>& onEntry,
                  const std::function<void()>& afterFirst = {});

// True when the name begins with "Cookie:" exactly, as the cookie container names its entries.
bool IsCookieEntryName(const std::string& name);
// The key by which a cookie is kept: the bare name of its local file (the text after the last "\").
std::string CookieKey(const std::string& localFile);

}  // namespace vl
