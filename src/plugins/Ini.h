#pragma once
// INI-file access for the plug-in files, through the system's profile routines: they keep a file in
// the code page (or the Unicode form) it already has.
#include <string>

namespace vl {

// A value read back is at most this many characters long; longer ones are cut.
constexpr size_t kIniValueLimit = 749;

class clsIni {
public:
    const std::string& IniPath() const { return path_; }
    void SetIniPath(const std::string& path) { path_ = path; }

    // "" for a missing file, section or key.
    std::string GetIniSetting(const std::string& section, const std::string& key) const;
    // Creates the file or section when missing; a failure is not reported.
    void SaveIniSetting(const std::string& section, const std::string& key, const std::string& setting) const;
    // Deletes the file when its name ends in ".ini"; otherwise, or when it is missing, says so.
    void DeleteIni() const;
    void ClearAllValues() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace vl
