#pragma once
// frmMessBox: an information window with OK and a "Don't show this message again." check box. The
// check box's state is stored ("DonotShowMessBox" in "Startup") at every click, so closing the window
// by its close box keeps the choice.
#include <windows.h>

#include <string>

#include "platform/Handles.h"
#include "ui/Wnd.h"

namespace vl {

class MessBox : public Wnd {
public:
    enum : int { kIdMessage = 100, kIdCheck = 101, kIdOk = IDOK };

    // Makes the window, hidden, over `owner`, with the captions of OK and the check box from the
    // language table. The window owns itself; nullptr when it cannot be made.
    static MessBox* Create(HWND owner, const std::string& caption, const std::string& message);
    // Shows it and waits until OK, Esc or the close box ends it; the owner takes no input meanwhile.
    // The object is gone when this returns.
    void ShowModal();

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnFinalMessage() override {
        if (ownsItself_) delete this;
    }

private:
    MessBox() = default;
    void Build(const std::string& message);
    int Twips(int twips) const;
    UniqueFont font_;
    bool ownsItself_ = false;
};

// The notice the hide command gives once the program has hidden itself: how to bring it back. Shown
// only while "DonotShowMessBox" reads "0" (a missing value counts as "0"). True when it was shown.
bool ShowHideNotice(HWND owner);

}  // namespace vl
