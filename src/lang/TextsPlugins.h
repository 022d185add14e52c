#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsPlugins[] = {
    // The plug-in list's column headers.
    {"KESH_plug1", "Plugin"},
    {"KESH_plug2", "Description"},
    {"KESH_plug3", "Status"},
    // Import.
    {"KESH_PF", "Velloran plug-ins "},
    {"KESH_ImpERR", "The plug-in could not be imported. "},
    {"KESH_ImpERR2",
     " copies a plug-in file into its plugins folder; check that the file exists, is not already in that "
     "folder, and that the folder can be written to."},
    {"KESH_ImpFail", "Import failed"},
    // The executor's rows.
    {"KESH_Obj22", "Plug-in: "},
    {"KESH_PSkipReg", "Skipped: not a registry path (no root name and backslash)"},
    {"KESH_PSkipControl", "Not run: the plug-in file holds control characters, which would cut its entries short"},
    {"KESH_PSkipRoot", "Skipped: names a whole registry root"},
    {"KESH_PSkipVar", "Skipped: a placeholder has no value on this computer"},
    {"KESH_PSkipPath", "Skipped: not a full path"},
    {"KESH_PSkipDrive", "Skipped: would reach a drive root"},
    {"KESH_PSkipDir", "Skipped: names a folder, not files"},
    {"KESH_PSkipDots", "Skipped: a folder name made only of dots"},
    {"KESH_PSkipLong", "Skipped: longer than the 749 characters a plug-in value holds; it is not run cut short"},
    {"KESH_PSkipWindows", "Skipped: lies inside Windows (other than its Temp folder), which is never erased"},
};
