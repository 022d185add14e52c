#pragma once
// A prompter for tests: records every message box and answers from a script.
#include <deque>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace vt {

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned flags;
};

class ScriptedPrompter : public vl::Prompter {
public:
    ScriptedPrompter() { vl::SetPrompter(this); }
    ~ScriptedPrompter() override { vl::SetPrompter(nullptr); }
    // Answers given in order; when they run out, every question gets `fallback`.
    std::deque<int> answers;
    int fallback = 1;  // IDOK
    std::vector<ShownMessage> shown;

    int Show(const std::string& text, const std::string& caption, unsigned flags) override {
        shown.push_back({text, caption, flags});
        if (answers.empty()) return fallback;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace vt
