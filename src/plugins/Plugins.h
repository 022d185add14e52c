#pragma once
// The installed plug-ins ("plugins\*.eep" beside the executable) and their selection.
#include <string>
#include <vector>

namespace vl {

struct PluginRow {
    std::string name;         // file name without ".eep"
    std::string description;
    std::string status;       // "1" selected, "0" not
};

std::vector<PluginRow>& ThePluginList();
std::string PluginsFolder();

void LoadPlugins();
void SavePluginSettings();
void RunSelectedPlugins();

}  // namespace vl
