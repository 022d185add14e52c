#pragma once
// Drawing on a grid of 96-DPI pixels: each unit pixel becomes a square of device pixels at the DPI, so
// a box edge or a mark drawn pixel by pixel keeps its shape at 150% and stays exact at 100%.
#include <windows.h>

#include <cstdlib>

namespace vl {

struct UnitGrid {
    HDC dc;
    int left, top;  // device pixels of unit (0, 0)
    int dpi;

    int X(int unit) const { return left + MulDiv(unit, dpi, 96); }
    int Y(int unit) const { return top + MulDiv(unit, dpi, 96); }

    // The unit pixels x0..x1 by y0..y1, both ends included.
    void Fill(int x0, int y0, int x1, int y1, COLORREF colour) const {
        if (x1 < x0 || y1 < y0) return;
        RECT r = {X(x0), Y(y0), X(x1 + 1), Y(y1 + 1)};
        SetBkColor(dc, colour);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }

    // The unit pixels of a line from (x0, y0) up to, not including, (x1, y1).
    void Line(int x0, int y0, int x1, int y1, COLORREF colour) const {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (x0 != x1 || y0 != y1) {
            Fill(x0, y0, x0, y0, colour);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
};

}  // namespace vl
