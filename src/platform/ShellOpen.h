#pragma once
// Opening a document with the program the system has for it (the help page). A test must not start a
// browser: it installs an opener of its own.
#include <windows.h>

#include <functional>
#include <string>

namespace vl {

using DocumentOpener = std::function<void(HWND owner, const std::string& path, int show)>;

// ShellExecute's "open" verb; its result is not looked at.
void OpenDocument(HWND owner, const std::string& path, int show);
void SetDocumentOpener(DocumentOpener opener);  // empty restores the shell

}  // namespace vl
