#include "platform/Clipboard.h"

namespace vl {

bool EmptyClipboardContents(HWND owner) {
    if (!OpenClipboard(owner)) return false;
    bool emptied = EmptyClipboard() != FALSE;
    CloseClipboard();
    return emptied;
}

bool ClipboardHasContents() { return CountClipboardFormats() > 0; }

}  // namespace vl
