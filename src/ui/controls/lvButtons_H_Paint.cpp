// How the push button looks: its face, frame, picture and caption in every state, and the window shape
// cut from its picture. What it does lives in lvButtons_H.cpp.
#include "ui/controls/lvButtons_H.h"

#include <optional>

#include "platform/Handles.h"
#include "platform/Text.h"

namespace vl {

namespace {

// Style 2: a dark blue outline and a two-pixel band inside it whose shades tell the state.
struct Band {
    // Five shades per state. In the band rings drawn just inside the outline, top1 and bottom1
    // colour the outer ring's top and bottom rows, and top2 and bottom2 colour the inner ring's.
    // `side` colours the left and right of both rings.
    COLORREF top1, top2, side, bottom1, bottom2;
};
// The outline colour goes on all four sides. The disabled grey replaces it whenever the button is
// not enabled.
constexpr COLORREF kOutline = RGB(0, 60, 116);
constexpr COLORREF kOutlineDisabled = RGB(201, 199, 186);
// Face and caption colours for a disabled style 2 button only. Other styles keep their back colour
// and draw an engraved caption instead.
constexpr COLORREF kFaceDisabled = RGB(245, 244, 234);
constexpr COLORREF kTextDisabled = RGB(161, 161, 146);
// Paint picks one band in this order: pressed first, then hover, then focused, then normal.
constexpr Band kBandNormal = {RGB(255, 255, 255), RGB(250, 250, 248), RGB(236, 235, 230), RGB(214, 208, 197),
                              RGB(226, 223, 214)};
constexpr Band kBandHover = {RGB(255, 240, 207), RGB(253, 216, 137), RGB(251, 199, 91), RGB(229, 151, 0),
                             RGB(248, 178, 48)};
constexpr Band kBandFocused = {RGB(206, 231, 255), RGB(188, 212, 246), RGB(168, 196, 240), RGB(105, 130, 238),
                               RGB(137, 173, 228)};
constexpr Band kBandPressed = {RGB(209, 204, 193), RGB(220, 216, 207), RGB(226, 222, 214), RGB(239, 237, 230),
                               RGB(242, 241, 238)};

// Fills a rectangle with no brush by drawing an empty opaque string. It leaves `colour` as the
// DC's background colour, so a later user of the background colour must set its own.
void FillDevice(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// A ring `t` pixels wide just inside `r`.
void Ring(HDC dc, const RECT& r, int t, COLORREF top, COLORREF left, COLORREF bottom, COLORREF right) {
    // Top and bottom strips span the full width, and the sides fill only between them, so the
    // corners belong to the top and bottom. For r = {0,0,10,6} and t = 1, the top is row 0, the
    // bottom is row 5, and the left and right are columns 0 and 9 over rows 1 to 4.
    FillDevice(dc, {r.left, r.top, r.right, r.top + t}, top);
    FillDevice(dc, {r.left, r.bottom - t, r.right, r.bottom}, bottom);
    FillDevice(dc, {r.left, r.top + t, r.left + t, r.bottom - t}, left);
    FillDevice(dc, {r.right - t, r.top + t, r.right, r.bottom - t}, right);
}

// A negative inflate shrinks every side. For example, {0,0,100,30} inset by 2 gives {2,2,98,28}.
RECT Inset(RECT r, int by) {
    InflateRect(&r, -by, -by);
    return r;
}

// Scales each channel by (100 - percent) / 100 with truncation. For example, a channel of 200 at 6
// percent becomes 200 × 94 / 100 = 188.
COLORREF Darker(COLORREF c, int percent) {
    auto part = [&](int v) { return static_cast<BYTE>(v * (100 - percent) / 100); };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

// TRIVERTEX takes 16-bit channels, so each 8-bit value moves into the high byte (255 becomes
// 0xFF00). A horizontal fill runs from `from` at the left edge to `to` at the right edge, and a
// vertical fill runs from the top edge to the bottom edge.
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

}  // namespace

// With the high bit set, the low byte is passed to GetSysColor as an index. Otherwise the low 24
// bits are used as they stand, already in COLORREF byte order.
COLORREF ToColorRef(OleColor colour) {
    if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFF));
    return colour & 0xFFFFFF;
}

// The picture drawn into a 32-bit bitmap of the button's size over its key colour (the picture's top
// left pixel); the region is every pixel of another colour.
HRGN lvButtons_H::PictureRegion(int width, int height) const {
    BITMAP bm{};
    // Returns null when there is no bitmap, when the size is zero or negative, or when the bitmap
    // cannot be read.
    if (!bitmap_ || width <= 0 || height <= 0 || !GetObjectW(bitmap_, sizeof bm, &bm)) return nullptr;
    const WindowDC screen;
    const UniqueMemoryDC source(CreateCompatibleDC(screen.get()));
    const UniqueMemoryDC target(CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    // The negative height makes a top-down DIB, so row 0 is the top row the scan starts from. At
    // 32 bits per pixel each pixel is one DWORD with no row padding, which is why a row starts at
    // y × width.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    const UniqueBitmap canvas(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!source || !target || !canvas || !bits) return nullptr;
    const SelectedObject sourcePicture(source.get(), bitmap_);
    const SelectedObject targetCanvas(target.get(), canvas.get());
    // The key colour is read from the source picture itself, not from the canvas.
    const COLORREF key = GetPixel(source.get(), 0, 0);
    // The canvas is filled with the key first. Any area an unstretched picture smaller than the
    // button leaves uncovered then counts as key colour and falls outside the region.
    FillDevice(target.get(), {0, 0, width, height}, key);
    if (buttonShape_ == kShapeCustomStretched)
        StretchBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    else
        BitBlt(target.get(), 0, 0, bm.bmWidth, bm.bmHeight, source.get(), 0, 0, SRCCOPY);
    // Pending GDI drawing must reach the DIB's memory before that memory is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    // A DIB pixel stores red in bits 16 to 23 and blue in the low byte, the reverse of COLORREF.
    // The key is rebuilt in that order, and the comparisons mask off the top byte.
    const DWORD keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    // Each row is split into runs of non-key pixels, and each run becomes a one-pixel-high
    // rectangle ORed into the region. For example, the row K K A A K A (width 6) gives the runs
    // [2,4) and [5,6).
    for (int y = 0; y < height; ++y) {
        const DWORD* row = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            while (x < width && (row[x] & 0xFFFFFF) == keyPixel) ++x;
            const int start = x;
            while (x < width && (row[x] & 0xFFFFFF) != keyPixel) ++x;
            if (x > start) {
                const UniqueRegion run(CreateRectRgn(start, y, x, y + 1));
                CombineRgn(region.get(), region.get(), run.get(), RGN_OR);
            }
        }
    }
    // Ownership passes to the caller. Because the region starts empty, a picture that is all key
    // colour gives an empty region rather than null.
    return region.release();
}

void lvButtons_H::PaintPicture(HDC dc, const RECT& at, int dpi) const {
    // The place is treated as a square: its width serves as both sides.
    const int edge = at.right - at.left;
    const bool enabled = Enabled();
    if (icon_) {
        // A disabled icon is drawn embossed by DrawState instead of in its own colours.
        if (enabled)
            DrawIconEx(dc, at.left, at.top, icon_, edge, edge, 0, nullptr, DI_NORMAL);
        else
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, at.left, at.top, edge, edge,
                       DST_ICON | DSS_DISABLED);
        return;
    }
    BITMAP bm{};
    // The bitmap is stretched from its full size into the edge × edge square.
    if (!bitmap_ || !GetObjectW(bitmap_, sizeof bm, &bm)) return;
    const UniqueMemoryDC source(CreateCompatibleDC(dc));
    const SelectedObject picture(source.get(), bitmap_);
    // The picture's top left pixel is its transparent colour.
    TransparentBlt(dc, at.left, at.top, edge, edge, source.get(), 0, 0, bm.bmWidth, bm.bmHeight,
                   GetPixel(source.get(), 0, 0));
}

// Drawing order: container background, then the face (or the custom picture), then the frame, then
// the picture and caption, and last the focus rectangle.
void lvButtons_H::Paint(HDC dc, int width, int height, int dpi) {
    const RECT all = {0, 0, width, height};
    const bool enabled = Enabled();
    // Counts as focused only when the window exists and holds the keyboard focus.
    const bool focused = hwnd() && GetFocus() == hwnd();
    // A disabled button never draws as hovered, even while the pointer is on it.
    const bool hover = hover_ && enabled;
    // A set check or option button stays down.
    const bool down = enabled && (pressed_ || (mode_ != kCommand && value_));
    // One drawing unit scaled for the DPI, never less than one pixel. Frames, gaps and the pressed
    // offset are all multiples of it.
    const int t = Scale(1, dpi) > 0 ? Scale(1, dpi) : 1;
    // While hovering, the hover back colour replaces the back colour for both the face and the
    // gradient's start.
    const COLORREF back = ToColorRef(hover ? hoverBackColor_ : backColor_);

    // The container is painted first, so whatever the face does not cover (style 2's corner
    // pixels, a custom picture's uncovered area) shows the parent.
    FillRect(dc, &all, ContainerBrush(dc));
    RECT face = all;
    // For a custom shape with a bitmap, the picture itself is the face. It is shifted by one unit
    // while down, and it gets no frame.
    if (Custom() && bitmap_) {
        BITMAP bm{};
        GetObjectW(bitmap_, sizeof bm, &bm);
        const UniqueMemoryDC source(CreateCompatibleDC(dc));
        const SelectedObject picture(source.get(), bitmap_);
        const int shift = down ? t : 0;
        if (buttonShape_ == kShapeCustomStretched)
            StretchBlt(dc, shift, shift, width, height, source.get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        else
            BitBlt(dc, shift, shift, bm.bmWidth, bm.bmHeight, source.get(), 0, 0, SRCCOPY);
    } else {
        // The face.
        if (buttonStyle_ == 2) face = Inset(all, t);
        // Only style 2 has a flat disabled face. Other styles, when disabled, fall through to the
        // plain back colour, since the gradient needs the button enabled.
        if (!enabled && buttonStyle_ == 2) {
            FillDevice(dc, face, kFaceDisabled);
        } else if (gradientMode_ != 0 && enabled) {
            // Modes 1 and 2 run horizontally, and modes 3 and 4 vertically. Modes 2 and 4 swap the
            // ends, so for example mode 4 draws the gradient colour at the top and the back colour
            // at the bottom.
            const COLORREF other = ToColorRef(gradientColor_);
            const bool reverse = gradientMode_ == 2 || gradientMode_ == 4;
            Gradient(dc, face, reverse ? other : back, reverse ? back : other, gradientMode_ <= 2);
        } else {
            // Only style 2 darkens its face while down, by 6 percent per channel.
            FillDevice(dc, face, down && buttonStyle_ == 2 ? Darker(back, 6) : back);
        }
        // The frame.
        if (buttonStyle_ == 2) {
            const COLORREF outline = enabled ? kOutline : kOutlineDisabled;
            // A one-unit outline around the whole button, drawn under the band rings.
            Ring(dc, all, t, outline, outline, outline, outline);
            // Rounded corners: the container shows through the outline's corner pixels.
            HBRUSH container = ContainerBrush(dc);
            // Each t × t corner square is repainted with the container brush, which cuts the
            // corners off the outline so they look rounded.
            for (const RECT corner : {RECT{0, 0, t, t}, RECT{width - t, 0, width, t}, RECT{0, height - t, t, height},
                                      RECT{width - t, height - t, width, height}})
                FillRect(dc, &corner, container);
            if (enabled) {
                // The band rings are skipped when disabled, leaving the disabled face colour right
                // up to the outline.
                const Band& band = down ? kBandPressed : hover ? kBandHover : focused ? kBandFocused : kBandNormal;
                // Two nested one-unit rings inside the outline, with the lighter top shades on the
                // outer ring.
                Ring(dc, Inset(all, t), t, band.top1, band.side, band.bottom1, band.side);
                Ring(dc, Inset(all, 2 * t), t, band.top2, band.side, band.bottom2, band.side);
            }
        } else {
            // The other styles share the classic raised frame, sunken while down.
            const COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_3DHILIGHT);
            const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
            // Down: dark on the top and left with highlight on the bottom and right, so the button
            // looks sunken.
            if (down) {
                Ring(dc, all, t, dark, dark, highlight, highlight);
                Ring(dc, Inset(all, t), t, shadow, shadow, light, light);
            } else {
                // Up: the reverse shading, so the button looks raised.
                Ring(dc, all, t, light, light, dark, dark);
                Ring(dc, Inset(all, t), t, highlight, highlight, shadow, shadow);
            }
        }
    }

    // Picture and caption inside a margin, one unit lower right while down.
    RECT content = Inset(all, 4 * t);
    // The content moves by the same one unit as a pressed custom picture.
    if (down) OffsetRect(&content, t, t);
    // The caption's font, given back before the focus rectangle.
    std::optional<SelectedObject> font;
    // Held in an optional so the font can be deselected before DrawFocusRect.
    font.emplace(dc, DrawingFont(dpi));
    const std::wstring caption = Widen(Caption());
    // Any alignment value other than left or right centres the caption.
    const UINT align = captionAlign_ == kAlignLeft ? DT_LEFT : captionAlign_ == kAlignRight ? DT_RIGHT : DT_CENTER;
    const int gap = 3 * t;
    RECT textArea = content;
    // A custom shape already shows its picture as the face, so it is not drawn a second time as a
    // picture.
    const bool hasPicture = (icon_ || bitmap_) && !Custom();
    if (hasPicture) {
        // Size 2, for example, gives 2 × 8 + 16 = 32 before DPI scaling.
        const int edge = Scale(pictureSize_ * 8 + 16, dpi);
        // Measures the wrapped caption within the width left beside the picture and the gap.
        RECT measure = {0, 0, content.right - content.left - edge - gap, 0};
        DrawTextW(dc, caption.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK);
        // An empty caption counts as zero width, so a picture placed beside the caption is centred
        // on its own.
        const int textWidth = caption.empty() ? 0 : measure.right - measure.left;
        const int midX = (content.left + content.right) / 2, midY = (content.top + content.bottom) / 2;
        // The picture is centred vertically unless the top or bottom place sets its top below.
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
                // The caption gets the area below the picture.
                textArea.top = pic.top + edge + gap;
                break;
            case kPicBottom:
                pic.left = midX - edge / 2;
                pic.top = content.bottom - edge;
                // The caption gets the area above the picture.
                textArea.bottom = pic.top - gap;
                break;
        }
        pic.right = pic.left + edge;
        pic.bottom = pic.top + edge;
        PaintPicture(dc, pic, dpi);
    }

    // The caption, centred vertically in its area (it wraps when it is too wide).
    RECT measure = textArea;
    // Measures the wrapped height so the caption can be centred in its area. For example, an area
    // 40 pixels high with text 16 high starts the text 12 pixels down.
    DrawTextW(dc, caption.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | align);
    const int textHeight = measure.bottom - measure.top;
    RECT text = textArea;
    text.top = textArea.top + (textArea.bottom - textArea.top - textHeight) / 2;
    text.bottom = text.top + textHeight;
    const UINT format = DT_WORDBREAK | align;
    // Transparent text, so the face or gradient shows between the glyphs.
    SetBkMode(dc, TRANSPARENT);
    // Draws one copy of the caption moved right and down by dx.
    auto draw = [&](COLORREF colour, int dx) {
        RECT r = text;
        OffsetRect(&r, dx, dx);
        SetTextColor(dc, colour);
        DrawTextW(dc, caption.c_str(), -1, &r, format);
    };
    // A disabled style other than 2 draws a highlight copy one unit off and then a shadow copy on
    // top of it, which gives an engraved look.
    if (!enabled) {
        if (buttonStyle_ == 2) {
            draw(kTextDisabled, 0);
        } else {
            draw(GetSysColor(COLOR_3DHILIGHT), t);
            draw(GetSysColor(COLOR_3DSHADOW), 0);
        }
    } else {
        // Caption styles 1 and 2 first lay a white or grey copy one unit off, and the main colour
        // is then drawn over it.
        if (captionStyle_ == 1) draw(RGB(255, 255, 255), t);
        if (captionStyle_ == 2) draw(RGB(128, 128, 128), t);
        draw(ToColorRef(hover ? hoverForeColor_ : foreColor_), 0);
    }
    font.reset();

    // The focus rectangle needs focus, the ShowFocusRect setting, a button that is not the
    // default, and an enabled state.
    if (focused && showFocusRect_ && !default_ && enabled) {
        RECT focus = Inset(all, 3 * t);
        // DrawFocusRect draws with the DC's text and background colours, which the caption drawing
        // left changed, so known ones are set first.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace vl
