/*
 * Builds the plug-ins page: the plug-in list in the upper band, the application rules in the
 * lower, and four push buttons along the bottom. ApplyTexts sets the page's own captions, then
 * lets the list and the rules panel retitle theirs.
 */
#include "ui/pages/PluginsPage.h"

#include "core/Language.h"
#include "plugins/Plugins.h"
#include "ui/controls/Factory.h"

namespace vl {

void PluginsPage::CreateControls() {
    const int w = width(), h = height();
    controls::Label(hwnd(), kIdLabel7, "Select a plugin to clear program's Recent files, logs etc. ", {0, 3, w, 20});
    // The plug-ins above, the application rules (often hundreds of entries) below with the larger share.
    list_.Create(hwnd(), RECT{0, 26, w, 138}, kIdPluginList);
    HWND summary = controls::Label(hwnd(), kIdApplicationsLabel, "", {0, 146, w, 20});
    // The summary label is made first so the rules panel can be handed its handle; the panel ends
    // at h - 44, 8 units above the buttons at h - 36.
    applications_.Create(hwnd(), RECT{0, 168, w, h - 44}, kIdApplications, summary);
    const char* const captions[] = {"&Select all", "&Deselect all", "Import", "Download"};
    // The four button ids are consecutive, so button i takes captions[i]: i = 2 is Import, placed
    // at x = 240.
    for (int i = 0; i < 4; ++i)
        controls::PushButton(hwnd(), kIdSelectAllPlugins + i, captions[i], {i * 120, h - 36, 110, 30});
}

void PluginsPage::ApplyTexts() {
    SetCaptions({{kIdDeSelectAllPlugins, "KESH_Cmd6"},
                 {kIdDownload, "KESH_Cmd7"},
                 {kIdSelectAllPlugins, "KESH_Cmd9"},
                 {kIdImport, "KESH_Cmd10"},
                 {kIdLabel7, "KESH_Lbl5"}});
    list_.ApplyTexts();
    applications_.ApplyTexts();
}

void PluginsPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    // Dialogs get the top-level window as owner rather than the page.
    HWND owner = GetAncestor(hwnd(), GA_ROOT);
    switch (id) {
        case kIdSelectAllPlugins:
            ThePluginList().SelectAll();
            break;
        case kIdDeSelectAllPlugins:
            ThePluginList().DeselectAll();
            break;
        case kIdImport:
            ImportPluginOrRules(owner, &applications_);
            break;
        case kIdDownload:
            OpenPluginDownloadPage(owner);
            break;
    }
}

}  // namespace vl
