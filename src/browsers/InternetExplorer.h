#pragma once
// Internet Explorer cleaners: the URL cache, the history store, typed addresses, autocomplete data,
// and closing the running browsers.
#include <functional>
#include <string>

namespace vl {

// True when cookie cleaning must spare the cookie of this key (the bare name of its cache file).
using CookieKeepTest = std::function<bool(const std::string& key)>;

// The cookie index is left as it is while `keepsCookies` says that cookies are kept: blanking it makes
// the cache forget every cookie.
void BlankIndexDatFiles(const std::function<bool()>& keepsCookies);
// Every cookie entry of the URL cache that `isKept` does not spare.
void ClearIECookies(const CookieKeepTest& isKept);
void ClearIETempFiles();
void ClearIEVisitedFiles();
void ClearIEHistory(bool silent);
void ClearIEAutoComplete();
void ClearIntelliForms();
void ClearTypedUrls();
void CloseAllBrowsers();

}  // namespace vl
