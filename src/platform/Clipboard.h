#pragma once
// The system clipboard.
#include <windows.h>

namespace vl {

// Opens the clipboard for `owner` (may be null), empties it and closes it again.
// False when the clipboard could not be opened or emptied (another program holds it).
[[nodiscard]] bool EmptyClipboardContents(HWND owner);
// Whether anything is on the clipboard; asks without opening it.
bool ClipboardHasContents();

}  // namespace vl
