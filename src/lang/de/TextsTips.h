#pragma once
// German texts of ../TextsTips.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsTips[] = {
    {"", ""},  // keeps the table non-empty
    {"KESH_TipWin0", "Zuletzt verwendete Dokumente: leert die Liste im Startmenü; die Dokumente selbst bleiben."},
    {"KESH_TipWin1",
     "Ausführen-Verlauf: vergisst die Befehle, die ins Feld „Ausführen“ getippt wurden; Sie tippen "
     "sie neu."},
    {"KESH_TipWin2", "Suchverlauf: vergisst die Namen und Wörter, die in die Dateisuche getippt wurden."},
    {"KESH_TipWin3",
     "Temporäre Dateien: löscht alles in Ihrem temporären Ordner; ein geöffnetes Programm kann "
     "dabei seine temporären Dateien verlieren."},
    {"KESH_TipWin4", "Papierkorb: leert ihn auf allen Laufwerken; sein Inhalt lässt sich nicht wiederherstellen."},
    {"KESH_TipWin5", "Zwischenablage: leert sie; zuletzt Kopiertes lässt sich nicht mehr einfügen."},
    {"KESH_TipWin6",
     "Heruntergeladene Programmdateien: löscht die Zusätze von Webseiten (ActiveX-Steuerelemente) "
     "in diesem Windows-Ordner; Seiten laden sie bei Bedarf neu."},
    {"KESH_TipWin7",
     "Registry-Streams: vergisst die von Explorer geöffneten Ordner samt Fenstergröße und Ansicht; "
     "Ordner öffnen wieder in der üblichen Größe."},
    {"KESH_TipWin8",
     "ScanDisk-Dateien: löscht die *.chk-Dateien, die Datenträgerprüfungen im Stammordner von C: "
     "und D: hinterlassen (gerettete Teile beschädigter Dateien)."},
    {"KESH_TipWin9",
     "E-Mail: leert die Ordner „Gelöschte Objekte“ von Outlook und Outlook Express; die Mails darin "
     "sind endgültig fort."},
    {"KESH_TipIE0", "Verlauf: leert die Liste der besuchten Seiten des Internet Explorers."},
    {"KESH_TipIE1",
     "Cache: löscht die Kopien von Seiten und Bildern des Internet Explorers; Seiten laden neu aus "
     "dem Netz."},
    {"KESH_TipIE2",
     "Cookies: löscht die Cookies des Internet Explorers außer den Seiten, die die Cookie-Verwaltung "
     "behält; bei den anderen sind Sie abgemeldet."},
    {"KESH_TipIE3",
     "Besuchte URLs: leert den Verlauf und die Liste der über Browser oder Explorer geöffneten "
     "lokalen Dateien."},
    {"KESH_TipIE4", "Eingegebene URLs: leert die Liste getippter Adressen der Adressleiste (und den Verlauf)."},
    {"KESH_TipIE5",
     "Index.dat-Dateien: leert die Indexdateien von Verlauf und Cookies; der Cookie-Index bleibt, "
     "solange die Cookie-Verwaltung Seiten behält."},
    {"KESH_TipIE6",
     "AutoVervollständigen (Formulare): löscht die Einträge, die der Internet Explorer in "
     "Webformularen vorschlägt; Sie tippen sie neu."},
    {"KESH_TipIE7",
     "AutoVervollständigen (Kennwörter): löscht die gespeicherten Formulareinträge und Kennwörter "
     "des Internet Explorers; Sie tippen Ihre Kennwörter neu."},
    {"KESH_TipMoz0",
     "Verlauf älterer Firefox-Versionen: entfernt besuchte Seiten in places.sqlite; Lesezeichen "
     "bleiben."},
    {"KESH_TipMoz1",
     "Cache älterer Firefox-Versionen: löscht zwischengespeicherte Seiten und Bilder; Seiten laden "
     "neu aus dem Netz."},
    {"KESH_TipMoz2",
     "Cookies älterer Firefox-Versionen: entfernt sie in cookies.sqlite außer denen behaltener "
     "Seiten; bei den anderen sind Sie abgemeldet."},
    {"KESH_TipMoz3",
     "Kennwörter älterer Firefox-Versionen: löscht die Schlüsseldatei (key3.db), ohne die sich die "
     "Kennwörter nicht lesen lassen; Sie tippen sie neu."},
    {"KESH_TipMoz4", "Suchverlauf älterer Firefox-Versionen: vergisst die in die Suchleiste getippten Suchen."},
    {"KESH_TipMoz5",
     "Formulardaten älterer Firefox-Versionen: vergisst, was in Webformulare getippt wurde (die "
     "Einträge der Suchleiste bleiben)."},
    {"KESH_TipMoz6",
     "Download-Verlauf älterer Firefox-Versionen: löscht die Download-Liste (downloads.sqlite); "
     "die Dateien bleiben."},
    {"KESH_TipChr0",
     "Verlauf älterer Chrome-Versionen: leert die History-Datenbank der besuchten Seiten (Downloads "
     "bleiben) und löscht die übrigen Verlaufsdateien."},
    {"KESH_TipChr1",
     "Cache älterer Chrome-Versionen: löscht zwischengespeicherte Seiten und Bilder; Seiten laden "
     "neu aus dem Netz."},
    {"KESH_TipChr2",
     "Cookies älterer Chrome-Versionen: entfernt sie in der Cookies-Datenbank außer denen "
     "behaltener Seiten; bei den anderen sind Sie abgemeldet."},
    {"KESH_TipChr3",
     "Besuchte URLs älterer Chrome-Versionen: löscht die Datei „Visited Links“; Links erscheinen "
     "nicht mehr als besucht."},
    {"KESH_TipChr4", "Miniaturen älterer Chrome-Versionen: löscht die Bilder der Seiten auf der Seite „Neuer Tab“."},
    {"KESH_TipOpr0", "Verlauf älterer Opera-Versionen: löscht die Verlaufsdatei (global.dat)."},
    {"KESH_TipOpr1",
     "Cache älterer Opera-Versionen: löscht zwischengespeicherte Seiten und Bilder; Seiten laden "
     "neu aus dem Netz."},
    {"KESH_TipOpr2",
     "Cookies älterer Opera-Versionen: löscht die Cookie-Datei (cookies4.dat), die ganz bleibt, "
     "solange die Cookie-Verwaltung eine Seite behält; Sie sind abgemeldet."},
    {"KESH_TipOpr3", "Besuchte URLs älterer Opera-Versionen: löscht die Datei der besuchten Links (vlink4.dat)."},
    {"KESH_TipOpr4",
     "Download-Verlauf älterer Opera-Versionen: löscht die Download-Liste (download.dat); die "
     "Dateien bleiben."},
    {"KESH_TipProf0",
     "Verlauf: entfernt besuchte Seiten, ihre Symbole und die Vorschläge der Adressleiste aus "
     "jedem Profil; Lesezeichen bleiben."},
    {"KESH_TipProf1",
     "Cookies: entfernt die Cookies jedes Profils außer den Seiten, die die Cookie-Verwaltung "
     "behält; bei den anderen sind Sie abgemeldet."},
    {"KESH_TipProf2",
     "Cache: löscht zwischengespeicherte Seiten, Bilder, Code- und GPU-Daten jedes Profils; Seiten "
     "laden neu aus dem Netz."},
    {"KESH_TipProf3",
     "Formulardaten: vergisst, was in Webformulare und Suchfelder getippt wurde; der Browser "
     "schlägt es nicht mehr vor."},
    {"KESH_TipProf4",
     "Gespeicherte Kennwörter: löscht die Kennwörter jedes Profils; Sie tippen sie auf jeder Seite "
     "neu."},
    {"KESH_TipProf5", "Download-Verlauf: leert die Download-Liste; die Dateien bleiben."},
    {"KESH_TipProf6", "Sitzungsdateien: schließt die Tabs, die der Browser beim nächsten Start wieder öffnen würde."},
    {"KESH_TipProf7", "Miniaturen und meistbesuchte Seiten: löscht Bilder und Liste der Seite „Neuer Tab“."},
    {"KESH_TipProf8",
     "Adressen und Karten: löscht die Adressen und Zahlungskarten, die der Browser ausfüllt; Sie "
     "tippen sie neu."},
    {"KESH_TipNS0",
     "Netscape-Cache: Ihre Wahl wird gespeichert, aber Velloran hat keine Netscape-Reinigung; nichts "
     "wird entfernt."},
    {"KESH_TipNS1",
     "Netscape-Cookies: Ihre Wahl wird gespeichert, aber Velloran hat keine Netscape-Reinigung; "
     "nichts wird entfernt."},
    {"KESH_TipNS2",
     "Netscape-Verlauf: Ihre Wahl wird gespeichert, aber Velloran hat keine Netscape-Reinigung; "
     "nichts wird entfernt."},
    {"KESH_TipNS3",
     "Netscape-Adressliste: Ihre Wahl wird gespeichert, aber Velloran hat keine Netscape-Reinigung; "
     "nichts wird entfernt."},
    {"KESH_TipNS4",
     "Netscape-Formulareinträge: Ihre Wahl wird gespeichert, aber Velloran hat keine "
     "Netscape-Reinigung; nichts wird entfernt."},
    {"KESH_TipNS5",
     "Netscape-Mail: Ihre Wahl wird gespeichert, aber Velloran hat keine Netscape-Reinigung; nichts "
     "wird entfernt."},
    {"KESH_TipLevel0",
     "Standard: löscht Dateien, ohne sie zu überschreiben (0 Durchgänge); am schnellsten, aber "
     "Wiederherstellungsprogramme können sie finden."},
    {"KESH_TipLevel1", "Hoch: überschreibt jede Datei 7-mal, bevor sie gelöscht wird."},
    {"KESH_TipLevel2", "Maximal: überschreibt jede Datei 20-mal, bevor sie gelöscht wird; am langsamsten."},
    {"KESH_TipStart0", "Startet Velloran, wenn Sie sich bei Windows anmelden."},
    {"KESH_TipStart1", "Startet Velloran verborgen, als Symbol im Infobereich."},
    {"KESH_TipStart2", "Reinigt die angekreuzten Punkte, wenn Windows herunterfährt oder Sie sich abmelden."},
    {"KESH_TipStart3", "Reinigt die angekreuzten Punkte bei jedem Start von Velloran."},
    {"KESH_TipSched", "Reinigt die angekreuzten Punkte nach dem Zeitplan unten, solange Velloran läuft."},
    {"KESH_TipRemoves", "Entfernt:"},
    {"KESH_TipSubkeys", "jeden Schlüssel unter"},
    {"KESH_TipValues", "jeden Wert von"},
    {"KESH_TipValue", "den Wert"},
    {"KESH_TipFiles", "Dateien"},
    {"KESH_TipMore", "weitere"},
    {"KESH_TipBelow", "(auch in jedem Ordner darunter)"},
    {"KESH_TipSelf", "(auch in jedem Ordner darunter, samt den Ordnern)"},
    {"KESH_TipRuleNone", "Auf diesem Computer ist nichts zu entfernen."},
    {"KESH_PImportAsk",
     "Dieses Plug-in hinzufügen? Es wird nicht angekreuzt: kreuzen Sie es in der Liste an, damit "
     "es reinigt."},
    {"KESH_PImportTitle", "Plug-in importieren"},
    {"KESH_PImportNothing", "Es nennt nichts, was zu entfernen wäre."},
    {"KESH_BrOlder", "Ältere Versionen (vor 2018):"},
};

}  // namespace de
