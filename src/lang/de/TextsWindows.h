#pragma once
// German texts of ../TextsWindows.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsWindows[] = {
    {"KESH_Obj1", "Papierkorb"},
    {"KESH_Obj2", "Ausführen-Verlauf"},
    {"KESH_Obj5", "Suchverlauf"},
    {"KESH_Obj6", "Liste der zuletzt verwendeten Dokumente"},
    {"KESH_Obj13", "Heruntergeladene Programmdateien"},
    {"KESH_Obj14", "ScanDisk-Fragmente (*.chk)"},
    {"KESH_Obj15", "Explorer-Stream-Verlauf"},
    {"KESH_Obj16", "Temporäre Dateien"},
    {"KESH_Obj19", "Outlook: Gelöschte Objekte"},
    {"KESH_Obj20", "Keine Dateien mit gelöschten Objekten gefunden"},
    {"KESH_Obj21", "Zwischenablage"},
    {"KESH_Obj26", "Outlook Express: Gelöschte Objekte"},
    {"KESH_ClearLogC", "Möchten Sie das Reinigungsprotokoll leeren?"},
    {"KESH_TXTF", "Textdateien "},
    {"KESH_LRep", "Velloran-Reinigungsbericht"},
    {"KESH_LRep6", "Der Reinigungsbericht wurde gespeichert."},
    {"KESH_LRep7", "Bericht gespeichert"},
    {"KESH_LRepTo", "Bericht gespeichert unter %1"},
    {"KESH_LRepFail", "Der Reinigungsbericht konnte nicht gespeichert werden."},
    {"KESH_AutoStartFail",
     "Velloran konnte sich nicht für den Start mit Windows eintragen: Weder die Startliste des Computers noch "
     "Ihre eigene konnte geschrieben werden."},
};

}  // namespace de
