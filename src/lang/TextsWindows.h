#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsWindows[] = {
    {"", ""},  // keeps the table non-empty
};
