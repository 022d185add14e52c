#pragma once
// The small splash window shown while the main window loads.
#include <windows.h>

namespace vl {

class LoadingScreen {
  public:
    ~LoadingScreen() { Unload(); }
    void Show(HINSTANCE instance);
    void Unload();
    HWND hwnd() const { return hwnd_; }

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace vl
