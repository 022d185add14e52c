#include "ui/pages/Page.h"

#include <string>

#include "core/Language.h"
#include "platform/Handles.h"
#include "ui/controls/Factory.h"
#include "ui/pages/BoxTips.h"

namespace vl {

namespace {

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

}  // namespace

HWND Panel::Create(HWND parent, int id, const Place& at, bool visible) {
    const WndClass cls = {L"VelloranPage", GetSysColorBrush(COLOR_BTNFACE)};
    return CreateWnd(cls, WS_EX_CONTROLPARENT,
                     WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), "", at, parent, id);
}

LRESULT Panel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            page_.OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_NOTIFY:
            return page_.OnNotify(*reinterpret_cast<const NMHDR*>(lp));
        case WM_SETCURSOR:
            // Every control hands this up to its parent first: the page learns what the pointer is over,
            // whichever control it is, and the frame above it hears of it too.
            if (HIWORD(lp) == WM_MOUSEMOVE) page_.OnPointerOver(reinterpret_cast<HWND>(wp));
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (HBRUSH own = page_.ControlColor(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)))
                return reinterpret_cast<LRESULT>(own);
            // The frame decides the colours of every other control of the pages.
            if (HWND parent = GetParent(hwnd())) return SendMessageW(parent, msg, wp, lp);
            break;
    }
    return DefaultProc(msg, wp, lp);
}

bool Page::Create(HWND parent, int windowId, const Place& at) {
    width_ = at.width;
    height_ = at.height;
    if (!Panel::Create(parent, windowId, at, false)) return false;
    CreateControls();
    // The controls were laid out in units; the page itself is scaled with the frame's other children.
    const int dpi = WindowDpi(hwnd());
    ScaleChildren(hwnd(), dpi);
    for (const auto& panel : panels_) ScaleChildren(panel->hwnd(), dpi);
    AttachBoxTips(hwnd());
    return true;
}

HWND Page::control(int id) const {
    if (!hwnd() || id == 0) return nullptr;
    Search search = {id, nullptr};
    EnumChildWindows(hwnd(), MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Page::Twips(int twips, bool horizontal) {
    const WindowDC dc;
    const int dpi = dc ? GetDeviceCaps(dc.get(), horizontal ? LOGPIXELSX : LOGPIXELSY) : 96;
    return MulDiv(twips, dpi ? dpi : 96, 1440);
}

Panel& Page::AddPanel(HWND parent, int id, const Place& at) {
    panels_.push_back(std::make_unique<Panel>(*this));
    panels_.back()->Create(parent, id, at, true);
    return *panels_.back();
}

void Page::SetCaptions(std::initializer_list<Caption> captions) const {
    for (const Caption& caption : captions) controls::SetCaption(control(caption.id), LangText(caption.key));
}

void Page::SetCaptionRun(int first, int count, const char* key) const {
    for (int i = 0; i < count; ++i) controls::SetCaption(control(first + i), LangText(key + std::to_string(i)));
}

}  // namespace vl
