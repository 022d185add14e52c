#pragma once
#include "lang/LangEntry.h"

inline constexpr LangEntry kTextsCookies[] = {
    {"", ""},  // keeps the table non-empty
};
