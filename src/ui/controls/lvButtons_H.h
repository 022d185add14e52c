#pragma once
// The push button of every window: drawn by itself in one of eight styles (style 2, the program's own,
// in blue and orange shades by state), with an optional picture, caption alignment, a gradient face,
// hover colours, and three behaviours: command button, check button (toggles `Value`) and option
// button (one of the group of its container). The caption is the window text; BM_GETCHECK /
// BM_SETCHECK read and set `Value`; a click by the user raises Click (onClick, then BN_CLICKED to the
// parent).
//
// Every write checks its range: a value out of range, or one the button's state refuses, changes
// nothing. A control is made with the defaults a new one has; there is no stored form to load them from.
#include "ui/controls/DrawnControl.h"

namespace vl {

// A colour as the property store keeps it: RGB, or a system colour index with the high bit set.
using OleColor = uint32_t;
inline constexpr OleColor kSysButtonFace = 0x8000000F;
inline constexpr OleColor kSysButtonText = 0x80000012;
COLORREF ToColorRef(OleColor colour);

class lvButtons_H : public DrawnControl {
public:
    enum : int16_t { kCommand = 0, kCheck = 1, kOption = 2 };
    enum : int16_t { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };
    // Picture places: left edge, left of the caption, right edge, right of the caption, top centre,
    // bottom centre.
    enum : int16_t { kPicLeftEdge = 0, kPicLeftOfCaption, kPicRightEdge, kPicRightOfCaption, kPicTop, kPicBottom };
    // Shapes 7 and 8 are cut from the picture (at its own size, and stretched over the button).
    enum : int16_t { kShapeCustom = 7, kShapeCustomStretched = 8 };
    static constexpr UINT_PTR kHoverTimer = 237;
    static constexpr UINT kHoverPeriodMs = 50;

    explicit lvButtons_H(std::string name = "lvButtons_H1");
    ~lvButtons_H() override;
    HWND Create(HWND parent, int id, const Place& at);

    int16_t ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(int16_t style);
    int16_t Mode() const { return mode_; }
    void SetMode(int16_t mode);
    // "&" marks the access key, "&&" is a literal "&".
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int16_t CaptionAlign() const { return captionAlign_; }
    void SetCaptionAlign(int16_t align);
    // 0 plain, 1 engraved, 2 shadowed.
    int16_t CaptionStyle() const { return captionStyle_; }
    void SetCaptionStyle(int16_t style);
    // Only for custom shapes; 0 to 8.
    int16_t CustomClick() const { return customClick_; }
    void SetCustomClick(int16_t value);
    int16_t ButtonShape() const { return buttonShape_; }
    void SetButtonShape(int16_t shape);
    // The picture stays the caller's; it must outlive its use here. An icon makes a custom-shaped
    // button rectangular again.
    void SetPicture(HBITMAP bitmap);
    void SetPicture(HICON icon);
    void ClearPicture();
    HBITMAP PictureBitmap() const { return bitmap_; }
    HICON PictureIcon() const { return icon_; }
    int16_t PictureAlign() const { return pictureAlign_; }
    void SetPictureAlign(int16_t align);
    // The picture's edge in pixels is value × 8 + 16.
    int16_t PictureSize() const { return pictureSize_; }
    void SetPictureSize(int16_t size);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A default button never shows the rectangle while the program runs.
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool show);
    // Always false for a command button.
    bool Value() const { return value_; }
    void SetValue(bool value);
    // The font's bold (2), italic (4) and underline (8).
    void SetFontStyle(int bits);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor colour);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor colour);
    OleColor GradientColor() const { return gradientColor_; }
    void SetGradientColor(OleColor colour);
    // 0 none, 1 left to right, 2 right to left, 3 top to bottom, 4 bottom to top.
    int16_t GradientMode() const { return gradientMode_; }
    void SetGradientMode(int16_t mode);
    // 1: the hover back colour stays as set; 2: the hover text colour stays as set. Otherwise they
    // follow `BackColor` and `ForeColor`.
    int16_t HoverColorLocks() const { return hoverColorLocks_; }
    void SetHoverColorLocks(int16_t locks);
    OleColor HoverForeColor() const { return hoverForeColor_; }
    void SetHoverForeColor(OleColor colour);
    OleColor HoverBackColor() const { return hoverBackColor_; }
    void SetHoverBackColor(OleColor colour);

    // The button Enter presses wherever the focus is in its window (command mode only).
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);

    bool Hovering() const { return hover_; }
    bool Pressed() const { return pressed_; }
    // Raised when the pointer comes onto the button (true) and when it has left (false).
    std::function<void(bool)> onHoverChanged;

    // The click the user makes (mouse, space, Enter, access key, BM_CLICK): by the mode, then Click.
    void Click();

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc, int width, int height, int dpi) override;

private:
    bool Custom() const { return buttonShape_ == kShapeCustom || buttonShape_ == kShapeCustomStretched; }
    DWORD KindStyle() const;
    void UpdateKindStyle();
    void ApplyShape();
    void ClearOtherOptions();
    void StartHover();
    void CheckHover();
    void EndHover(bool raise);
    static void CALLBACK HoverTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
    void PaintPicture(HDC dc, const RECT& at, int dpi) const;
    // The window's shape cut from the picture at this size (the caller owns it); null when there is none.
    HRGN PictureRegion(int width, int height) const;

    std::string caption_;
    int16_t buttonStyle_ = 0;
    int16_t mode_ = kCommand;
    int16_t captionAlign_ = kAlignCenter;
    int16_t captionStyle_ = 0;
    int16_t customClick_ = 0;
    int16_t buttonShape_ = 0;
    HBITMAP bitmap_ = nullptr;
    HICON icon_ = nullptr;
    int16_t pictureAlign_ = kPicLeftEdge;
    int16_t pictureSize_ = 0;
    bool enabled_ = true;
    bool showFocusRect_ = true;
    bool value_ = false;
    OleColor foreColor_ = kSysButtonText;
    OleColor backColor_ = kSysButtonFace;
    OleColor gradientColor_ = kSysButtonFace;
    int16_t gradientMode_ = 0;
    int16_t hoverColorLocks_ = 0;
    OleColor hoverForeColor_ = kSysButtonText;
    OleColor hoverBackColor_ = kSysButtonFace;
    bool default_ = false;

    bool hover_ = false;
    bool pressed_ = false;    // drawn pressed: the left button or the space bar is held on it
    bool mouseDown_ = false;  // the left button went down on it and is held
    bool spaceDown_ = false;
    int lastButton_ = 0;  // 1 left, 2 right, 4 middle
};

}  // namespace vl
