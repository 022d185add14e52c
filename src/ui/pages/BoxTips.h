#pragma once
// What each box of the pages removes, shown as a tooltip when the pointer rests on it. The texts are
// language keys, read when the tip shows, so a change of language needs nothing here.
#include <windows.h>

#include <functional>
#include <span>
#include <string>

namespace vl {

struct BoxTip {
    int id;           // the box's control id (unique within the main window)
    const char* key;  // its description in the language table
};

// Every box and option that has a description.
std::span<const BoxTip> BoxTips();
// The description key of the control with this id, or nullptr.
const char* BoxTipKey(int id);

// Gives every control of `page` (nested panels included) that has a description its tooltip.
void AttachBoxTips(HWND page);

// The rows of a list view explain themselves too: resting on a row shows `text` of it ("" shows nothing).
void EnableRowTips(HWND list, std::function<std::string(int row)> text);
// A plug-in's description and what it removes; an application rule's warning and what it removes.
std::string PluginRowTip(const std::string& pluginName);
std::string RuleRowTip(const std::string& ruleName);

}  // namespace vl
