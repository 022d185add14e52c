#pragma once
// Dialogs for tests: records every message box and dialog, and answers from a script.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"

namespace vt {

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned flags;
};

class ScriptedDialogs : public vl::Dialogs {
public:
    ScriptedDialogs() { vl::SetDialogs(this); }
    ~ScriptedDialogs() override { vl::SetDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Message boxes: answers given in order; when they run out, every question gets `fallback`.
    std::deque<int> answers;
    int fallback = 1;  // IDOK
    std::vector<ShownMessage> shown;
    // The file and folder dialogs answer with these ("" or nullopt: cancelled) and record what was asked.
    std::string openFile;
    std::vector<std::pair<std::string, unsigned>> openAsks;  // filter, flags
    std::optional<std::string> saveName;
    std::vector<std::string> saveFilters;
    std::string folder;
    std::vector<std::string> folderTitles;
    std::vector<std::string> opened;  // web addresses
    // The documents opened: owner and path.
    std::vector<std::pair<HWND, std::string>> documents;
    // The text dialog answers with this (nullopt: cancelled) and records its prompts.
    std::optional<std::string> text;
    std::vector<std::string> textPrompts;

    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        shown.push_back({text, caption, flags});
        if (answers.empty()) return fallback;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::string OpenFile(const std::string& filter, unsigned flags) override {
        openAsks.emplace_back(filter, flags);
        return openFile;
    }
    std::optional<std::string> SaveFile(const std::string& filter) override {
        saveFilters.push_back(filter);
        return saveName;
    }
    std::string PickFolder(const std::string& title) override {
        folderTitles.push_back(title);
        return folder;
    }
    void OpenAddress(const std::string& address) override { opened.push_back(address); }
    void OpenDocument(HWND owner, const std::string& path) override { documents.emplace_back(owner, path); }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&) override {
        textPrompts.push_back(prompt);
        return text;
    }
};

}  // namespace vt
