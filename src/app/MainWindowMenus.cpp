// The main window's hidden menus (Action, Settings, Tools), the tray icon's menu and the keys of the
// Action menu (F5, Ctrl+X), with their captions from the language table.
#include "app/MainWindow.h"
#include "app/MainWindowParts.h"
#include "core/Language.h"
#include "platform/Text.h"

namespace vl {

using frame::Log;

namespace {

struct MenuName {
    int id;
    const char* name;
};
// Every menu entry in the window's order; separators carry no name and keep no caption.
constexpr MenuName kMenus[] = {
    {MainWindow::kMnuMain, "mnuMain"},
    {MainWindow::kMnuStartCleaning, "mnuStartCleaning"},
    {MainWindow::kMnuExit, "mnuExit"},
    {MainWindow::kMnuSettings, "mnuSettings"},
    {MainWindow::kMnuCleanSettings, "mnuCleanSettings"},
    {MainWindow::kMnuAdvanced, "mnuAdvanced"},
    {MainWindow::kMnuPlugins, "mnuPlugins"},
    {MainWindow::kMnuWindows, "mnuWindows"},
    {MainWindow::kMnuPanic, "mnuPanic"},
    {MainWindow::kMnuHideOmbrix, "mnuHideOmbrix"},
    {MainWindow::kMnuMinimizeWindows, "mnuMinimizeWindows"},
    {MainWindow::kMnuLogoff, "mnuLogoff"},
    {MainWindow::kMnuShutDown, "mnuShutDown"},
    {MainWindow::kMnuNetscape, "mnuNetscape"},
    {MainWindow::kMnuSecureDeletion, "mnuSecureDeletion"},
    {MainWindow::kMnuRightClick, "mnuRightClick"},
    {MainWindow::kMnuOpen, "mnuOpen"},
    {MainWindow::kMnuRCCleaning, "mnuRCCleaning"},
    {MainWindow::kMnuRCExit, "mnuRCExit"},
    {MainWindow::kMnuRCPanic, "mnuRCPanic"},
    {MainWindow::kMnuRCMinAllWind, "mnuRCMinAllWind"},
    {MainWindow::kMnuRCLogoff, "mnuRCLogoff"},
    {MainWindow::kMnuRCShutDown, "mnuRCShutDown"},
};

// The navigation links in their order: the page each shows, its caption's key, the page's heading and

bool IsEditControl(HWND hwnd) {
    wchar_t name[16] = {};
    return hwnd && GetClassNameW(hwnd, name, 16) && _wcsicmp(name, L"Edit") == 0;
}

}  // namespace

void MainWindow::CreateMenus() {
    // No menu is ever on the window: the top-level menus are hidden, two of them serve as pop-ups.
    menus_.reset(CreateMenu());
    auto popup = [](HMENU bar, int id, const wchar_t* caption) {
        HMENU menu = CreatePopupMenu();
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
        item.wID = id;
        item.hSubMenu = menu;
        item.dwTypeData = const_cast<wchar_t*>(caption);
        InsertMenuItemW(bar, GetMenuItemCount(bar), TRUE, &item);
        return menu;
    };
    HMENU action = popup(menus_.get(), kMnuMain, L"Action");
    AppendMenuW(action, MF_STRING, kMnuStartCleaning, L"Start cleaning\tF5");
    AppendMenuW(action, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(action, MF_STRING, kMnuExit, L"E&xit\tCtrl+X");
    HMENU settings = popup(menus_.get(), kMnuSettings, L"Settings");
    AppendMenuW(settings, MF_STRING, kMnuCleanSettings, L"Windows histories");
    AppendMenuW(settings, MF_STRING, kMnuAdvanced, L"Advanced settings");
    AppendMenuW(settings, MF_STRING, kMnuPlugins, L"Plugins");

    toolsMenu_ = popup(menus_.get(), kMnuWindows, L"Tools");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuPanic, L"Hide this program and minimize all windows");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuHideOmbrix, L"Hide this program");
    AppendMenuW(toolsMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(toolsMenu_, MF_STRING, kMnuMinimizeWindows, L"Minimize all windows");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuLogoff, L"Log off user");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuShutDown, L"Shut down Windows");
    // The two pages no link shows.
    AppendMenuW(toolsMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(toolsMenu_, MF_STRING, kMnuNetscape, L"Netscape histories...");
    AppendMenuW(toolsMenu_, MF_STRING, kMnuSecureDeletion, L"Secure deletion...");

    trayMenu_.reset(CreateMenu());
    HMENU tray = popup(trayMenu_.get(), kMnuRightClick, L"Right Click Menu");
    AppendMenuW(tray, MF_STRING, kMnuOpen, L"Open");
    AppendMenuW(tray, MF_STRING, kMnuRCCleaning, L"Perform cleaning");
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_STRING, kMnuRCPanic, L"Hide this program");
    AppendMenuW(tray, MF_STRING, kMnuRCMinAllWind, L"Minimize all windows");
    AppendMenuW(tray, MF_STRING, kMnuRCLogoff, L"Log off User");
    AppendMenuW(tray, MF_STRING, kMnuRCShutDown, L"Shutdown Windows");
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(tray, MF_STRING, kMnuRCExit, L"E&xit");

    ACCEL keys[] = {{FVIRTKEY, VK_F5, static_cast<WORD>(kMnuStartCleaning)},
                    {FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(kMnuExit)}};
    accelerators_.reset(CreateAcceleratorTableW(keys, 2));
}

bool MainWindow::HandleAccelerator(MSG& msg) {
    if (!hwnd() || !accelerators_ || (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd))) return false;
    // Ctrl+X in a text box cuts text there; it does not end the program.
    if (IsEditControl(GetFocus()) && msg.message == WM_KEYDOWN && msg.wParam == 'X') return false;
    return ::TranslateAcceleratorW(hwnd(), accelerators_.get(), &msg) != 0;
}

void MainWindow::ApplyMenuTexts() {
    for (const MenuName& menu : kMenus) {
        frame::Quietly([&] {
            std::wstring text = Widen(LangText(std::string("KESH_") + menu.name));
            // The hidden Action menu shows its keys beside its entries, should it ever be shown.
            if (menu.id == kMnuStartCleaning) text += L"\tF5";
            if (menu.id == kMnuExit) text += L"\tCtrl+X";
            MENUITEMINFOW item = {sizeof item};
            item.fMask = MIIM_STRING;
            item.dwTypeData = text.data();
            if (!SetMenuItemInfoW(menus_.get(), menu.id, FALSE, &item)) SetMenuItemInfoW(trayMenu_.get(), menu.id, FALSE, &item);
        });
    }
}

void MainWindow::ShowToolsMenu() {
    POINT pt;
    GetCursorPos(&pt);
    UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON;
    TPMPARAMS around = {sizeof around};
    RECT button;
    if (keyboardInput_ && GetWindowRect(control(kIdMode), &button)) {
        // Opened by keyboard, it drops under the button (above it where the screen ends), as a menu bar's
        // menu does; by mouse, at the pointer.
        pt = {button.left, button.bottom};
        flags |= TPM_TOPALIGN | TPM_VERTICAL;
        around.rcExclude = button;
    }
    TrackPopupMenuEx(toolsMenu_, flags, pt.x, pt.y, hwnd(), &around);
}

void MainWindow::ShowFromTray() {
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
}

void MainWindow::OnTrayEvent(UINT mouseMessage) {
    Log("I am in mouse move", "form mouse move");
    if (mouseMessage == WM_LBUTTONUP) {
        ShowFromTray();
    } else if (mouseMessage == WM_RBUTTONUP) {
        if (IsWindowVisible(hwnd()) && !IsIconic(hwnd())) return;
        POINT pt;
        GetCursorPos(&pt);
        SetForegroundWindow(hwnd());
        TrackPopupMenu(GetSubMenu(trayMenu_.get(), 0), TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd(), nullptr);
        PostMessageW(hwnd(), WM_NULL, 0, 0);
    }
}

}  // namespace vl
