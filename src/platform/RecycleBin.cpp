#include "platform/RecycleBin.h"

#include <shellapi.h>

#include "platform/Text.h"

namespace vl {

HRESULT EmptyRecycleBins(HWND owner, const std::string& rootPath, DWORD flags) {
    std::wstring root = Widen(rootPath);
    return SHEmptyRecycleBinW(owner, root.empty() ? nullptr : root.c_str(), flags);
}

bool QueryRecycleBins(const std::string& rootPath, int64_t& items, int64_t& bytes) {
    std::wstring root = Widen(rootPath);
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    if (FAILED(SHQueryRecycleBinW(root.empty() ? nullptr : root.c_str(), &info))) return false;
    items = info.i64NumItems;
    bytes = info.i64Size;
    return true;
}

}  // namespace vl
