/*
 * Implements a self-drawn button that works as a command button, a latching check button or an
 * option button, painted through DrawnControl. Properties can be set before the window exists: the
 * caption and enabled state are kept in members and applied in Create. The style bits are
 * rewritten on every change of mode or default state, so the dialog manager and accessibility read
 * the right kind. Mouse, Space, Enter, the arrow keys and BM_CLICK all lead to Click, which
 * updates the value and ends with RaiseClick. Hover is tracked by a timer that finds the object
 * through window properties, and it stops at EndHover.
 */
#include "ui/controls/lvButtons_H.h"

#include "platform/Text.h"

namespace vl {

namespace {

constexpr wchar_t kPropClass[] = L"lv_ClassID";
constexpr wchar_t kPropTimer[] = L"lv_TimerID";
constexpr LRESULT kStateHot = 0x0200;  // BST_HOT

}  // namespace

lvButtons_H::lvButtons_H(std::string name) : caption_(std::move(name)) {
    // The stock GUI font is only a starting value; Create replaces it with the parent's font when
    // the parent has one.
    SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

lvButtons_H::~lvButtons_H() {
    // Stops the hover timer and removes the properties while the window still exists, so
    // HoverTimerProc cannot find a dead object.
    if (hwnd()) EndHover(false);
}

HWND lvButtons_H::Create(HWND parent, int id, const Place& at) {
    // A new button takes its form's font.
    if (parent)
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0))) SetFont(font);
    HWND hwnd = CreateControl(L"VelloranButton", caption_, KindStyle(), at, parent, id);
    if (!hwnd) return nullptr;
    // Applies an earlier SetEnabled(false) made before the window existed.
    if (!enabled_) EnableWindow(hwnd, FALSE);
    // The window region can only be cut once the window exists, so any shape chosen earlier is
    // applied here.
    ApplyShape();
    return hwnd;
}

// What the system's accessible button and the dialog manager read from the style bits.
DWORD lvButtons_H::KindStyle() const {
    switch (mode_) {
        case kCheck:
            // Only the check and option modes carry BS_PUSHLIKE, so they read as latching push
            // buttons.
            return BS_CHECKBOX | BS_PUSHLIKE;
        case kOption:
            return BS_AUTORADIOBUTTON | BS_PUSHLIKE;
        default:
            return default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }
}

void lvButtons_H::UpdateKindStyle() {
    if (!hwnd()) return;
    LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    // The whole type and push-like bits are cleared first; for example, going from option mode to
    // a non-default command button leaves BS_PUSHBUTTON with no BS_PUSHLIKE.
    style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK | BS_PUSHLIKE)) | KindStyle();
    SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
}

void lvButtons_H::SetButtonStyle(int16_t style) {
    // Out-of-range values are ignored, and the same holds for the range checks in the setters
    // below.
    if (style < 0 || style > 7) return;
    buttonStyle_ = style;
    Redraw();
}

void lvButtons_H::SetMode(int16_t mode) {
    if (mode < kCommand || mode > kOption) return;
    mode_ = mode;
    // A command button holds no latched value, so switching to it clears the value.
    if (mode_ == kCommand) value_ = false;
    UpdateKindStyle();
    Redraw();
}

std::string lvButtons_H::Caption() const {
    // With a window, the window text is used, so a WM_SETTEXT from elsewhere is also reflected.
    if (!hwnd()) return caption_;
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd(), text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void lvButtons_H::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (hwnd()) SetWindowTextW(hwnd(), Widen(caption).c_str());
}

void lvButtons_H::SetCaptionAlign(int16_t align) {
    if (align < kAlignLeft || align > kAlignCenter) return;
    // A picture above or below the caption leaves it only the centre.
    const bool pictureAboveOrBelow = (bitmap_ || icon_) && (pictureAlign_ == kPicTop || pictureAlign_ == kPicBottom);
    // This keeps the rule that SetPictureAlign enforces: a picture above or below forces the
    // caption to the centre.
    if (align != kAlignCenter && pictureAboveOrBelow) return;
    captionAlign_ = align;
    Redraw();
}

void lvButtons_H::SetCaptionStyle(int16_t style) {
    if (style < 0 || style > 2) return;
    captionStyle_ = style;
    Redraw();
}

void lvButtons_H::SetCustomClick(int16_t value) {
    // Ignored unless Custom() holds.
    if (value < 0 || value > 8 || !Custom()) return;
    customClick_ = value;
    Redraw();
}

void lvButtons_H::SetButtonShape(int16_t shape) {
    if (shape < 0 || shape > 8) return;
    // A shape is cut from a bitmap; there is nothing to cut from without one.
    if ((shape == kShapeCustom || shape == kShapeCustomStretched) && !bitmap_) return;
    buttonShape_ = shape;
    ApplyShape();
    Redraw();
}

void lvButtons_H::SetPicture(HBITMAP bitmap) {
    bitmap_ = bitmap;
    icon_ = nullptr;
    // Losing the bitmap under a custom shape falls back to shape 0, because the region is cut from
    // the bitmap.
    if (!bitmap_ && Custom()) buttonShape_ = 0;
    ApplyShape();
    Redraw();
}

void lvButtons_H::SetPicture(HICON icon) {
    icon_ = icon;
    bitmap_ = nullptr;
    // An icon has no shape to cut.
    if (Custom()) buttonShape_ = 0;
    ApplyShape();
    Redraw();
}

void lvButtons_H::ClearPicture() {
    bitmap_ = nullptr;
    icon_ = nullptr;
    if (Custom()) buttonShape_ = 0;
    ApplyShape();
    Redraw();
}

void lvButtons_H::SetPictureAlign(int16_t align) {
    if (align < kPicLeftEdge || align > kPicBottom) return;
    pictureAlign_ = align;
    if (align == kPicTop || align == kPicBottom) captionAlign_ = kAlignCenter;
    Redraw();
}

void lvButtons_H::SetPictureSize(int16_t size) {
    // Ignored while Custom() holds.
    if (size < 0 || size > 4 || Custom()) return;
    pictureSize_ = size;
    Redraw();
}

// Before the window exists, the stored flag answers; afterwards, the window's own state does.
bool lvButtons_H::Enabled() const { return hwnd() ? IsWindowEnabled(hwnd()) != FALSE : enabled_; }

void lvButtons_H::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd()) EnableWindow(hwnd(), enabled ? TRUE : FALSE);
    Redraw();
}

void lvButtons_H::SetShowFocusRect(bool show) {
    showFocusRect_ = show;
    Redraw();
}

void lvButtons_H::SetValue(bool value) {
    // A command button ignores values; an option that becomes set clears its siblings.
    if (mode_ == kCommand) return;
    value_ = value;
    if (value_ && mode_ == kOption) ClearOtherOptions();
    Redraw();
}

void lvButtons_H::SetFontStyle(int bits) {
    LOGFONTW lf = Font();
    // Bit 2 sets bold, 4 italic and 8 underline, and other bits are ignored; for example, bits 6
    // give bold italic without underline.
    lf.lfWeight = (bits & 2) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (bits & 4) ? TRUE : FALSE;
    lf.lfUnderline = (bits & 8) ? TRUE : FALSE;
    SetFont(lf, SystemDpi());
}

void lvButtons_H::SetForeColor(OleColor colour) {
    foreColor_ = colour;
    // The hover colours follow the normal ones unless locked: lock bit 1 keeps the hover back
    // colour, and bit 2 keeps the hover fore colour.
    if (!(hoverColorLocks_ & 2)) hoverForeColor_ = colour;
    Redraw();
}

void lvButtons_H::SetBackColor(OleColor colour) {
    backColor_ = colour;
    if (!(hoverColorLocks_ & 1)) hoverBackColor_ = colour;
    Redraw();
}

void lvButtons_H::SetGradientColor(OleColor colour) {
    gradientColor_ = colour;
    Redraw();
}

void lvButtons_H::SetGradientMode(int16_t mode) {
    if (mode < 0 || mode > 4) return;
    gradientMode_ = mode;
    Redraw();
}

void lvButtons_H::SetHoverColorLocks(int16_t locks) {
    if (locks < 0 || locks > 3) return;
    hoverColorLocks_ = locks;
    // Clearing a lock copies the normal colour back at once; for example, locks 2 reset the hover
    // back colour and keep the hover fore colour.
    if (!(locks & 1)) hoverBackColor_ = backColor_;
    if (!(locks & 2)) hoverForeColor_ = foreColor_;
    Redraw();
}

void lvButtons_H::SetHoverForeColor(OleColor colour) {
    hoverForeColor_ = colour;
    Redraw();
}

void lvButtons_H::SetHoverBackColor(OleColor colour) {
    hoverBackColor_ = colour;
    Redraw();
}

void lvButtons_H::SetDefault(bool isDefault) {
    default_ = isDefault;
    // The default flag changes the style bits only in command mode, where KindStyle chooses
    // between BS_DEFPUSHBUTTON and BS_PUSHBUTTON.
    UpdateKindStyle();
    Redraw();
}

void lvButtons_H::ApplyShape() {
    if (!hwnd()) return;
    RECT rc;
    GetClientRect(hwnd(), &rc);
    // A null region removes any earlier shape, giving back the full rectangle.
    HRGN region = Custom() ? PictureRegion(rc.right, rc.bottom) : nullptr;
    // The window owns the region from here on.
    SetWindowRgn(hwnd(), region, TRUE);
}

void lvButtons_H::ClearOtherOptions() {
    HWND parent = hwnd() ? GetParent(hwnd()) : nullptr;
    if (!parent) return;
    // Walks every child window of the parent and clears each other lvButtons_H in option mode,
    // directly and without a click notification.
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == hwnd()) continue;
        auto* other = dynamic_cast<lvButtons_H*>(Wnd::FromHandle(sibling));
        if (other && other->mode_ == kOption && other->value_) {
            other->value_ = false;
            other->Redraw();
        }
    }
}

void lvButtons_H::Click() {
    if (!Enabled()) return;
    if (mode_ == kCheck) {
        value_ = !value_;
    } else if (mode_ == kOption) {
        // Reselecting the current option neither redraws nor notifies anyone.
        if (value_) return;  // already the group's choice: nothing happens
        value_ = true;
        ClearOtherOptions();
    }
    Redraw();
    // RaiseClick comes last because it may destroy the window and this object.
    RaiseClick();
}

// ---- Hover -----------------------------------------------------------------------------------------

void lvButtons_H::StartHover() {
    if (hover_ || !hwnd()) return;
    POINT pt;
    // Hover starts only when this window itself is under the cursor, not a window covering it.
    if (!GetCursorPos(&pt) || WindowFromPoint(pt) != hwnd()) return;
    hover_ = true;
    // The properties let the static HoverTimerProc find this object and check it against its
    // handle.
    SetPropW(hwnd(), kPropClass, this);
    SetPropW(hwnd(), kPropTimer, reinterpret_cast<HANDLE>(kHoverTimer));
    // Leaving is seen by the timer: no mouse message need reach the button after the pointer has gone.
    SetTimer(hwnd(), kHoverTimer, kHoverPeriodMs, HoverTimerProc);
    // Back onto the button with its own press still held.
    if (mouseDown_ && GetCapture() == hwnd()) pressed_ = true;
    Redraw();
    if (onHoverChanged) onHoverChanged(true);
}

void lvButtons_H::CheckHover() {
    POINT pt;
    // The cursor still over this window keeps the hover going; anything else ends it.
    if (GetCursorPos(&pt) && WindowFromPoint(pt) == hwnd()) return;
    EndHover(true);
}

void lvButtons_H::EndHover(bool raise) {
    if (!hwnd()) return;
    // The timer and properties are removed even when not hovering, so the destructor and
    // WM_DESTROY can always call this.
    KillTimer(hwnd(), kHoverTimer);
    RemovePropW(hwnd(), kPropClass);
    RemovePropW(hwnd(), kPropTimer);
    if (!hover_) return;
    hover_ = false;
    // A held Space keeps the pressed look after the mouse leaves.
    pressed_ = spaceDown_;
    Redraw();
    if (raise && onHoverChanged) onHoverChanged(false);
}

void CALLBACK lvButtons_H::HoverTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // Timer routines run outside the window procedure: stop any exception here as it does.
    try {
        auto* self = static_cast<lvButtons_H*>(GetPropW(hwnd, kPropClass));
        // A missing or mismatched object stops the timer instead of calling into it.
        if (!self || self->hwnd() != hwnd) {
            KillTimer(hwnd, id);
            return;
        }
        self->CheckHover();
    } catch (...) {
    }
}

// ---- Messages --------------------------------------------------------------------------------------

LRESULT lvButtons_H::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETDLGCODE: {
            const auto* key = reinterpret_cast<const MSG*>(lp);
            // The focused command button takes Enter itself.
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && mode_ == kCommand)
                return DLGC_WANTMESSAGE | DLGC_BUTTON;
            // DLGC_RADIOBUTTON lets the dialog manager move among the options of a group with the
            // arrow keys.
            if (mode_ == kOption) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (mode_ == kCheck) return DLGC_BUTTON;
            return DLGC_BUTTON | (default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        case BM_GETCHECK:
            return value_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            SetValue(wp == BST_CHECKED);
            return 0;
        case BM_GETSTATE:
            // The hot bit is reported while the pointer hovers, alongside the checked, pushed and
            // focus bits.
            return (value_ ? BST_CHECKED : 0) | (pressed_ ? BST_PUSHED : 0) | (GetFocus() == hwnd() ? BST_FOCUS : 0) |
                   (hover_ ? kStateHot : 0);
        case BM_SETSTYLE:
            return 0;  // the dialog manager's passing default follows the focus; ours stays put
        case BM_CLICK:
            Click();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Redraw();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A left press records 1; a right or middle press sets another value, which cancels a
            // pending left click.
            lastButton_ = 1;
            mouseDown_ = true;
            pressed_ = true;
            if (GetFocus() != hwnd()) SetFocus(hwnd());
            // Capture makes the release arrive here even when it happens outside the button.
            SetCapture(hwnd());
            Redraw();
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            lastButton_ = 2;
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            lastButton_ = 4;
            return 0;
        case WM_LBUTTONUP: {
            if (!mouseDown_) return 0;
            mouseDown_ = false;
            pressed_ = spaceDown_;
            if (GetCapture() == hwnd()) ReleaseCapture();
            // Only a left click on the button counts; any other button pressed meanwhile cancels it.
            const bool click = InsideClient(lp) && lastButton_ == 1;
            if (!click || mode_ == kCommand) Redraw();
            if (click) Click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing capture to another window cancels the mouse press; a held Space keeps the
            // pressed look.
            if (mouseDown_ && reinterpret_cast<HWND>(lp) != hwnd()) {
                mouseDown_ = false;
                pressed_ = spaceDown_;
                Redraw();
            }
            return 0;
        case WM_MOUSEMOVE:
            StartHover();
            return 0;
        case WM_KEYDOWN:
            switch (wp) {
                case VK_SPACE:
                    // The flag ignores auto-repeat, so holding Space presses once and clicks on
                    // release.
                    if (!spaceDown_) {
                        spaceDown_ = true;
                        pressed_ = true;
                        Redraw();
                    }
                    return 0;
                case VK_RETURN:
                    if (mode_ == kCommand) Click();
                    return 0;
                case VK_LEFT:
                case VK_RIGHT:
                case VK_UP:
                case VK_DOWN:
                    // Arrow keys select an option that is not yet set, so focus moved by the
                    // dialog manager carries the choice.
                    if (mode_ == kOption && !value_) Click();
                    return 0;
                case VK_SHIFT:
                    return 0;
            }
            // Other keys go on to DrawnControl::WndProc.
            break;
        case WM_KEYUP:
            if (wp == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                // The pressed look stays while the left mouse button is still held.
                pressed_ = mouseDown_;
                if (mode_ == kCommand) Redraw();
                Click();
                return 0;
            }
            break;
        case WM_ENABLE:
            // A button that becomes disabled stops its hover at once, since the timer would
            // otherwise keep running.
            if (!wp) EndHover(true);
            break;
        case WM_SIZE:
            // The region is cut at the client size, so a resize must cut it again.
            ApplyShape();
            break;
        case WM_DESTROY:
            // Called while the handle is still valid, so KillTimer and RemovePropW reach this
            // window.
            EndHover(false);
            break;
    }
    // Every case that breaks, including WM_ENABLE and WM_SIZE, also gets DrawnControl's handling,
    // which repaints.
    return DrawnControl::WndProc(msg, wp, lp);
}

}  // namespace vl
