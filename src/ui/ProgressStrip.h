#pragma once
// The strip whose three blocks travel to and fro while a run started from the start button lasts.
#include <windows.h>

#include "ui/Wnd.h"

namespace vl {

class ProgressStrip : public Wnd {
public:
    HWND Create(HWND parent, int id, const Place& at);
    // Back to the start (position 4), shown, and moving one step every 100 ms; Tick() is one step.
    void Start();
    void Stop();
    void Tick();
    int position() const { return position_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc);
    int position_ = 4;
    int step_ = 0;
    int drawnAt_ = -1;
};

}  // namespace vl
