#pragma once
// German texts of ../TextsHeadings.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsHeadings[] = {
    {"KESH_HdGeneral", "Allgemein"},       {"KESH_HdWinHist", "Windows-Verläufe"},
    {"KESH_HdIE", "IE-Verläufe"},          {"KESH_HdPlugins", "Plug-ins"},
    {"KESH_HdOptions", "Optionen"},        {"KESH_HdNetscape", "Netscape-Verläufe"},
    {"KESH_HdSecure", "Sicheres Löschen"},
};

}  // namespace de
