#pragma once
// The main window's captions, its menus and the run's messages. ASCII only: the table is handed out
// in the system code page.
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsMain[] = {
    {"TTL_Kesh", "Velloran"},

    // Windows histories page
    {"KESH_Clean0", "Clear Start Menu > Recent Documents List"},
    {"KESH_Clean1", "Clear Start Menu > Run History"},
    {"KESH_Clean2", "Clear Start Menu > Find Files/Folders"},
    {"KESH_Clean3", "Clear Windows Temporary Files"},
    {"KESH_Clean4", "Clear Recycle Bin"},
    {"KESH_Clean5", "Clear Windows Clipboard"},
    {"KESH_Clean6", "Clear Downloaded Program Files"},
    {"KESH_Clean7", "Clear Registry Streams"},
    {"KESH_Clean8", "Clear Scan disk files"},
    {"KESH_Clean9", "Clear Email Histories (Outlook / Netscape)"},

    // Internet Explorer page
    {"KESH_IESet0", "Clear Internet Explorer History"},
    {"KESH_IESet1", "Clear Cache (Temporary Internet Files)"},
    {"KESH_IESet2", "Clear Cookies"},
    {"KESH_IESet3", "Clear Visited URL"},
    {"KESH_IESet4", "Clear Typed URL"},
    {"KESH_IESet5", "Clear Locked Index.dat Files"},
    {"KESH_IESet6", "Clear AutoComplete Forms Data"},
    {"KESH_IESet7", "Clear AutoComplete Passwords"},

    // Netscape page
    {"KESH_NetSet0", "Clear Cache"},
    {"KESH_NetSet1", "Clear Cookies"},
    {"KESH_NetSet2", "Clear History"},
    {"KESH_NetSet3", "Clear Drop-down address bar"},
    {"KESH_NetSet4", "Clear AutoComplete Forms"},
    {"KESH_NetSet5", "Clear Netscape Mail History"},

    // Options page
    {"KESH_StartSet0", "Load this program on Windows Startup"},
    {"KESH_StartSet1", "Load to system tray"},
    {"KESH_StartSet2", "Do cleaning on Windows shutdown"},
    {"KESH_StartSet3", "Do cleaning on Velloran startup "},
    {"KESH_SchedCap", "Scheduling"},
    {"KESH_SHCSet0", "Perform Cleaning daily at"},
    {"KESH_SHCSet1", "Perform Cleaning every hour"},
    {"KESH_SHCSet2", "Perform Cleaning every                   Minutes"},
    {"KESH_DelSet0", "Standard Level Security "},
    {"KESH_DelSet1", "High Level Security "},
    {"KESH_DelSet2", "Maximum Level Security "},

    // Buttons
    {"KESH_Cmd1", "Stop (Esc)"},
    {"KESH_Cmd2", "Add"},
    {"KESH_Cmd3", "Clea&r Log"},
    {"KESH_Cmd4", "&Close"},
    {"KESH_Cmd5", "Cookies..."},
    {"KESH_Cmd6", "&Deselect all"},
    {"KESH_Cmd7", "Download"},
    {"KESH_Cmd8", "&Help"},
    {"KESH_Cmd9", "&Select All"},
    {"KESH_Cmd10", "Import"},
    {"KESH_Cmd11", "&Mode"},
    {"KESH_Cmd12", "Remove"},
    {"KESH_Cmd13", "Remove all"},
    {"KESH_Cmd14", "Save &Log"},
    {"KESH_Cmd15", "&Start cleaning"},

    // Frames and labels
    {"KESH_Frm1", ""},
    {"KESH_Frm2", ""},
    {"KESH_Frm3", "Netscape histories"},
    {"KESH_Frm4", "Deletion Level"},
    {"KESH_Frm5", "Select Directories to Delete Securely"},
    {"KESH_Frm6", "Select Files to Delete Securely"},
    {"KESH_Frm7", "Scheduling options"},
    {"KESH_Frm8", "StartUp options"},
    {"KESH_Lbl1", "Protect your internet security and online privacy"},
    {"KESH_Lbl2",
     "When you surf on Internet, your computer tracks your activity and remembers it. This Velloran tool is a "
     "powerfull software that protects your internet privacy by removing your Internet records and other temporary "
     "internet files from your computer."},
    {"KESH_Lbl3", "This security level will be used for secure eradication of files/histories."},
    {"KESH_Lbl4", "Cleaning progress:"},
    {"KESH_Lbl5", "Select a plugin to clear program's Recent files, logs etc. "},
    {"KESH_Lbl6", "Select Scheduling options for autocleanup."},

    // Navigation links
    {"KESH_Main", "Main"},
    {"KESH_WinHist", "Windows histories"},
    {"KESH_IEHist", "Internet histories"},
    {"KESH_Plugin", "Plugins"},
    {"KESH_Opt", "Options"},
    {"KESH_HWH", "Windows histories"},

    // List headers
    {"KESH_lst1", "Task"},
    {"KESH_lst2", "Status"},
    {"KESH_plug1", "Plugin"},
    {"KESH_plug2", "Description"},
    {"KESH_plug3", "status"},

    // Menus
    {"KESH_mnuMain", "Action"},
    {"KESH_mnuStartCleaning", "Start cleaning"},
    {"KESH_mnuExit", "E&xit"},
    {"KESH_mnuSettings", "Settings"},
    {"KESH_mnuCleanSettings", "Windows histories"},
    {"KESH_mnuAdvanced", "Advanced settings"},
    {"KESH_mnuPlugins", "Plugins"},
    {"KESH_mnuWindows", "Tools"},
    {"KESH_mnuPanic", "Hide this program and minimize all windows"},
    {"KESH_mnuHideOmbrix", "Hide this program"},
    {"KESH_mnuMinimizeWindows", "Minimize all windows"},
    {"KESH_mnuLogoff", "Log off user"},
    {"KESH_mnuShutDown", "Shut down Windows"},
    {"KESH_mnuNetscape", "Netscape histories..."},
    {"KESH_mnuSecureDeletion", "Secure deletion..."},
    {"KESH_mnuRightClick", "Right Click Menu"},
    {"KESH_mnuOpen", "Open"},
    {"KESH_mnuRCCleaning", "Perform cleaning"},
    {"KESH_mnuRCPanic", "Hide this program"},
    {"KESH_mnuRCMinAllWind", "Minimize all windows"},
    {"KESH_mnuRCLogoff", "Log off User"},
    {"KESH_mnuRCShutDown", "Shutdown Windows"},
    {"KESH_mnuRCExit", "E&xit"},

    // Run and log messages
    {"KESH_Stat1", "Cleaning aborted"},
    {"KESH_Stat2", "Aborted"},
    {"KESH_Stat3", "Failed"},
    {"KESH_Stat4", " cleared"},
    {"KESH_Stat5", "Unknown user"},
    {"KESH_Stat6", "Aborted"},
    {"KESH_Stat7", " erased"},
    {"KESH_Stat8", " erasure aborted"},
    {"KESH_Stat9", "Aborted"},
    {"KESH_NotFound", "Not found"},
    {"KESH_RunStopped", "The cleaning was stopped before it finished. The log shows what was cleaned."},
    {"KESH_RunFailed", "The cleaning finished, but some items could not be cleaned. The log lists them."},
    {"KESH_RunFailedRows", "Rows that failed: %1"},
    {"KESH_ItemFailed", "Partly failed: %1 removed; rows that failed: %2"},
    {"KESH_AbortClean", "Do you want to stop the cleaning?"},
    {"KESH_Confirm", "Confirm"},

    // Hiding the program, the scheduling interval, the message box
    {"KESH_HKInfo", "Velloran is hidden"},
    {"KESH_SMode", " is now running in stealth mode."},
    {"KESH_PB", "Press Ctrl + Alt + U to bring it back."},
    {"KESH_RangVal", "Please enter a number of minutes between 1 and 60."},
    {"KESH_ValOut", "Value out of range"},
    {"KESH_mOK", "OK"},
    {"KESH_mNoShow", "Don't show this message again."},

    // Logging off and shutting down close every other program without asking it
    {"KESH_LogoffAsk",
     "Log off now?\r\nEvery program still open will be closed without asking, and work not saved in it will be "
     "lost."},
    {"KESH_ShutdownAsk",
     "Shut down Windows now?\r\nEvery program still open will be closed without asking, and work not saved in it "
     "will be lost."},
};
