#include "core/CleaningLog.h"

#include "core/RunState.h"
#include "platform/LocalTime.h"

namespace vl {

RunState& Run() {
    static RunState state;
    return state;
}

std::string EscapeRowText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    const char* hex = "0123456789ABCDEF";
                    out += "\\x";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string ConsoleRowLine(const LogRow& row) {
    return EscapeRowText(row.task) + "\t" + EscapeRowText(row.status) + "\r\n";
}

void CleaningLog::Append(LogRow row) {
    rows_.push_back(std::move(row));
    if (onAppend) onAppend(rows_.back());
}

void CleaningLog::Clear() {
    rows_.clear();
    if (onClear) onClear();
}

CleaningLog& TheLog() {
    static CleaningLog log;
    return log;
}

void AddLogRow(const std::string& task, const std::string& status) {
    try {
        TheLog().Append({task, status});
    } catch (...) {
        // A row that cannot be added is lost, never the run.
    }
}

std::string TimeStamp() { return LocalNowText(DateForm::Long, " @ "); }

}  // namespace vl
