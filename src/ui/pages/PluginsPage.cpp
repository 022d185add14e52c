#include "ui/pages/PluginsPage.h"

#include "core/Language.h"
#include "plugins/Plugins.h"
#include "ui/controls/Factory.h"

namespace vl {

void PluginsPage::CreateControls() {
    const int w = width(), h = height();
    controls::Label(hwnd(), kIdLabel7, "Select a plugin to clear program's Recent files, logs etc. ", {0, 3, w, 20});
    list_.Create(hwnd(), RECT{0, 26, w, h - 44}, kIdPluginList);
    const char* const captions[] = {"&Select all", "&Deselect all", "Import", "Download"};
    for (int i = 0; i < 4; ++i)
        controls::PushButton(hwnd(), kIdSelectAllPlugins + i, captions[i], {i * 120, h - 36, 110, 30});
}

void PluginsPage::ApplyTexts() { list_.ApplyTexts(); }

void PluginsPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    HWND owner = GetAncestor(hwnd(), GA_ROOT);
    switch (id) {
        case kIdSelectAllPlugins:
            ThePluginList().SelectAll();
            break;
        case kIdDeSelectAllPlugins:
            ThePluginList().DeselectAll();
            break;
        case kIdImport:
            ImportPlugin(owner);
            break;
        case kIdDownload:
            OpenPluginDownloadPage(owner);
            break;
    }
}

}  // namespace vl
