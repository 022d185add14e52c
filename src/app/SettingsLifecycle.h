#pragma once
// The settings lifecycle: reading the store into the model at start-up, and saving it back, each in
// its fixed order together with the plug-in list, the secure-deletion lists and the scheduler.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CleaningLog.h"
#include "core/Settings.h"

namespace vl {

void ReadAllSettings();
void LoadEraseSettings();
void LoadGeneralSettings();
// The saves write the settings they are given: a run saves its own, the window the program's.
void SaveEraseSettings(Settings& settings = TheSettings());
void SaveGeneralSettings(Settings& settings = TheSettings());
// Saves the plug-ins' and the application rules' ticks and the settings, each part on its own: a part that
// fails leaves a failure row in `log` ("Settings (plug-in ticks)", "Not saved: ...") and the others are saved.
void SaveAllSettings(Settings& settings = TheSettings(), CleaningLog& log = TheLog());
// One part of a save after the other; a part that throws gets its failure row and the rest go on.
struct SavePart {
    const char* what;  // "plug-in ticks"
    std::function<void()> save;
};
void SaveEachPart(CleaningLog& log, const std::vector<SavePart>& parts);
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
