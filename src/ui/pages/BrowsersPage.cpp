#include "ui/pages/BrowsersPage.h"

#include "core/Language.h"
#include "ui/controls/Factory.h"
#include "ui/CookiesWindow.h"

namespace vl {

void BrowsersPage::CreateControls() {
    controls::PushButton(hwnd(), kIdCookiesCust, "Cookies...", {0, height() - 36, 110, 30});
}

void BrowsersPage::ApplyTexts() { controls::SetCaption(control(kIdCookiesCust), LangText("KESH_Cmd5")); }

void BrowsersPage::OnCommand(int id, int code) {
    if (id == kIdCookiesCust && code == BN_CLICKED) ShowCookieManager(GetAncestor(hwnd(), GA_ROOT));
}

}  // namespace vl
