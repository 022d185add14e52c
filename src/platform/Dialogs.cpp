#include "platform/Dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "platform/Text.h"

namespace vl {

namespace {

// "text|pattern" becomes the dialog's "text\0pattern\0\0".
std::wstring FilterForDialog(const std::string& filter) {
    std::wstring f = Widen(filter);
    for (auto& c : f)
        if (c == L'|') c = L'\0';
    f.append(2, L'\0');
    return f;
}

// The file dialogs' library is loaded when a dialog is first shown: it brings the common controls with it,
// whose start-up loads the system's cursors (under Wine, the desktop process), and a cleaning from the
// command line shows no dialog.
using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);
BOOL FileDialog(const char* name, OPENFILENAMEW* ofn) {
    static HMODULE library = LoadLibraryW(L"comdlg32.dll");
    const auto fn = library ? reinterpret_cast<FileDialogFn>(GetProcAddress(library, name)) : nullptr;
    return fn ? fn(ofn) : FALSE;
}

class SystemDialogs : public Dialogs {
public:
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override {
        return MessageBoxW(GetActiveWindow(), Widen(text).c_str(), Widen(caption).c_str(), flags);
    }

    std::string OpenFile(const std::string& filter, unsigned flags) override {
        std::wstring f = FilterForDialog(filter);
        std::vector<wchar_t> name(32768, L'\0');
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        ofn.lpstrFilter = f.c_str();
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        // The dialog must not move the current folder: the cleaners refuse to empty it.
        ofn.Flags = flags | OFN_NOCHANGEDIR;
        if (!FileDialog("GetOpenFileNameW", &ofn)) return {};
        return Narrow(name.data());
    }

    std::optional<std::string> SaveFile(const std::string& filter) override {
        std::wstring f = FilterForDialog(filter);
        std::vector<wchar_t> name(32768, L'\0');
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        ofn.lpstrFilter = f.c_str();
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
        if (!FileDialog("GetSaveFileNameW", &ofn)) return std::nullopt;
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
        CoTaskMemFree(pidl);
        return ok ? Narrow(path.data()) : std::string();
    }

    void OpenAddress(const std::string& address) override {
        ShellExecuteW(GetActiveWindow(), L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
};

SystemDialogs gSystem;
Dialogs* gDialogs = &gSystem;

}  // namespace

Dialogs& TheDialogs() { return *gDialogs; }
void SetDialogs(Dialogs* dialogs) { gDialogs = dialogs ? dialogs : &gSystem; }

}  // namespace vl
