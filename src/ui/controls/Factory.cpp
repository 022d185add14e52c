/*
 * Builds every child control of the program's windows, each as a visible child whose id doubles as
 * the HMENU value. Standard classes are created through Make; the button and check box are
 * self-drawn objects handed to their windows by Adopt. The image control is a private class that
 * keeps its picture and type in two window properties, so it needs no object. The link is a STATIC
 * subclassed through a window property that holds its original procedure. Small helpers then read
 * and write captions and check state through window messages, so they work on standard and drawn
 * controls alike.
 */
#include "ui/controls/Factory.h"

#include <commctrl.h>

#include "platform/Handles.h"
#include "platform/Text.h"
#include "ui/controls/AccessibleButton.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/lvButtons_H.h"

namespace vl::controls {

namespace {

// Captions are converted with Widen, and the instance is the executable's module.
HWND Make(const wchar_t* cls, DWORD exStyle, DWORD style, HWND parent, int id, const std::string& caption,
          const Place& at) {
    return CreateWindowExW(exStyle, cls, Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | style, at.x, at.y, at.width,
                           at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

// The picture control: a bitmap or an icon, drawn at the control's size. Its picture is kept in two
// window properties (the image and its type), so the control needs no object of its own.
constexpr wchar_t kImageClass[] = L"VelloranImage";
constexpr wchar_t kImageProp[] = L"VelloranImage.handle";
constexpr wchar_t kTypeProp[] = L"VelloranImage.type";

// A bitmap is stretched over the whole client area with no background fill; an icon or an empty
// control is painted over the parent's static-control brush, or the button face if the parent
// returns none.
void PaintImage(HWND hwnd) {
    const PaintDC paint(hwnd);
    HDC dc = paint.get();
    RECT rc;
    GetClientRect(hwnd, &rc);
    HANDLE image = GetPropW(hwnd, kImageProp);
    const auto type = reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kTypeProp));
    if (image && type == IMAGE_BITMAP) {
        const UniqueMemoryDC mem(CreateCompatibleDC(dc));
        const SelectedObject picture(mem.get(), image);
        BITMAP bm = {};
        // The source size comes from the bitmap itself, so any bitmap is stretched to the control;
        // for example, 16×16 into 32×24 scales both sides.
        GetObjectW(image, sizeof bm, &bm);
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    } else {
        HWND parent = GetParent(hwnd);
        HBRUSH back = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
        FillRect(dc, &rc, back ? back : GetSysColorBrush(COLOR_BTNFACE));
        if (image && type == IMAGE_ICON)
            DrawIconEx(dc, 0, 0, static_cast<HICON>(image), rc.right, rc.bottom, 0, nullptr, DI_NORMAL);
    }
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case STM_SETIMAGE:
        case STM_SETICON: {
            // STM_SETIMAGE carries its type in wp and the image in lp, while STM_SETICON carries
            // the icon in wp; both are stored in the same two properties.
            const UINT_PTR type = msg == STM_SETICON ? IMAGE_ICON : wp;
            HANDLE image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : lp);
            HANDLE old = GetPropW(hwnd, kImageProp);
            SetPropW(hwnd, kImageProp, image);
            SetPropW(hwnd, kTypeProp, reinterpret_cast<HANDLE>(type));
            InvalidateRect(hwnd, nullptr, FALSE);
            // The previous image is returned as standard static controls do; the control never
            // frees images, and the caller keeps ownership.
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(GetPropW(hwnd, kImageProp));
        case WM_ERASEBKGND:
            return TRUE;
        case WM_PAINT:
            PaintImage(hwnd);
            return 0;
        // A release inside the client area reports a click; the control tracks no press and takes
        // no capture.
        case WM_LBUTTONUP: {
            POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            RECT rc;
            GetClientRect(hwnd, &rc);
            if (PtInRect(&rc, pt))
                SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        // WM_NCDESTROY is the last message a window gets, so the properties are removed there
        // before the default procedure finishes destroying it.
        case WM_NCDESTROY:
            RemovePropW(hwnd, kImageProp);
            RemovePropW(hwnd, kTypeProp);
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeImage(HWND parent, int id, const std::string& caption, const Place& at) {
    // The class is registered once per process through a function-local static. A class that
    // already exists counts as success, but a failed registration is never retried, and every
    // later call then returns null.
    static const bool registered = [] {
        WNDCLASSEXW wc = {sizeof wc};
        wc.lpfnWndProc = ImageProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
        wc.lpszClassName = kImageClass;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered ? Make(kImageClass, 0, 0, parent, id, caption, at) : nullptr;
}

// A link is a label the keyboard reaches: it stands in the Tab order, shows a focus rectangle while it
// has the focus, and Enter, Space or BM_CLICK (a screen reader's default action) click it as the mouse
// does. Screen readers read it as a link (ui/controls/AccessibleButton.h).
constexpr wchar_t kLinkProc[] = L"VelloranLink.proc";

void ClickLink(HWND hwnd) {
    // A disabled link sends nothing, whether the click came from a key or from BM_CLICK.
    if (!IsWindowEnabled(hwnd)) return;
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), STN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

bool IsClickKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

LRESULT CALLBACK LinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Without the saved procedure (after WM_NCDESTROY has removed it), messages go to the default
    // window procedure.
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kLinkProc));
    if (!original) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_GETDLGCODE: {
            // Enter is the link's, not the default button's.
            const auto* key = reinterpret_cast<const MSG*>(lp);
            // The original procedure's code is kept, and only WM_KEYDOWN for Enter or Space adds
            // DLGC_WANTMESSAGE, so the dialog manager delivers those keys here.
            const LRESULT code = CallWindowProcW(original, hwnd, msg, wp, lp);
            if (key && key->message == WM_KEYDOWN && IsClickKey(key->wParam)) return code | DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            // Held down, the key clicks once.
            if (IsClickKey(wp) && !(lp & (1 << 30))) ClickLink(hwnd);
            // Both keys are swallowed so the original STATIC procedure never sees them.
            if (IsClickKey(wp)) return 0;
            break;
        case BM_CLICK:
            ClickLink(hwnd);
            return 0;
        case WM_GETOBJECT:
            if (LRESULT result = AnswerGetObject(hwnd, wp, lp)) return result;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Erasing and repainting the whole window removes or adds the focus rectangle, which
            // is drawn by inversion and would otherwise be toggled twice.
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_PAINT: {
            const LRESULT result = CallWindowProcW(original, hwnd, msg, wp, lp);
            // The focus rectangle is drawn after the original paint, through a separate DC, one
            // pixel inside the client edge.
            if (GetFocus() == hwnd) {
                if (HDC dc = GetDC(hwnd)) {
                    RECT rc;
                    GetClientRect(hwnd, &rc);
                    InflateRect(&rc, -1, -1);
                    DrawFocusRect(dc, &rc);
                    ReleaseDC(hwnd, dc);
                }
            }
            return result;
        }
        case WM_NCDESTROY:
            // The original procedure is restored before the last message is passed on, so nothing
            // reaches LinkProc after the property is removed.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            RemovePropW(hwnd, kLinkProc);
            return CallWindowProcW(original, hwnd, msg, wp, lp);
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

}  // namespace

// The drawn controls belong to their windows: each object goes with its window.
template <typename Control>
HWND Adopt(Control* control, HWND parent, int id, const Place& at) {
    // Create runs the window's messages before it returns; only a null result means the object was
    // never handed to a window.
    HWND hwnd = control->Create(parent, id, at);
    if (!hwnd) {
        // Not made: its last message has come and gone with the object still ours.
        delete control;
        return nullptr;
    }
    // After this, the object is deleted in OnFinalMessage when the window goes; callers keep only
    // the handle.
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
    // WS_GROUP marks the first option of a group; the following options without it join that group
    // for the arrow keys and auto-radio behaviour.
    return Make(L"BUTTON", 0, WS_TABSTOP | BS_AUTORADIOBUTTON | (startsGroup ? WS_GROUP : 0), parent, id, caption, at);
}

// Every button of the windows: style 2, a command button, its caption centred on the button face.
HWND PushButton(HWND parent, int id, const std::string& caption, const Place& at, bool isDefault) {
    auto* button = new lvButtons_H(caption);
    button->SetButtonStyle(2);
    button->SetMode(lvButtons_H::kCommand);
    button->SetCaptionAlign(lvButtons_H::kAlignCenter);
    // The remaining settings are made before Create, so the window starts with them.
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
    // LBS_NOINTEGRALHEIGHT keeps the exact height given instead of rounding it down to whole
    // items.
    return Make(L"LISTBOX", 0, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, parent, id, "",
                at);
}

HWND Link(HWND parent, int id, const std::string& caption, const Place& at) {
    HWND link = Make(L"STATIC", 0, WS_TABSTOP | SS_LEFT | SS_NOTIFY | SS_CENTERIMAGE, parent, id, caption, at);
    if (!link) return nullptr;
    // The STATIC's own procedure is saved before the switch; LinkProc forwards every message to
    // it.
    SetPropW(link, kLinkProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(link, GWLP_WNDPROC)));
    SetWindowLongPtrW(link, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LinkProc));
    return link;
}

HWND ImageButton(HWND parent, int id, const std::string& caption, HBITMAP image, const Place& at) {
    HWND button = MakeImage(parent, id, caption, at);
    // The bitmap is stored as a handle only, so the caller must keep it alive for the control's
    // lifetime.
    if (button) SendMessageW(button, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
    return button;
}

HWND Picture(HWND parent, int id, HICON icon, const Place& at) {
    HWND picture = MakeImage(parent, id, "", at);
    if (picture) SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    return picture;
}

HWND Separator(HWND parent, int id, const Place& at) { return Make(L"STATIC", 0, SS_ETCHEDHORZ, parent, id, "", at); }

HWND TimePicker(HWND parent, int id, const Place& at) {
    HWND picker = Make(DATETIMEPICK_CLASSW, 0, WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN, parent, id, "", at);
    // The format shows a 12-hour hour without a leading zero, two-digit minutes and an AM/PM
    // marker.
    if (picker) SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"h:mm tt"));
    return picker;
}

HWND TextBox(HWND parent, int id, const std::string& text, const Place& at) {
    return Make(L"EDIT", WS_EX_CLIENTEDGE, WS_TABSTOP | ES_AUTOHSCROLL, parent, id, text, at);
}

HWND UpDown(HWND parent, int id, HWND buddy, int low, int high, const Place& at) {
    HWND updown = Make(UPDOWN_CLASSW, 0, UDS_NOTHOUSANDS, parent, id, "", at);
    if (!updown) return nullptr;
    // UDM_SETRANGE32 takes the low bound in wp and the high bound in lp.
    SendMessageW(updown, UDM_SETRANGE32, low, high);
    // The buddy is attached after the range is set; a null buddy leaves the arrows unattached.
    if (buddy) SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    return updown;
}

// The empty Place gives zero position and size; the status bar class lays itself out along the
// parent.
HWND StatusBar(HWND parent, int id) { return Make(STATUSCLASSNAMEW, 0, SBARS_SIZEGRIP, parent, id, "", {}); }

void SetCaption(HWND control, const std::string& caption) {
    if (control) SetWindowTextW(control, Widen(caption).c_str());
}

std::string Caption(HWND control) {
    if (!control) return {};
    // One extra character leaves room for the terminator; for example, "OK" gives a buffer of 3,
    // GetWindowTextW returns 2, and the string is cut to 2.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// A null control reads as unchecked; lvButtons_H answers BM_GETCHECK itself.
bool IsChecked(HWND control) { return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND control, bool checked) {
    // On an lvButtons_H this goes through SetValue, which ignores it in command mode.
    if (control) SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace vl::controls
