/*
 * Gives the German captions of the cookie keep-list dialog, together with the names of three
 * cookie-related cleaning rows, as key and text pairs in namespace de.
 */
#pragma once
// German texts of ../TextsCookies.h, key for key.
#include "lang/LangEntry.h"

namespace de {

// The & in the Add, AddAll, Rem and RemAll captions marks each button's underlined access letter.
// The four letters (H, A, E and f) differ from one another.
inline constexpr LangEntry kTextsCookies[] = {
    {"KESH_Obj17", "Besuchte lokale Dateien"},
    {"KESH_Obj18", "Cookies des Internet Explorers"},
    {"KESH_Obj24", "index.dat-Dateien"},
    {"KESH_tab", "Cookies"},
    {"KESH_DS1", "Fügen Sie erwünschte Cookies der Behalten-Liste hinzu. Diese Cookies werden nicht gelöscht."},
    {"KESH_Refresh", "Aktualisieren"},
    {"KESH_CCook", "Aktuelle Cookies"},
    {"KESH_Keep", "Behalten-Liste"},
    {"KESH_Add", "&Hinzufügen"},
    {"KESH_AddAll", "&Alle behalten"},
    {"KESH_Rem", "&Entfernen"},
    {"KESH_RemAll", "Alle ent&fernen"},
    {"KESH_OK", "OK"},
    {"KESH_Cancel", "Abbrechen"},
    {"KESH_App", "Übernehmen"},
};

}  // namespace de
