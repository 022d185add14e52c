/*
 * Show builds a topmost tool window whose inner area is kWidthTwips by kHeightTwips, centres it on
 * the screen, creates the Georgia fonts once and starts the progress strip. Paint draws the whole
 * panel on every paint, including into a DC passed by WM_PRINTCLIENT. A timer destroys the window
 * after kCloseAfterMs unless Unload or the destructor destroys it first. WM_DESTROY stops both the
 * timer and the strip.
 */
#include "ui/LoadingScreen.h"

#include "platform/Handles.h"
#include "ui/FormIcons.h"
#include "ui/controls/DrawnControl.h"

namespace vl {

namespace {

constexpr COLORREF kPanel = RGB(33, 130, 209);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr wchar_t kTitle[] = L"Velloran";

// Where things sit, in twips of the inner area.
constexpr int kTitleLeft = 420, kTitleTop = 1560, kTitlePoints = 40;
constexpr int kShadowOffset = 45;
constexpr int kLineTop = 1380;
constexpr int kStripLeft = 165, kStripTop = 810, kStripWidth = 3300, kStripHeight = 420;

HFONT MakeFont(const wchar_t* face, int points, int weight, int dpi) {
    LOGFONTW lf{};
    // A negative height asks for the character height: 40 points at 96 dpi is MulDiv(40, 96, 72) =
    // 53 pixels.
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    wcscpy(lf.lfFaceName, face);
    return CreateFontIndirectW(&lf);
}

}  // namespace

LoadingScreen::~LoadingScreen() { Destroy(); }

// There are 1440 twips to an inch, so at 96 dpi the 7155 by 3435 twips inner size becomes 477 by
// 229 pixels.
int LoadingScreen::Twips(int twips) const { return MulDiv(twips, SystemDpi(), 1440); }

void LoadingScreen::Show() {
    // A screen that is already shown is left as it is.
    if (hwnd()) return;
    const DWORD style = WS_POPUP | WS_BORDER;
    RECT r = {0, 0, Twips(kWidthTwips), Twips(kHeightTwips)};
    // The rectangle grows by the border, so the inner area, not the outer frame, keeps the twip
    // size.
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Centred: each difference a whole number before halving.
    const Place place = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                         width, height};
    WndClass cls = {L"VelloranLoading"};
    cls.cursor = LoadCursorW(nullptr, IDC_WAIT);
    if (!CreateWnd(cls, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, style, "Velloran", place, nullptr)) return;
    SetFormIcons(hwnd(), L"AAA", true);
    const int dpi = SystemDpi();
    // Fonts made on an earlier Show are kept.
    if (!titleFont_) titleFont_.reset(MakeFont(L"Georgia", kTitlePoints, FW_BOLD, dpi));
    if (!textFont_) textFont_.reset(MakeFont(L"Georgia", 10, FW_NORMAL, dpi));
    // The strip is started only when its window could be created.
    if (strip_.Create(hwnd(), 1, {Twips(kStripLeft), Twips(kStripTop), Twips(kStripWidth), Twips(kStripHeight)}))
        strip_.Start();
    SetTimer(hwnd(), kCloseTimer, kCloseAfterMs, nullptr);
    // The window is shown without taking activation, and UpdateWindow paints it at once rather
    // than waiting until messages are next read.
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
}

void LoadingScreen::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd(), &rc);
    const UniqueBrush panel(CreateSolidBrush(kPanel));
    FillRect(dc, &rc, panel.get());
    SetBkMode(dc, TRANSPARENT);

    const SelectedObject textFont(dc, textFont_ ? textFont_.get() : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The caption sits in the 330 twips just above the strip.
    RECT loading = {Twips(kStripLeft), Twips(kStripTop - 330), rc.right, Twips(kStripTop)};
    DrawTextW(dc, L"Loading...", -1, &loading, DT_LEFT | DT_TOP | DT_SINGLELINE);

    // Line1: the separation between the progress and the name.
    {
        const UniquePen pen(CreatePen(PS_SOLID, MulDiv(1, SystemDpi(), 96), GetSysColor(COLOR_HIGHLIGHTTEXT)));
        const SelectedObject selected(dc, pen.get());
        MoveToEx(dc, Twips(kStripLeft), Twips(kLineTop), nullptr);
        // The line stops as far from the right edge as it starts from the left.
        LineTo(dc, rc.right - Twips(kStripLeft), Twips(kLineTop));
    }

    // Label2 is Label1's shadow: the same text, grey, 45 twips left of and below it, underneath.
    const SelectedObject titleFont(dc, titleFont_ ? titleFont_.get() : GetStockObject(DEFAULT_GUI_FONT));
    RECT title = {Twips(kTitleLeft), Twips(kTitleTop), rc.right, rc.bottom};
    RECT shadow = title;
    OffsetRect(&shadow, -Twips(kShadowOffset), Twips(kShadowOffset));
    SetTextColor(dc, kShadow);
    // The shadow is drawn first so the title lands over it; DT_NOCLIP lets the large text run past
    // its rectangle.
    DrawTextW(dc, kTitle, -1, &shadow, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawTextW(dc, kTitle, -1, &title, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

LRESULT LoadingScreen::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            const PaintDC dc(hwnd());
            Paint(dc.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wp));
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so skipping the erase avoids drawing the
            // background twice.
            return 1;
        case WM_TIMER:
            // Other timers go on to the default procedure.
            if (wp != kCloseTimer) break;
            Destroy();
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd(), kCloseTimer);
            strip_.Stop();
            break;
    }
    return DefaultProc(msg, wp, lp);
}

}  // namespace vl
