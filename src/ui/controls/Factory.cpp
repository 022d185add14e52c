#include "ui/controls/Factory.h"

#include "platform/Text.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/lvButtons_H.h"

namespace vl::controls {

namespace {

HWND Make(const wchar_t* cls, DWORD exStyle, DWORD style, HWND parent, int id, const std::string& caption,
          const Place& at) {
    return CreateWindowExW(exStyle, cls, Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | style, at.x, at.y, at.width,
                           at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// The drawn controls belong to their windows: each object goes with its window.
template <typename Control>
HWND Adopt(Control* control, HWND parent, int id, const Place& at) {
    HWND hwnd = control->Create(parent, id, at);
    if (!hwnd) {
        // Not made: its last message has come and gone with the object still ours.
        delete control;
        return nullptr;
    }
    control->OwnItself();
    return hwnd;
}

// Every check box blends into its page (the container's background) and keeps the other defaults a
// new control has.
HWND CheckBox(HWND parent, int id, const std::string& caption, const Place& at) {
    auto* box = new vl::CheckBox(caption);
    box->SetBackStyle(1);
    return Adopt(box, parent, id, at);
}

// Option buttons stay the system's radio buttons: the windows' option groups (deletion level, schedule)
// read as a round choice among texts, not as latched push buttons.
HWND OptionButton(HWND parent, int id, const std::string& caption, const Place& at, bool startsGroup) {
    return Make(L"BUTTON", 0, WS_TABSTOP | BS_AUTORADIOBUTTON | (startsGroup ? WS_GROUP : 0), parent, id, caption, at);
}

// Every button of the windows: style 2, a command button, its caption centred on the button face.
HWND PushButton(HWND parent, int id, const std::string& caption, const Place& at, bool isDefault) {
    auto* button = new lvButtons_H(caption);
    button->SetButtonStyle(2);
    button->SetMode(lvButtons_H::kCommand);
    button->SetCaptionAlign(lvButtons_H::kAlignCenter);
    button->SetBackColor(kSysButtonFace);
    button->SetDefault(isDefault);
    return Adopt(button, parent, id, at);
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
