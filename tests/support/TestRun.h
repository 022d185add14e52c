#pragma once
// A run of a test's own: its settings, log, state and removal sink, handed to the cleaners as the run they
// work for. Nothing of the process is bound or reset; each test has its own.
#include <cstdint>
#include <string>

#include "core/Cleaning.h"

namespace vt {

namespace detail {
// Made before the run that refers to them.
struct TestRunParts {
    explicit TestRunParts(bool preview) : removals_(log_, state_, preview) {}
    vl::Settings settings_;
    vl::CleaningLog log_;
    vl::RunState state_;
    vl::RemovalSink removals_;
};
}  // namespace detail

class TestRun : private detail::TestRunParts, public vl::Cleaning {
public:
    explicit TestRun(bool preview = false) : TestRunParts(preview), Cleaning{settings_, log_, state_, removals_} {}
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    // Counts afresh, as the next run would; the rows stay.
    void NewTally(bool preview = false) { removals_ = vl::RemovalSink(log_, state_, preview); }
    // Whether a row's task holds `taskPart`.
    bool HasRow(const std::string& taskPart) const {
        for (const vl::LogRow& r : log_.Rows())
            if (r.task.find(taskPart) != std::string::npos) return true;
        return false;
    }
    // The rows as text, for a failing expectation's message.
    std::string RowsText() const {
        std::string out;
        for (const vl::LogRow& r : log_.Rows()) out += "[" + r.task + " | " + r.status + "]\n";
        return out;
    }
};

// Registry keys and values the sink counted as gone.
inline int64_t KeysRemoved(const vl::RemovalSink& sink) {
    return sink.KindCount(vl::RemovalKind::RegistryKey) + sink.KindCount(vl::RemovalKind::RegistryValue);
}

}  // namespace vt
