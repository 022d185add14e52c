#pragma once
// Page 3, the Netscape histories (the Tools pop-up shows it; no link does).
#include "ui/pages/BoxArray.h"
#include "ui/pages/Page.h"

namespace vl {

class NetscapePage : public Page {
public:
    static constexpr int kIndex = 3;
    static constexpr int kBoxes = 6;
    enum : int {
        kIdFrame3 = FirstId(kIndex),
        kIdNetScape,  // chkNetScape 0 .. 5
    };

    NetscapePage();

    void ApplyTexts() override;
    void ShowSettings() override;
    void OnCommand(int id, int code) override;

protected:
    void CreateControls() override;

private:
    BoxArray boxes_;
};

}  // namespace vl
