// The database the program read, which entries are ticked, and where the ticks are kept.
#include <windows.h>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "rules/Rules.h"

namespace vl {

namespace {
bool gProblemsReported = false;
}

std::string RuleFilePath() { return JoinPath(ExeFolder(), "winapp2.ini"); }

RuleDatabase& TheRuleDatabase() {
    static RuleDatabase db;
    return db;
}

void LoadRuleDatabase() {
    TheRuleDatabase() = ReadRuleFile(RuleFilePath());
    gProblemsReported = false;
}

void ReportRuleProblems() { ReportRuleProblems(TheLog()); }

void ReportRuleProblems(CleaningLog& log) {
    if (gProblemsReported) return;
    gProblemsReported = true;
    const RuleDatabase& db = TheRuleDatabase();
    std::string prefix = LangText("KESH_RuFile");
    if (prefix.empty()) prefix = "winapp2.ini";
    for (const RuleProblem& p : db.problems) {
        std::string task = prefix;
        if (p.line) task += ", line " + std::to_string(p.line);
        if (!p.entry.empty()) task += ": [" + p.entry + "]";
        std::string status = LangText("KESH_RuBroken");
        if (status.empty()) status = "Not loaded: ";
        log.AddFailure(task, status + p.what);
    }
}

bool RuleSelection::Ticked(const std::string& name) const {
    auto it = ticks_.find(ToUpperSystem(name));
    return it != ticks_.end() && it->second.second;
}

void RuleSelection::SetTicked(const std::string& name, bool ticked) { ticks_[ToUpperSystem(name)] = {name, ticked}; }

size_t RuleSelection::TickedCount() const {
    size_t n = 0;
    for (const auto& [key, tick] : ticks_) n += tick.second ? 1 : 0;
    return n;
}

RuleSelection& TheRuleSelection() {
    static RuleSelection selection;
    return selection;
}

void LoadRuleSettings() {
    RuleSelection& selection = TheRuleSelection();
    selection.Clear();
    // One section, read in one pass from whichever store holds the settings: thousands of entries cost one walk.
    for (const auto& [name, value] : ReadSettingsSection(kApplications)) selection.SetTicked(name, Trim(value) == "1");
}

void SaveRuleSettings() {
    // A preview stores nothing.
    if (TheSettings().storesNothing) return;
    SettingsWriteBatch batch;  // a settings file is written once for all the ticks
    for (const auto& [upper, tick] : TheRuleSelection().All())
        SaveSetting(kApplications, tick.first, tick.second ? "1" : "0");
}

}  // namespace vl
