#pragma once
#include <string>

namespace vl {

// The display text of a language key from lang.dll beside the executable; "" when the library, its
// function or the key gives nothing.
std::string LangText(const std::string& key);

}  // namespace vl
