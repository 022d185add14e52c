#pragma once
// The never-touch list's actions that ask the user: add a file, a folder or a registry key, remove the
// selected entry, and add the path or key of a log row. Each change is saved to Keep.dat at once; a list file
// that cannot be written is said so, and the change holds for this session.
#include <string>

namespace vl {

void AddKeepFile();
void AddKeepFolder();
void AddKeepKey();
// Removes entry `selected` (-1: none); true when one went.
bool RemoveKeepEntry(int selected);
// "Never delete" on a log row: adds what the row's task names; says so, or says why nothing was added.
void NeverDeleteRow(const std::string& task);

}  // namespace vl
