/*
 * Gives the program's self-drawn controls their shared window behaviour on top of Wnd. Every paint
 * request goes through the subclass's Paint with the client size and a DPI: WM_PAINT draws into an
 * off-screen bitmap, while WM_PRINTCLIENT and PaintTo draw straight into a given DC. The font is
 * stored as a LOGFONTW with the DPI it was made for, and DrawingFont turns it into a cached HFONT
 * scaled to whatever DPI a paint asks for. Redraw and Refresh are the only invalidation paths, and
 * both do nothing while DelayDrawing holds `delayed_`. A control created through the factory
 * deletes itself in OnFinalMessage once its window is gone.
 */
#include "ui/controls/DrawnControl.h"

#include "platform/Text.h"
#include "ui/controls/AccessibleButton.h"

namespace vl {

namespace {

// Handled below only to repaint, so the next paint asks DrawingFont for the new Dpi() and the
// cached font is rebuilt at that size.
constexpr UINT kDpiChangedAfterParent = 0x02E3;  // WM_DPICHANGED_AFTERPARENT (Windows 10)

// The pointer shapes by number: 1 arrow, 2 cross, 3 I-beam, 4 icon, 5 size, 6 to 9 the four sizing
// directions, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and question
// mark, 15 size all.
HCURSOR SystemPointer(int16_t pointer) {
    // Indexed directly by the pointer number; slot 0 is never read because 0 means the default
    // pointer and is filtered out before any call.
    static const wchar_t* const kShapes[] = {
        nullptr,      IDC_ARROW,  IDC_CROSS,   IDC_IBEAM, IDC_ARROW, IDC_SIZEALL,     IDC_SIZENESW, IDC_SIZENS,
        IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,  IDC_NO,    IDC_APPSTARTING, IDC_HELP,     IDC_SIZEALL};
    // An out-of-range number gives no cursor, so WM_SETCURSOR falls back to the default handling.
    if (pointer < 1 || pointer > 15) return nullptr;
    // A null instance loads one of the shared system cursors, which must not be destroyed.
    return LoadCursorW(nullptr, kShapes[pointer]);
}

}  // namespace

DrawnControl::~DrawnControl() = default;

HWND DrawnControl::CreateControl(const wchar_t* className, const std::string& caption, DWORD buttonStyle,
                                 const Place& at, HWND parent, int id) {
    const WndClass cls = {className};
    return CreateWnd(cls, 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttonStyle, caption, at, parent, id);
}

// The fallback lets font and layout code run before the window is created or after it is
// destroyed.
int DrawnControl::Dpi() const { return hwnd() ? WindowDpi(hwnd()) : 96; }

void DrawnControl::PaintTo(HDC dc, int dpi) {
    RECT rc = {};
    // Without a window the rectangle stays empty, so Paint is called with a width and height of 0.
    if (hwnd()) GetClientRect(hwnd(), &rc);
    Paint(dc, rc.right, rc.bottom, dpi > 0 ? dpi : Dpi());
}

void DrawnControl::Redraw() {
    // Invalidates without erasing (FALSE), since WM_ERASEBKGND is swallowed anyway and the paint
    // covers the whole client area.
    if (!delayed_ && hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void DrawnControl::Refresh() {
    // Unlike Redraw, RDW_UPDATENOW paints synchronously before returning.
    if (!delayed_ && hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void DrawnControl::DelayDrawing(bool delay) {
    delayed_ = delay;
    // Leaving the delay repaints at once, because every Redraw made while delayed was dropped
    // rather than queued.
    if (!delay) Refresh();
}

void DrawnControl::SetFont(HFONT font) {
    LOGFONTW lf{};
    // A font whose LOGFONTW cannot be read in full is ignored, as a null one is.
    if (!font || GetObjectW(font, sizeof lf, &lf) != sizeof lf) return;
    // The height of a font handle is taken to be in system-DPI units, so DrawingFont scales it
    // from SystemDpi().
    SetFont(lf, SystemDpi());
}

void DrawnControl::SetFont(const LOGFONTW& font, int atDpi) {
    font_ = font;
    // A non-positive DPI is treated as 96 so the MulDiv in DrawingFont never divides by zero.
    fontDpi_ = atDpi > 0 ? atDpi : 96;
    // Dropping the cached HFONT makes the next DrawingFont call build one from the new LOGFONTW.
    drawingFont_.reset();
    drawingFontDpi_ = 0;
    Redraw();
}

HFONT DrawnControl::DrawingFont(int dpi) {
    // The cache is hit only when an HFONT exists for exactly this DPI; if creation failed last
    // time, it is retried.
    if (drawingFont_ && drawingFontDpi_ == dpi) return drawingFont_.get();
    LOGFONTW lf = font_;
    // Heights scale by dpi/fontDpi_ with rounding: for example, lfHeight -12 made at 96 becomes
    // -18 at 144 DPI.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, fontDpi_);
    lf.lfWidth = MulDiv(lf.lfWidth, dpi, fontDpi_);
    drawingFont_.reset(CreateFontIndirectW(&lf));
    drawingFontDpi_ = dpi;
    // When CreateFontIndirectW fails, the stock GUI font is returned; it is not stored, so nothing
    // tries to delete it.
    return drawingFont_ ? drawingFont_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HBRUSH DrawnControl::ContainerBrush(HDC dc) const {
    HWND parent = hwnd() ? GetParent(hwnd()) : nullptr;
    if (!parent) return GetSysColorBrush(COLOR_BTNFACE);
    // The parent's WM_CTLCOLORBTN answer is preferred, which lets a dialog page supply its own
    // background.
    if (auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd()))))
        return brush;
    auto cls = static_cast<ULONG_PTR>(GetClassLongPtrW(parent, GCLP_HBRBACKGROUND));
    // A class background may be a system colour index plus one.
    if (cls > 0 && cls <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(cls - 1));
    // Any larger value is taken to be a real brush handle owned by the class; zero means the class
    // has no background.
    return cls ? reinterpret_cast<HBRUSH>(cls) : GetSysColorBrush(COLOR_BTNFACE);
}

void DrawnControl::RaiseClick() {
    // The handle is saved before the callback because onClick may destroy the window, and with it
    // this object once OwnItself was called.
    HWND self = hwnd();
    if (onClick) onClick();
    // From here on only the saved handle is used, and `this` is never touched; IsWindow tells
    // whether the window survived the handler.
    if (!IsWindow(self)) return;
    if (HWND parent = GetParent(self))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(self), BN_CLICKED), reinterpret_cast<LPARAM>(self));
}

bool DrawnControl::InsideClient(LPARAM lp) const {
    RECT rc;
    if (!hwnd() || !GetClientRect(hwnd(), &rc)) return false;
    // The coordinates go through short so that positions left of or above the client area, seen
    // during capture, stay negative; for example, 0xFFFB becomes -5, which falls outside the
    // rectangle.
    const POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    return PtInRect(&rc, pt) != FALSE;
}

LRESULT DrawnControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_PAINT: {
            const PaintDC paint(hwnd());
            HDC dc = paint.get();
            RECT rc;
            GetClientRect(hwnd(), &rc);
            // Drawn off screen and copied at once, so the control never flickers.
            const UniqueMemoryDC memory(CreateCompatibleDC(dc));
            const UniqueBitmap bitmap(
                CreateCompatibleBitmap(dc, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1));
            if (memory && bitmap) {
                // The bitmap stays selected into the memory DC only until the end of this block,
                // which restores the DC before both are freed.
                const SelectedObject canvas(memory.get(), bitmap.get());
                Paint(memory.get(), rc.right, rc.bottom, Dpi());
                BitBlt(dc, 0, 0, rc.right, rc.bottom, memory.get(), 0, 0, SRCCOPY);
            } else {
                // If the off-screen resources cannot be made, Paint draws directly on screen at
                // the same size.
                Paint(dc, rc.right, rc.bottom, Dpi());
            }
            return 0;
        }
        case WM_PRINTCLIENT:
            PaintTo(reinterpret_cast<HDC>(wp));
            return 0;
        case WM_SETFONT:
            SetFont(reinterpret_cast<HFONT>(wp));
            // The low word of lp is the WM_SETFONT redraw flag; without it, the new font shows
            // only at the next paint.
            if (LOWORD(lp)) Refresh();
            return 0;
        case WM_GETFONT:
            // The answer is the cached scaled HFONT, owned by this control, so a caller must not
            // delete it.
            return reinterpret_cast<LRESULT>(DrawingFont(Dpi()));
        case WM_SETTEXT: {
            // The default procedure stores the text first, so Paint reads the new caption.
            LRESULT result = DefaultProc(msg, wp, lp);
            Redraw();
            return result;
        }
        case WM_ENABLE:
        case WM_SIZE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            Redraw();
            // These messages repaint and then still reach DefaultProc.
            break;
        case kDpiChangedAfterParent:
            Redraw();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT && mousePointer_ != 0) {
                // Pointer 99 uses the custom icon; a null icon or unknown number gives no cursor
                // and leaves the default handling in place.
                HCURSOR cursor = mousePointer_ == 99 ? mouseIcon_ : SystemPointer(mousePointer_);
                if (cursor) {
                    SetCursor(cursor);
                    return TRUE;
                }
            }
            break;
        case WM_GETOBJECT:
            // A zero answer means AnswerGetObject did not handle the request, so it goes to the
            // default procedure.
            if (LRESULT result = AnswerGetObject(hwnd(), wp, lp)) return result;
            break;
    }
    return DefaultProc(msg, wp, lp);
}

void DrawnControl::OnFinalMessage() {
    // The font is released here even when the object lives on, so a window that is recreated
    // starts with a fresh HFONT.
    drawingFont_.reset();
    // Deleting the object must be the last action; nothing may touch members after it.
    if (ownsItself_) delete this;
}

}  // namespace vl
