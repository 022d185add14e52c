/*
 * Parses INI bytes into a list of lines and writes those same lines back in the encoding they were
 * read in. Lookups parse each line as they need it, so comments, blank lines and unknown lines
 * survive a Set untouched. Find and Set share two index maps, which are built lazily on the first
 * call. Set keeps the maps in step with every line it inserts, so they are never rebuilt after
 * that. Section and name comparisons upper-case both sides with ToUpperSystem, and values are
 * written quoted whenever reading them back would otherwise lose blanks or a leading quote.
 */
#include "core/IniFile.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

namespace {

// A longer value is reported with `readable` false; it is not cut short.
constexpr size_t kLongestValue = 32 * 1024;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A tab is the only control character allowed. An empty string is answered before the conversion
// call, because that call returns 0 for zero input, which would look the same as invalid UTF-8.
bool IsText(std::string_view s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    if (s.empty()) return true;
    // With MB_ERR_INVALID_CHARS the conversion returns 0 on any invalid UTF-8 sequence. Here it
    // only measures the text; nothing is converted.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0) > 0;
}

// "[name]" gives the name; nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = TrimBlanks(line);
    // "[" on its own and "[abc" with no "]" are not headers. Text after the first "]" is ignored,
    // so "[ Main ] ; x" gives "Main".
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    line = TrimBlanks(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// "name=value": the name and the raw value (blanks around both removed); nullopt for any other line.
std::optional<std::pair<std::string_view, std::string_view>> ValueOf(std::string_view line) {
    // Comments and headers are ruled out first, so ";a=1" and "[a=b]" are never read as values.
    if (IsComment(line) || SectionOf(line)) return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = TrimBlanks(line.substr(0, eq));
    if (name.empty()) return std::nullopt;
    // "  Name = some value  " gives ("Name", "some value"). An empty value after "=" is still a
    // value.
    return std::pair{name, TrimBlanks(line.substr(eq + 1))};
}

IniFile::Entry MakeEntry(std::string_view section, std::string_view name, std::string_view raw) {
    IniFile::Entry e{std::string(section), std::string(name), {}, true};
    std::string_view value = raw;
    // Quotes keep blanks at either end; a quote that is opened and never closed is a broken line.
    if (!value.empty() && value.front() == '"') {
        // A lone `"` and `"abc` are both unreadable. `" x "` gives " x " with its blanks kept.
        if (value.size() < 2 || value.back() != '"') {
            e.readable = false;
            return e;
        }
        value = value.substr(1, value.size() - 2);
    }
    // An unreadable entry keeps its section and name but has an empty value. A bad section or name
    // also marks the whole entry unreadable.
    if (value.size() > kLongestValue || !IsText(value) || !IsText(section) || !IsText(name)) {
        e.readable = false;
        return e;
    }
    e.value = std::string(value);
    return e;
}

// This is the inverse of MakeEntry's unquoting. " a" is stored as `" a"`, and `"a"` is stored as
// `""a""`, which reads back as `"a"`. A quote that is not at the front needs no quoting.
std::string StoredValue(std::string_view value) {
    const bool quote = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                          value.back() == '\t' || value.front() == '"');
    return quote ? "\"" + std::string(value) + "\"" : std::string(value);
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile ini;
    std::string text;
    // With no byte-order mark the bytes are taken as UTF-8 unchecked; IsText judges each value
    // later. The UTF-16 mark is the little-endian one, so each pair is built low byte first.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        ini.encoding_ = Encoding::Utf8Mark;
        text = bytes.substr(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        ini.encoding_ = Encoding::Utf16Mark;
        // Integer division drops an odd final byte.
        std::wstring w((bytes.size() - 2) / 2, L'\0');
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                        static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        text = Narrow(w);
    } else {
        text = bytes;
    }
    size_t start = 0;
    // CR, LF and CRLF each end one line. "a\r\n\r\nb" gives "a", "", "b". A final line break adds
    // no empty line, and "\n\r" counts as two breaks.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        ini.lines_.push_back(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return ini;
}

std::string IniFile::Bytes() const {
    std::string text;
    // Every line is written with CRLF, so a file that used LF only comes back with CRLF, and a
    // last line without a break gets one.
    for (const std::string& line : lines_) text += line + "\r\n";
    switch (encoding_) {
        case Encoding::Utf8:
            return text;
        case Encoding::Utf8Mark:
            return "\xEF\xBB\xBF" + text;
        case Encoding::Utf16Mark: {
            // Windows' wchar_t is 16 bits, so characters outside the BMP are written as two
            // surrogate units, each low byte first.
            std::wstring w = Widen(text);
            std::string out = "\xFF\xFE";
            for (wchar_t c : w) {
                out += static_cast<char>(c & 0xFF);
                out += static_cast<char>((c >> 8) & 0xFF);
            }
            return out;
        }
    }
    return text;
}

std::vector<IniFile::Entry> IniFile::Entries() const {
    std::vector<Entry> entries;
    std::string_view section;
    // Values above the first header are skipped. Repeated names are all returned, while Find
    // answers only with the first.
    for (const std::string& line : lines_) {
        if (auto s = SectionOf(line)) {
            section = *s;
        } else if (auto v = ValueOf(line); v && !section.empty()) {
            entries.push_back(MakeEntry(section, v->first, v->second));
        }
    }
    return entries;
}

// sectionEnds_ starts as the line after the header and moves past each non-blank line of that
// section's first block. With "[A]", "x=1", "", "[B]", A's end is 2, so a new value goes after x=1
// and before the blank line. A repeated header fails to emplace, so later blocks never move the
// end, and emplace keeps only the first line of each name.
void IniFile::BuildIndex() const {
    valueLines_.clear();
    sectionEnds_.clear();
    std::string section;
    bool firstBlock = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto s = SectionOf(lines_[i])) {
            section = ToUpperSystem(std::string(*s));
            firstBlock = sectionEnds_.emplace(section, i + 1).second;
            continue;
        }
        // Values above the first header, or under "[]", are never indexed, so Find cannot return
        // them.
        if (section.empty()) continue;
        // Neither part can contain a line break, because lines are split at them and Set refuses
        // them. The "\n" separator therefore keeps "A"+"BC" and "AB"+"C" apart.
        if (auto v = ValueOf(lines_[i])) valueLines_.emplace(section + "\n" + ToUpperSystem(std::string(v->first)), i);
        if (firstBlock && !TrimBlanks(lines_[i]).empty()) sectionEnds_[section] = i + 1;
    }
    indexed_ = true;
}

std::optional<IniFile::Entry> IniFile::Find(std::string_view section, std::string_view name) const {
    if (!indexed_) BuildIndex();
    auto it = valueLines_.find(ToUpperSystem(std::string(section)) + "\n" + ToUpperSystem(std::string(name)));
    if (it == valueLines_.end()) return std::nullopt;
    auto v = ValueOf(lines_[it->second]);
    // The returned entry carries the caller's spelling of the section but the file's spelling of
    // the name.
    return MakeEntry(section, v->first, v->second);
}

bool IniFile::Set(std::string_view section, std::string_view name, std::string_view value) {
    // Trimmed names are required because parsing trims them; a name with blanks at its ends could
    // not be found again. Brackets, "=", line breaks, NUL and a leading ";" or "#" would each
    // parse as another kind of line.
    auto holdable = [](std::string_view s) {
        return !s.empty() && s == TrimBlanks(s) && s.find_first_of("[]=\r\n") == std::string_view::npos &&
               s.find('\0') == std::string_view::npos && s.front() != ';' && s.front() != '#';
    };
    // The three-character view includes the NUL, which a plain C string would end at.
    if (!holdable(section) || !holdable(name) ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return false;
    // The index must match lines_ before any insertion shifts it.
    if (!indexed_) BuildIndex();
    const std::string line = std::string(name) + "=" + StoredValue(value);
    const std::string upperSection = ToUpperSystem(std::string(section));
    const std::string key = upperSection + "\n" + ToUpperSystem(std::string(name));
    if (auto it = valueLines_.find(key); it != valueLines_.end()) {
        // The whole line is replaced, so the file's spelling of the name and anything after the
        // value give way to the caller's name and the stored value.
        lines_[it->second] = line;
        return true;
    }
    if (auto end = sectionEnds_.find(upperSection); end != sectionEnds_.end()) {
        const size_t at = end->second;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
        // Everything from the new line on moves down one.
        for (auto& [k, i] : valueLines_)
            if (i >= at) ++i;
        for (auto& [k, i] : sectionEnds_)
            if (i >= at) ++i;
        valueLines_[key] = at;
        return true;
    }
    // A new section goes at the end, after one blank line unless the file is empty or already ends
    // with a blank line.
    if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
    // The end is set past the new value, so the next value added to this section goes after it.
    sectionEnds_[upperSection] = lines_.size();
    valueLines_[key] = lines_.size() - 1;
    return true;
}

}  // namespace vl
