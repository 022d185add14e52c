#pragma once
// GetValueForID as both language libraries answer it: the caller's 255-character buffer gets the key's text
// in the system's code page (NUL-ended unless the text fills all 255 characters); an unknown key leaves the
// buffer as it was, so the program falls back to English. The tables hold UTF-8.
#include <windows.h>

#include <cstring>
#include <span>
#include <string>

#include "lang/LangEntry.h"

namespace lang {

inline short LookUp(std::span<const std::span<const LangEntry>> tables, const char* key, char* buffer) {
    if (!key || !buffer || !*key) return 0;
    for (const auto& table : tables) {
        for (const auto& entry : table) {
            if (std::strcmp(entry.key, key) != 0) continue;
            const int length = static_cast<int>(std::strlen(entry.text));
            std::wstring wide(static_cast<size_t>(length), L'\0');
            wide.resize(static_cast<size_t>(
                MultiByteToWideChar(CP_UTF8, 0, entry.text, length, wide.data(), static_cast<int>(wide.size()))));
            // A code page without a letter gets its nearest one (a for a-umlaut) rather than nothing.
            char text[512] = {};
            int n = wide.empty() ? 0
                                 : WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text,
                                                       static_cast<int>(sizeof text), nullptr, nullptr);
            if (n > 255) n = 255;
            std::memcpy(buffer, text, static_cast<size_t>(n));
            if (n < 255) buffer[n] = '\0';
            return 1;
        }
    }
    return 0;
}

}  // namespace lang
