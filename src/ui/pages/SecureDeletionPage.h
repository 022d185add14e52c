#pragma once
// Page 4, secure deletion: the deletion level and the two lists of files and folders erased at the next
// run (the Tools pop-up shows it; no link does).
#include "ui/pages/Page.h"

namespace vl {

class SecureDeletionPage : public Page {
public:
    static constexpr int kIndex = 4;
    enum : int {
        kIdFrameDelLevel = FirstId(kIndex),
        kIdDelLevel,  // optDelLevel 0 .. 2
        kIdLabel3 = kIdDelLevel + 3,
        kIdFrameDirs,
        kIdDirs,  // lstDirs
        kIdAdd,
        kIdRemove,
        kIdRemoveAll,
        kIdFrameFiles,
        kIdFiles,  // lstFiles
        kIdAddFile,
        kIdRemoveFile,
        kIdRemoveAllFiles,
        // The never-touch list.
        kIdFrameKeep,
        kIdKeep,
        kIdKeepAddFile,
        kIdKeepAddDir,
        kIdKeepAddKey,
        kIdKeepRemove,
    };

    SecureDeletionPage() : Page(kIndex) {}

    // The deletion level and both lists as the model holds them.
    void ShowSettings() override;
    // The lists again (a run empties what it erased), each keeping its selection where it can.
    void ShowLists();
    void OnCommand(int id, int code) override;
    void ApplyTexts() override;
    // The never-touch list as it stands (the log's "Never delete" adds to it from another page).
    void ShowKeepList();

protected:
    void CreateControls() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Fill(int listId, int removeId, int removeAllId);
};

}  // namespace vl
