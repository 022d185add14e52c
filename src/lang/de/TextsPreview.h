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

    // Summary rows: "<item> | 3 Einträge, 1.50 KB", and the total at the end.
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

    // The log: the row that opens each run (its status is the date and time), and rows that stand for a
    // step a user would not know by its program's name.
    {"KESH_LogRunStart", "---------- Reinigung gestartet"},
    {"KESH_LogPreviewStart", "---------- Vorschau gestartet"},
    {"KESH_PvClear", "würde geleert"},
    // Cookies the cookie manager's keep list spares.
    {"KESH_CookieKept", "Behalten: auf der Behalten-Liste der Cookies"},
    {"KESH_CookieKeptOne", "Behalten: 1 Cookie auf der Behalten-Liste der Cookies"},
    {"KESH_CookiesKept", "Behalten: %1 Cookies auf der Behalten-Liste der Cookies"},
};

}  // namespace de
