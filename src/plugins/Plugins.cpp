#include "plugins/Plugins.h"

#include "platform/AppPaths.h"

namespace vl {

std::vector<PluginRow>& ThePluginList() {
    static std::vector<PluginRow> rows;
    return rows;
}

std::string PluginsFolder() { return JoinPath(ExeFolder(), "plugins"); }

// Placeholders until the plug-ins land.
void LoadPlugins() {}
void SavePluginSettings() {}
void RunSelectedPlugins() {}

}  // namespace vl
