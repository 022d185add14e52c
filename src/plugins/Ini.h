#pragma once
// INI-file access for the plug-in files, through the system's profile routines: they keep a file in
// the code page (or the Unicode form) it already has.
#include <string>

namespace vl {

// The longest value the plug-in format holds, in characters; GetIniSetting never returns a longer one.
constexpr size_t kIniValueLimit = 749;

class clsIni {
public:
    const std::string& IniPath() const { return path_; }
    void SetIniPath(const std::string& path) { path_ = path; }

    // "" for a missing file, section or key. A value longer than kIniValueLimit comes back cut to it, and
    // `overLong` (when given) says so: a cut path or key names something else, so callers that act on the
    // value refuse it instead.
    std::string GetIniSetting(const std::string& section, const std::string& key, bool* overLong = nullptr) const;
    // Creates the file or section when missing; a failure is not reported.
    void SaveIniSetting(const std::string& section, const std::string& key, const std::string& setting) const;
    // Deletes the file when its name ends in ".ini"; otherwise, or when it is missing, says so.
    void DeleteIni() const;
    void ClearAllValues() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace vl
