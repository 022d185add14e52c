#include "engine/SecureLists.h"

#include <windows.h>
#include <commdlg.h>

#include "app/Language.h"
#include "app/Settings.h"
#include "engine/CleaningLog.h"
#include "engine/GuardedFolders.h"
#include "engine/RunState.h"
#include "engine/SecureDelete.h"
#include "platform/FilePickers.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Ui.h"

namespace vl {

SecureLists& TheSecureLists() {
    static SecureLists lists;
    return lists;
}

namespace {

// An entry in the system code page. A name the code page cannot spell is stored by its 8.3 path, which
// it can, rather than as question marks that name nothing.
std::string ToStoredLine(const std::string& entry) {
    auto spellable = [](const std::wstring& w) {
        BOOL lossy = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                            &lossy);
        return !lossy;
    };
    std::wstring w = Widen(entry);
    if (!spellable(w)) {
        if (auto full = ResolveFullPath(entry)) {
            std::wstring shortPath = ShortPathOf(ExtendedPath(*full));
            if (w.back() == L'\\' && (shortPath.empty() || shortPath.back() != L'\\')) shortPath += L'\\';
            if (spellable(shortPath)) w = shortPath;
        }
    }
    return ToAcp(Narrow(w));
}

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

const char* kQueueQuestion = "Press Yes to Delete now, No to put into queue to delete at scheduled time";
const char* kQueued = "Files queued for secure deletion";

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
bool EntryRefused(const std::string& entry) {
    if (Trim(entry).empty() || HasControlCharacter(entry) || HasDotsAndBlanksPart(entry)) return false;
    const char* key = GuardedRow(entry);
    if (key) AddLogRow(entry, LangText(key));
    return key != nullptr;
}

}  // namespace

void LoadListFile(TextList& list, const std::string& path) {
    list.clear();
    auto bytes = ReadWholeFile(path);
    if (!bytes) return;
    // Lines end in CR LF; a lone CR or LF (a list edited elsewhere) ends one too. Empty lines name nothing.
    const std::string& text = *bytes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list.push_back(FromAcp(std::string_view(text).substr(start, end - start)));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

void SaveListFile(const TextList& list, const std::string& path) {
    std::string text;
    for (const std::string& entry : list) text += ToStoredLine(entry) + "\r\n";
    (void)WriteWholeFile(path, text);
}

bool ListContains(const TextList& list, const std::string& text) {
    const std::string wanted = Trim(text);
    for (const std::string& entry : list)
        if (EqualsNoCase(Trim(entry), wanted)) return true;
    return false;
}

void EraseFileList() {
    TextList& files = TheSecureLists().files;
    while (!files.empty() && !Run().abort) {
        const std::string entry = files.front();
        if (!EntryRefused(entry)) SecureDeleteFile(entry);
        files.erase(files.begin());
    }
}

void EraseFolderList() {
    TextList& dirs = TheSecureLists().dirs;
    while (!dirs.empty()) {
        const std::string entry = dirs.front();
        if (!EntryRefused(entry)) EraseFolderTree(entry, true, true);
        dirs.erase(dirs.begin());
        DoEvents();
        if (Run().abort) break;
    }
}

void QueueOrEraseFiles(const std::string& paths) {
    int answer = Prompts().Show(kQueueQuestion, kAppTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        for (const std::string& piece : SplitCrLf(paths))
            if (!piece.empty()) SecureDeleteFile(piece);
    } else if (answer == IDNO) {
        for (const std::string& piece : SplitCrLf(paths))
            if (!piece.empty()) TheSecureLists().files.push_back(piece);
        Prompts().Show(kQueued, kAppTitle, MB_OK | MB_ICONINFORMATION);
    }
}

ListButtons ButtonsFor(const TextList& list, int selected) {
    return {!list.empty(), selected >= 0 && selected < static_cast<int>(list.size())};
}

ListButtons AddFileToList(TextList& files, int selected) {
    std::string name = Pickers().PickFile(LangText("KESH_AF") + "(*.*)|*.*", OFN_HIDEREADONLY);
    if (!Trim(name).empty() && !ListContains(files, Trim(name))) files.push_back(name);
    return ButtonsFor(files, selected);
}

ListButtons AddFolderToList(TextList& dirs, int selected) {
    std::string folder = Pickers().PickFolder(kFolderPickerTitle);
    if (!Trim(folder).empty()) {
        folder = AddBackslash(folder);
        const char* refused = nullptr;
        switch (GuardOf(folder)) {
            case FolderGuard::kNotFull:
            case FolderGuard::kRoot:
                refused = "KESH_DirRoot";
                break;
            case FolderGuard::kSystem:
                refused = "KESH_DirSystem";
                break;
            case FolderGuard::kProfiles:
                refused = "KESH_DirProfile";
                break;
            case FolderGuard::kNone:
                break;
        }
        if (refused)
            Prompts().Show(LangText(refused), kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        else if (!ListContains(dirs, folder))
            dirs.push_back(folder);
    }
    return ButtonsFor(dirs, selected);
}

ListButtons RemoveSelected(TextList& list, int& selected) {
    if (selected >= 0 && selected < static_cast<int>(list.size())) {
        list.erase(list.begin() + selected);
        selected = -1;
    }
    return ButtonsFor(list, selected);
}

void RemoveAllFiles(TextList& files) {
    if (Prompts().Show(LangText("KESH_AFRem"), LangText("KESH_AFRemConf"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        files.clear();
}

void RemoveAllFolders(TextList& dirs) {
    if (Prompts().Show(LangText("KESH_DirRem"), LangText("KESH_Confirm"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        dirs.clear();
}

void SetDeletionLevel(int option) { TheSettings().noOverWrites = static_cast<int16_t>(PassesForOption(option)); }

}  // namespace vl
