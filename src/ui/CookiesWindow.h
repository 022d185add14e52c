#pragma once
// frmCookies: the cookie manager's window. It mirrors the model of cookies/CookieManager.h; hiding it
// (OK, Cancel) keeps the model, closing it from the title bar discards the model's unsaved changes.
#include <windows.h>

#include "platform/Handles.h"
#include "ui/Wnd.h"

namespace vl {

// Shows the manager modally over `owner` and returns once the user has hidden or closed it.
void ShowCookieManager(HWND owner);

// The window without its modal loop (tests drive it with messages). Destroyed by OK, Cancel or close.
HWND CreateCookieWindow(HWND owner);

// Control identifiers, for the tests.
enum CookieWindowControl : int {
    kIdCookies = 101,  // lstCookies
    kIdSafeList,       // lstSafeList
    kIdAddToSafe,
    kIdAddAll,
    kIdRemoveCookie,
    kIdRemoveAllCookies,
    kIdRefresh,
    kIdOk,
    kIdCancel,
    kIdApply,
};

// The window object lives as long as its window: it deletes itself after the last message.
class CookiesWindow : public Wnd {
public:
    static HWND Create(HWND owner);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnFinalMessage() override;

private:
    CookiesWindow() = default;
    void Build();
    void Mirror();
    void OnCommand(int id, int code);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

    HWND cookies_ = nullptr;
    HWND safeList_ = nullptr;
    UniqueFont font_;
    bool ownsItself_ = false;
    int depth_ = 0;  // messages of this window running (a command may yield and take others meanwhile)
    bool deleteWhenDone_ = false;
};

}  // namespace vl
