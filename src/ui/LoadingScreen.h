#pragma once
// frmloading: the splash window shown while the main window loads. The blue panel carries the program's
// name in Georgia with its grey shadow, a separating line and a progress strip that moves whenever the
// load yields.
#include <windows.h>

#include "platform/Handles.h"
#include "ui/ProgressStrip.h"
#include "ui/Wnd.h"

namespace vl {

class LoadingScreen : public Wnd {
public:
    ~LoadingScreen() override;
    // Shows it centred on the screen, not modally.
    void Show();
    void Unload() { Destroy(); }

    // The splash never outlives a load that forgot to close it: after this long it closes itself.
    static constexpr UINT_PTR kCloseTimer = 1;
    static constexpr UINT kCloseAfterMs = 7000;
    // Inner size in twips.
    static constexpr int kWidthTwips = 7155, kHeightTwips = 3435;

    const ProgressStrip& strip() const { return strip_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc);
    int Twips(int twips) const;
    ProgressStrip strip_;
    UniqueFont titleFont_;
    UniqueFont textFont_;
};

}  // namespace vl
