#pragma once
#include <string>
#include <vector>

namespace vl {

// The display text of a language key. The chosen language's library answers first; a key it has no text
// for (or a library that is missing) falls back to the English lang.dll; "" only when that gives nothing.
std::string LangText(const std::string& key);

struct Language {
    const char* code;     // the value of Startup\Language
    const char* name;     // as its speakers write it (the choice on the Options page)
    const char* library;  // beside the program
};
const std::vector<Language>& Languages();

// The language whose library is asked first: chosen from Startup\Language at the first lookup, or set
// here. An unknown code means English.
std::string CurrentLanguage();
void SetLanguage(const std::string& code);

}  // namespace vl
