#pragma once
#include "lang/LangEntry.h"

// The Windows cleaners' row texts and the cleaning log's report texts. Row tasks are an object text
// directly followed by a status text such as " cleared", so object texts carry no trailing blank.
inline constexpr LangEntry kTextsWindows[] = {
    {"KESH_Obj1", "Recycle Bin"},
    {"KESH_Obj2", "Run history"},
    {"KESH_Obj5", "Search history"},
    {"KESH_Obj6", "Recent documents list"},
    {"KESH_Obj13", "Downloaded program files"},
    {"KESH_Obj14", "ScanDisk fragments (*.chk)"},
    {"KESH_Obj15", "Explorer stream history"},
    {"KESH_Obj16", "Temporary files"},
    {"KESH_Obj19", "Outlook Deleted Items"},
    {"KESH_Obj20", "No Deleted Items files found"},
    {"KESH_Obj21", "Clipboard"},
    {"KESH_Obj26", "Outlook Express Deleted Items"},
    {"KESH_ClearLogC", "Do you want to clear the cleaning log?"},
    {"KESH_TXTF", "Text files "},
    {"KESH_LRep", "Velloran cleaning report"},
    {"KESH_LRep6", "The cleaning report has been saved."},
    {"KESH_LRep7", "Report saved"},
    {"KESH_LRepTo", "Report saved to %1"},
    {"KESH_LRepFail", "The cleaning report could not be saved."},
    {"KESH_AutoStartFail",
     "Velloran could not register itself to start with Windows: neither the machine's nor your own start-up list "
     "could be written."},
};
