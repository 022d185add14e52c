#pragma once
// The closing row of one cleaning item. It claims success only when no row of the item failed; otherwise it is
// a failure row of its own that tells how much of the item went and how many of its rows failed. Every
// cleaner ends its item through this, so none can claim more than it did.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

class CleaningLog;
class RemovalSink;
struct Cleaning;

class ItemRows {
public:
    // Notes the log's failures and the run's removals so far: what follows belongs to the item.
    explicit ItemRows(const Cleaning& run);

    // Failed rows since the item began.
    size_t Failures() const;

    // Nothing failed: the done row (`doneTask`, `doneStatus`), which a preview does not show. Something failed:
    // a failure row, task `object`, status "Partly failed: 3 items, 1.5 KB removed; rows that failed: 2". A preview has
    // its failures in its rows already and its tally in the run's summary, and adds no row either way.
    void Close(const std::string& object, const std::string& doneTask, const std::string& doneStatus) const;
    // The usual closing row: "<object> cleared" with the time.
    void CloseCleared(const std::string& object) const;

private:
    ItemRows(CleaningLog& log, RemovalSink& removals);
    CleaningLog& log_;
    RemovalSink& removals_;
    size_t failures_;
    int64_t removed_;
    int64_t bytes_;
};

// "Partly failed: <tally> removed; rows that failed: <n>".
std::string PartlyFailedText(int64_t removed, int64_t bytes, size_t failures);

}  // namespace vl
