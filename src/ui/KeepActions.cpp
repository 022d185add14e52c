/*
 * Each action gets a path or key from the user through TheDialogs() and hands it to the keep list.
 * When the list has changed, Saved() writes it out and warns if the write fails. Messages take the
 * language text for their key and fall back to the built-in English when that text is empty.
 */
#include "ui/KeepActions.h"

#include <windows.h>
#include <commdlg.h>

#include "core/KeepList.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

// An empty language text gives the English wording instead.
std::string Text(const char* key, const char* english) {
    std::string t = LangText(key);
    return t.empty() ? english : t;
}

void Saved() {
    if (!SaveKeepList())
        TheDialogs().Ask(Text("KESH_KeepNotSaved",
                              "The never-touch list could not be saved to Keep.dat; it is kept for this session only."),
                         kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

void Add(const std::string& entry) {
    // Only an entry that AddKeepEntry reports as added is written out.
    if (AddKeepEntry(entry)) Saved();
}

}  // namespace

void AddKeepFile() {
    const std::string file = TheDialogs().OpenFile(LangText("KESH_AF") + "(*.*)|*.*", OFN_HIDEREADONLY);
    if (!Trim(file).empty()) Add(file);
}

void AddKeepFolder() {
    const std::string folder =
        TheDialogs().PickFolder(Text("KESH_KeepDirTitle", "Select a folder that is never to be deleted"));
    if (!Trim(folder).empty()) Add(AddBackslash(folder));
}

void AddKeepKey() {
    auto key = TheDialogs().AskText(
        Text("KESH_KeepKeyPrompt",
             "Registry key to keep, with its root (for example HKEY_CURRENT_USER\\Software\\MyApp):"),
        kAppTitle);
    // Cancel gives no value and a blank answer is ignored, both without a message.
    if (!key || Trim(*key).empty()) return;
    if (KindOfKeepEntry(*key) != KeepEntryKind::Key) {
        TheDialogs().Ask(Text("KESH_KeepKeyBad",
                              "That is no registry key with its root (HKEY_CURRENT_USER\\..., HKCU\\..., HKLM\\...)."),
                         kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Add(*key);
}

bool RemoveKeepEntry(int selected) {
    TextList& entries = TheKeepList().Entries();
    // Covers -1 for no selection as well as a stale index past the end.
    if (selected < 0 || selected >= static_cast<int>(entries.size())) return false;
    entries.erase(entries.begin() + selected);
    // The list is edited in place through Entries(), so it is told of the change before it is
    // saved.
    TheKeepList().Changed();
    Saved();
    return true;
}

void NeverDeleteRow(const std::string& task) {
    const std::string entry = KeepEntryFromRow(task);
    if (entry.empty()) {
        TheDialogs().Ask(Text("KESH_KeepRowBad", "This row names no file, folder or registry key that could be kept."),
                         kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Add(entry);
    // The confirmation is shown whether or not AddKeepEntry took the entry.
    TheDialogs().Ask(Text("KESH_KeepAdded", "Added to the never-touch list: ") + entry, kAppTitle,
                     MB_OK | MB_ICONINFORMATION);
}

}  // namespace vl
