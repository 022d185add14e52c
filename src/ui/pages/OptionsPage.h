#pragma once
// Page 6, the options: start-up and scheduling; the language, and the settings' export and import.
#include <functional>
#include <memory>
#include <string>

#include "ui/pages/BoxArray.h"
#include "ui/pages/Page.h"

namespace vl {

class OptionsPage : public Page {
public:
    static constexpr int kIndex = 6;
    enum : int {
        kIdFrameStartup = FirstId(kIndex),
        kIdStartup,  // chkStartup 0 .. 3
        kIdFrameScheduling = kIdStartup + 4,
        kIdScheduling,                   // chkScheduling
        kIdOptScheduling,                // optScheduling 0 .. 2
        kIdTime = kIdOptScheduling + 3,  // DTPTime
        kIdMinutes,                      // txtminutes
        kIdUpDown,                       // VSUpDown
        kIdLbl3,
        kIdFrameSettings,
        kIdLanguageLabel,
        kIdLanguage,                   // one option per language
        kIdLanguageNote = kIdLanguage + 4,
        kIdStoreNote,
        kIdExport,
        kIdImport,
    };
    static constexpr int kMinMinutes = 1, kMaxMinutes = 60;

    OptionsPage();
    ~OptionsPage() override;

    void ApplyTexts() override;
    void ShowSettings() override;
    // Before the settings are saved: a number out of range in the minutes box gives way, without a
    // message, to the interval the box had before it was typed.
    void CommitMinutes();
    void OnCommand(int id, int code) override;
    LRESULT OnNotify(const NMHDR& header) override;

    // Set by the main window: saving every setting to the store, and showing the store's settings again.
    std::function<void()> saveAll, reloadAll;

protected:
    void CreateControls() override;

private:
    class MinutesBox;
    void SchedulingClicked();
    void OptionClicked(int index);
    void EnableScheduling();
    int ChosenOption() const;
    // The minutes box's text, as a number (0 for none).
    int Minutes() const;
    void SetMinutes(int minutes);
    // Leaving the minutes box: a number out of range is refused and the focus stays.
    void ValidateMinutes();
    void MinutesKey(UINT key);
    void MinutesTyped();
    bool MinutesInRange() const;
    // The interval as the current edit of the box found it.
    void BeginMinutesEdit();
    void ExportSettingsFile();
    void ImportSettingsFile();

    BoxArray startup_;
    std::unique_ptr<MinutesBox> minutes_;
    std::string minutesBefore_;
};

}  // namespace vl
