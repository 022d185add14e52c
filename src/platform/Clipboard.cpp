#include "platform/Clipboard.h"

namespace vl {

bool EmptyClipboardContents(HWND owner) {
    if (!OpenClipboard(owner)) return false;
    bool emptied = EmptyClipboard() != FALSE;
    CloseClipboard();
    return emptied;
}

}  // namespace vl
