#pragma once
// Page 5, the plug-ins: the list of installed plug-ins and its buttons, and below it the application rules.
#include "ui/PluginListView.h"
#include "ui/pages/ApplicationsPanel.h"
#include "ui/pages/Page.h"

namespace vl {

class PluginsPage : public Page {
public:
    static constexpr int kIndex = 5;
    enum : int {
        kIdPluginList = FirstId(kIndex),  // lstPlugins
        kIdLabel7,
        kIdSelectAllPlugins,
        kIdDeSelectAllPlugins,
        kIdImport,
        kIdDownload,
        kIdApplicationsLabel,
        kIdApplications,
    };

    PluginsPage() : Page(kIndex) {}

    // The list's column headers (the captions come with the frame's).
    void ApplyTexts() override;
    void OnCommand(int id, int code) override;

    PluginListView& list() { return list_; }
    const PluginListView& list() const { return list_; }
    ApplicationsPanel& applications() { return applications_; }

protected:
    void CreateControls() override;

private:
    PluginListView list_;
    ApplicationsPanel applications_;
};

}  // namespace vl
