#pragma once
// German texts of ../TextsKeep.h, key for key. The never-touch list is the "Schutzliste".
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsKeep[] = {
    // Rows of things the never-touch list keeps.
    {"KESH_KeepRow", "Behalten: steht auf der Schutzliste"},
    {"KESH_KeepHolds", "Behalten: enthält etwas von der Schutzliste"},

    // The list on the Secure deletion page, and the log's command.
    {"KESH_KeepTitle", "Nie löschen (Schutzliste):"},
    {"KESH_KeepAddFile", "Datei hinzufügen..."},
    {"KESH_KeepAddDir", "Ordner hinzufügen..."},
    {"KESH_KeepAddKey", "Registry-Schlüssel..."},
    {"KESH_KeepRemove", "Entfernen"},
    {"KESH_KeepNever", "Nie löschen"},
    {"KESH_KeepKeyPrompt",
     "Zu schützender Registry-Schlüssel mit Stamm (zum Beispiel HKEY_CURRENT_USER\\Software\\MyApp):"},
    {"KESH_KeepKeyBad", "Das ist kein Registry-Schlüssel mit Stamm (HKEY_CURRENT_USER\\..., HKCU\\..., HKLM\\...)."},
    {"KESH_KeepRowBad",
     "Diese Zeile nennt keine Datei, keinen Ordner und keinen Registry-Schlüssel, der sich schützen ließe."},
    {"KESH_KeepAdded", "Zur Schutzliste hinzugefügt: "},
    {"KESH_KeepNotSaved",
     "Die Schutzliste konnte nicht in Keep.dat gespeichert werden; sie gilt nur für diese Sitzung."},
    {"KESH_KeepDirTitle", "Wählen Sie einen Ordner, der nie gelöscht werden soll"},

    // The last row of a run, and the sentence of its end message. %files, %bytes, %keys, %cache, %kept, %failed
    // and %time are filled in; a text is cut after 255 characters.
    {"KESH_AccRow",
     "Entfernt: %files Dateien und Ordner (%bytes), %keys Registry-Schlüssel und -Werte, %cache Cache-Einträge; "
     "%kept behalten, %failed fehlgeschlagen; %time"},
    {"KESH_AccPvRow",
     "Würde entfernen: %files Dateien und Ordner (%bytes), %keys Registry-Schlüssel und -Werte, %cache "
     "Cache-Einträge; %kept behalten, %failed fehlgeschlagen; %time"},
    {"KESH_AccSentence",
     "Diese Reinigung hat in %time %files Dateien und Ordner (%bytes), %keys Registry-Schlüssel und -Werte und "
     "%cache Cache-Einträge entfernt; %kept Objekte auf der Schutzliste blieben erhalten, %failed Vorgänge schlugen "
     "fehl."},
    {"KESH_AccPvSentence",
     "Eine Reinigung würde %files Dateien und Ordner (%bytes), %keys Registry-Schlüssel und -Werte und %cache "
     "Cache-Einträge entfernen; %kept Objekte auf der Schutzliste blieben erhalten, %failed Vorgänge würden "
     "fehlschlagen. Die Vorschau dauerte %time."},
};

}  // namespace de
