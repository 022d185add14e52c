#pragma once

struct LangEntry {
    const char* key;
    const char* text;
};
