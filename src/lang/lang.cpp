// lang.dll: the English language table. Each table is a file of its own (TextsMain.h ...); lang-de.dll's
// tables in de/ mirror them file for file.
#include "lang/LangLookup.h"
#include "lang/TextsBrowsers.h"
#include "lang/TextsCookies.h"
#include "lang/TextsHeadings.h"
#include "lang/TextsKeep.h"
#include "lang/TextsMain.h"
#include "lang/TextsPlugins.h"
#include "lang/TextsPreview.h"
#include "lang/TextsRules.h"
#include "lang/TextsSecure.h"
#include "lang/TextsSettings.h"
#include "lang/TextsTips.h"
#include "lang/TextsWindows.h"

namespace {
const std::span<const LangEntry> kTables[] = {kTextsMain,     kTextsWindows, kTextsSecure,   kTextsBrowsers,
                                              kTextsPlugins,  kTextsCookies, kTextsPreview,  kTextsRules,
                                              kTextsSettings, kTextsHeadings, kTextsKeep, kTextsTips};
}

extern "C" __declspec(dllexport) short __stdcall GetValueForID(const char* key, char* buffer, short /*reserved*/) {
    return lang::LookUp(kTables, key, buffer);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
