#include "engine/SecureLists.h"

#include <windows.h>

#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "platform/AppPaths.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Ui.h"

namespace vl {

SecureLists& TheSecureLists() {
    static SecureLists lists;
    return lists;
}

namespace {

// Folders whose erasure would take Windows or this program with it.
bool HoldsWindowsOrProgram(const std::wstring& folder) {
    auto inside = [&](const std::wstring& path) {
        std::wstring p = path;
        if (p.empty() || p.back() != L'\\') p += L'\\';
        return StartsWithNoCase(Narrow(p), Narrow(folder));
    };
    wchar_t windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH) && inside(windows)) return true;
    if (auto exe = ResolveFullPath(ExeFolder())) return inside(*exe);
    return false;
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

}  // namespace

void EraseFileList() {
    TextList& files = TheSecureLists().files;
    while (!files.empty() && !Run().abort) {
        const std::string entry = files.front();
        SecureDeleteFile(entry);
        files.erase(files.begin());
    }
}

void EraseFolderList() {
    TextList& dirs = TheSecureLists().dirs;
    while (!dirs.empty()) {
        const std::string entry = dirs.front();
        EraseFolderTree(entry, true, true);
        dirs.erase(dirs.begin());
        DoEvents();
        if (Run().abort) break;
    }
}

void ErasePathsNow(const std::string& paths) {
    for (const std::string& piece : SplitCrLf(paths))
        if (!piece.empty()) SecureDeleteFile(piece);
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

FolderEntry AddFolderEntry(TextList& dirs, const std::string& picked) {
    if (Trim(picked).empty()) return FolderEntry::Ignored;
    const std::string folder = AddBackslash(picked);
    auto full = ResolveFullPath(folder);
    if (!full || IsRootPath(*full)) return FolderEntry::Root;
    if (HoldsWindowsOrProgram(*full)) return FolderEntry::System;
    if (ListContains(dirs, folder)) return FolderEntry::Ignored;
    dirs.push_back(folder);
    return FolderEntry::Added;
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
