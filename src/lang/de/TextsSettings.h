/*
 * Gives the German texts of the language and settings frame: where the settings are stored, the
 * export and import buttons and dialogs, the import preview, and the warning when the settings
 * file cannot be written. They are key and text pairs in namespace de.
 */
#pragma once
// German texts of ../TextsSettings.h, key for key.
#include "lang/LangEntry.h"

namespace de {

// KESH_ImpMore and KESH_ImpSkip start with a blank and a lowercase word, because each follows a
// number. KESH_ExpDone, ExpFail, ImpSetFail, ImpAsk and IniWriteFail end in a colon that leads
// into the text shown after them. KESH_IniFilter names the *.ini pattern inside its text.
inline constexpr LangEntry kTextsSettings[] = {
    {"KESH_FrmSet", "Sprache und Einstellungen"},
    {"KESH_LangLbl", "Sprache:"},
    {"KESH_LangNext", "Die Sprache wechselt beim nächsten Start von Velloran."},
    {"KESH_StoreReg",
     "Die Einstellungen stehen in der Registry. Um sie mit dem Programm mitzunehmen, exportieren Sie sie als "
     "Velloran.ini in den Programmordner."},
    {"KESH_StorePort",
     "Die Einstellungen stehen in Velloran.ini im Programmordner, nicht in der Registry. Nur der Start mit "
     "Windows steht weiter in der Run-Liste der Registry, wo Windows ihn sucht."},
    {"KESH_CmdExport", "Einstellungen exportieren..."},
    {"KESH_CmdImport", "Einstellungen importieren..."},
    {"KESH_IniFilter", "Einstellungsdateien (*.ini)"},
    {"KESH_ExpTitle", "Einstellungen exportieren"},
    {"KESH_ExpDone", "Die Einstellungen wurden exportiert nach:"},
    {"KESH_ExpFail", "Die Einstellungen konnten nicht exportiert werden nach:"},
    {"KESH_ImpTitle", "Einstellungen importieren"},
    {"KESH_ImpSetFail", "Die Einstellungsdatei konnte nicht gelesen werden:"},
    {"KESH_ImpSame", "Die Datei enthält keine Einstellung, die von den aktuellen abweicht."},
    {"KESH_ImpAsk", "Der Import dieser Datei ändert folgende Einstellungen:"},
    {"KESH_ImpMore", " weitere"},
    {"KESH_ImpSkip", " Werte der Datei wurden ausgelassen: ihre Form passt zu keiner Einstellung."},
    {"KESH_ImpQ", "Diese Einstellungen importieren?"},
    {"KESH_IniWriteFail",
     "Velloran konnte seine Einstellungsdatei nicht lesen oder schreiben. Es arbeitet mit den gelesenen "
     "Einstellungen weiter; Änderungen bleiben nicht erhalten, bis die Datei beschreibbar ist:"},
};

}  // namespace de
