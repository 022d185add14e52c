#pragma once
// Page 1, the Windows histories: the ten Windows cleaning items and their select buttons.
#include "ui/pages/BoxArray.h"
#include "ui/pages/Page.h"

namespace vl {

class WindowsHistoriesPage : public Page {
public:
    static constexpr int kIndex = 1;
    static constexpr int kBoxes = 10;
    enum : int {
        kIdFrame1 = FirstId(kIndex),
        kIdSelectAll,
        kIdDeselect,
        kIdCleanSettings,  // chkCleanSettings 0 .. 9
    };

    WindowsHistoriesPage();

    void ApplyTexts() override;
    void ShowSettings() override;
    void OnCommand(int id, int code) override;

protected:
    void CreateControls() override;

private:
    BoxArray boxes_;
};

}  // namespace vl
