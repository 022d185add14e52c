#pragma once
// The file entries of a plug-in: placeholder expansion and the checks that keep an entry from ever
// reaching a drive root, a whole folder by accident, or the current folder.
#include <string>

namespace vl {

struct PluginPath {
    std::string path;               // the pattern to erase (when problem is null)
    const char* problem = nullptr;  // language key of the reason the entry is skipped
};

// Expands %APPDATA%, %USERNAME% and %WIN% (any letter case) in that order, each step on the upper-cased
// result of the one before, then checks the result: it must be a full path whose last component names
// files, not a drive root, a folder, or every file at the root of a drive.
PluginPath ExpandPluginFileEntry(const std::string& entry, const std::string& appData, const std::string& userName,
                                 const std::string& windowsFolder);

// The check alone, for a path without placeholders. Resolves "." and ".." components.
PluginPath CheckPluginFilePath(const std::string& path);

}  // namespace vl
