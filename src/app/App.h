#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace vl {

// Parses the command line; runs the unattended modes or the main window. Returns the exit code.
int AppMain(HINSTANCE instance, int show);

// What the command line asks for.
struct CommandLine {
    enum Mode { kWindow, kUsage, kClean, kPreview, kErase, kExport, kImport, kError } mode = kWindow;
    std::string report;         // /clean or /preview, /report FILE
    std::string eraseFile;      // /erase FILE
    int passes = -1;            // /passes N; -1: the stored deletion level
    std::string shellArgument;  // "/sh" followed by the CR LF-separated paths
    std::string settingsFile;   // /export FILE, /import FILE
    std::string error;          // what was not understood
};
// args: the arguments after the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vl
