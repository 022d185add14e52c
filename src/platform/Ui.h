#pragma once
// The few things a test must never do for real go through this interface: a modal message box waits
// for a person. Tests and the unattended command line install their own.
#include <functional>
#include <string>

#include <windows.h>

namespace vl {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a message box; flags are the MB_* bits. Returns the button pressed (IDYES, IDNO, IDOK, ...).
    virtual int Show(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

// The prompter in force; the real message box until someone installs another.
Prompter& Prompts();
void SetPrompter(Prompter* prompter);  // nullptr restores the real one

// Answers every question the same way and writes nothing on the screen.
class SilentPrompter : public Prompter {
public:
    explicit SilentPrompter(int answer = 1 /*IDOK*/) : answer_(answer) {}
    int Show(const std::string&, const std::string&, unsigned) override { return answer_; }

private:
    int answer_;
};

// Yields once to the message loop (handles what is queued, then returns).
void DoEvents();
// A look at every message before it is dispatched, by DoEvents and the main loop; true when the filter
// took it (a key that means the same whichever control has the focus).
void SetMessageFilter(std::function<bool(const MSG&)> filter);
bool FilterMessage(const MSG& msg);
// Long work calls this between items; tests may hook it to act "while the run yields".
void SetYieldHook(std::function<void()> hook);

}  // namespace vl
