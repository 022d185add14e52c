#pragma once
// Everything that waits for a person or hands something to the shell: message boxes, the file and folder
// dialogs, opening a web address or a document. One interface, so tests and the unattended command line
// install their own (a test must not start a browser).
#include <windows.h>

#include <optional>
#include <string>

namespace vl {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box; flags are the MB_* bits. Returns the button pressed (IDYES, IDNO, IDOK, ...).
    virtual int Ask(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The open-file dialog: the file chosen as the dialog returns it, "" when cancelled. `filter` is in the
    // "text|pattern|text|pattern" form; `flags` are the OFN_* bits.
    virtual std::string OpenFile(const std::string& filter, unsigned flags) = 0;
    // The save-file dialog: the name chosen, nullopt when cancelled. `filter` as above.
    virtual std::optional<std::string> SaveFile(const std::string& filter) = 0;
    // The folder picker: the file-system folder chosen; "" when cancelled or when the choice has no path.
    virtual std::string PickFolder(const std::string& title) = 0;
    // Opens a web address in the default browser, maximised; the result is not examined.
    virtual void OpenAddress(const std::string& address) = 0;
    // Opens a document (the help page) maximised with the program the system has for it, on behalf of
    // `owner`; the result is not examined. By default nothing opens.
    virtual void OpenDocument(HWND owner, const std::string& path);
    // A line of text typed by the user after `prompt`; nullopt when cancelled.
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& caption);
};

// The dialogs in force; the real ones until someone installs others.
Dialogs& TheDialogs();
void SetDialogs(Dialogs* dialogs);  // nullptr restores the real ones

}  // namespace vl
