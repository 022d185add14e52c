#pragma once
// The logged-on user's session: who is logged on, and what ends or rearranges the session (log off,
// shut down, minimize every window, the task list). Everything that could end the session goes through
// one small interface, so that tests record the calls instead of ending their own session.
#include <string>

namespace vl {

// The current user's logon name as the system reports it; false when it cannot be read.
[[nodiscard]] bool ReadLogonName(std::string& name);

// ExitWindowsEx flags: forced log-off and forced shut-down (other programs are closed without asking).
inline constexpr unsigned kLogOffForced = 4;    // EWX_LOGOFF | EWX_FORCE
inline constexpr unsigned kShutDownForced = 5;  // EWX_SHUTDOWN | EWX_FORCE

class Session {
public:
    virtual ~Session() = default;
    // True on the NT family (the version record's platform id 2).
    virtual bool IsWindowsNT() = 0;
    // Enables the shut-down privilege in this process's token; false when it could not be enabled.
    virtual bool EnableShutdownPrivilege() = 0;
    // ExitWindowsEx(flags, 0); false when the system refused.
    virtual bool EndSession(unsigned flags) = 0;
    // Asks the taskbar to minimize every top-level window; false when there is no taskbar.
    virtual bool MinimizeAllWindows() = 0;
    // RegisterServiceProcess for this process (hide: 1, show: 0); false where the system has no such call.
    virtual bool RegisterServiceProcess(bool hide) = 0;
};

// The session in force: the real one until a test installs its own.
Session& TheSession();
void SetSession(Session* session);  // nullptr restores the real one

// The state of one key as GetAsyncKeyState gives it (bit 15: held now).
class KeyStateReader {
public:
    virtual ~KeyStateReader() = default;
    virtual short AsyncKeyState(int virtualKey) = 0;
};
KeyStateReader& TheKeyState();
void SetKeyState(KeyStateReader* reader);  // nullptr restores the real one

}  // namespace vl
