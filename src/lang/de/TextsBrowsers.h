#pragma once
// German texts of ../TextsBrowsers.h, key for key.
#include "lang/LangEntry.h"

namespace de {

inline constexpr LangEntry kTextsBrowsers[] = {
    {"", ""},  // keeps the table non-empty
    {"KESH_Obj3", "Eingegebene URLs des Internet Explorers"},
    {"KESH_Obj4", "Verlauf des Internet Explorers"},
    {"KESH_Obj23", "AutoVervollständigen-Daten des Internet Explorers"},
    {"KESH_Obj25", "Gespeicherte Formulare und Kennwörter des Internet Explorers"},
    {"KESH_IdxHardLink",
     "Unverändert belassen: die Datei hat weitere Namen (feste Links), die beim Leeren mitgeändert würden"},
};

}  // namespace de
