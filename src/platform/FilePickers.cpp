/*
 * Shows the system open-file dialog and folder browser behind a replaceable PathPicker. Pickers()
 * returns whichever picker is installed, by default a file-scope instance that opens the real
 * dialogs. SetPicker swaps it, and null puts the default back. Both methods convert between the
 * program's narrow strings and the wide W calls and return an empty string when the user cancels.
 */
#include "platform/FilePickers.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "platform/Text.h"

namespace vl {

namespace {

class DialogPicker : public PathPicker {
public:
    std::string PickFile(const std::string& filter, unsigned flags) override {
        // The dialog wants the filter's parts separated by NULs and ended by two.
        std::wstring f = Widen(filter);
        // Turns "Text|*.txt|All|*.*" into NUL-separated pairs; the two appended NULs end the list
        // even when the last pair has no trailing bar.
        for (auto& c : f)
            if (c == L'|') c = L'\0';
        f.append(2, L'\0');
        // The buffer is zero-filled with room for an extended-length path plus its terminator, so
        // the result read back is always terminated.
        std::vector<wchar_t> name(32768, L'\0');
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        ofn.lpstrFilter = f.c_str();
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        ofn.Flags = flags;
        if (!GetOpenFileNameW(&ofn)) return {};
        return Narrow(name.data());
    }

    std::string PickFolder(const std::string& title) override {
        std::wstring t = Widen(title);
        BROWSEINFOW bi{};
        bi.hwndOwner = GetActiveWindow();
        bi.lpszTitle = t.c_str();
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
        if (!pidl) return {};
        std::vector<wchar_t> path(32768, L'\0');
        BOOL ok = SHGetPathFromIDListEx(pidl, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
        // The ID list is the caller's to free, and it is freed before returning whether or not a
        // path came out of it.
        CoTaskMemFree(pidl);
        return ok ? Narrow(path.data()) : std::string();
    }
};

DialogPicker gDialogs;
PathPicker* gPicker = &gDialogs;

}  // namespace

PathPicker& Pickers() { return *gPicker; }
void SetPicker(PathPicker* picker) { gPicker = picker ? picker : &gDialogs; }

}  // namespace vl
