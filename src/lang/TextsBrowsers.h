#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsBrowsers[] = {
    {"", ""},  // keeps the table non-empty
};
