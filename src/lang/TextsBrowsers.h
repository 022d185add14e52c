#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsBrowsers[] = {
    {"", ""},  // keeps the table non-empty
    {"KESH_Obj3", "Internet Explorer typed URLs"},
    {"KESH_Obj4", "Internet Explorer history"},
    {"KESH_Obj23", "Internet Explorer AutoComplete data"},
    {"KESH_Obj25", "Internet Explorer saved forms and passwords"},
    {"KESH_IdxHardLink", "Left as it is: the file has other names (hard links), which blanking would change too"},
};
