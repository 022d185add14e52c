/*
 * Gives the German texts of the secure-deletion page. These are the refusals shown when a folder
 * or drive is added to the list, the statuses a row gets when a path is skipped, only unlinked or
 * left alone, and the messages for list files that cannot be read. All sit in one compile-time key
 * and text table in namespace de.
 */
#pragma once
// German texts of ../TextsSecure.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsSecure[] = {
    // Secure-deletion page.
    {"KESH_AF", "Alle Dateien "},
    {"KESH_AFRem", "Möchten Sie alle Dateien aus der Liste entfernen?"},
    {"KESH_AFRemConf", "Alle Dateien entfernen"},
    {"KESH_DirRem", "Möchten Sie alle Ordner aus der Liste entfernen?"},
    {"KESH_DirRoot", "Ein ganzes Laufwerk kann nicht zum Löschen in die Liste aufgenommen werden."},
    {"KESH_DirSystem",
     "Dieser Ordner enthält Windows oder dieses Programm und kann nicht zum Löschen in die Liste aufgenommen "
     "werden."},
    {"KESH_DirProfile",
     "Dieser Ordner enthält Benutzerprofile und kann nicht zum Löschen in die Liste aufgenommen werden."},
    {"KESH_DirInWindows",
     "Dieser Ordner liegt im Windows-Ordner und kann nicht zum Löschen in die Liste aufgenommen werden."},
    // Row statuses of secure deletion.
    {"KESH_SDNotFull", "Übersprungen: kein vollständiger Pfad"},
    {"KESH_SDRoot", "Übersprungen: ein ganzes Laufwerk wird nie gelöscht"},
    {"KESH_SDSystem", "Übersprungen: enthält Windows oder dieses Programm, die nie gelöscht werden"},
    {"KESH_SDProfiles", "Übersprungen: enthält Benutzerprofile, die nie ganz gelöscht werden"},
    {"KESH_SDControl", "Übersprungen: der Pfad enthält ein Steuerzeichen"},
    {"KESH_SDDots", "Übersprungen: ein Pfadteil nur aus Punkten und Leerzeichen"},
    {"KESH_SDLongName", "Übersprungen: ein Pfadteil mit mehr als 255 Zeichen"},
    {"KESH_SDHardLink",
     "Nur dieser Name gelöscht: die Datei hat weitere Namen (feste Links), ihre Daten wurden nicht überschrieben"},
    {"KESH_SDLink", "Verknüpfung entfernt; ihr Ziel blieb unberührt"},
    {"KESH_SDLinkKept", "Verknüpfung belassen; ihr Ziel blieb unberührt"},
    {"KESH_SDInWindows",
     "Übersprungen: liegt im Windows-Ordner (außerhalb seines Temp-Ordners), der nie gelöscht wird"},
    {"KESH_SDInSystem",
     "Übersprungen: liegt im Windows- oder einem Programmordner oder ist ProgramData: kein temporärer Ordner"},
    {"KESH_SDUserFolder",
     "Übersprungen: einer der eigenen Ordner des Benutzers (Dokumente, Desktop, AppData...) oder ein Ordner, der "
     "sie enthält: kein temporärer Ordner"},
    {"KESH_SDCurrent", "Übersprungen: der Ordner, in dem das Programm gestartet wurde"},
    {"KESH_SDBadName",
     "Übersprungen: der Name enthält Zeichen, die Windows nicht öffnen kann (\\ / : * ? \" < > | oder ein "
     "Steuerzeichen)"},
    {"KESH_SDIsFolder", "Übersprungen: ein Ordner, keine Datei; Ordner gehören in die Ordnerliste"},
    // List files (secure-deletion lists, cookie keep list).
    {"KESH_ListUnread", "Listendatei konnte nicht gelesen werden; sie bleibt, wie sie ist: "},
    {"KESH_ListKept", "Nicht gespeichert: diese Listendatei konnte nicht gelesen werden und bleibt, wie sie ist"},
};

}  // namespace de
