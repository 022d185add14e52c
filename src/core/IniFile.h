#pragma once
// The settings as an INI text: "[Section]" lines and "Name=value" lines below them. Everything else in the
// file (comments, blank lines, lines of other programs) is kept as it stands when a value is changed, and a
// value that is not text is never rewritten.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class IniFile {
public:
    // The text of a file's bytes: UTF-8 (with or without its byte-order mark) or UTF-16 with its mark, as
    // Notepad saves it.
    static IniFile Parse(std::string_view bytes);
    // The bytes to store, in the encoding the file was read in (UTF-8 without a mark for a new file).
    std::string Bytes() const;

    struct Entry {
        std::string section, name, value;
        bool readable = true;
    };
    // The value of `name` in `section` (both without regard to case); nullopt when there is none. A value
    // that is no text (bytes that are not UTF-8, a control character, a quote that is not closed) is
    // returned with `readable` false.
    std::optional<Entry> Find(std::string_view section, std::string_view name) const;
    // Every value, in the file's order.
    std::vector<Entry> Entries() const;
    // Changes or adds a value. False for a section or name the format cannot hold (empty, a bracket, an
    // equals sign, a line break) or a value with a line break or NUL.
    bool Set(std::string_view section, std::string_view name, std::string_view value);

private:
    enum class Encoding { Utf8, Utf8Mark, Utf16Mark };
    Encoding encoding_ = Encoding::Utf8;
    std::vector<std::string> lines_;

    // Where each value and each section's end are, so a section of thousands of values is not walked per
    // value. Keys are the names in capitals; the first line of a name counts, as Windows reads it.
    void BuildIndex() const;
    mutable bool indexed_ = false;
    mutable std::map<std::string, size_t> valueLines_;   // "SECTION\nNAME" -> its line
    mutable std::map<std::string, size_t> sectionEnds_;  // "SECTION" -> after its first block's last line
};

}  // namespace vl
