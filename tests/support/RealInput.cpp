#include "support/RealInput.h"

#include <vector>

#include "platform/MessageLoop.h"

namespace vt {

namespace {

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The program's loops show every message to their filter first (keys that work anywhere).
        if (vl::FilterMessage(msg)) continue;
        // Dialog keys (Tab, Alt+letter) are the dialog manager's, as in the windows' own loops.
        HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (top && IsDialogMessageW(top, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    SettleInput();
}

INPUT Key(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

INPUT Mouse(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.dwFlags = flags;
    return in;
}

}  // namespace

void SettleInput() {
    for (int round = 0; round < 6; ++round) {
        Pump();
        Sleep(15);
    }
    Pump();
}

bool BringToFront(HWND window) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SettleInput();
    return GetForegroundWindow() == window;
}

void ClickAt(HWND control, POINT at, bool twice) {
    ClientToScreen(control, &at);
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    const LONG x = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    const LONG y = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y)});
    for (int i = 0; i < (twice ? 2 : 1); ++i)
        Send({Mouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE, x, y),
              Mouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE, x, y)});
}

void Click(HWND control, bool twice) {
    RECT rc;
    GetClientRect(control, &rc);
    ClickAt(control, {rc.right / 2, rc.bottom / 2}, twice);
}

void MoveTo(HWND control, POINT at) {
    if (at.x < 0) {
        RECT rc;
        GetClientRect(control, &rc);
        at = {rc.right / 2, rc.bottom / 2};
    }
    ClientToScreen(control, &at);
    const LONG x = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    const LONG y = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y)});
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) inputs.push_back(Key(m, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    for (auto it = modifiers.end(); it != modifiers.begin();) inputs.push_back(Key(*--it, true));
    Send(inputs);
}

void TypeText(const wchar_t* text) {
    std::vector<INPUT> inputs;
    for (const wchar_t* c = text; *c; ++c) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = *c;
        in.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(in);
        in.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    Send(inputs);
}

}  // namespace vt
