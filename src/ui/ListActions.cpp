/*
 * Each action asks through TheDialogs(), then changes the caller's list or hands the paths on to
 * the engine. The add actions return what ButtonsFor gives for the updated list and the caller's
 * selection.
 */
#include "ui/ListActions.h"

#include <windows.h>
#include <commdlg.h>

#include "core/Language.h"
#include "core/Settings.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"

namespace vl {

namespace {

const char* kQueueQuestion = "Press Yes to Delete now, No to put into queue to delete at scheduled time";
const char* kQueued = "Files queued for secure deletion";

}  // namespace

void QueueOrEraseFiles(const Cleaning& run, const std::string& paths) {
    // Yes erases at once and No queues the paths and confirms; Cancel, or closing the box, leaves
    // the paths untouched.
    int answer = TheDialogs().Ask(kQueueQuestion, kAppTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        ErasePathsNow(run, paths);
    } else if (answer == IDNO) {
        QueuePaths(paths);
        TheDialogs().Ask(kQueued, kAppTitle, MB_OK | MB_ICONINFORMATION);
    }
}

ListButtons AddFileToList(TextList& files, int selected) {
    AddFileEntry(files, TheDialogs().OpenFile(LangText("KESH_AF") + "(*.*)|*.*", OFN_HIDEREADONLY));
    return ButtonsFor(files, selected);
}

ListButtons AddFolderToList(TextList& dirs, int selected) {
    const char* refused = nullptr;
    // AddFolderEntry names the guard that refused the picked folder, or kNone. Several guards
    // share one message: kNotFull and kRoot both show KESH_DirRoot, and kProfiles and kUserFolder
    // both show KESH_DirProfile.
    switch (AddFolderEntry(dirs, TheDialogs().PickFolder(kFolderPickerTitle))) {
        case FolderGuard::kNotFull:
        case FolderGuard::kRoot:
            refused = "KESH_DirRoot";
            break;
        case FolderGuard::kSystem:
            refused = "KESH_DirSystem";
            break;
        case FolderGuard::kProfiles:
        case FolderGuard::kUserFolder:
            refused = "KESH_DirProfile";
            break;
        case FolderGuard::kInSystem:
            refused = "KESH_DirInWindows";
            break;
        case FolderGuard::kNone:
            break;
    }
    if (refused) TheDialogs().Ask(LangText(refused), kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    return ButtonsFor(dirs, selected);
}

void RemoveAllFiles(TextList& files) {
    // Nothing is cleared unless the user answers Yes; No or closing the box keeps the list.
    if (TheDialogs().Ask(LangText("KESH_AFRem"), LangText("KESH_AFRemConf"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        files.clear();
}

void RemoveAllFolders(TextList& dirs) {
    if (TheDialogs().Ask(LangText("KESH_DirRem"), LangText("KESH_Confirm"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        dirs.clear();
}

}  // namespace vl
