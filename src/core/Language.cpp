#include "core/Language.h"

#include <windows.h>

#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"

namespace vl {

namespace {
using GetValueForIdFn = short(__stdcall*)(const char* key, char* buffer, short reserved);

const std::vector<Language> kLanguages = {
    {"en", "English", "lang.dll"},
    {"de", "Deutsch", "lang-de.dll"},
};

// Libraries are loaded by their full path from the program's folder, so the working directory never has
// to change; each is asked on every lookup, so a changed table shows at once.
GetValueForIdFn LibraryFunction(const char* library) {
    struct Loaded {
        std::string name;
        GetValueForIdFn fn;
    };
    static std::vector<Loaded> loaded;
    for (const Loaded& l : loaded)
        if (l.name == library) return l.fn;
    GetValueForIdFn fn = nullptr;
    if (HMODULE module = LoadLibraryW(Widen(JoinPath(ExeFolder(), library)).c_str()))
        fn = reinterpret_cast<GetValueForIdFn>(GetProcAddress(module, "GetValueForID"));
    loaded.push_back({library, fn});
    return fn;
}

std::string Ask(const char* library, const std::string& key) {
    GetValueForIdFn fn = LibraryFunction(library);
    if (!fn) return {};
    char buffer[256] = {};  // 255 characters for the library, one NUL of our own
    try {
        std::string acpKey = ToAcp(key);
        fn(acpKey.c_str(), buffer, 0);
    } catch (...) {
        return {};
    }
    buffer[255] = '\0';
    return FromAcp(buffer);
}

const Language* gChosen = nullptr;

const Language& Chosen() {
    if (!gChosen) SetLanguage(GetSetting(kStartup, "Language", "en"));
    return *gChosen;
}
}  // namespace

const std::vector<Language>& Languages() { return kLanguages; }

std::string CurrentLanguage() { return Chosen().code; }

void SetLanguage(const std::string& code) {
    gChosen = &kLanguages.front();
    for (const Language& l : kLanguages)
        if (EqualsNoCase(l.code, Trim(code))) gChosen = &l;
}

std::string LangText(const std::string& key) {
    const Language& language = Chosen();
    const Language& english = kLanguages.front();
    if (&language != &english) {
        std::string text = Ask(language.library, key);
        if (!text.empty()) return text;
    }
    return Ask(english.library, key);
}

}  // namespace vl
