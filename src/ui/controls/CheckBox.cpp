/*
 * Implements the drawn check box. WndProc turns mouse, keyboard and button messages into Press,
 * Release and Toggle, and Paint draws the current state. Input handling and painting share value_,
 * pressed_, focused_ and boxBackColor_. boxBackColor_ is grey only while the mouse is held and is
 * restored from savedBoxBack_ on release or lost capture. Paint lays everything out in 96-DPI
 * units: the box at the left edge, the caption from 19 units on.
 */
#include "ui/controls/CheckBox.h"

#include <cmath>

#include "platform/Handles.h"
#include "platform/Text.h"
#include "ui/controls/UnitGrid.h"

namespace vl {

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The tick: seven strokes in box units, each up to, not including, its end.
constexpr int kMark[7][4] = {{9, 5, 5, 9}, {9, 4, 4, 9},  {9, 3, 3, 9}, {3, 5, 5, 8},
                             {3, 6, 6, 9}, {3, 7, 6, 10}, {3, 7, 7, 9}};

void FillDevice(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A three-D frame of one unit: top and left in `topLeft`, bottom and right in `bottomRight`, inset by
// `inset` units in a box of `n` units.
void Frame3D(const UnitGrid& g, int n, int inset, COLORREF topLeft, COLORREF bottomRight) {
    // Top and left stop at hi - 1 while bottom and right run to hi, so the far corners take
    // `bottomRight`. For n = 13 and inset 0, lo is 0 and hi is 12.
    const int lo = inset, hi = n - 1 - inset;
    g.Fill(lo, lo, hi - 1, lo, topLeft);
    g.Fill(lo, lo, lo, hi - 1, topLeft);
    g.Fill(lo, hi, hi, hi, bottomRight);
    g.Fill(hi, lo, hi, hi, bottomRight);
}

}  // namespace

CheckBox::CheckBox(std::string name) : caption_(std::move(name)) {
    LOGFONTW arial{};
    // A negative height asks for the character height. 8 points at 96 DPI is MulDiv(8, 96, 72) =
    // 11 pixels.
    arial.lfHeight = -MulDiv(8, 96, 72);
    arial.lfWeight = FW_NORMAL;
    arial.lfCharSet = DEFAULT_CHARSET;
    wcscpy(arial.lfFaceName, L"Arial");
    SetFont(arial, 96);
}

HWND CheckBox::Create(HWND parent, int id, const Place& at) {
    // An Enabled value set before the window existed is applied to the new window.
    HWND hwnd = CreateControl(L"VelloranCheckBox", caption_, BS_CHECKBOX, at, parent, id);
    if (hwnd && !enabled_) EnableWindow(hwnd, FALSE);
    return hwnd;
}

void CheckBox::SetBoxStyle(int16_t style) {
    if (style < 0 || style > 3) return;
    Change(boxStyle_, style);
}

// Example: 3 with box style 1 is kept, 3 with any other style becomes 1, and 0 or less is kept as
// given. Set BoxStyle to 1 first, because a later box style change does not revisit the width.
void CheckBox::SetBorderWidth(int16_t width) {
    // More than one outline only suits the outlined box.
    Change(borderWidth_, (width < 2 || boxStyle_ == 1) ? width : static_cast<int16_t>(1));
}

std::string CheckBox::Caption() const {
    // Before the window exists this is the stored caption; afterwards it is the window text, so
    // text changed through WM_SETTEXT is seen too.
    if (!hwnd()) return caption_;
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd(), text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void CheckBox::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (hwnd()) SetWindowTextW(hwnd(), Widen(caption).c_str());
}

bool CheckBox::Enabled() const { return hwnd() ? IsWindowEnabled(hwnd()) != FALSE : enabled_; }

void CheckBox::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd()) EnableWindow(hwnd(), enabled ? TRUE : FALSE);
    Redraw();
}

void CheckBox::Toggle() {
    // Click is raised even when a value other than 0 or 1 stays unchanged.
    if (value_ == 0 || value_ == 1) value_ = 1 - value_;
    Redraw();
    RaiseClick();
}

void CheckBox::Press() {
    if (!Enabled()) return;
    // The fill from before the press is saved only once, so a second press before release does not
    // save the grey.
    if (!pressed_) savedBoxBack_ = boxBackColor_;
    boxBackColor_ = kGrey;
    pressed_ = true;
    focused_ = true;
    if (GetFocus() != hwnd()) SetFocus(hwnd());
    // Capture makes the matching WM_LBUTTONUP arrive here even when the mouse is released
    // elsewhere.
    SetCapture(hwnd());
    Redraw();
}

void CheckBox::Release(LPARAM at) {
    if (!pressed_) return;
    // pressed_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends finds nothing
    // to undo.
    pressed_ = false;
    boxBackColor_ = savedBoxBack_;
    if (GetCapture() == hwnd()) ReleaseCapture();
    // Released away from the control: no click follows to redraw the box, so redraw here.
    if (InsideClient(at))
        Toggle();
    else
        Redraw();
}

LRESULT CheckBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETDLGCODE:
            // Presents a button to the dialog manager, without DLGC_DEFPUSHBUTTON, so
            // MatchDefaultButton never picks it.
            return DLGC_BUTTON;
        case BM_GETCHECK:
            return value_;
        case BM_SETCHECK:
            SetValue(static_cast<int32_t>(wp));
            return 0;
        case BM_GETSTATE:
            // The low two bits are BST_CHECKED or BST_INDETERMINATE for values 1 and 2.
            return (value_ & 3) | (pressed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
        case BM_CLICK:
            if (Enabled()) Toggle();
            return 0;
        case WM_SETFOCUS:
            focused_ = true;
            Redraw();
            return 0;
        case WM_KILLFOCUS:
            focused_ = false;
            Redraw();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press();
            return 0;
        case WM_LBUTTONUP:
            Release(lp);
            return 0;
        case WM_CAPTURECHANGED:
            // If another window took the capture mid-press, the press is cancelled without a
            // toggle.
            if (pressed_ && reinterpret_cast<HWND>(lp) != hwnd()) {
                pressed_ = false;
                boxBackColor_ = savedBoxBack_;
                Redraw();
            }
            return 0;
        // Bit 30 of lParam is set when the key was already down, as with auto-repeat.
        case WM_CHAR:
            // One toggle per press of the space bar, not one per repeat.
            if (wp == L' ' && !(lp & (1 << 30)) && Enabled()) Toggle();
            return 0;
    }
    return DrawnControl::WndProc(msg, wp, lp);
}

void CheckBox::Paint(HDC dc, int width, int height, int dpi) {
    const RECT all = {0, 0, width, height};
    if (backStyle_ == 0)
        FillDevice(dc, all, backColor_);
    else
        FillRect(dc, &all, ContainerBrush(dc));

    const bool enabled = Enabled();
    const double unit = dpi / 96.0;
    // The box: 13 units square, 14 for the outlined style, at the left edge, centred vertically.
    const int n = boxStyle_ == 1 ? 14 : 13;
    // Centres the box vertically. At 96 DPI with height 17 and n 13, 8.5 - 6 = 2.5, which rounds
    // to a top of 3 pixels.
    const UnitGrid box = {dc, 0, static_cast<int>(std::lround(height / 2.0 - (n - 1) / 2.0 * unit)), dpi};
    box.Fill(0, 0, n - 1, n - 1, enabled ? boxBackColor_ : kGrey);
    switch (boxStyle_) {
        case 0:
            Frame3D(box, n, 0, boxBorderDark_, boxBorderLight_);
            Frame3D(box, n, 1, kBlack, kGrey);
            break;
        case 1:
            // (n + 1) / 2 = 7 for n = 14 caps the nested outlines so they never pass the box's
            // centre, whatever BorderWidth says.
            for (int i = 0; i < borderWidth_ && i < (n + 1) / 2; ++i)
                Frame3D(box, n, i, boxBorderDark_, boxBorderDark_);
            break;
        case 2:
            Frame3D(box, n, 0, boxBorderDark_, boxBorderLight_);
            break;
        case 3:
            // Raised while unticked, sunken while ticked.
            if (value_ == 0)
                Frame3D(box, n, 0, boxBorderLight_, boxBorderDark_);
            else
                Frame3D(box, n, 0, boxBorderDark_, boxBorderLight_);
            break;
    }
    if (value_ == 1) {
        // Only value 1 draws the tick. For the 14-unit outlined box, the tick's grid is raised by
        // one unit's pixels.
        const UnitGrid mark = {dc, 0, box.top - (boxStyle_ == 1 ? Scale(1, dpi) : 0), dpi};
        for (const auto& s : kMark) mark.Line(s[0], s[1], s[2], s[3], markColor_);
    }

    // The caption right of the box, centred on its height.
    const SelectedObject font(dc, DrawingFont(dpi));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int top = (height - tm.tmHeight) / 2 - Scale(1, dpi);
    RECT text = {Scale(19, dpi), top, width, top + tm.tmHeight};
    const std::wstring caption = Widen(Caption());
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE;
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, foreColor_);
        DrawTextW(dc, caption.c_str(), -1, &text, format);
    } else {
        // Engraved: white, and grey one unit to its left.
        SetTextColor(dc, kWhite);
        DrawTextW(dc, caption.c_str(), -1, &text, format);
        RECT grey = text;
        grey.left = Scale(18, dpi);
        SetTextColor(dc, kDarkGrey);
        DrawTextW(dc, caption.c_str(), -1, &grey, format);
    }

    if (focused_) {
        // A dotted frame around the caption, one dot every two units.
        RECT measure = text;
        DrawTextW(dc, caption.c_str(), -1, &measure, format | DT_CALCRECT);
        // The frame runs from two units left of the caption to the caption's measured right end.
        const int x0 = Scale(17, dpi), x1 = Scale(19, dpi) + (measure.right - measure.left);
        const int y0 = top, y1 = top + tm.tmHeight;
        const int dot = Scale(1, dpi) > 0 ? Scale(1, dpi) : 1, step = 2 * dot;
        for (int x = x0; x <= x1; x += step) {
            FillDevice(dc, {x, y0, x + dot, y0 + dot}, focusColor_);
            FillDevice(dc, {x, y1, x + dot, y1 + dot}, focusColor_);
        }
        for (int y = y0; y <= y1; y += step) {
            FillDevice(dc, {x0, y, x0 + dot, y + dot}, focusColor_);
            FillDevice(dc, {x1, y, x1 + dot, y + dot}, focusColor_);
        }
    }
}

}  // namespace vl
