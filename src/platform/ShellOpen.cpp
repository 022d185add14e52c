#include "platform/ShellOpen.h"

#include <shellapi.h>

#include "platform/Text.h"

namespace vl {

namespace {
DocumentOpener gOpener;
}  // namespace

void OpenDocument(HWND owner, const std::string& path, int show) {
    if (gOpener) {
        gOpener(owner, path, show);
        return;
    }
    ShellExecuteW(owner, L"open", Widen(path).c_str(), nullptr, nullptr, show);
}

void SetDocumentOpener(DocumentOpener opener) { gOpener = std::move(opener); }

}  // namespace vl
