/*
 * Gives the German texts of the main window: the check boxes of the Windows, Internet and Netscape
 * pages, the options and schedule controls, buttons, frames, labels, navigation links, list
 * headers, menus, run and log statuses, and message boxes. They form one compile-time table of key
 * and text pairs in namespace de. The in-table comments group the entries by the page or control
 * set they label. Each key must be spelled exactly as its English counterpart for the pair to be
 * found.
 */
#pragma once
// German texts of ../TextsMain.h, key for key (UTF-8; handed out in the system code page).
#include "lang/LangEntry.h"

namespace de {

// Some texts are pieces joined to other text, so their edge blanks matter. KESH_Stat4, Stat7 and
// Stat8 start with a blank because they follow an object text that ends without one. KESH_SMode
// starts with a blank and a lowercase verb to continue a preceding text, and KESH_DelSet0 to
// DelSet2 end with a blank. An & marks a caption's access letter. \r\n is the Windows line break
// separating each logoff or shutdown question from its warning. The blanks inside KESH_SHCSet2
// belong to the caption. The %1 and %2 markers must stay. KESH_plug1 to plug3 repeat the German
// plug-ins table's texts exactly.
inline constexpr LangEntry kTextsMain[] = {
    {"TTL_Kesh", "Velloran"},

    // Windows histories page
    {"KESH_Clean0", "Startmenü > Zuletzt verwendete Dokumente löschen"},
    {"KESH_Clean1", "Startmenü > Ausführen-Verlauf löschen"},
    {"KESH_Clean2", "Startmenü > Dateien/Ordner suchen löschen"},
    {"KESH_Clean3", "Temporäre Windows-Dateien löschen"},
    {"KESH_Clean4", "Papierkorb leeren"},
    {"KESH_Clean5", "Windows-Zwischenablage leeren"},
    {"KESH_Clean6", "Heruntergeladene Programmdateien löschen"},
    {"KESH_Clean7", "Registry-Streams löschen"},
    {"KESH_Clean8", "ScanDisk-Dateien löschen"},
    {"KESH_Clean9", "E-Mail-Verläufe löschen (Outlook / Netscape)"},

    // Internet Explorer page
    {"KESH_IESet0", "Internet Explorer-Verlauf löschen"},
    {"KESH_IESet1", "Cache löschen (temporäre Internetdateien)"},
    {"KESH_IESet2", "Cookies löschen"},
    {"KESH_IESet3", "Besuchte URLs löschen"},
    {"KESH_IESet4", "Eingegebene URLs löschen"},
    {"KESH_IESet5", "Gesperrte index.dat-Dateien löschen"},
    {"KESH_IESet6", "AutoVervollständigen-Formulardaten löschen"},
    {"KESH_IESet7", "AutoVervollständigen-Kennwörter löschen"},

    // Netscape page
    {"KESH_NetSet0", "Cache löschen"},
    {"KESH_NetSet1", "Cookies löschen"},
    {"KESH_NetSet2", "Verlauf löschen"},
    {"KESH_NetSet3", "Adressleisten-Liste löschen"},
    {"KESH_NetSet4", "AutoVervollständigen-Formulare löschen"},
    {"KESH_NetSet5", "Netscape-Mail-Verlauf löschen"},

    // Options page
    {"KESH_StartSet0", "Dieses Programm mit Windows starten"},
    {"KESH_StartSet1", "Im Infobereich starten"},
    {"KESH_StartSet2", "Beim Herunterfahren reinigen"},
    {"KESH_StartSet3", "Beim Start von Velloran reinigen"},
    {"KESH_SchedCap", "Zeitplan"},
    {"KESH_SHCSet0", "Täglich reinigen um"},
    {"KESH_SHCSet1", "Stündlich reinigen"},
    {"KESH_SHCSet2", "Reinigen alle                   Minuten"},
    {"KESH_DelSet0", "Standard-Sicherheitsstufe "},
    {"KESH_DelSet1", "Hohe Sicherheitsstufe "},
    {"KESH_DelSet2", "Höchste Sicherheitsstufe "},

    // Buttons
    {"KESH_Cmd1", "Stopp (Esc)"},
    {"KESH_Cmd2", "Hinzufügen"},
    {"KESH_Cmd3", "Protokoll &leeren"},
    {"KESH_Cmd4", "S&chließen"},
    {"KESH_Cmd5", "Cookies..."},
    {"KESH_Cmd6", "&Keine auswählen"},
    {"KESH_Cmd7", "Herunterladen"},
    {"KESH_Cmd8", "&Hilfe"},
    {"KESH_Cmd9", "&Alle auswählen"},
    {"KESH_Cmd10", "Importieren"},
    {"KESH_Cmd11", "&Modus"},
    {"KESH_Cmd12", "Entfernen"},
    {"KESH_Cmd13", "Alle entfernen"},
    {"KESH_Cmd14", "Protokoll &speichern"},
    {"KESH_Cmd15", "&Reinigung starten"},

    // Frames and labels
    {"KESH_Frm1", ""},
    {"KESH_Frm2", ""},
    {"KESH_Frm3", "Netscape-Verläufe"},
    {"KESH_Frm4", "Löschstufe"},
    {"KESH_Frm5", "Ordner zum sicheren Löschen auswählen"},
    {"KESH_Frm6", "Dateien zum sicheren Löschen auswählen"},
    {"KESH_Frm7", "Zeitplan-Optionen"},
    {"KESH_Frm8", "Start-Optionen"},
    {"KESH_Lbl1", "Schützen Sie Ihre Sicherheit und Privatsphäre im Internet"},
    {"KESH_Lbl2",
     "Wenn Sie im Internet surfen, verfolgt Ihr Computer Ihre Aktivitäten und merkt sie sich. Velloran schützt "
     "Ihre Privatsphäre, indem es Ihre Internet-Spuren und andere temporäre Internetdateien von Ihrem Computer "
     "entfernt."},
    {"KESH_Lbl3", "Diese Sicherheitsstufe gilt für das sichere Löschen von Dateien und Verläufen."},
    {"KESH_Lbl4", "Fortschritt:"},
    {"KESH_Lbl5", "Wählen Sie Plug-ins, um zuletzt verwendete Dateien, Protokolle usw. von Programmen zu löschen."},
    {"KESH_Lbl6", "Wählen Sie die Optionen für die automatische Reinigung."},

    // Navigation links
    {"KESH_Main", "Start"},
    {"KESH_WinHist", "Windows-Verläufe"},
    {"KESH_IEHist", "Internet-Verläufe"},
    {"KESH_Plugin", "Plug-ins"},
    {"KESH_Opt", "Optionen"},
    {"KESH_HWH", "Windows-Verläufe"},

    // List headers
    {"KESH_lst1", "Aufgabe"},
    {"KESH_lst2", "Status"},
    {"KESH_plug1", "Plug-in"},
    {"KESH_plug2", "Beschreibung"},
    {"KESH_plug3", "Status"},

    // Menus
    {"KESH_mnuMain", "Aktion"},
    {"KESH_mnuStartCleaning", "Reinigung starten"},
    {"KESH_mnuExit", "&Beenden"},
    {"KESH_mnuSettings", "Einstellungen"},
    {"KESH_mnuCleanSettings", "Windows-Verläufe"},
    {"KESH_mnuAdvanced", "Erweiterte Einstellungen"},
    {"KESH_mnuPlugins", "Plug-ins"},
    {"KESH_mnuWindows", "Extras"},
    {"KESH_mnuPanic", "Programm ausblenden und alle Fenster minimieren"},
    {"KESH_mnuHideOmbrix", "Programm ausblenden"},
    {"KESH_mnuMinimizeWindows", "Alle Fenster minimieren"},
    {"KESH_mnuLogoff", "Benutzer abmelden"},
    {"KESH_mnuShutDown", "Windows herunterfahren"},
    {"KESH_mnuNetscape", "Netscape-Verläufe..."},
    {"KESH_mnuSecureDeletion", "Sicheres Löschen..."},
    {"KESH_mnuRightClick", "Kontextmenü"},
    {"KESH_mnuOpen", "Öffnen"},
    {"KESH_mnuRCCleaning", "Reinigen"},
    {"KESH_mnuRCPanic", "Programm ausblenden"},
    {"KESH_mnuRCMinAllWind", "Alle Fenster minimieren"},
    {"KESH_mnuRCLogoff", "Benutzer abmelden"},
    {"KESH_mnuRCShutDown", "Windows herunterfahren"},
    {"KESH_mnuRCExit", "&Beenden"},

    // Run and log messages
    {"KESH_Stat1", "Reinigung abgebrochen"},
    {"KESH_Stat2", "Abgebrochen"},
    {"KESH_Stat3", "Fehlgeschlagen"},
    {"KESH_Stat4", " gelöscht"},
    {"KESH_Stat5", "Unbekannter Benutzer"},
    {"KESH_Stat6", "Abgebrochen"},
    {"KESH_Stat7", " sicher gelöscht"},
    {"KESH_Stat8", " Löschen abgebrochen"},
    {"KESH_Stat9", "Abgebrochen"},
    {"KESH_NotFound", "Nicht gefunden"},
    {"KESH_RunStopped", "Die Reinigung wurde vor dem Ende gestoppt. Das Protokoll zeigt, was gereinigt wurde."},
    {"KESH_RunFailed",
     "Die Reinigung ist beendet, aber einiges konnte nicht gereinigt werden. Das Protokoll nennt es."},
    {"KESH_RunFailedRows", "Fehlgeschlagene Zeilen: %1"},
    {"KESH_ItemFailed", "Teilweise fehlgeschlagen: %1 entfernt; fehlgeschlagene Zeilen: %2"},
    {"KESH_AbortClean", "Möchten Sie die Reinigung stoppen?"},
    {"KESH_Confirm", "Bestätigen"},

    // Hiding the program, the scheduling interval, the message box
    {"KESH_HKInfo", "Velloran ist ausgeblendet"},
    {"KESH_SMode", " läuft jetzt unsichtbar im Hintergrund."},
    {"KESH_PB", "Mit Strg + Alt + U holen Sie es zurück."},
    {"KESH_RangVal", "Bitte geben Sie eine Minutenzahl zwischen 1 und 60 ein."},
    {"KESH_ValOut", "Wert außerhalb des Bereichs"},
    {"KESH_mOK", "OK"},
    {"KESH_mNoShow", "Diese Meldung nicht mehr anzeigen."},

    // Logging off and shutting down close every other program without asking it
    {"KESH_LogoffAsk",
     "Jetzt abmelden?\r\nAlle noch geöffneten Programme werden ohne Rückfrage geschlossen; darin nicht "
     "gespeicherte Arbeit geht verloren."},
    {"KESH_ShutdownAsk",
     "Windows jetzt herunterfahren?\r\nAlle noch geöffneten Programme werden ohne Rückfrage geschlossen; darin "
     "nicht gespeicherte Arbeit geht verloren."},
};

}  // namespace de
