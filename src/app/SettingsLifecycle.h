#pragma once
// The settings lifecycle: reading the store into the model at start-up, and saving it back, each in
// its fixed order together with the plug-in list, the secure-deletion lists and the scheduler.
#include <string>

#include "core/Settings.h"

namespace vl {

void ReadAllSettings();
void LoadEraseSettings();
void LoadGeneralSettings();
void SaveEraseSettings();
void SaveGeneralSettings();
void SaveAllSettings();
void RegisterAutoStart();

// The start-with-Windows value under HKLM\Software\Microsoft\Windows\CurrentVersion\Run\.
std::string AutoStartValueName();
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";

}  // namespace vl
