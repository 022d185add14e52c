// lang.dll: the English language table. GetValueForID fills the caller's 255-character buffer with
// the text of a key (NUL-ended unless the text fills all 255 characters); an unknown key leaves the
// buffer as it was.
#include <windows.h>

#include <cstring>
#include <span>

#include "lang/TextsBrowsers.h"
#include "lang/TextsCookies.h"
#include "lang/TextsKeep.h"
#include "lang/TextsMain.h"
#include "lang/TextsPlugins.h"
#include "lang/TextsPreview.h"
#include "lang/TextsSecure.h"
#include "lang/TextsWindows.h"

namespace {
const std::span<const LangEntry> kTables[] = {kTextsMain,    kTextsWindows, kTextsSecure, kTextsBrowsers,
                                              kTextsPlugins, kTextsCookies, kTextsPreview, kTextsKeep};
}

extern "C" __declspec(dllexport) short __stdcall GetValueForID(const char* key, char* buffer, short /*reserved*/) {
    if (!key || !buffer || !*key) return 0;
    for (const auto& table : kTables) {
        for (const auto& entry : table) {
            if (std::strcmp(entry.key, key) != 0) continue;
            size_t n = std::strlen(entry.text);
            if (n > 255) n = 255;
            std::memcpy(buffer, entry.text, n);
            if (n < 255) buffer[n] = '\0';
            return 1;
        }
    }
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
