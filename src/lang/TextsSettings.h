#pragma once
// The Options page's language choice, where the settings are kept, and their export and import. ASCII only.
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsSettings[] = {
    {"KESH_FrmSet", "Language and settings"},
    {"KESH_LangLbl", "Language:"},
    {"KESH_LangNext", "The language changes at the next start of Velloran."},
    {"KESH_StoreReg",
     "The settings are kept in the registry. To carry them with the program, export them as Velloran.ini into "
     "the program's folder."},
    {"KESH_StorePort",
     "The settings are kept in Velloran.ini in the program's folder, not in the registry. Only the start with "
     "Windows is still entered in the registry's Run list, where Windows looks for it."},
    {"KESH_CmdExport", "Export settings..."},
    {"KESH_CmdImport", "Import settings..."},
    {"KESH_IniFilter", "Settings files (*.ini)"},
    {"KESH_ExpTitle", "Export settings"},
    {"KESH_ExpDone", "The settings have been exported to:"},
    {"KESH_ExpFail", "The settings could not be exported to:"},
    {"KESH_ImpTitle", "Import settings"},
    {"KESH_ImpSetFail", "The settings file could not be read:"},
    {"KESH_ImpSame", "The file holds no setting that differs from the ones in use."},
    {"KESH_ImpAsk", "Importing this file changes these settings:"},
    {"KESH_ImpMore", " more"},
    {"KESH_ImpSkip", " values of the file were left out: they are not in a form a setting can take."},
    {"KESH_ImpQ", "Import these settings?"},
    {"KESH_IniWriteFail",
     "Velloran could not read or write its settings file. It goes on with the settings it read; changes are not "
     "kept until the file can be written:"},
};
