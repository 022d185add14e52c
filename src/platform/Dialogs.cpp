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

// The text dialog, from a template built in memory: a prompt, an edit box, OK and Cancel.
constexpr int kIdPrompt = 100, kIdText = 101;

struct TextDialogState {
    std::wstring prompt, caption, text;
};

INT_PTR CALLBACK TextDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    auto* state = reinterpret_cast<TextDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lp);
            state = reinterpret_cast<TextDialogState*>(lp);
            SetWindowTextW(dialog, state->caption.c_str());
            SetDlgItemTextW(dialog, kIdPrompt, state->prompt.c_str());
            SendDlgItemMessageW(dialog, kIdText, EM_SETLIMITTEXT, 32767, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK && state) {
                const int n = GetWindowTextLengthW(GetDlgItem(dialog, kIdText));
                state->text.assign(static_cast<size_t>(n) + 1, L'\0');
                GetDlgItemTextW(dialog, kIdText, state->text.data(), n + 1);
                state->text.resize(static_cast<size_t>(n));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Appends one item of a dialog template (DWORD-aligned), with a class given by its atom.
void AddItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
             const wchar_t* text) {
    if (t.size() % 2) t.push_back(0);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    const WORD* raw = reinterpret_cast<const WORD*>(&item);
    t.insert(t.end(), raw, raw + sizeof item / sizeof(WORD));
    t.push_back(0xFFFF);
    t.push_back(atom);
    for (const wchar_t* c = text; *c; ++c) t.push_back(static_cast<WORD>(*c));
    t.push_back(0);
    t.push_back(0);  // no creation data
}

std::optional<std::string> TextDialog(const std::string& prompt, const std::string& caption) {
    std::vector<WORD> t;
    DLGTEMPLATE head{};
    head.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cdit = 4;
    head.cx = 280;
    head.cy = 76;
    const WORD* raw = reinterpret_cast<const WORD*>(&head);
    t.insert(t.end(), raw, raw + sizeof head / sizeof(WORD));
    t.push_back(0);  // no menu
    t.push_back(0);  // the standard class
    t.push_back(0);  // the caption is set when the dialog starts
    t.push_back(8);  // font size
    for (const wchar_t* c = L"MS Shell Dlg"; *c; ++c) t.push_back(static_cast<WORD>(*c));
    t.push_back(0);
    AddItem(t, SS_LEFT, 7, 7, 266, 20, kIdPrompt, 0x0082, L"");
    AddItem(t, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 31, 266, 14, kIdText, 0x0081, L"");
    AddItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 169, 55, 50, 14, IDOK, 0x0080, L"OK");
    AddItem(t, BS_PUSHBUTTON | WS_TABSTOP, 223, 55, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    TextDialogState state{Widen(prompt), Widen(caption), {}};
    const INT_PTR answer =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(t.data()),
                                GetActiveWindow(), TextDialogProc, reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK) return std::nullopt;
    return Narrow(state.text);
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

    void OpenDocument(HWND owner, const std::string& path) override {
        ShellExecuteW(owner, L"open", Widen(path).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    }

    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption) override {
        return TextDialog(prompt, caption);
    }
};

SystemDialogs gSystem;
Dialogs* gDialogs = &gSystem;

}  // namespace

std::optional<std::string> Dialogs::AskText(const std::string&, const std::string&) { return std::nullopt; }
void Dialogs::OpenDocument(HWND, const std::string&) {}

Dialogs& TheDialogs() { return *gDialogs; }
void SetDialogs(Dialogs* dialogs) { gDialogs = dialogs ? dialogs : &gSystem; }

}  // namespace vl
