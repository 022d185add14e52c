#include "ui/ProgressStrip.h"

namespace vl {

namespace {
constexpr wchar_t kClass[] = L"VelloranProgressStrip";
}

HWND ProgressStrip::Create(HWND parent, int id, int x, int y, int width, int height) {
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, kClass, L"", WS_CHILD, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), wc.hInstance, this);
    return hwnd_;
}

void ProgressStrip::Start() {
    position_ = 4;
    drawnAt_ = -1;
    if (!hwnd_) return;
    ShowWindow(hwnd_, SW_SHOW);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ProgressStrip::Stop() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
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
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ProgressStrip::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    if (drawnAt_ < 0) return;
    HBRUSH block = CreateSolidBrush(RGB(0, 120, 215));
    for (int i = 0; i < 3; ++i) {
        RECT b = {drawnAt_ + i * 10, 4, drawnAt_ + i * 10 + 8, 16};
        FillRect(dc, &b, block);
    }
    DeleteObject(block);
}

LRESULT CALLBACK ProgressStrip::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    } else if (msg == WM_PAINT) {
        auto* self = reinterpret_cast<ProgressStrip*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (self) self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace vl
