#pragma once
// Helpers shared by the tests: they run inside a fresh Wine prefix, from C:\velloran\.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vt {

// Reads a whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);

// The GDI objects and memory DCs this process holds. Wine answers GetGuiResources with nothing, so there
// the process's own handle table is counted, slot by slot.
int GdiObjectCount();

// The files, folders and keys a test plants. Full paths reach past MAX_PATH, and a name ending in a dot or a
// blank is taken as it is. A helper that cannot plant what it was asked adds a test failure naming it.
// Whether a file or folder is there.
bool Exists(const std::string& path);
// Makes the folder and every folder on the way.
void MakeDirs(const std::string& path);
// Makes the file with its folders, over an earlier one whatever its attributes; then gives it `attributes`.
void MakeFile(const std::string& path, const std::string& bytes = "trace", DWORD attributes = 0);
// Makes the key and writes the values as REG_SZ.
void SeedKey(HKEY root, const std::string& key, std::initializer_list<std::pair<const char*, const char*>> values);
// Tidies a key with everything below it, or one value, away; true when it is gone (or was never there). The
// program's own deleting calls are tested with a run of the test's own (TestRun.h).
bool DropKey(HKEY root, const std::string& key);
bool DropValue(HKEY root, const std::string& key, const std::string& name);

}  // namespace vt
