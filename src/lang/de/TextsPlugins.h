/*
 * Gives the German texts of the plug-in list's headers, of importing a plug-in file, and of the
 * statuses a plug-in's rows get when an entry is run or skipped. They are key and text pairs in
 * one compile-time table in namespace de.
 */
#pragma once
// German texts of ../TextsPlugins.h, key for key.
#include "lang/LangEntry.h"

namespace de {

// KESH_ImpERR ends with a blank and KESH_ImpERR2 starts with one and a lowercase verb, so each is
// a piece shown next to other text. The same goes for KESH_PF and KESH_Obj22, which end with a
// blank. The number in KESH_PSkipLong is plain text and does not track any limit in code.
inline constexpr LangEntry kTextsPlugins[] = {
    // The plug-in list's column headers.
    {"KESH_plug1", "Plug-in"},
    {"KESH_plug2", "Beschreibung"},
    {"KESH_plug3", "Status"},
    // Import.
    {"KESH_PF", "Velloran-Plug-ins "},
    {"KESH_ImpERR", "Das Plug-in konnte nicht importiert werden. "},
    {"KESH_ImpERR2",
     " kopiert eine Plug-in-Datei in seinen Ordner plugins; prüfen Sie, ob die Datei existiert, nicht schon in "
     "diesem Ordner liegt und ob der Ordner beschreibbar ist."},
    {"KESH_ImpFail", "Import fehlgeschlagen"},
    // The executor's rows.
    {"KESH_Obj22", "Plug-in: "},
    {"KESH_PSkipReg", "Übersprungen: kein Registry-Pfad (kein Stammname mit umgekehrtem Schrägstrich)"},
    {"KESH_PSkipControl",
     "Nicht ausgeführt: die Plug-in-Datei enthält Steuerzeichen, die ihre Einträge abschneiden würden"},
    {"KESH_PSkipRoot", "Übersprungen: nennt einen ganzen Registry-Stamm"},
    {"KESH_PSkipVar", "Übersprungen: ein Platzhalter hat auf diesem Computer keinen Wert"},
    {"KESH_PSkipPath", "Übersprungen: kein vollständiger Pfad"},
    {"KESH_PSkipDrive", "Übersprungen: würde ein Laufwerksstammverzeichnis erreichen"},
    {"KESH_PSkipDir", "Übersprungen: nennt einen Ordner, keine Dateien"},
    {"KESH_PSkipDots", "Übersprungen: ein Ordnername nur aus Punkten"},
    {"KESH_PSkipLong",
     "Übersprungen: länger als die 749 Zeichen, die ein Plug-in-Wert fasst; gekürzt wird er nicht ausgeführt"},
    {"KESH_PSkipWindows",
     "Übersprungen: liegt im Windows-Ordner (außerhalb seines Temp-Ordners), der nie gelöscht wird"},
};

}  // namespace de
