#include "ui/Skin.h"

#include <cmath>
#include <map>
#include <optional>

#include "platform/Handles.h"

namespace vl {

namespace {

// Drawn three times larger and scaled down with halftoning: GDI draws no smooth edges of its own.
constexpr int kScale = 3;

struct Canvas {
    UniqueMemoryDC memory;
    UniqueBitmap bitmap;
    std::optional<SelectedObject> selected;
    HDC dc = nullptr;
    int size = 0;

    explicit Canvas(int pixels) : size(pixels) {
        const WindowDC screen;
        memory.reset(CreateCompatibleDC(screen.get()));
        bitmap.reset(CreateCompatibleBitmap(screen.get(), pixels, pixels));
        dc = memory.get();
        selected.emplace(dc, bitmap.get());
    }
    // The picture at `pixels`, scaled down from the canvas; the caller owns it.
    HBITMAP Shrink(int pixels) const {
        UniqueBitmap result;
        {
            const WindowDC screen;
            const UniqueMemoryDC small(CreateCompatibleDC(screen.get()));
            result.reset(CreateCompatibleBitmap(screen.get(), pixels, pixels));
            const SelectedObject target(small.get(), result.get());
            SetStretchBltMode(small.get(), HALFTONE);
            SetBrushOrgEx(small.get(), 0, 0, nullptr);
            StretchBlt(small.get(), 0, 0, pixels, pixels, dc, 0, 0, size, size, SRCCOPY);
        }
        return result.release();
    }
};

// A pen and a brush selected for the scope; width 0 draws no outline, `filled` false fills nothing.
struct Pen {
    UniquePen pen;
    UniqueBrush brush;
    SelectedObject selectedPen, selectedBrush;
    Pen(HDC dc, COLORREF line, int width, COLORREF fill, bool filled)
        : pen(width > 0 ? CreatePen(PS_SOLID, width, line) : nullptr),
          brush(filled ? CreateSolidBrush(fill) : nullptr),
          selectedPen(dc, pen ? static_cast<HGDIOBJ>(pen.get()) : GetStockObject(NULL_PEN)),
          selectedBrush(dc, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(NULL_BRUSH)) {}
};

void FillBack(HDC dc, int size, COLORREF color) {
    RECT rc = {0, 0, size, size};
    const UniqueBrush b(CreateSolidBrush(color));
    FillRect(dc, &rc, b.get());
}

enum class Glyph { House, Window, Globe, Gear, Plug, Question };

// One side-bar tile: a rounded square, light with a blue glyph, or blue with a white glyph under the pointer.
HBITMAP DrawTile(Glyph glyph, bool hover) {
    const int s = kSkinImageSize * kScale;
    Canvas c(s);
    FillBack(c.dc, s, kSideBarColor);
    const COLORREF tile = hover ? kHighlightColor : RGB(255, 255, 255);
    const COLORREF ink = hover ? RGB(255, 255, 255) : kHighlightColor;
    const int w = 3 * kScale;  // line width
    {
        Pen p(c.dc, hover ? RGB(20, 95, 160) : RGB(160, 190, 225), kScale * 2, tile, true);
        RoundRect(c.dc, kScale, kScale, s - kScale, s - kScale, s / 3, s / 3);
    }
    const int m = s / 2;
    switch (glyph) {
        case Glyph::House: {
            Pen p(c.dc, ink, w, ink, true);
            POINT roof[] = {{m, s / 5}, {s * 4 / 5, m}, {s / 5, m}};
            Polygon(c.dc, roof, 3);
            Rectangle(c.dc, s * 3 / 10, m, s * 7 / 10, s * 4 / 5);
            Pen door(c.dc, tile, 0, tile, true);
            Rectangle(c.dc, m - s / 14, s * 3 / 5, m + s / 14, s * 4 / 5);
            break;
        }
        case Glyph::Window: {
            Pen p(c.dc, ink, w, tile, true);
            Rectangle(c.dc, s / 5, s / 4, s * 4 / 5, s * 3 / 4);
            Pen bar(c.dc, ink, 0, ink, true);
            Rectangle(c.dc, s / 5, s / 4, s * 4 / 5, s / 4 + s / 9);
            Pen lines(c.dc, ink, w, ink, false);
            MoveToEx(c.dc, m, s / 4 + s / 9, nullptr);
            LineTo(c.dc, m, s * 3 / 4);
            MoveToEx(c.dc, s / 5, s * 13 / 24, nullptr);
            LineTo(c.dc, s * 4 / 5, s * 13 / 24);
            break;
        }
        case Glyph::Globe: {
            Pen p(c.dc, ink, w, tile, true);
            const int r = s * 3 / 10;
            Ellipse(c.dc, m - r, m - r, m + r, m + r);
            Ellipse(c.dc, m - r / 2, m - r, m + r / 2, m + r);
            MoveToEx(c.dc, m - r, m, nullptr);
            LineTo(c.dc, m + r, m);
            MoveToEx(c.dc, m, m - r, nullptr);
            LineTo(c.dc, m, m + r);
            break;
        }
        case Glyph::Gear: {
            Pen p(c.dc, ink, 0, ink, true);
            POINT teeth[32];
            const double outer = s * 0.32, inner = s * 0.24;
            for (int i = 0; i < 32; ++i) {
                // Eight teeth: four corners per tooth, out-out-in-in.
                const double a = (i / 4 + ((i % 4) + 0.5) / 4.0) * (3.14159265358979 / 4) - 0.2;
                const double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
                teeth[i] = {m + static_cast<int>(std::lround(r * std::cos(a))),
                            m + static_cast<int>(std::lround(r * std::sin(a)))};
            }
            Polygon(c.dc, teeth, 32);
            Pen hole(c.dc, ink, 0, tile, true);
            const int r = s / 10;
            Ellipse(c.dc, m - r, m - r, m + r, m + r);
            break;
        }
        case Glyph::Plug: {
            Pen p(c.dc, ink, 0, ink, true);
            RoundRect(c.dc, s * 3 / 10, s * 2 / 5, s * 7 / 10, s * 13 / 20, s / 10, s / 10);
            Rectangle(c.dc, s * 3 / 8, s / 5, s * 3 / 8 + s / 14, s * 2 / 5 + 1);
            Rectangle(c.dc, s * 5 / 8 - s / 14, s / 5, s * 5 / 8, s * 2 / 5 + 1);
            Rectangle(c.dc, m - s / 20, s * 13 / 20, m + s / 20, s * 4 / 5);
            break;
        }
        case Glyph::Question: {
            Pen p(c.dc, ink, w, tile, true);
            const int r = s * 3 / 10;
            Ellipse(c.dc, m - r, m - r, m + r, m + r);
            LOGFONTW lf = {};
            lf.lfHeight = -s * 2 / 5;
            lf.lfWeight = FW_BOLD;
            lstrcpyW(lf.lfFaceName, L"Arial");
            const UniqueFont font(CreateFontIndirectW(&lf));
            const SelectedObject selected(c.dc, font.get());
            SetBkMode(c.dc, TRANSPARENT);
            SetTextColor(c.dc, ink);
            RECT rc = {0, 0, s, s};
            DrawTextW(c.dc, L"?", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            break;
        }
    }
    return c.Shrink(kSkinImageSize);
}

HBITMAP DrawBrowser(BrowserMark browser) {
    const int s = kBrowserMarkSize * kScale;
    Canvas c(s);
    FillBack(c.dc, s, GetSysColor(COLOR_BTNFACE));
    struct Look {
        COLORREF ring, fill;
        const wchar_t* letter;
    };
    static const Look looks[] = {
        {RGB(20, 95, 170), RGB(60, 150, 230), L"e"},  {RGB(200, 80, 10), RGB(245, 140, 30), L"M"},
        {RGB(20, 110, 45), RGB(45, 165, 80), L"C"},   {RGB(170, 20, 30), RGB(225, 50, 60), L"O"},
        {RGB(10, 110, 120), RGB(30, 170, 170), L"E"},
    };
    const Look& look = looks[static_cast<int>(browser)];
    {
        Pen p(c.dc, look.ring, kScale * 2, look.fill, true);
        Ellipse(c.dc, kScale, kScale, s - kScale, s - kScale);
    }
    LOGFONTW lf = {};
    lf.lfHeight = -s * 11 / 20;
    lf.lfWeight = FW_BOLD;
    lstrcpyW(lf.lfFaceName, L"Arial");
    const UniqueFont font(CreateFontIndirectW(&lf));
    {
        const SelectedObject selected(c.dc, font.get());
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, RGB(255, 255, 255));
        RECT rc = {0, 0, s, s};
        DrawTextW(c.dc, look.letter, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return c.Shrink(kBrowserMarkSize);
}

}  // namespace

HBITMAP SkinImage(const std::string& key) {
    static std::map<std::string, HBITMAP> images;
    auto it = images.find(key);
    if (it != images.end()) return it->second;
    struct Entry {
        const char* name;
        Glyph glyph;
    };
    static const Entry entries[] = {{"main", Glyph::House},  {"winHistory", Glyph::Window}, {"IE", Glyph::Globe},
                                    {"Option", Glyph::Gear}, {"Plugin", Glyph::Plug},       {"help", Glyph::Question}};
    for (const Entry& e : entries) {
        const std::string base = e.name;
        if (key == base + "1" || key == base + "2") return images[key] = DrawTile(e.glyph, key.back() == '2');
    }
    return nullptr;
}

HBITMAP BrowserImage(BrowserMark browser) {
    static std::map<BrowserMark, HBITMAP> images;
    auto it = images.find(browser);
    if (it != images.end()) return it->second;
    return images[browser] = DrawBrowser(browser);
}

HBRUSH SolidBrush(COLORREF color) {
    static std::map<COLORREF, HBRUSH> brushes;
    auto it = brushes.find(color);
    if (it != brushes.end()) return it->second;
    return brushes[color] = CreateSolidBrush(color);
}

}  // namespace vl
