/*
 * Gives the German texts of the applications step: each rule entry's run rows and skip reasons,
 * the Applications list on the plug-ins page with its count line, the warning prompt before
 * ticking a flagged entry, and the messages of importing a rules file. They are key and text pairs
 * in namespace de.
 */
#pragma once
// German texts of ../TextsRules.h, key for key.
#include "lang/LangEntry.h"

namespace de {

// The count texts are pieces placed around numbers. KESH_RuCount has a blank at both ends, and
// KESH_RuCountBroken and KESH_RuImported start with one. KESH_RuCountBroken1 is a whole sentence
// that already contains the 1. KESH_RuFile is a file name, so it is left untranslated.
inline constexpr LangEntry kTextsRules[] = {
    // The run step and its rows.
    {"KESH_RuStep", "Anwendungen"},
    {"KESH_RuEntry", "Anwendung: "},
    {"KESH_RuNotDetected", "Hier nicht installiert: nichts zu reinigen"},
    {"KESH_RuNoFolder", "Übersprungen: eine Variable hat auf diesem Computer keinen Ordner: "},
    {"KESH_RuGuarded",
     "Übersprungen: ein geschützter Ordner (Programm-, gemeinsame oder Benutzerordner) oder einer, der einen "
     "solchen enthält"},
    {"KESH_RuFile", "winapp2.ini"},
    {"KESH_RuBroken", "Eintrag nicht geladen: "},
    // The Applications list on the plug-ins page.
    {"KESH_RuTitle", "Anwendungen (winapp2.ini)"},
    {"KESH_RuNone",
     "Keine winapp2.ini im Programmordner: Importieren Sie eine, um Spuren anderer Programme zu reinigen."},
    {"KESH_RuCount", " erkannt, insgesamt "},
    {"KESH_RuCountBroken", " Einträge nicht lesbar (im Protokoll genannt)"},
    {"KESH_RuCountBroken1", "1 Eintrag nicht lesbar (im Protokoll genannt)"},
    {"KESH_RuColumn1", "Anwendung"},
    {"KESH_RuColumn2", "Warnung"},
    {"KESH_RuWarnTitle", "Warnung"},
    {"KESH_RuWarnAsk", "Diesen Eintrag trotzdem auswählen?"},
    {"KESH_RuPF", "Anwendungsregeln "},
    {"KESH_RuReplace",
     "Im Programmordner liegt bereits eine winapp2.ini. Soll sie durch die gewählte Datei ersetzt werden?"},
    {"KESH_RuImportBad",
     "Die gewählte Datei enthält keinen Eintrag im winapp2.ini-Format; es wurde nichts installiert."},
    {"KESH_RuImported", " Einträge wurden installiert."},
};

}  // namespace de
