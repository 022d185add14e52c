#include "platform/RecycleBin.h"

#include <shellapi.h>

#include "platform/Text.h"

namespace vl {

HRESULT EmptyRecycleBins(HWND owner, const std::string& rootPath, DWORD flags) {
    std::wstring root = Widen(rootPath);
    return SHEmptyRecycleBinW(owner, root.empty() ? nullptr : root.c_str(), flags);
}

}  // namespace vl
