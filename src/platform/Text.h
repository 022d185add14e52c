#pragma once
// Text is UTF-8 inside the program; W APIs get UTF-16 at the call. Stored formats that are fixed in the
// system code page (registry value bytes, list files, debug.txt) go through the Acp helpers.
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// UTF-8 <-> bytes of the system's ANSI code page.
std::string ToAcp(std::string_view utf8);
std::string FromAcp(std::string_view acp);

// Blanks (spaces) only, as the stored settings are trimmed.
std::string Trim(std::string_view s);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
// Capitals in the sense of the system's own case mapping (not only ASCII).
std::string ToUpperSystem(const std::string& text);
// Case-insensitive comparison of whole texts (Unicode simple case folding).
bool EqualsNoCase(std::string_view a, std::string_view b);
// Case-insensitive search; npos when not found.
size_t FindNoCase(std::string_view haystack, std::string_view needle);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// Numeric value of a setting text as the gates see it: leading blanks skipped, optional sign, decimal
// digits; anything that is not a number counts as 0.
int64_t NumericValue(std::string_view s);

// The system's own text for an error code, without the trailing line break.
std::string SystemErrorText(unsigned long code);

}  // namespace vl
