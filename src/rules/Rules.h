#pragma once
// Application rules: entries in the winapp2.ini format, each naming what one program leaves behind.
//
//   [Name *]                       an entry; the name is its identity (settings, rows)
//   LangSecRef=3021 | Section=Text the category
//   Detect[N]=KEY                  the program is there when the registry key exists
//   DetectFile[N]=path             ... when the file or folder exists ('*' may stand in the last part)
//   DetectOS=min|max               the Windows kernel version must lie in between (either side may be empty)
//   SpecialDetect=DET_CHROME|DET_MOZILLA|DET_THUNDERBIRD|DET_OPERA
//   Warning=text                   shown when the user ticks the entry
//   Default=True|False             ignored: nothing is ticked by default
//   FileKeyN=folder|pat[;pat]|RECURSE|REMOVESELF   files to erase
//   RegKeyN=KEY[|Value]            a key with all below it, or one value
//   ExcludeKeyN=FILE|folder\|name  PATH|folder\|pat[;pat]  REG|KEY     what the entry keeps
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class CleaningLog;

enum class FileKeyFlag { None, Recurse, RemoveSelf };

struct FileKey {
    int number = 0;
    std::string folder;                 // as written, variables unexpanded
    std::vector<std::string> patterns;  // never empty: no pattern means "*"
    FileKeyFlag flag = FileKeyFlag::None;
};

struct RegKey {
    int number = 0;
    std::string key;  // "HKEY_CURRENT_USER\..." (short roots written out)
    bool hasValue = false;
    std::string value;  // the value's name when hasValue ("" is the key's unnamed value)
};

enum class ExcludeKind { File, Path, Registry };

struct ExcludeKey {
    ExcludeKind kind = ExcludeKind::Path;
    std::string folder;                 // File, Path: the folder, variables unexpanded
    std::vector<std::string> patterns;  // File: the one name; Path: the patterns (empty: everything there)
    std::string key;                    // Registry: the key written out in full
};

struct Rule {
    std::string name;  // the header between the brackets, as written
    int line = 0;      // of the header
    int langSecRef = 0;
    std::string section;  // Section=, when the entry names its category itself
    std::vector<std::string> detectKeys;
    std::vector<std::string> detectFiles;
    bool hasDetectOs = false;
    std::string detectOsMin, detectOsMax;
    std::vector<std::string> specialDetects;
    std::string warning;
    std::vector<FileKey> fileKeys;
    std::vector<RegKey> regKeys;
    std::vector<ExcludeKey> excludes;
};

// A part of the file that could not be read: that entry (all of it) is left out, the rest loads.
struct RuleProblem {
    int line = 0;
    std::string entry;  // the entry's name, "" when no entry could be told
    std::string what;   // what was wrong, for the row
};

struct RuleDatabase {
    std::vector<Rule> rules;  // in file order
    std::vector<RuleProblem> problems;
    bool loaded = false;  // a file was there and could be read
    std::string path;
};

// Longest value taken; a longer one makes its entry unreadable rather than being cut.
inline constexpr size_t kRuleValueLimit = 32767;
// A file larger than this is not read.
inline constexpr uint64_t kRuleFileLimit = 64ull << 20;
// A pattern with this many wildcards or more is refused: matching it could take very long.
inline constexpr int kRuleWildcardLimit = 10;

// Reads a whole file's bytes (UTF-8 with or without its mark, UTF-16 with its mark, CR LF or LF) in one pass.
RuleDatabase ParseRules(std::string_view bytes);
// The file beside the program; a missing file is an empty database without problems.
RuleDatabase ReadRuleFile(const std::string& path);

// The category a rule is shown under: its Section text, or the name of its LangSecRef code ("Other").
std::string RuleCategory(const Rule& rule);
// "VLC Media Player *" -> "VLC Media Player": how rows name an entry.
std::string RuleDisplayName(const Rule& rule);

// The file the program reads: winapp2.ini in the program folder.
std::string RuleFilePath();
// The database read at start (or by the first run of a process without a window).
RuleDatabase& TheRuleDatabase();
// Reads the file again into TheRuleDatabase(); the problems are reported by the next ReportRuleProblems.
void LoadRuleDatabase();
// One row per problem of the file read last, once per reading.
void ReportRuleProblems();
// The same into a run's log.
void ReportRuleProblems(CleaningLog& log);

// Which entries are ticked, by name (compared without regard to case, as registry value names are).
class RuleSelection {
public:
    bool Ticked(const std::string& name) const;
    void SetTicked(const std::string& name, bool ticked);
    void Clear() { ticks_.clear(); }
    size_t TickedCount() const;
    const std::map<std::string, std::pair<std::string, bool>>& All() const { return ticks_; }

private:
    std::map<std::string, std::pair<std::string, bool>> ticks_;  // upper-cased name -> (name, ticked)
};
RuleSelection& TheRuleSelection();
// HKCU\Software\Velloran\Applications: one REG_SZ "1"/"0" per entry, named as its header.
inline constexpr const char* kApplications = "Applications";
void LoadRuleSettings();
void SaveRuleSettings();

}  // namespace vl
