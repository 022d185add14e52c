#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsPlugins[] = {
    {"", ""},  // keeps the table non-empty
};
