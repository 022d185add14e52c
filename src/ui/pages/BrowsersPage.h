#pragma once
// Page 2, the browser (Internet) histories.
#include "ui/pages/Page.h"

namespace vl {

class BrowsersPage : public Page {
public:
    static constexpr int kIndex = 2;
    enum : int {
        kIdCookiesCust = FirstId(kIndex),  // opens the cookie manager
    };

    BrowsersPage() : Page(kIndex) {}

    void ApplyTexts() override;
    void OnCommand(int id, int code) override;

protected:
    void CreateControls() override;
};

}  // namespace vl
