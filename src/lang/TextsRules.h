#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsRules[] = {
    // The run step and its rows.
    {"KESH_RuStep", "Applications"},
    {"KESH_RuEntry", "Application: "},
    {"KESH_RuNotDetected", "Not installed here: nothing to clean"},
    {"KESH_RuNoFolder", "Skipped: a variable has no folder on this computer: "},
    {"KESH_RuGuarded", "Skipped: a protected folder (program, shared or user folders), or one that holds one"},
    {"KESH_RuFile", "winapp2.ini"},
    {"KESH_RuBroken", "Entry not loaded: "},
    // The Applications list on the plug-ins page.
    {"KESH_RuTitle", "Applications (winapp2.ini)"},
    {"KESH_RuNone", "No winapp2.ini beside the program: Import one to clean other programs' traces."},
    {"KESH_RuCount", " detected of "},
    {"KESH_RuCountBroken", " entries not readable (named in the log)"},
    {"KESH_RuCountBroken1", "1 entry not readable (named in the log)"},
    {"KESH_RuColumn1", "Application"},
    {"KESH_RuColumn2", "Warning"},
    {"KESH_RuWarnTitle", "Warning"},
    {"KESH_RuWarnAsk", "Tick this entry anyway?"},
    {"KESH_RuPF", "Application rules "},
    {"KESH_RuReplace", "A winapp2.ini is already beside the program. Replace it with the chosen file?"},
    {"KESH_RuImportBad", "The chosen file holds no entry of the winapp2.ini format; nothing was installed."},
    {"KESH_RuImported", " entries were installed."},
};
