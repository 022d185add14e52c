#include "ui/controls/Factory.h"

#include "platform/Text.h"

namespace vl::controls {

namespace {

HWND Make(const wchar_t* cls, DWORD exStyle, DWORD style, HWND parent, int id, const std::string& caption,
          const Place& at) {
    return CreateWindowExW(exStyle, cls, Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | style, at.x, at.y, at.width,
                           at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

HWND CheckBox(HWND parent, int id, const std::string& caption, const Place& at) {
    return Make(L"BUTTON", 0, WS_TABSTOP | BS_AUTOCHECKBOX, parent, id, caption, at);
}

HWND OptionButton(HWND parent, int id, const std::string& caption, const Place& at, bool startsGroup) {
    return Make(L"BUTTON", 0, WS_TABSTOP | BS_AUTORADIOBUTTON | (startsGroup ? WS_GROUP : 0), parent, id, caption, at);
}

HWND PushButton(HWND parent, int id, const std::string& caption, const Place& at, bool isDefault) {
    return Make(L"BUTTON", 0, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), parent, id, caption, at);
}

HWND Frame(HWND parent, int id, const std::string& caption, const Place& at) {
    return Make(L"BUTTON", 0, BS_GROUPBOX, parent, id, caption, at);
}

HWND Label(HWND parent, int id, const std::string& caption, const Place& at) {
    return Make(L"STATIC", 0, SS_LEFT, parent, id, caption, at);
}

HWND List(HWND parent, int id, const Place& at) {
    return Make(L"LISTBOX", 0, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, parent, id, "",
                at);
}

void SetCaption(HWND control, const std::string& caption) {
    if (control) SetWindowTextW(control, Widen(caption).c_str());
}

}  // namespace vl::controls
