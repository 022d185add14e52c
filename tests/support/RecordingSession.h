#pragma once
// The session for tests: records what would log off, shut down, minimize every window or touch the task
// list, and does none of it; the key state comes from the keys a test says are held.
#include <set>
#include <string>
#include <vector>

#include "platform/Session.h"

namespace vt {

class RecordingSession : public vl::Session {
public:
    RecordingSession() { vl::SetSession(this); }
    ~RecordingSession() override { vl::SetSession(nullptr); }
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    bool nt = true;
    bool hasTaskListCall = true;
    // "privilege", "exit 4", "exit 5", "minimize all", "task list hide", "task list show", in order.
    std::vector<std::string> calls;

    bool IsWindowsNT() override { return nt; }
    bool EnableShutdownPrivilege() override {
        calls.push_back("privilege");
        return true;
    }
    bool EndSession(unsigned flags) override {
        calls.push_back("exit " + std::to_string(flags));
        return true;
    }
    bool MinimizeAllWindows() override {
        calls.push_back("minimize all");
        return true;
    }
    bool RegisterServiceProcess(bool hide) override {
        calls.push_back(hide ? "task list hide" : "task list show");
        return hasTaskListCall;
    }
};

class HeldKeys : public vl::KeyStateReader {
public:
    HeldKeys() { vl::SetKeyState(this); }
    ~HeldKeys() override { vl::SetKeyState(nullptr); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    std::set<int> held;
    // Keys that went down and up again since the last look: only the low bit.
    std::set<int> tapped;
    short AsyncKeyState(int key) override {
        if (held.count(key)) return static_cast<short>(0x8000);
        return tapped.count(key) ? 1 : 0;
    }
};

}  // namespace vt
