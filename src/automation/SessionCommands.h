#pragma once
// The commands of the Tools and tray menus that reach beyond the program: minimize every window, log
// off, shut down, and the task-list entry of the older Windows family.
#include <string>

namespace vl {

void MinimizeAllWindows();

// Both end every other program without asking it, so they ask the user first (default No). True when
// the user said Yes and the request went to the system.
bool LogOffUser();
bool ShutDownWindows();

// The task list hides a program only on the older family; the NT family (2000, NT, XP by name) has no
// such call, and a version the name does not describe has the call tried.
bool TaskListHidingApplies(const std::string& windowsVersionName);
void HideFromTaskList();
void ShowInTaskList();

}  // namespace vl
