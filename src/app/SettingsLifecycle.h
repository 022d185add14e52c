#pragma once
// The settings lifecycle: reading the store into the model at start-up, and saving it back, each in
// its fixed order together with the plug-in list, the secure-deletion lists and the scheduler.
#include <windows.h>

#include <string>

#include "core/Settings.h"

namespace vl {

void ReadAllSettings();
void LoadEraseSettings();
void LoadGeneralSettings();
// The saves write the settings they are given: a run saves its own, the window the program's.
void SaveEraseSettings(Settings& settings = TheSettings());
void SaveGeneralSettings(Settings& settings = TheSettings());
void SaveAllSettings(Settings& settings = TheSettings());
void RegisterAutoStart(const Settings& settings = TheSettings());

// The start-with-Windows value under HKLM\Software\Microsoft\Windows\CurrentVersion\Run\, or under the
// same key of HKEY_CURRENT_USER when the machine's key refuses the write.
std::string AutoStartValueName();
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";
// The stored command: the program's path in quotes (a folder with blanks would split it), " m".
std::string AutoStartCommand();
// The two roots the entry is written below (tests give roots that refuse the write); nullptr restores
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
void SetAutoStartRootsForTesting(HKEY machine, HKEY user);

}  // namespace vl
