#include "ui/controls/lvButtons_H.h"

#include <vector>

#include "platform/Text.h"

namespace vl {

namespace {

constexpr wchar_t kPropClass[] = L"lv_ClassID";
constexpr wchar_t kPropTimer[] = L"lv_TimerID";
constexpr LRESULT kStateHot = 0x0200;  // BST_HOT

// Style 2: a dark blue outline and a two-pixel band inside it whose shades tell the state.
struct Band {
    COLORREF top1, top2, side, bottom1, bottom2;
};
constexpr COLORREF kOutline = RGB(0, 60, 116);
constexpr COLORREF kOutlineDisabled = RGB(201, 199, 186);
constexpr COLORREF kFaceDisabled = RGB(245, 244, 234);
constexpr COLORREF kTextDisabled = RGB(161, 161, 146);
constexpr Band kBandNormal = {RGB(255, 255, 255), RGB(250, 250, 248), RGB(236, 235, 230), RGB(214, 208, 197),
                              RGB(226, 223, 214)};
constexpr Band kBandHover = {RGB(255, 240, 207), RGB(253, 216, 137), RGB(251, 199, 91), RGB(229, 151, 0),
                             RGB(248, 178, 48)};
constexpr Band kBandFocused = {RGB(206, 231, 255), RGB(188, 212, 246), RGB(168, 196, 240), RGB(105, 130, 238),
                               RGB(137, 173, 228)};
constexpr Band kBandPressed = {RGB(209, 204, 193), RGB(220, 216, 207), RGB(226, 222, 214), RGB(239, 237, 230),
                               RGB(242, 241, 238)};

void FillDevice(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A ring `t` pixels wide just inside `r`.
void Ring(HDC dc, const RECT& r, int t, COLORREF top, COLORREF left, COLORREF bottom, COLORREF right) {
    FillDevice(dc, {r.left, r.top, r.right, r.top + t}, top);
    FillDevice(dc, {r.left, r.bottom - t, r.right, r.bottom}, bottom);
    FillDevice(dc, {r.left, r.top + t, r.left + t, r.bottom - t}, left);
    FillDevice(dc, {r.right - t, r.top + t, r.right, r.bottom - t}, right);
}

RECT Inset(RECT r, int by) {
    InflateRect(&r, -by, -by);
    return r;
}

COLORREF Darker(COLORREF c, int percent) {
    auto part = [&](int v) { return static_cast<BYTE>(v * (100 - percent) / 100); };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool horizontal) {
    TRIVERTEX v[2] = {};
    v[0] = {r.left,
            r.top,
            static_cast<COLOR16>(GetRValue(from) << 8),
            static_cast<COLOR16>(GetGValue(from) << 8),
            static_cast<COLOR16>(GetBValue(from) << 8),
            0};
    v[1] = {r.right,
            r.bottom,
            static_cast<COLOR16>(GetRValue(to) << 8),
            static_cast<COLOR16>(GetGValue(to) << 8),
            static_cast<COLOR16>(GetBValue(to) << 8),
            0};
    GRADIENT_RECT gr = {0, 1};
    GradientFill(dc, v, 2, &gr, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

// The picture drawn into a 32-bit bitmap of the button's size over its key colour (the picture's top
// left pixel); the region is every pixel of another colour.
HRGN RegionFromPicture(HBITMAP picture, int width, int height, bool stretch) {
    BITMAP bm{};
    if (!picture || width <= 0 || height <= 0 || !GetObjectW(picture, sizeof bm, &bm)) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HRGN region = nullptr;
    if (source && target && canvas && bits) {
        HGDIOBJ oldSource = SelectObject(source, picture);
        HGDIOBJ oldTarget = SelectObject(target, canvas);
        const COLORREF key = GetPixel(source, 0, 0);
        FillDevice(target, {0, 0, width, height}, key);
        if (stretch)
            StretchBlt(target, 0, 0, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        else
            BitBlt(target, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        const DWORD keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
        region = CreateRectRgn(0, 0, 0, 0);
        for (int y = 0; y < height; ++y) {
            const DWORD* row = pixels + static_cast<size_t>(y) * width;
            for (int x = 0; x < width;) {
                while (x < width && (row[x] & 0xFFFFFF) == keyPixel) ++x;
                const int start = x;
                while (x < width && (row[x] & 0xFFFFFF) != keyPixel) ++x;
                if (x > start) {
                    HRGN run = CreateRectRgn(start, y, x, y + 1);
                    CombineRgn(region, region, run, RGN_OR);
                    DeleteObject(run);
                }
            }
        }
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    if (canvas) DeleteObject(canvas);
    if (target) DeleteDC(target);
    if (source) DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return region;
}

}  // namespace

COLORREF ToColorRef(OleColor colour) {
    if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFF));
    return colour & 0xFFFFFF;
}

lvButtons_H::lvButtons_H(std::string name) : caption_(std::move(name)) {
    SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

lvButtons_H::~lvButtons_H() {
    if (hwnd()) EndHover(false);
}

HWND lvButtons_H::Create(HWND parent, int id, const Place& at) {
    // A new button takes its form's font.
    if (parent)
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0))) SetFont(font);
    HWND hwnd = CreateControl(L"VelloranButton", caption_, KindStyle(), at, parent, id);
    if (!hwnd) return nullptr;
    if (!enabled_) EnableWindow(hwnd, FALSE);
    ApplyShape();
    return hwnd;
}

// What the system's accessible button and the dialog manager read from the style bits.
DWORD lvButtons_H::KindStyle() const {
    switch (mode_) {
        case kCheck:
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
    style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK | BS_PUSHLIKE)) | KindStyle();
    SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
}

void lvButtons_H::SetButtonStyle(int16_t style) {
    if (style < 0 || style > 7) return;
    buttonStyle_ = style;
    Redraw();
}

void lvButtons_H::SetMode(int16_t mode) {
    if (mode < kCommand || mode > kOption) return;
    mode_ = mode;
    if (mode_ == kCommand) value_ = false;
    UpdateKindStyle();
    Redraw();
}

std::string lvButtons_H::Caption() const {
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
    if (size < 0 || size > 4 || Custom()) return;
    pictureSize_ = size;
    Redraw();
}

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
    if (mode_ == kCommand) return;
    value_ = value;
    if (value_ && mode_ == kOption) ClearOtherOptions();
    Redraw();
}

void lvButtons_H::SetFontStyle(int bits) {
    LOGFONTW lf = Font();
    lf.lfWeight = (bits & 2) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (bits & 4) ? TRUE : FALSE;
    lf.lfUnderline = (bits & 8) ? TRUE : FALSE;
    SetFont(lf, SystemDpi());
}

void lvButtons_H::SetForeColor(OleColor colour) {
    foreColor_ = colour;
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
    UpdateKindStyle();
    Redraw();
}

void lvButtons_H::ApplyShape() {
    if (!hwnd()) return;
    RECT rc;
    GetClientRect(hwnd(), &rc);
    HRGN region =
        Custom() ? RegionFromPicture(bitmap_, rc.right, rc.bottom, buttonShape_ == kShapeCustomStretched) : nullptr;
    // The window owns the region from here on.
    SetWindowRgn(hwnd(), region, TRUE);
}

void lvButtons_H::ClearOtherOptions() {
    HWND parent = hwnd() ? GetParent(hwnd()) : nullptr;
    if (!parent) return;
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
        if (value_) return;  // already the group's choice: nothing happens
        value_ = true;
        ClearOtherOptions();
    }
    Redraw();
    RaiseClick();
}

// ---- Hover -----------------------------------------------------------------------------------------

void lvButtons_H::StartHover() {
    if (hover_ || !hwnd()) return;
    POINT pt;
    if (!GetCursorPos(&pt) || WindowFromPoint(pt) != hwnd()) return;
    hover_ = true;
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
    if (GetCursorPos(&pt) && WindowFromPoint(pt) == hwnd()) return;
    EndHover(true);
}

void lvButtons_H::EndHover(bool raise) {
    if (!hwnd()) return;
    KillTimer(hwnd(), kHoverTimer);
    RemovePropW(hwnd(), kPropClass);
    RemovePropW(hwnd(), kPropTimer);
    if (!hover_) return;
    hover_ = false;
    pressed_ = spaceDown_;
    Redraw();
    if (raise && onHoverChanged) onHoverChanged(false);
}

void CALLBACK lvButtons_H::HoverTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // Timer routines run outside the window procedure: stop any exception here as it does.
    try {
        auto* self = static_cast<lvButtons_H*>(GetPropW(hwnd, kPropClass));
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
            lastButton_ = 1;
            mouseDown_ = true;
            pressed_ = true;
            if (GetFocus() != hwnd()) SetFocus(hwnd());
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
                    if (mode_ == kOption && !value_) Click();
                    return 0;
                case VK_SHIFT:
                    return 0;
            }
            break;
        case WM_KEYUP:
            if (wp == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                pressed_ = mouseDown_;
                if (mode_ == kCommand) Redraw();
                Click();
                return 0;
            }
            break;
        case WM_ENABLE:
            if (!wp) EndHover(true);
            break;
        case WM_SIZE:
            ApplyShape();
            break;
        case WM_DESTROY:
            EndHover(false);
            break;
    }
    return DrawnControl::WndProc(msg, wp, lp);
}

// ---- Drawing ---------------------------------------------------------------------------------------

void lvButtons_H::PaintPicture(HDC dc, const RECT& at, int dpi) const {
    const int edge = at.right - at.left;
    const bool enabled = Enabled();
    if (icon_) {
        if (enabled)
            DrawIconEx(dc, at.left, at.top, icon_, edge, edge, 0, nullptr, DI_NORMAL);
        else
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, at.left, at.top, edge, edge,
                       DST_ICON | DSS_DISABLED);
        return;
    }
    BITMAP bm{};
    if (!bitmap_ || !GetObjectW(bitmap_, sizeof bm, &bm)) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap_);
    // The picture's top left pixel is its transparent colour.
    TransparentBlt(dc, at.left, at.top, edge, edge, source, 0, 0, bm.bmWidth, bm.bmHeight, GetPixel(source, 0, 0));
    SelectObject(source, old);
    DeleteDC(source);
}

void lvButtons_H::Paint(HDC dc, int width, int height, int dpi) {
    const RECT all = {0, 0, width, height};
    const bool enabled = Enabled();
    const bool focused = hwnd() && GetFocus() == hwnd();
    const bool hover = hover_ && enabled;
    // A set check or option button stays down.
    const bool down = enabled && (pressed_ || (mode_ != kCommand && value_));
    const int t = Scale(1, dpi) > 0 ? Scale(1, dpi) : 1;
    const COLORREF back = ToColorRef(hover ? hoverBackColor_ : backColor_);

    FillRect(dc, &all, ContainerBrush(dc));
    RECT face = all;
    if (Custom() && bitmap_) {
        BITMAP bm{};
        GetObjectW(bitmap_, sizeof bm, &bm);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap_);
        const int shift = down ? t : 0;
        if (buttonShape_ == kShapeCustomStretched)
            StretchBlt(dc, shift, shift, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        else
            BitBlt(dc, shift, shift, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        // The face.
        if (buttonStyle_ == 2) face = Inset(all, t);
        if (!enabled && buttonStyle_ == 2) {
            FillDevice(dc, face, kFaceDisabled);
        } else if (gradientMode_ != 0 && enabled) {
            const COLORREF other = ToColorRef(gradientColor_);
            const bool reverse = gradientMode_ == 2 || gradientMode_ == 4;
            Gradient(dc, face, reverse ? other : back, reverse ? back : other, gradientMode_ <= 2);
        } else {
            FillDevice(dc, face, down && buttonStyle_ == 2 ? Darker(back, 6) : back);
        }
        // The frame.
        if (buttonStyle_ == 2) {
            const COLORREF outline = enabled ? kOutline : kOutlineDisabled;
            Ring(dc, all, t, outline, outline, outline, outline);
            // Rounded corners: the container shows through the outline's corner pixels.
            HBRUSH container = ContainerBrush(dc);
            for (const RECT corner : {RECT{0, 0, t, t}, RECT{width - t, 0, width, t}, RECT{0, height - t, t, height},
                                      RECT{width - t, height - t, width, height}})
                FillRect(dc, &corner, container);
            if (enabled) {
                const Band& band = down ? kBandPressed : hover ? kBandHover : focused ? kBandFocused : kBandNormal;
                Ring(dc, Inset(all, t), t, band.top1, band.side, band.bottom1, band.side);
                Ring(dc, Inset(all, 2 * t), t, band.top2, band.side, band.bottom2, band.side);
            }
        } else {
            // The other styles share the classic raised frame, sunken while down.
            const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_3DHILIGHT);
            const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
            if (down) {
                Ring(dc, all, t, dark, dark, highlight, highlight);
                Ring(dc, Inset(all, t), t, shadow, shadow, light, light);
            } else {
                Ring(dc, all, t, light, light, dark, dark);
                Ring(dc, Inset(all, t), t, highlight, highlight, shadow, shadow);
            }
        }
    }

    // Picture and caption inside a margin, one unit lower right while down.
    RECT content = Inset(all, 4 * t);
    if (down) OffsetRect(&content, t, t);
    HGDIOBJ oldFont = SelectObject(dc, DrawingFont(dpi));
    const std::wstring caption = Widen(Caption());
    const UINT align = captionAlign_ == kAlignLeft ? DT_LEFT : captionAlign_ == kAlignRight ? DT_RIGHT : DT_CENTER;
    const int gap = 3 * t;
    RECT textArea = content;
    const bool hasPicture = (icon_ || bitmap_) && !Custom();
    if (hasPicture) {
        const int edge = Scale(pictureSize_ * 8 + 16, dpi);
        RECT measure = {0, 0, content.right - content.left - edge - gap, 0};
        DrawTextW(dc, caption.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK);
        const int textWidth = caption.empty() ? 0 : measure.right - measure.left;
        const int midX = (content.left + content.right) / 2, midY = (content.top + content.bottom) / 2;
        RECT pic = {0, midY - edge / 2, 0, 0};
        switch (pictureAlign_) {
            case kPicLeftEdge:
                pic.left = content.left;
                textArea.left = pic.left + edge + gap;
                break;
            case kPicRightEdge:
                pic.left = content.right - edge;
                textArea.right = pic.left - gap;
                break;
            case kPicLeftOfCaption:
            case kPicRightOfCaption: {
                // Picture and caption side by side, placed together by the caption's alignment.
                const int total = edge + (textWidth ? gap + textWidth : 0);
                const int start = align == DT_LEFT    ? content.left
                                  : align == DT_RIGHT ? content.right - total
                                                      : midX - total / 2;
                if (pictureAlign_ == kPicLeftOfCaption) {
                    pic.left = start;
                    textArea.left = start + edge + gap;
                    textArea.right = textArea.left + textWidth;
                } else {
                    textArea.left = start;
                    textArea.right = start + textWidth;
                    pic.left = start + total - edge;
                }
                break;
            }
            case kPicTop:
                pic.left = midX - edge / 2;
                pic.top = content.top;
                textArea.top = pic.top + edge + gap;
                break;
            case kPicBottom:
                pic.left = midX - edge / 2;
                pic.top = content.bottom - edge;
                textArea.bottom = pic.top - gap;
                break;
        }
        pic.right = pic.left + edge;
        pic.bottom = pic.top + edge;
        PaintPicture(dc, pic, dpi);
    }

    // The caption, centred vertically in its area (it wraps when it is too wide).
    RECT measure = textArea;
    DrawTextW(dc, caption.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | align);
    const int textHeight = measure.bottom - measure.top;
    RECT text = textArea;
    text.top = textArea.top + (textArea.bottom - textArea.top - textHeight) / 2;
    text.bottom = text.top + textHeight;
    const UINT format = DT_WORDBREAK | align;
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](COLORREF colour, int dx) {
        RECT r = text;
        OffsetRect(&r, dx, dx);
        SetTextColor(dc, colour);
        DrawTextW(dc, caption.c_str(), -1, &r, format);
    };
    if (!enabled) {
        if (buttonStyle_ == 2) {
            draw(kTextDisabled, 0);
        } else {
            draw(GetSysColor(COLOR_3DHILIGHT), t);
            draw(GetSysColor(COLOR_3DSHADOW), 0);
        }
    } else {
        if (captionStyle_ == 1) draw(RGB(255, 255, 255), t);
        if (captionStyle_ == 2) draw(RGB(128, 128, 128), t);
        draw(ToColorRef(hover ? hoverForeColor_ : foreColor_), 0);
    }
    SelectObject(dc, oldFont);

    if (focused && showFocusRect_ && !default_ && enabled) {
        RECT focus = Inset(all, 3 * t);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace vl
