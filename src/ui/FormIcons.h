#pragma once
// The program's icon on a window: its title bar, its task-bar button and Alt+Tab.
#include <windows.h>

namespace vl {

// Sets the window's large and small icons from the icon resource `name` of `module` (the program's own
// when null). With `alsoTopOwner`, the window at the top of its owner chain gets them as well. A
// resource that cannot be loaded leaves the icons the windows have.
void SetFormIcons(HWND hwnd, const wchar_t* name = L"AAA", bool alsoTopOwner = true, HMODULE module = nullptr);

}  // namespace vl
