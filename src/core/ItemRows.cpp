/*
 * Tracks one cleaning item's outcome for its closing row. At construction it notes the log's
 * failure count and the removal sink's count and byte total. Close takes the differences from
 * those values to choose between the done row and a partly-failed row, so the object must be built
 * when the item starts.
 */
#include "core/ItemRows.h"

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"

namespace vl {

namespace {
std::string ReplaceFirst(std::string text, const std::string& mark, const std::string& with) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), with);
    return text;
}
}  // namespace

std::string PartlyFailedText(int64_t removed, int64_t bytes, size_t failures) {
    std::string text = LangText("KESH_ItemFailed");
    // A language without this entry gets the English text. Each mark is replaced only once, at its
    // first occurrence.
    if (text.empty()) text = "Partly failed: %1 removed; rows that failed: %2";
    text = ReplaceFirst(text, "%1", TallyText(removed, bytes));
    return ReplaceFirst(text, "%2", std::to_string(failures));
}

ItemRows::ItemRows(CleaningLog& log, RemovalSink& removals)
    : log_(log),
      removals_(removals),
      failures_(log.FailureCount()),
      removed_(removals.Count()),
      bytes_(removals.Bytes()) {}
ItemRows::ItemRows(const Cleaning& run) : ItemRows(run.log, run.removals) {}

size_t ItemRows::Failures() const { return log_.FailureCount() - failures_; }

void ItemRows::Close(const std::string& object, const std::string& doneTask, const std::string& doneStatus) const {
    const size_t failed = Failures();
    // A clean item hands its done row to the removal sink rather than to the log.
    if (failed == 0) return removals_.Done(doneTask, doneStatus);
    if (removals_.Preview()) return;
    // The removal tally is the change since construction: a count of 10 at the start and 13 now
    // gives 3 removed.
    log_.AddFailure(object, PartlyFailedText(removals_.Count() - removed_, removals_.Bytes() - bytes_, failed));
}

void ItemRows::CloseCleared(const std::string& object) const {
    Close(object, object + LangText("KESH_Stat4"), TimeStamp());
}

}  // namespace vl
