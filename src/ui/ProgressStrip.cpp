#include "ui/ProgressStrip.h"

#include "platform/Handles.h"

namespace vl {

namespace {
constexpr UINT_PTR kTimerStep = 1;
}

HWND ProgressStrip::Create(HWND parent, int id, const Place& at) {
    return CreateWnd({L"VelloranProgressStrip"}, 0, WS_CHILD, "", at, parent, id);
}

void ProgressStrip::Start() {
    position_ = 4;
    drawnAt_ = -1;
    if (!hwnd()) return;
    ShowWindow(hwnd(), SW_SHOW);
    InvalidateRect(hwnd(), nullptr, TRUE);
    SetTimer(hwnd(), kTimerStep, 100, nullptr);
}

void ProgressStrip::Stop() {
    if (!hwnd()) return;
    KillTimer(hwnd(), kTimerStep);
    ShowWindow(hwnd(), SW_HIDE);
}

void ProgressStrip::Tick() {
    if (position_ == 4) step_ = 0;
    // Ten steps right, ten steps left, 10 pixels each.
    if (step_ <= 9) {
        drawnAt_ = position_;
        position_ += 10;
        ++step_;
    } else {
        drawnAt_ = position_;
        position_ -= 10;
        if (step_ < 21)
            ++step_;
        else
            step_ = 0;
    }
    if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void ProgressStrip::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd(), &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    if (drawnAt_ < 0) return;
    // The blocks and their steps are 96-DPI units.
    const int dpi = WindowDpi(hwnd());
    const UniqueBrush block(CreateSolidBrush(RGB(0, 120, 215)));
    for (int i = 0; i < 3; ++i) {
        const int left = drawnAt_ + i * 10;
        RECT b = {Scale(left, dpi), Scale(4, dpi), Scale(left + 8, dpi), Scale(16, dpi)};
        FillRect(dc, &b, block.get());
    }
}

LRESULT ProgressStrip::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp != kTimerStep) break;
            Tick();
            return 0;
        case WM_PAINT: {
            const PaintDC dc(hwnd());
            Paint(dc.get());
            return 0;
        }
    }
    return DefaultProc(msg, wp, lp);
}

}  // namespace vl
