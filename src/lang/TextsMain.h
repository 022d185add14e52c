#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsMain[] = {
    {"TTL_Kesh", "Velloran"},
    {"KESH_Stat1", "Cleaning aborted"},
    {"KESH_Stat2", "Aborted"},
    {"KESH_Stat3", "Failed"},
    {"KESH_Stat4", " cleared"},
    {"KESH_Stat5", "Unknown user"},
    {"KESH_Stat6", "Aborted"},
    {"KESH_Stat7", " erased"},
    {"KESH_Stat8", " erasure aborted"},
    {"KESH_Stat9", "Aborted"},
    {"KESH_AbortClean", "Do you want to stop the cleaning?"},
    {"KESH_Confirm", "Confirm"},
};
