#include "support/ControlHarness.h"

#include <cstdio>

#include "platform/Text.h"

namespace vt {

HWND Host::Make(int width, int height) {
    // A pop-up, so no window manager is waited for when it goes.
    RECT r = {0, 0, width, height};
    const DWORD style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    const vl::WndClass cls = {L"VelloranTestHost", GetSysColorBrush(COLOR_BTNFACE)};
    HWND hwnd =
        CreateWnd(cls, WS_EX_CONTROLPARENT, style, "host", {40, 40, r.right - r.left, r.bottom - r.top}, nullptr);
    if (!hwnd) return nullptr;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    return hwnd;
}

void Host::Clear() {
    while (HWND child = GetWindow(hwnd(), GW_CHILD)) DestroyWindow(child);
    commands.clear();
    SetFocus(hwnd());
}

int Host::Clicks(int id) const {
    int n = 0;
    for (const auto& c : commands)
        if (c.first == id && c.second == BN_CLICKED) ++n;
    return n;
}

LRESULT Host::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) {
        commands.emplace_back(LOWORD(wp), HIWORD(wp));
        return 0;
    }
    return DefaultProc(msg, wp, lp);
}

void Host::Key(HWND target, UINT msg, WPARAM key, LPARAM flags) {
    MSG m = {target, msg, key, flags};
    if (!IsDialogMessageW(hwnd(), &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    Pump(hwnd(), 1);
}

void Host::Press(WPARAM key) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    Key(GetFocus(), WM_KEYDOWN, key, 1 | (scan << 16));
    Key(GetFocus(), WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

void Pump(HWND dialog, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (dialog && IsDialogMessageW(dialog, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (round + 1 < rounds) Sleep(5);
    }
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    bits_ = static_cast<const DWORD*>(bits);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
    // A colour no control paints, so untouched pixels show.
    RECT all = {0, 0, width, height};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc_, &all, magenta);
    DeleteObject(magenta);
}

Canvas::~Canvas() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

COLORREF Canvas::At(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    GdiFlush();
    const DWORD p = bits_[static_cast<size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Canvas::Count(const RECT& area, COLORREF colour) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour) ++n;
    return n;
}

void PrintClient(HWND control, Canvas& into) {
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(into.dc()), PRF_CLIENT);
}

std::string WindowText(HWND hwnd) {
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return vl::Narrow(text);
}

std::string Rgb(COLORREF c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

}  // namespace vt

namespace vt {

namespace {

VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::string Take(BSTR text) {
    std::string s = text ? vl::Narrow(text) : std::string();
    SysFreeString(text);
    return s;
}

}  // namespace

Accessible::Accessible(HWND hwnd) {
    CoInitialize(nullptr);
    using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    auto fromWindow =
        oleacc ? reinterpret_cast<FromWindow>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")) : nullptr;
    ::IAccessible* object = nullptr;
    if (fromWindow && fromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)) == S_OK)
        object_ = object;
}

Accessible::~Accessible() {
    if (object_) object_->Release();
    CoUninitialize();
}

std::string Accessible::Name() const {
    BSTR text = nullptr;
    return object_ && object_->get_accName(Self(), &text) == S_OK ? Take(text) : "";
}

long Accessible::Role() const {
    VARIANT v;
    VariantInit(&v);
    return object_ && object_->get_accRole(Self(), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
}

long Accessible::State() const {
    VARIANT v;
    VariantInit(&v);
    return object_ && object_->get_accState(Self(), &v) == S_OK && v.vt == VT_I4 ? v.lVal : 0;
}

std::string Accessible::Shortcut() const {
    BSTR text = nullptr;
    return object_ && object_->get_accKeyboardShortcut(Self(), &text) == S_OK ? Take(text) : "";
}

std::string Accessible::DefaultAction() const {
    BSTR text = nullptr;
    return object_ && object_->get_accDefaultAction(Self(), &text) == S_OK ? Take(text) : "";
}

bool Accessible::DoDefaultAction() const { return object_ && object_->accDoDefaultAction(Self()) == S_OK; }

}  // namespace vt
