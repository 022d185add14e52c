#pragma once
// Page 0, the main page: the cleaning log with its progress strip and its save and clear buttons.
#include "ui/LogListView.h"
#include "ui/ProgressStrip.h"
#include "ui/pages/Page.h"

namespace vl {

class MainPage : public Page {
public:
    static constexpr int kIndex = 0;
    enum : int {
        kIdLog = FirstId(kIndex),  // LstLog
        kIdProgress,
        kIdLabel4,
        kIdSaveLog,
        kIdClearLog,
        kIdLabel2,  // the introduction
        kIdNeverDelete,  // adds the selected row's path or key to the never-touch list
    };

    MainPage() : Page(kIndex) {}

    // The log's column headers (the captions come with the frame's).
    void ApplyTexts() override;
    void OnCommand(int id, int code) override;
    LRESULT OnNotify(const NMHDR& header) override;

    LogListView& log() { return log_; }
    const LogListView& log() const { return log_; }
    ProgressStrip& progress() { return progress_; }
    const ProgressStrip& progress() const { return progress_; }
    // The save and clear buttons are hidden while a run lasts.
    void ShowLogButtons(bool show);

protected:
    void CreateControls() override;

private:
    LogListView log_;
    ProgressStrip progress_;
};

}  // namespace vl
