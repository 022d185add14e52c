#pragma once
// The shell's recycle bins.
#include <windows.h>

#include <string>

namespace vl {

// Empties the recycle bin of the drive of `rootPath`, or the bins of all drives when it is empty.
// `flags` are the SHERB_* bits. Returns the shell's result.
HRESULT EmptyRecycleBins(HWND owner, const std::string& rootPath, DWORD flags);

}  // namespace vl
