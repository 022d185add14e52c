#include "automation/SessionCommands.h"

#include <windows.h>

#include "core/Language.h"
#include "core/StartupInfo.h"
#include "platform/Dialogs.h"
#include "platform/Session.h"

namespace vl {

namespace {

bool UserAgrees(const char* questionKey) {
    return TheDialogs().Ask(LangText(questionKey), LangText("KESH_Confirm"),
                            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void TaskList(bool hide) {
    if (!TaskListHidingApplies(TheStartupInfo().windowsVersionName)) return;
    // Missing on this system: nothing to hide from.
    (void)TheSession().RegisterServiceProcess(hide);
}

}  // namespace

void MinimizeAllWindows() { (void)TheSession().MinimizeAllWindows(); }

bool LogOffUser() {
    if (!UserAgrees("KESH_LogoffAsk")) return false;
    (void)TheSession().EndSession(kLogOffForced);
    return true;
}

bool ShutDownWindows() {
    if (!UserAgrees("KESH_ShutdownAsk")) return false;
    Session& session = TheSession();
    if (session.IsWindowsNT()) (void)session.EnableShutdownPrivilege();
    (void)session.EndSession(kShutDownForced);
    return true;
}

bool TaskListHidingApplies(const std::string& name) {
    for (const char* family : {"2000", "NT", "XP"})
        if (name.find(family) != std::string::npos) return false;
    return true;
}

void HideFromTaskList() { TaskList(true); }
void ShowInTaskList() { TaskList(false); }

}  // namespace vl
