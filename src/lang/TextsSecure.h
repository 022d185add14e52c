#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsSecure[] = {
    {"", ""},  // keeps the table non-empty
};
