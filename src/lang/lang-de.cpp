// lang-de.dll: the German language table, file for file as the English one (de/TextsMain.h answers what
// TextsMain.h does). A key missing here is answered by lang.dll: the program asks it next.
#include "lang/LangLookup.h"
#include "lang/de/TextsBrowsers.h"
#include "lang/de/TextsCookies.h"
#include "lang/de/TextsHeadings.h"
#include "lang/de/TextsKeep.h"
#include "lang/de/TextsMain.h"
#include "lang/de/TextsPlugins.h"
#include "lang/de/TextsPreview.h"
#include "lang/de/TextsRules.h"
#include "lang/de/TextsSecure.h"
#include "lang/de/TextsSettings.h"
#include "lang/de/TextsTips.h"
#include "lang/de/TextsWindows.h"

namespace {
const std::span<const LangEntry> kTables[] = {
    de::kTextsMain,    de::kTextsWindows, de::kTextsSecure,   de::kTextsBrowsers, de::kTextsPlugins, de::kTextsCookies,
    de::kTextsPreview, de::kTextsRules,   de::kTextsSettings, de::kTextsHeadings, de::kTextsKeep, de::kTextsTips};
}

extern "C" __declspec(dllexport) short __stdcall GetValueForID(const char* key, char* buffer, short /*reserved*/) {
    return lang::LookUp(kTables, key, buffer);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
