#pragma once
// The main window's page headings. ASCII only.
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsHeadings[] = {
    {"KESH_HdGeneral", "General"},        {"KESH_HdWinHist", "Windows histories"},
    {"KESH_HdIE", "IE histories"},        {"KESH_HdPlugins", "Plugin's"},
    {"KESH_HdOptions", "Options"},        {"KESH_HdNetscape", "Netscape histories"},
    {"KESH_HdSecure", "Secure deletion"},
};
