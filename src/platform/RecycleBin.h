#pragma once
// The shell's recycle bins.
#include <windows.h>

#include <cstdint>
#include <string>

namespace vl {

// Empties the recycle bin of the drive of `rootPath`, or the bins of all drives when it is empty.
// `flags` are the SHERB_* bits. Returns the shell's result.
HRESULT EmptyRecycleBins(HWND owner, const std::string& rootPath, DWORD flags);
// Items and bytes in the bin of `rootPath`'s drive, or in all bins when it is empty; false when the shell cannot tell.
bool QueryRecycleBins(const std::string& rootPath, int64_t& items, int64_t& bytes);

}  // namespace vl
