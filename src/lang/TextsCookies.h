#pragma once
#include "lang/LangEntry.h"

// The Internet Explorer cache cleaners' row texts and the cookie manager's captions. KESH_Obj16 is shared
// with the temporary-folder cleaner and stands in the Windows table.
inline constexpr LangEntry kTextsCookies[] = {
    {"KESH_Obj17", "Visited local files"},
    {"KESH_Obj18", "Internet Explorer cookies"},
    {"KESH_Obj24", "Index.dat files"},
    {"KESH_tab", "Cookies"},
    {"KESH_DS1", "Add freindly cookies to keep list. Cookies in keep list are not eliminated"},
    {"KESH_Refresh", "Refresh"},
    {"KESH_CCook", "Current Cookies"},
    {"KESH_Keep", "Keep List"},
    {"KESH_Add", "&Add"},
    {"KESH_AddAll", "A&dd all"},
    {"KESH_Rem", "&Remove"},
    {"KESH_RemAll", "Re&move All"},
    {"KESH_OK", "OK"},
    {"KESH_Cancel", "Cancel"},
    {"KESH_App", "Apply"},
};
