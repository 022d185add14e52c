#pragma once
// The older Chrome and Opera items: their fixed profile and cache folders below
// "C:\Documents and Settings\<user>".
#include <string>

#include "browsers/OlderBrowserItems.h"
#include "core/Cleaning.h"

namespace vl {

// `keepHost` spares the cookies of kept hosts; empty keeps none. Opera's older cookie file cannot be cleaned
// one site at a time: it stays whole while `keepsAnyCookie`.
void ClearOperaData(const Cleaning& run, bool keepsAnyCookie = false);
void ClearChromeData(const Cleaning& run, const HostKeepTest& keepHost = {});
// The same for a given logon name (the ones above ask the system). A name that cannot stand as one folder of
// a path (empty, ".", "..", holding a separator) makes every selected item a "skipped" row.
void ClearOperaDataFor(const Cleaning& run, const std::string& userName, bool keepsAnyCookie = false);
void ClearChromeDataFor(const Cleaning& run, const std::string& userName, const HostKeepTest& keepHost = {});

}  // namespace vl
