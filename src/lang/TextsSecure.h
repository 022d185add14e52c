#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsSecure[] = {
    // Secure-deletion page.
    {"KESH_AF", "All files "},
    {"KESH_AFRem", "Do you want to remove all files from the list?"},
    {"KESH_AFRemConf", "Remove all files"},
    {"KESH_DirRem", "Do you want to remove all folders from the list?"},
    {"KESH_DirRoot", "A whole drive cannot be put on the list for eradication."},
    {"KESH_DirSystem", "This folder holds Windows or this program and cannot be put on the list for eradication."},
    {"KESH_DirProfile", "This folder holds user profiles and cannot be put on the list for eradication."},
    {"KESH_DirInWindows", "This folder lies inside Windows and cannot be put on the list for eradication."},
    // Row statuses of secure deletion.
    {"KESH_SDNotFull", "Skipped: not a full path"},
    {"KESH_SDRoot", "Skipped: a whole drive is never erased"},
    {"KESH_SDSystem", "Skipped: holds Windows or this program, which are never erased"},
    {"KESH_SDProfiles", "Skipped: holds user profiles, which are never erased whole"},
    {"KESH_SDControl", "Skipped: the path holds a control character"},
    {"KESH_SDDots", "Skipped: a path part made only of dots and blanks"},
    {"KESH_SDLongName", "Skipped: a path part longer than 255 characters"},
    {"KESH_SDHardLink", "Only this name deleted: the file has other names (hard links), its data was not overwritten"},
    {"KESH_SDLink", "Link removed; its target was not touched"},
    {"KESH_SDLinkKept", "Link left in place; its target was not touched"},
    {"KESH_SDInWindows", "Skipped: lies inside Windows (other than its Temp folder), which is never erased"},
    {"KESH_SDInSystem", "Skipped: lies inside Windows or a program's folder, or is ProgramData: no temporary folder"},
    {"KESH_SDUserFolder",
     "Skipped: one of the user's own folders (Documents, Desktop, AppData...) or a folder that holds them: no "
     "temporary folder"},
    {"KESH_SDCurrent", "Skipped: the folder the program was started in"},
    {"KESH_SDBadName",
     "Skipped: the name holds characters Windows cannot open (\\ / : * ? \" < > | or a control character)"},
    {"KESH_SDIsFolder", "Skipped: a folder, not a file; folders go on the folder list"},
    // List files (secure-deletion lists, cookie keep list).
    {"KESH_ListUnread", "List file could not be read; it is left as it is: "},
    {"KESH_ListKept", "Not saved: this list file could not be read, so it is left as it is"},
};
