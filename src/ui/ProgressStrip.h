#pragma once
// The strip whose three blocks travel to and fro while a run started from the start button lasts.
#include <windows.h>

namespace vl {

class ProgressStrip {
  public:
    HWND Create(HWND parent, int id, int x, int y, int width, int height);
    HWND hwnd() const { return hwnd_; }
    // Back to the start (position 4) and shown; Tick() moves the blocks one step.
    void Start();
    void Stop();
    void Tick();
    int position() const { return position_; }

  private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Paint(HDC dc);
    HWND hwnd_ = nullptr;
    int position_ = 4;
    int step_ = 0;
    int drawnAt_ = -1;
};

}  // namespace vl
