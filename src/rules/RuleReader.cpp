// The reader: the whole file in one pass, line by line. An entry with anything it cannot take whole is left out
// with a problem naming it, and reading goes on with the next entry: a half-read entry could lose an exclusion
// and erase what it was meant to keep.
#include <algorithm>
#include <cstring>

#include "platform/Files.h"
#include "platform/Text.h"
#include "rules/RuleRun.h"
#include "rules/Rules.h"

namespace vl {

namespace {

// Only space and tab count as blanks; a carriage return is dealt with separately by TrimView.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Trims blanks at both ends, and also a trailing '\r', so lines split on '\n' from a file with
// CRLF endings lose their CR; a leading '\r' is kept.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Checks only the shape of each sequence. The lead byte gives its length (0xxxxxxx 1, 110xxxxx 2,
// 1110xxxx 3, 11110xxx 4), and every following byte must be 10xxxxxx.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // For example, 0xC3 gives 0xC3 >> 5 == 6, so n = 2. A lone continuation byte such as 0xA9,
        // or a byte of 0xF8 and up, gives n = 0 and fails.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text fails here rather than reading past it.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The file's text as UTF-8: its mark says UTF-8 or UTF-16; a file without one that is no valid UTF-8 is
// taken in the system's code page, as older files were written.
std::string DecodeText(std::string_view bytes) {
    // The UTF-8 mark is tested first and simply dropped; the rest is taken as UTF-8 without
    // further checking.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    const bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    if (le || be) {
        std::wstring w;
        w.reserve(bytes.size() / 2);
        // Bytes are paired from offset 2, past the mark; an odd last byte is dropped by the i + 1
        // bound. Example: FF FE 41 00 is little-endian, so a = 0x41 and b = 0, giving L'A'.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            w.push_back(static_cast<wchar_t>(le ? (b << 8 | a) : (a << 8 | b)));
        }
        return Narrow(w);
    }
    // Plain ASCII is valid UTF-8, so such a file passes through unchanged.
    if (ValidUtf8(bytes)) return std::string(bytes);
    return FromAcp(bytes);
}

// Folds only ASCII a-z to upper case; bytes above 0x7F must match exactly.
bool EqualsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// "FileKey12" with word "FileKey" -> 12; 0 when the key is not the word followed by a number. `bare` allows the
// word alone (Detect, DetectFile).
int NumberedKey(std::string_view key, std::string_view word, bool bare) {
    // "FileKey12" with word "FileKey" leaves digits "12" and gives 12. A leading zero ("FileKey0",
    // "FileKey012") or any non-digit gives 0, so the key is not recognised at all.
    if (key.size() < word.size() || !EqualsAscii(key.substr(0, word.size()), word)) return 0;
    std::string_view digits = key.substr(word.size());
    if (digits.empty()) return bare ? 1 : 0;
    // At most six digits, so n stays below 1000000 and cannot overflow an int.
    if (digits.size() > 6 || digits[0] == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Always yields at least one part, and each part is trimmed. Empty parts are kept: "a||b" gives
// "a", "", "b", and "" gives one empty part, so callers may read parts[0] without a size check.
std::vector<std::string> Split(std::string_view s, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        size_t at = s.find(separator, from);
        parts.emplace_back(TrimView(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

int CountWildcards(std::string_view s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c == '*' || c == '?'; }));
}

// A problem with one value; "" when it can be taken.
std::string PathProblem(const std::string& path) {
    // The checks run in order and the first failing one names the problem; a variable is checked
    // only after the path has passed the others.
    if (path.empty()) return "no folder";
    if (HasControlCharacter(path)) return "a control character in " + path;
    if (CountWildcards(path) >= kRuleWildcardLimit) return "ten or more wildcards in " + path;
    std::string unknown;
    if (!RuleVariablesKnown(path, &unknown)) return "unknown variable " + unknown;
    return {};
}

// Each pattern must be a bare file name. A pattern made only of dots and blanks, such as "..",
// would name the folder itself or its parent and is refused. Variables are checked only in
// patterns that contain a '%'.
std::string PatternsProblem(const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns) {
        if (p.empty()) return "an empty pattern";
        if (p.find_first_of("\\/:|") != std::string::npos) return "a pattern that is no file name: " + p;
        if (HasControlCharacter(p)) return "a control character in a pattern";
        if (p.find_first_not_of(". ") == std::string::npos) return "a pattern of dots: " + p;
        if (CountWildcards(p) >= kRuleWildcardLimit) return "ten or more wildcards in " + p;
        if (p.find('%') != std::string::npos) {
            std::string unknown;
            if (!RuleVariablesKnown(p, &unknown)) return "unknown variable " + unknown;
        }
    }
    return {};
}

// Splits on ';' and drops empty pieces: "*.log; ;*.tmp" gives {"*.log", "*.tmp"}.
std::vector<std::string> PatternList(std::string_view text) {
    std::vector<std::string> out;
    for (std::string& p : Split(text, ';'))
        if (!p.empty()) out.push_back(std::move(p));
    return out;
}

// "HKCU\Software\X" -> "HKEY_CURRENT_USER\Software\X"; "" for a key that is no full key below a root.
std::string FullKey(std::string_view text) {
    // Only these five roots are accepted, by short or long name and in any ASCII letter case.
    static const struct {
        const char* shortName;
        const char* longName;
    } kRoots[] = {{"HKCU", "HKEY_CURRENT_USER"},
                  {"HKLM", "HKEY_LOCAL_MACHINE"},
                  {"HKU", "HKEY_USERS"},
                  {"HKCR", "HKEY_CLASSES_ROOT"},
                  {"HKCC", "HKEY_CURRENT_CONFIG"}};
    const size_t slash = text.find('\\');
    if (slash == std::string_view::npos) return {};
    const std::string_view root = TrimView(text.substr(0, slash));
    std::string_view rest = text.substr(slash + 1);
    while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    // A key must lie below its root: an empty or blank path would name the whole root.
    if (rest.empty() || rest.find_first_not_of(" \\") == std::string_view::npos || rest.front() == '\\') return {};
    for (const auto& r : kRoots)
        if (EqualsAscii(root, r.shortName) || EqualsAscii(root, r.longName))
            return std::string(r.longName) + "\\" + std::string(rest);
    return {};
}

// Holds one entry at a time. Header and Key fill `current`, and Finish moves it into `db` only
// when nothing broke it, so an entry is taken whole or not at all.
struct Reader {
    RuleDatabase db;
    Rule current;
    bool inEntry = false;
    bool broken = false;                // the entry in progress has a problem: its keys are skipped
    std::map<std::string, bool> names;  // upper-cased names taken so far

    void Problem(int line, const std::string& entry, const std::string& what) {
        db.problems.push_back({line, entry, what});
    }
    // Only the first problem of an entry is recorded; later ones in the same entry add nothing.
    void Break(int line, const std::string& what) {
        if (!broken) Problem(line, current.name, what);
        broken = true;
    }
    // Runs at each header and once at the end of the text. An entry counts only if it was started
    // and never broken, and the state is cleared for the next one.
    void Finish() {
        if (inEntry && !broken) db.rules.push_back(std::move(current));
        current = Rule{};
        inEntry = broken = false;
    }

    // `text` is a trimmed line that starts with '[', so it is never empty and back() is safe.
    void Header(int line, std::string_view text) {
        Finish();
        inEntry = true;
        if (text.back() != ']') {
            current.name = std::string(TrimView(text.substr(1)));
            return Break(line, "no ']' ends the header");
        }
        current.name = std::string(TrimView(text.substr(1, text.size() - 2)));
        current.line = line;
        if (current.name.empty()) return Break(line, "an entry without a name");
        if (current.name.size() > 255) return Break(line, "a name longer than 255 characters");
        if (HasControlCharacter(current.name)) return Break(line, "a control character in the name");
        // Names are compared after ToUpperSystem, so "Foo" and "FOO" collide. A name is registered
        // only once it has passed every check, and an entry refused as a duplicate leaves the
        // first entry of that name in place.
        const std::string upper = ToUpperSystem(current.name);
        if (names.count(upper)) return Break(line, "a second entry of this name");
        names[upper] = true;
    }

    void Key(int line, std::string_view text) {
        // A key before any header is reported but breaks nothing, since no entry is open yet.
        if (!inEntry) return Problem(line, "", "a line outside any entry: " + std::string(text.substr(0, 80)));
        // Once an entry is broken, its remaining keys are skipped silently until the next header.
        if (broken) return;
        const size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return Break(line, "a line that is no key=value: " + std::string(text.substr(0, 80)));
        const std::string_view key = TrimView(text.substr(0, eq));
        const std::string_view value = TrimView(text.substr(eq + 1));
        if (value.size() > kRuleValueLimit)
            return Break(line, "a value longer than " + std::to_string(kRuleValueLimit) + " characters");
        // The key and the first 120 characters of the value, for problem texts.
        const std::string what = std::string(key) + "=" + std::string(value.substr(0, 120));

        if (EqualsAscii(key, "LangSecRef")) {
            const int64_t code = NumericValue(value);
            // Both NumericValue and a digits-only test must accept the value, and the code must
            // lie from 1 to 99999.
            if (code <= 0 || code > 99999 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return Break(line, "a category code that is no number: " + what);
            current.langSecRef = static_cast<int>(code);
        } else if (EqualsAscii(key, "Section")) {
            current.section = std::string(value);
        } else if (EqualsAscii(key, "Warning")) {
            current.warning = std::string(value);
        } else if (EqualsAscii(key, "Default")) {
            // Nothing is ticked until the user ticks it.
        } else if (EqualsAscii(key, "DetectOS")) {
            const size_t bar = value.find('|');
            // Exactly one '|' is allowed. Either side may be empty and is then not parsed: "6.1|"
            // gives min "6.1" and max "".
            if (bar == std::string_view::npos || value.find('|', bar + 1) != std::string_view::npos)
                return Break(line, "DetectOS is no min|max: " + what);
            current.hasDetectOs = true;
            current.detectOsMin = std::string(TrimView(value.substr(0, bar)));
            current.detectOsMax = std::string(TrimView(value.substr(bar + 1)));
            for (const std::string& v : {current.detectOsMin, current.detectOsMax})
                if (!v.empty() && !ParseOsVersion(v)) return Break(line, "DetectOS is no version: " + what);
        } else if (EqualsAscii(key, "SpecialDetect")) {
            // SpecialDetect may appear more than once; each accepted one is appended.
            if (!SpecialDetectKnown(std::string(value))) return Break(line, "an unknown SpecialDetect: " + what);
            current.specialDetects.emplace_back(value);
        } else if (NumberedKey(key, "DetectFile", true)) {
            const std::string path(value);
            if (std::string p = PathProblem(path); !p.empty()) return Break(line, p);
            current.detectFiles.push_back(path);
        } else if (NumberedKey(key, "Detect", true)) {
            std::string full = FullKey(value);
            if (full.empty()) return Break(line, "not a registry key: " + what);
            current.detectKeys.push_back(std::move(full));
        } else if (int n = NumberedKey(key, "FileKey", false)) {
            FileKey fk;
            fk.number = n;
            std::vector<std::string> parts = Split(value, '|');
            // For example, "%WIN%\Temp|*.log;*.tmp|RECURSE" has three parts: folder, patterns and
            // flag.
            if (parts.size() > 3) return Break(line, "a FileKey of more than three parts: " + what);
            fk.folder = parts[0];
            while (fk.folder.size() > 3 && (fk.folder.back() == '\\' || fk.folder.back() == '/')) fk.folder.pop_back();
            if (std::string p = PathProblem(fk.folder); !p.empty()) return Break(line, p);
            fk.patterns = parts.size() > 1 ? PatternList(parts[1]) : std::vector<std::string>{};
            // A FileKey without patterns means every file, as "*".
            if (fk.patterns.empty()) fk.patterns.push_back("*");
            if (std::string p = PatternsProblem(fk.patterns); !p.empty()) return Break(line, p);
            if (parts.size() == 3) {
                if (EqualsAscii(parts[2], "RECURSE"))
                    fk.flag = FileKeyFlag::Recurse;
                else if (EqualsAscii(parts[2], "REMOVESELF"))
                    fk.flag = FileKeyFlag::RemoveSelf;
                else
                    return Break(line, "an unknown FileKey flag: " + what);
            }
            current.fileKeys.push_back(std::move(fk));
        } else if (int n = NumberedKey(key, "RegKey", false)) {
            RegKey rk;
            rk.number = n;
            // Only the first '|' splits: everything after it, further bars included, is the value
            // name. "HKCU\X|" sets hasValue with an empty value name.
            const size_t bar = value.find('|');
            rk.key = FullKey(value.substr(0, bar));
            if (rk.key.empty()) return Break(line, "not a registry key below a root: " + what);
            if (bar != std::string_view::npos) {
                rk.hasValue = true;
                rk.value = std::string(value.substr(bar + 1));
            }
            if (HasControlCharacter(rk.key) || HasControlCharacter(rk.value))
                return Break(line, "a control character in " + what);
            current.regKeys.push_back(std::move(rk));
        } else if (NumberedKey(key, "ExcludeKey", false)) {
            ExcludeKey ex;
            std::vector<std::string> parts = Split(value, '|');
            // Split always gives at least one part, so parts[0] exists even for an empty value.
            if (EqualsAscii(parts[0], "REG")) {
                ex.kind = ExcludeKind::Registry;
                if (parts.size() > 3) return Break(line, "an ExcludeKey of too many parts: " + what);
                // With no key part, FullKey("") gives "" and the entry breaks below.
                ex.key = FullKey(parts.size() > 1 ? parts[1] : std::string());
                if (ex.key.empty()) return Break(line, "not a registry key below a root: " + what);
                // A value given after the key keeps the key all the same: the whole key is what is kept.
            } else if (EqualsAscii(parts[0], "FILE") || EqualsAscii(parts[0], "PATH")) {
                ex.kind = EqualsAscii(parts[0], "FILE") ? ExcludeKind::File : ExcludeKind::Path;
                if (parts.size() < 2 || parts.size() > 3)
                    return Break(line, "an ExcludeKey of too many parts: " + what);
                ex.folder = parts[1];
                while (ex.folder.size() > 3 && (ex.folder.back() == '\\' || ex.folder.back() == '/'))
                    ex.folder.pop_back();
                // "FILE|%APPDATA%\X\keep.ini" becomes folder "%APPDATA%\X" and pattern "keep.ini",
                // as if it had been written in three parts.
                if (ex.kind == ExcludeKind::File && parts.size() == 2) {
                    // FILE|folder\name: the name is the last part of the path.
                    const size_t cut = ex.folder.find_last_of("\\/");
                    if (cut == std::string::npos) return Break(line, "an ExcludeKey without a file: " + what);
                    parts.push_back(ex.folder.substr(cut + 1));
                    ex.folder.resize(cut);
                }
                if (std::string p = PathProblem(ex.folder); !p.empty()) return Break(line, p);
                ex.patterns = parts.size() == 3 ? PatternList(parts[2]) : std::vector<std::string>{};
                // FILE must end with exactly one pattern; a PATH given in two parts keeps an empty
                // pattern list.
                if (ex.kind == ExcludeKind::File && ex.patterns.size() != 1)
                    return Break(line, "an ExcludeKey FILE names one file: " + what);
                if (std::string p = PatternsProblem(ex.patterns); !p.empty()) return Break(line, p);
            } else {
                return Break(line, "an ExcludeKey of unknown kind: " + what);
            }
            current.excludes.push_back(std::move(ex));
        } else {
            return Break(line, "an unknown key: " + what);
        }
    }
};

}  // namespace

std::optional<std::pair<int, int>> ParseOsVersion(const std::string& text) {
    const std::string t = Trim(text);
    const size_t dot = t.find('.');
    const std::string major = t.substr(0, dot);
    std::string minor = dot == std::string::npos ? "0" : t.substr(dot + 1);
    // A build number after the minor version ("10.0.19041") says nothing the kernel's two numbers do not.
    if (const size_t build = minor.find('.'); build != std::string::npos) {
        if (minor.find_first_not_of("0123456789", build + 1) != std::string::npos || build + 1 == minor.size())
            return std::nullopt;
        minor.resize(build);
    }
    auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    // At most five digits per number keeps std::stoi from overflowing, and the digit check means
    // it cannot throw.
    if (!digits(major) || !digits(minor)) return std::nullopt;
    return std::make_pair(std::stoi(major), std::stoi(minor));
}

// Lines are counted from 1, blank and ';' comment lines included, so problem line numbers match
// the file. A last line without '\n' is still read.
RuleDatabase ParseRules(std::string_view bytes) {
    const std::string text = DecodeText(bytes);
    Reader reader;
    int line = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        ++line;
        const std::string_view raw = std::string_view(text).substr(from, end - from);
        from = end + 1;
        const std::string_view l = TrimView(raw);
        if (l.empty() || l.front() == ';') continue;
        if (l.front() == '[')
            reader.Header(line, l);
        else
            reader.Key(line, l);
    }
    reader.Finish();
    // Marked loaded even when problems were recorded or no entry was taken.
    reader.db.loaded = true;
    return std::move(reader.db);
}

RuleDatabase ReadRuleFile(const std::string& path) {
    RuleDatabase db;
    db.path = path;
    // The public file is under 2 MB; something thirty times that size is no such database, and is not read
    // into memory whole.
    DWORD error = 0;
    // The size is checked before reading. If the attributes cannot be had, reading is tried anyway
    // and its own error is reported.
    if (auto attrs = QueryAttributes(ApiPath(path), &error);
        attrs && ((static_cast<uint64_t>(attrs->nFileSizeHigh) << 32) | attrs->nFileSizeLow) > kRuleFileLimit) {
        db.problems.push_back({0, "", "the file is larger than " + std::to_string(kRuleFileLimit >> 20) + " MB"});
        return db;
    }
    auto bytes = ReadWholeFile(path, &error);
    if (!bytes) {
        // A missing file is no problem: the database comes back empty with no problem listed.
        if (!IsMissingError(error)) db.problems.push_back({0, "", SystemErrorText(error)});
    } else {
        db = ParseRules(*bytes);
    }
    // ParseRules returns a fresh database that replaces the whole struct, so the path must be set
    // again.
    db.path = path;
    return db;
}

std::string RuleCategory(const Rule& rule) {
    // An explicit Section overrides the code. A code missing from the table, including an entry
    // without LangSecRef, falls under "Other".
    if (!rule.section.empty()) return rule.section;
    static const std::map<int, const char*> kNames = {
        {3001, "Internet Explorer"},
        {3005, "Microsoft Edge (legacy)"},
        {3006, "Microsoft Edge"},
        {3021, "Applications"},
        {3022, "Internet"},
        {3023, "Multimedia"},
        {3024, "Utilities"},
        {3025, "Windows"},
        {3026, "Firefox"},
        {3027, "Opera"},
        {3028, "Safari"},
        {3029, "Google Chrome"},
        {3030, "Thunderbird"},
        {3031, "Windows Store"},
        {3033, "Vivaldi"},
        {3034, "Brave"},
        {3035, "Opera GX"},
        {3036, "Spotify"},
        {3039, "Arc"},
        {3040, "iTunes"},
        {3042, "WhatsApp"},
    };
    auto it = kNames.find(rule.langSecRef);
    return it == kNames.end() ? "Other" : it->second;
}

std::string RuleDisplayName(const Rule& rule) {
    std::string name = rule.name;
    // One trailing " *" is dropped before trimming: "Firefox *" gives "Firefox".
    if (name.size() > 2 && name.compare(name.size() - 2, 2, " *") == 0) name.resize(name.size() - 2);
    return Trim(name);
}

}  // namespace vl
