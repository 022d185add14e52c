#pragma once
// What the program's drawn controls share: a font of their own that follows the window's DPI, painting
// through one routine (the screen, WM_PRINTCLIENT or any DC a test gives), the mouse pointer, suspended
// drawing, and the accessible face of a standard button (screen readers see a check box or a push
// button with its caption, state and access key).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Handles.h"
#include "ui/Wnd.h"

namespace vl {

class DrawnControl : public Wnd {
public:
    ~DrawnControl() override;
    // A control made by the factory goes with its window.
    void OwnItself() { ownsItself_ = true; }

    // The window's DPI (96 before the window exists).
    int Dpi() const;
    // Draws the control as it is now into `dc`, at the window's size; `dpi` 0 means the window's DPI.
    void PaintTo(HDC dc, int dpi = 0);
    // Redraws now (unless drawing is delayed).
    void Refresh();
    // True suspends every redraw; false redraws at once and lets later changes redraw again.
    void DelayDrawing(bool delay);

    // The font: a copy of the given font's name, size, weight, italic, underline, strike-out and
    // character set. A null font changes nothing.
    void SetFont(HFONT font);
    // `atDpi`: the DPI the height was made for.
    void SetFont(const LOGFONTW& font, int atDpi);
    const LOGFONTW& Font() const { return font_; }

    // 0 the default pointer, 1-15 the system pointers, 99 the custom `MouseIcon`.
    int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer) { mousePointer_ = pointer; }
    HCURSOR MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(HCURSOR icon) { mouseIcon_ = icon; }

    // Called after the user's click, before the parent hears BN_CLICKED.
    std::function<void()> onClick;

protected:
    // `buttonStyle`: the BS_* kind the accessible face reports.
    HWND CreateControl(const wchar_t* className, const std::string& caption, DWORD buttonStyle, const Place& at,
                       HWND parent, int id);
    virtual void Paint(HDC dc, int width, int height, int dpi) = 0;
    // Invalidates the window unless drawing is delayed.
    void Redraw();
    // The drawing font at `dpi` (kept until the font or the DPI changes).
    HFONT DrawingFont(int dpi);
    // The brush the container paints its background with.
    HBRUSH ContainerBrush(HDC dc) const;
    // Tells the owner of the click: onClick, then WM_COMMAND BN_CLICKED to the parent. The control may
    // be gone afterwards (a handler that closes the window): touch nothing after it.
    void RaiseClick();
    // Whether a mouse message's point (client coordinates in `lp`) lies on the control.
    bool InsideClient(LPARAM lp) const;

    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnFinalMessage() override;

private:
    LOGFONTW font_{};
    int fontDpi_ = 96;
    UniqueFont drawingFont_;
    int drawingFontDpi_ = 0;
    int16_t mousePointer_ = 0;
    HCURSOR mouseIcon_ = nullptr;
    bool delayed_ = false;
    bool ownsItself_ = false;
};

}  // namespace vl
