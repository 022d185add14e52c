#pragma once
// Details of the registry-side Internet Explorer cleaners (the cleaners themselves are declared in
// InternetExplorer.h).
#include <string>

namespace vl {

// The protected-storage key (under HKEY_LOCAL_MACHINE) whose subkeys hold the current user's
// autocomplete data; the user's name goes into the path as it is.
std::string ProtectedStorageAutoCompleteKey();

}  // namespace vl
