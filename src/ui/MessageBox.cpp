#include "ui/MessageBox.h"

#include <memory>

#include "core/Language.h"
#include "core/Settings.h"
#include "ui/FormIcons.h"
#include "ui/controls/DrawnControl.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

constexpr char kSetting[] = "DonotShowMessBox";
constexpr int kClientWidthTwips = 4680, kClientHeightTwips = 1680;

}  // namespace

int MessBox::Twips(int twips) const { return MulDiv(twips, SystemDpi(), 1440); }

MessBox* MessBox::Create(HWND owner, const std::string& caption, const std::string& message) {
    std::unique_ptr<MessBox> box(new MessBox);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT r = {0, 0, box->Twips(kClientWidthTwips), box->Twips(kClientHeightTwips)};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    const Place place = {(GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy};
    const WndClass cls = {L"VelloranMessBox", GetSysColorBrush(COLOR_BTNFACE)};
    // A window that failed to come up has had its last message already, with the object still ours.
    if (!box->CreateWnd(cls, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, style, caption, place, owner)) return nullptr;
    box->ownsItself_ = true;
    box->Build(message);
    return box.release();
}

void MessBox::Build(const std::string& message) {
    SetFormIcons(hwnd(), L"AAA", true);
    HWND label = controls::Label(hwnd(), kIdMessage, message, {Twips(135), Twips(150), Twips(4410), Twips(765)});
    // The message is shown as given: an "&" in it is no access key.
    if (label) SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_NOPREFIX);
    controls::CheckBox(hwnd(), kIdCheck, LangText("KESH_mNoShow"), {Twips(120), Twips(1200), Twips(3495), Twips(255)});
    controls::PushButton(hwnd(), kIdOk, LangText("KESH_mOK"), {Twips(3720), Twips(1140), Twips(855), Twips(390)}, true);
    font_.reset(CreateMessageFont(WindowDpi(hwnd())));
    HFONT font = font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void MessBox::ShowModal() {
    HWND self = hwnd();
    if (!self) return;
    HWND owner = GetWindow(self, GW_OWNER);
    const bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled) EnableWindow(owner, FALSE);
    ShowWindow(self, SW_SHOW);
    SetForegroundWindow(self);
    SetFocus(GetDlgItem(self, kIdOk));
    // From here on the object may go at any message: only locals are used.
    MSG msg;
    while (IsWindow(self)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            DestroyWindow(self);
            break;
        }
        if (got < 0) break;
        if (IsDialogMessageW(self, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (ownerEnabled) {
        EnableWindow(owner, TRUE);
        if (IsWindowVisible(owner)) SetActiveWindow(owner);
    }
}

LRESULT MessBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case kIdCheck:
                    if (HIWORD(wp) == BN_CLICKED) {
                        const LRESULT value = SendMessageW(GetDlgItem(hwnd(), kIdCheck), BM_GETCHECK, 0, 0);
                        SaveSetting(kStartup, kSetting, std::to_string(value));
                    }
                    return 0;
                case kIdOk:
                case IDCANCEL:  // Esc: as the close box
                    Destroy();
                    return 0;
            }
            break;
        case WM_CLOSE:
            Destroy();
            return 0;
        case WM_NCDESTROY:
            font_.reset();
            break;
    }
    return DefaultProc(msg, wp, lp);
}

bool ShowHideNotice(HWND owner) {
    if (GetSetting(kStartup, kSetting, "0") != "0") return false;
    const std::string message = std::string(kAppTitle) + LangText("KESH_SMode") + "\r\n" + LangText("KESH_PB");
    MessBox* box = MessBox::Create(owner, LangText("KESH_HKInfo"), message);
    if (!box) return false;
    box->ShowModal();
    return true;
}

}  // namespace vl
