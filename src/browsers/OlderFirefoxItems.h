#pragma once
// The older Firefox items: the default profile below "C:\Documents and Settings\<user>\application data".
#include <string>

#include "browsers/OlderBrowserItems.h"
#include "core/Cleaning.h"

namespace vl {

// `keepHost` spares the cookies of kept hosts; empty keeps none.
void ClearFirefoxData(const Cleaning& run, const HostKeepTest& keepHost = {});
// The same for a given logon name (the one above asks the system). A name that cannot stand as one folder of a
// path (empty, ".", "..", holding a separator) makes every selected item a "skipped" row.
void ClearFirefoxDataFor(const Cleaning& run, const std::string& userName, const HostKeepTest& keepHost = {});

}  // namespace vl
