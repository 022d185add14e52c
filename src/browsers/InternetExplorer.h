#pragma once
// Internet Explorer cleaners: the URL cache, the history store, typed addresses, autocomplete data,
// and closing the running browsers.
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"

namespace vl {

struct Cleaning;

// True when cookie cleaning must spare the cookie of this key (the bare name of its cache file).
using CookieKeepTest = std::function<bool(const std::string& key)>;

// The cookie index is left as it is while `keepsCookies` says that cookies are kept: blanking it makes
// the cache forget every cookie.
void BlankIndexDatFiles(const Cleaning& run, const std::function<bool()>& keepsCookies);
// Every cookie entry of the URL cache that `isKept` does not spare.
void ClearIECookies(const Cleaning& run, const CookieKeepTest& isKept);
void ClearIETempFiles(const Cleaning& run);
void ClearIEVisitedFiles(const Cleaning& run);
void ClearIEHistory(const Cleaning& run, bool silent);
void ClearIEAutoComplete(const Cleaning& run);
void ClearIntelliForms(const Cleaning& run);
void ClearTypedUrls(const Cleaning& run);

// The programs of the browsers that have an item ticked (Internet Explorer's boxes in `settings`, the browser
// pages' boxes): only those are closed before the cleaning.
std::vector<std::string> BrowserImagesToClose(const Settings& settings);
// The names users know ("Mozilla Firefox") of those that run now, each once.
std::vector<std::string> RunningBrowsers(const std::vector<std::string>& images);
// Ends the running processes of these programs and waits for them to let go of their files; each one closed
// gets a row, since unsaved work in it is lost.
void CloseAllBrowsers(const Cleaning& run, const std::vector<std::string>& images);

}  // namespace vl
