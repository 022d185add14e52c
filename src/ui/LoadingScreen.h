#pragma once
// The small splash window shown while the main window loads.
#include <windows.h>

#include "ui/Wnd.h"

namespace vl {

class LoadingScreen : public Wnd {
public:
    void Show();
    void Unload() { Destroy(); }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace vl
