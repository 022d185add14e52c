#pragma once
// The visual-styles manifest beside the executable ("<exe>.exe.manifest"), written once per folder.
#include <string>

namespace vl {

// The one line the file holds, CR LF included.
std::string ManifestContent();
std::string ManifestPath();

// Writes the manifest beside the executable unless a file of that name is already there; a failed
// write is told to the user ("Themeing Error!") and start-up goes on.
void WriteManifest();
// The same for any path (tests).
void WriteManifestFile(const std::string& path);

}  // namespace vl
