#include "engine/SecureLists.h"

#include <windows.h>

#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"

namespace vl {

SecureLists& TheSecureLists() {
    static SecureLists lists;
    return lists;
}

namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return pieces;
}

// A list entry that would take a guarded folder with it: the language key of its row, or null.
const char* GuardedRow(const std::string& entry) {
    switch (GuardOf(entry)) {
        case FolderGuard::kRoot:
            return "KESH_SDRoot";
        case FolderGuard::kSystem:
            return "KESH_SDSystem";
        case FolderGuard::kProfiles:
            return "KESH_SDProfiles";
        default:
            // Paths that are no full paths get their own row from the erasure itself.
            return nullptr;
    }
}

// The entry is checked as it stands in the list when the run reaches it, whatever was checked when it
// was added. Text that the system would not take whole is left to the erasure, which refuses it before
// anything resolves it.
bool EntryRefused(const Cleaning& run, const std::string& entry, bool folder) {
    if (Trim(entry).empty() || HasControlCharacter(entry) || HasDotsAndBlanksPart(entry) || HasOverlongPart(entry))
        return false;
    const char* key = GuardedRow(entry);
    // Inside the Windows folder lie the system's own files (system32): never a thing to erase.
    if (!key && folder && InsideWindowsFolder(Trim(entry))) key = "KESH_SDInWindows";
    if (key) run.log.AddFailure(entry, LangText(key));
    return key != nullptr;
}

}  // namespace

// A preview walks a copy: the lists are one-shot only for a clean.
void EraseFileList(const Cleaning& run) {
    TextList copy;
    if (run.Preview()) copy = TheSecureLists().files;
    TextList& files = run.Preview() ? copy : TheSecureLists().files;
    while (!files.empty() && !run.Stopping()) {
        const std::string entry = files.front();
        if (!EntryRefused(run, entry, false)) SecureDeleteFile(run, entry);
        files.erase(files.begin());
    }
}

void EraseFolderList(const Cleaning& run) {
    TextList copy;
    if (run.Preview()) copy = TheSecureLists().dirs;
    TextList& dirs = run.Preview() ? copy : TheSecureLists().dirs;
    while (!dirs.empty()) {
        const std::string entry = dirs.front();
        if (!EntryRefused(run, entry, true)) EraseFolderTree(run, entry, true, true);
        dirs.erase(dirs.begin());
        DoEvents();
        if (run.Stopping()) break;
    }
}

void ErasePathsNow(const Cleaning& run, const std::string& paths) {
    for (const std::string& piece : SplitCrLf(paths))
        if (!piece.empty()) SecureDeleteFile(run, piece);
}

void QueuePaths(const std::string& paths) {
    for (const std::string& piece : SplitCrLf(paths))
        if (!piece.empty()) TheSecureLists().files.push_back(piece);
}

ListButtons ButtonsFor(const TextList& list, int selected) {
    return {!list.empty(), selected >= 0 && selected < static_cast<int>(list.size())};
}

bool AddFileEntry(TextList& files, const std::string& name) {
    if (Trim(name).empty() || ListContains(files, Trim(name))) return false;
    files.push_back(name);
    return true;
}

FolderGuard AddFolderEntry(TextList& dirs, const std::string& picked) {
    if (Trim(picked).empty()) return FolderGuard::kNone;
    const std::string folder = AddBackslash(picked);
    FolderGuard guard = GuardOf(folder);
    if (guard == FolderGuard::kNone && InsideWindowsFolder(folder)) guard = FolderGuard::kInSystem;
    if (guard == FolderGuard::kNone && !ListContains(dirs, folder)) dirs.push_back(folder);
    return guard;
}

ListButtons RemoveSelected(TextList& list, int& selected) {
    if (selected >= 0 && selected < static_cast<int>(list.size())) {
        list.erase(list.begin() + selected);
        selected = -1;
    }
    return ButtonsFor(list, selected);
}

void SetDeletionLevel(int option) { TheSettings().noOverWrites = static_cast<int16_t>(PassesForOption(option)); }

}  // namespace vl
