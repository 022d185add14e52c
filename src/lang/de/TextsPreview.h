#pragma once
// German texts of ../TextsPreview.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsPreview[] = {
    {"KESH_Cmd16", "&Vorschau"},

    // Status of a preview row: what the clean would do to the path or key in its task.
    {"KESH_PvErase", "würde sicher gelöscht"},
    {"KESH_PvDelete", "würde gelöscht"},
    {"KESH_PvBlank", "würde geleert"},
    {"KESH_PvEmpty", "würde geleert"},
    {"KESH_PvClose", "würde geschlossen"},
    {"KESH_PvRun", "würde ausgeführt"},
    {"KESH_PvLinkAlone", "Verknüpfung, würde belassen"},

    // Summary rows: "<item> | 3 Einträge, 1.5 KB", and the total at the end.
    {"KESH_PvItems", " Einträge, "},
    {"KESH_PvItem", " Eintrag, "},
    {"KESH_PvTotal", "Vorschau gesamt"},
    {"KESH_PvNothing", "Nichts würde entfernt"},

    // Items of the run that have no check box of their own.
    {"KESH_PvBrowsers", "Laufende Browser schließen"},
    {"KESH_PvFirefox", "Firefox"},
    {"KESH_PvOpera", "Opera"},
    {"KESH_PvChrome", "Chrome"},
    {"KESH_PvProfiles", "Alle Browserprofile"},
    {"KESH_PvDirs", "Sicheres Löschen: Ordnerliste"},
    {"KESH_PvFiles", "Sicheres Löschen: Dateiliste"},
};

}  // namespace de
