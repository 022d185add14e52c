#pragma once
// The preview: what its rows say of each removal, its summary rows and its button. ASCII only.
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsPreview[] = {
    {"KESH_Cmd16", "&Preview"},

    // Status of a preview row: what the clean would do to the path or key in its task.
    {"KESH_PvErase", "would erase"},
    {"KESH_PvDelete", "would delete"},
    {"KESH_PvBlank", "would blank"},
    {"KESH_PvEmpty", "would empty"},
    {"KESH_PvClose", "would close"},
    {"KESH_PvRun", "would run"},
    {"KESH_PvLinkAlone", "link, left alone"},

    // Summary rows: "<item> | 3 items, 1.50 KB", and the total at the end.
    {"KESH_PvItems", " items, "},
    {"KESH_PvItem", " item, "},
    {"KESH_PvTotal", "Preview total"},
    {"KESH_PvNothing", "Nothing would be removed"},

    // Items of the run that have no check box of their own.
    {"KESH_PvBrowsers", "Close running browsers"},
    {"KESH_PvFirefox", "Firefox"},
    {"KESH_PvOpera", "Opera"},
    {"KESH_PvChrome", "Chrome"},
    {"KESH_PvProfiles", "Every browser profile"},
    {"KESH_PvDirs", "Secure deletion: folder list"},
    {"KESH_PvFiles", "Secure deletion: file list"},

    // The log: the row that opens each run (its status is the date and time), and rows that stand for a
    // step a user would not know by its program's name.
    {"KESH_LogRunStart", "---------- Cleaning started"},
    {"KESH_LogPreviewStart", "---------- Preview started"},
    {"KESH_PvClear", "would clear"},
    // Cookies the cookie manager's keep list spares.
    {"KESH_CookieKept", "Kept: on the cookie keep list"},
    {"KESH_CookieKeptOne", "Kept: 1 cookie on the cookie keep list"},
    {"KESH_CookiesKept", "Kept: %1 cookies on the cookie keep list"},
};
