#pragma once
// What the rules need of this computer: the folders their variables stand for, detection, the guard on the
// folders they reach, and the run step.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/Rules.h"

namespace vl {

struct Cleaning;

// The folders behind %AppData% and the others, taken once. A variable may stand for more than one folder
// (%ProgramFiles%: the 64-bit and the 32-bit one); an empty list means it has no folder on this computer.
struct RuleVariables {
    std::map<std::string, std::vector<std::string>> folders;  // upper-case name without '%' -> folders
    std::string localAppData;                                 // where VirtualStore lives
    std::pair<int, int> osVersion = {0, 0};                   // the kernel's major and minor version
};
RuleVariables CurrentRuleVariables();

// Whether every %Name% in text is one of the variables; the first unknown one in `unknown`.
bool RuleVariablesKnown(const std::string& text, std::string* unknown = nullptr);
bool SpecialDetectKnown(const std::string& name);
std::optional<std::pair<int, int>> ParseOsVersion(const std::string& text);

// A path with its variables replaced, one per folder they stand for; `fromProgramFiles` marks a path reached
// through %ProgramFiles% or %CommonProgramFiles%, whose VirtualStore copy is cleaned too. Empty, with
// `problem` set, when a variable has no folder here.
struct ExpandedPath {
    std::string path;
    bool fromProgramFiles = false;
};
std::vector<ExpandedPath> ExpandRulePath(const std::string& text, const RuleVariables& vars, std::string* problem);
// The VirtualStore copy of a path below Program Files: "<LocalAppData>\VirtualStore\Program Files\...".
std::string VirtualStorePath(const std::string& path, const RuleVariables& vars);

// '*' and '?' against a name, without regard to case; "*.*" is every name.
bool RuleWildcardMatch(std::wstring_view pattern, std::wstring_view name);
// Every existing folder a path with wildcards in its folder names reaches; links are never followed on the
// way. A path without wildcards comes back as it is, whether it exists or not.
std::vector<std::string> ExpandFolderWildcards(const std::string& path);

// Detection: any Detect or DetectFile (or SpecialDetect) matches, or the entry has none; DetectOS must hold.
bool RuleDetected(const Rule& rule, const RuleVariables& vars);

// Why a folder may not be cleaned by a rule (a language key), or nullptr. A drive root, the Windows or
// program folders, a profile root or the profiles folder, the user's own shell folders, and every folder
// that holds one of them.
const char* RuleGuardProblem(const std::string& folder, const RuleVariables& vars);

// The run step: every ticked entry of TheRuleDatabase() that is detected, in file order. Stops between entries.
void RunSelectedRules(const Cleaning& run);
// One entry, detected or not (tests; the step checks detection first).
void RunRule(const Cleaning& run, const Rule& rule, const RuleVariables& vars);

}  // namespace vl
