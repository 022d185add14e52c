#pragma once
// The check box of every cleaning item: it draws its box, mark and caption itself, so every page looks
// the same whatever the platform's theme. The caption is the window text; BM_GETCHECK / BM_SETCHECK
// read and set `Value`; a toggle by the user raises Click (onClick, then BN_CLICKED to the parent),
// a `Value` set by the program raises nothing.
//
// A control is made with the defaults a new one has; there is no stored form to load them from.
#include "ui/controls/DrawnControl.h"

namespace vl {

class CheckBox : public DrawnControl {
public:
    // `name`: the control's name, which is also a new control's caption.
    explicit CheckBox(std::string name = "CheckBox1");
    HWND Create(HWND parent, int id, const Place& at);

    // Background when `BackStyle` is 0.
    COLORREF BackColor() const { return backColor_; }
    void SetBackColor(COLORREF c) { Change(backColor_, c); }
    // 0: the control paints `BackColor`; any other value: its container's background.
    int16_t BackStyle() const { return backStyle_; }
    void SetBackStyle(int16_t style) { Change(backStyle_, style); }
    // Fill of the box while enabled.
    COLORREF BoxBackColor() const { return boxBackColor_; }
    void SetBoxBackColor(COLORREF c) { Change(boxBackColor_, c); }
    COLORREF BoxBorderDark() const { return boxBorderDark_; }
    void SetBoxBorderDark(COLORREF c) { Change(boxBorderDark_, c); }
    COLORREF BoxBorderLight() const { return boxBorderLight_; }
    void SetBoxBorderLight(COLORREF c) { Change(boxBorderLight_, c); }
    // 0 sunken 3-D, 1 outlined, 2 flat 3-D, 3 raised while unticked and sunken while ticked. Other
    // values are ignored.
    int16_t BoxStyle() const { return boxStyle_; }
    void SetBoxStyle(int16_t style);
    // Nested outlines of box style 1: 2 or more only while the box style is 1, otherwise 1.
    int16_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int16_t width);
    // "&" marks the access key.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // A disabled control takes no mouse or keyboard input (its window is disabled too).
    bool Enabled() const;
    void SetEnabled(bool enabled);
    COLORREF FocusColor() const { return focusColor_; }
    void SetFocusColor(COLORREF c) { Change(focusColor_, c); }
    COLORREF ForeColor() const { return foreColor_; }
    void SetForeColor(COLORREF c) { Change(foreColor_, c); }
    COLORREF MarkColor() const { return markColor_; }
    void SetMarkColor(COLORREF c) { Change(markColor_, c); }
    // 0 unticked, 1 ticked; any other value draws no mark and is left as it is by a toggle.
    int32_t Value() const { return value_; }
    void SetValue(int32_t value) { Change(value_, value); }

    // The user's toggle: 0 and 1 swap, other values stay; then Click.
    void Toggle();

    // For a control made from this class's defaults.
    static constexpr COLORREF kDefaultBack = RGB(192, 192, 192);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc, int width, int height, int dpi) override;

private:
    template <typename T>
    void Change(T& member, T value) {
        member = value;
        Redraw();
    }
    void Press();
    void Release(LPARAM at);

    std::string caption_;
    COLORREF backColor_ = kDefaultBack;
    int16_t backStyle_ = 0;
    COLORREF boxBackColor_ = RGB(192, 192, 192);
    COLORREF boxBorderDark_ = RGB(128, 128, 128);
    COLORREF boxBorderLight_ = RGB(255, 255, 255);
    int16_t boxStyle_ = 0;
    int16_t borderWidth_ = 1;
    bool enabled_ = true;
    COLORREF focusColor_ = RGB(0, 0, 0);
    COLORREF foreColor_ = RGB(0, 0, 0);
    COLORREF markColor_ = RGB(0, 0, 0);
    int32_t value_ = 0;

    bool focused_ = false;       // has the focus, or was pressed
    bool pressed_ = false;       // the left button went down on it and is held
    COLORREF savedBoxBack_ = 0;  // the box fill while pressed
};

}  // namespace vl
