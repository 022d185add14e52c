#include "ui/pages/OptionsPage.h"

#include <commdlg.h>

#include <algorithm>
#include <optional>

#include "core/Language.h"
#include "core/Settings.h"
#include "automation/Scheduler.h"
#include "platform/Text.h"
#include "platform/Dialogs.h"
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "ui/controls/Factory.h"

namespace vl {

namespace {

// With scheduling switched on by the box, the timer ticks at this interval (a tick is not a minute).
constexpr unsigned kScheduleTickMs = 65535;
// Leaving the box is judged after the focus has moved, outside the focus change itself.
constexpr UINT kValidateMessage = WM_APP + 40;

const char* const kOptionSettings[3] = {"ScheduleDay", "ScheduleHour", "ScheduleMinutes"};

constexpr int kLeftColumn = 340;
constexpr size_t kChangesShown = 20;

// "Settings files (*.ini)|*.ini"
std::string IniFilter() { return LangText("KESH_IniFilter") + "|*.ini"; }

// Width of `text` in the font the window's controls use at `dpi`, in units.
int TextWidth(const std::string& text, int dpi) {
    const UniqueFont font(CreateMessageFont(dpi));
    const WindowDC dc;
    const SelectedObject selected(dc.get(), font ? static_cast<HGDIOBJ>(font.get()) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    std::wstring wide = Widen(text);
    GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    return MulDiv(size.cx, 96, dpi);
}

}  // namespace

// txtminutes: digits only; the arrow keys step the number within its range; leaving it checks the range.
class OptionsPage::MinutesBox : public Wnd {
public:
    explicit MinutesBox(OptionsPage& page) : page_(page) {}
    bool Attach(HWND edit) { return Subclass(edit); }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_KEYDOWN:
                if (wp == VK_UP || wp == VK_DOWN) {
                    page_.MinutesKey(static_cast<UINT>(wp));
                    return 0;
                }
                break;
            case WM_CHAR:
                // Digits, backspace and Enter; anything else is dropped (a paste is no key press).
                if (!(wp >= '0' && wp <= '9') && wp != VK_BACK && wp != VK_RETURN) return 0;
                if (wp == VK_RETURN) return 0;
                break;
            case WM_SETFOCUS:
                page_.BeginMinutesEdit();
                break;
            case WM_KILLFOCUS:
                // Judged once the focus has moved: only a move to another control of this window is leaving
                // the box; a switch to another program (no window of ours) asks nothing.
                PostMessageW(hwnd(), kValidateMessage, wp, 0);
                break;
            case kValidateMessage: {
                HWND next = reinterpret_cast<HWND>(wp);
                if (next && IsWindow(next) && next != hwnd() && GetFocus() == next &&
                    GetAncestor(next, GA_ROOT) == GetAncestor(hwnd(), GA_ROOT))
                    page_.ValidateMinutes();
                return 0;
            }
        }
        return DefaultProc(msg, wp, lp);
    }

private:
    OptionsPage& page_;
};

OptionsPage::OptionsPage()
    : Page(kIndex),
      startup_(BoxArray::ForSettings(
          kIdStartup,
          {{kStartup, "LoadStartup"}, {kStartup, "LoadMin"}, {kScheduling, "Shutdown"}, {kStartup, "Startup"}})),
      minutes_(std::make_unique<MinutesBox>(*this)) {}

OptionsPage::~OptionsPage() = default;

void OptionsPage::CreateControls() {
    // Start-up and scheduling on the left; the language and the settings file on the right.
    const int w = kLeftColumn, h = height(), dpi = WindowDpi(hwnd());
    const char* const startupCaptions[] = {"Load this program on Windows Startup", "Load to system tray",
                                           "Do cleaning on Windows shutdown", "Do cleaning on Velloran startup "};
    controls::Frame(hwnd(), kIdFrameStartup, "StartUp options", {0, 0, w, 134});
    for (int i = 0; i < 4; ++i)
        controls::CheckBox(hwnd(), kIdStartup + i, startupCaptions[i], {16, 20 + i * 27, w - 32, 22});

    const int top = 144;
    controls::Frame(hwnd(), kIdFrameScheduling, "Scheduling options", {0, top, w, h - top});
    controls::CheckBox(hwnd(), kIdScheduling, "Scheduling", {16, top + 20, 200, 22});
    const char* const options[] = {"Perform Cleaning daily at", "Perform Cleaning every hour",
                                   "Perform Cleaning every                   Minutes"};
    const int optionLeft = 36, glyph = 20;
    for (int i = 0; i < 3; ++i) {
        HWND option = controls::OptionButton(hwnd(), kIdOptScheduling + i, options[i],
                                             {optionLeft, top + 50 + i * 30, w - optionLeft - 16, 24}, i == 0);
        // It must not paint over the controls that stand in its caption.
        SetWindowLongPtrW(option, GWL_STYLE, GetWindowLongPtrW(option, GWL_STYLE) | WS_CLIPSIBLINGS);
    }
    // The picker follows the first option's caption; the minutes box sits in the blanks of the third.
    const int pickerLeft = optionLeft + glyph + TextWidth(options[0], dpi) + 10;
    controls::TimePicker(hwnd(), kIdTime, {pickerLeft, top + 50, 110, 24});
    // The box and its arrows fill the blanks between "every" and "Minutes", with a little room on each side.
    const std::string before = "Perform Cleaning every ";
    const int textLeft = optionLeft + 16;  // where the button draws its caption, after the round mark
    const int boxLeft = textLeft + TextWidth(before, dpi) + 2;
    const int blanksEnd = textLeft + TextWidth(before + std::string(18, ' '), dpi);
    const int boxWidth = std::max(24, blanksEnd - 6 - 16 - boxLeft);
    HWND box = controls::TextBox(hwnd(), kIdMinutes, "10", {boxLeft, top + 110, boxWidth, 22});
    controls::UpDown(hwnd(), kIdUpDown, box, kMinMinutes, kMaxMinutes, {boxLeft + boxWidth, top + 110, 16, 22});
    // In front of the option whose caption they stand in.
    for (int id : {kIdMinutes, kIdUpDown, kIdTime})
        SetWindowPos(control(id), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(box, EM_SETLIMITTEXT, 4, 0);
    minutes_->Attach(box);
    controls::Label(hwnd(), kIdLbl3, "Select Scheduling options for autocleanup.", {16, top + 150, w - 32, 40});
    // The frame beneath everything it frames: the options clip themselves against what lies above them.
    SetWindowPos(control(kIdFrameScheduling), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const int right = kLeftColumn + 12, rightWidth = width() - right, inner = right + 16, innerWidth = rightWidth - 32;
    controls::Frame(hwnd(), kIdFrameSettings, "Language and settings", {right, 0, rightWidth, h});
    controls::Label(hwnd(), kIdLanguageLabel, "Language:", {inner, 22, innerWidth, 20});
    // Each language is offered in its own words.
    const auto& languages = Languages();
    for (size_t i = 0; i < languages.size() && i < 4; ++i)
        controls::OptionButton(hwnd(), kIdLanguage + static_cast<int>(i), languages[i].name,
                               {inner, 44 + static_cast<int>(i) * 26, innerWidth, 24}, i == 0);
    controls::Label(hwnd(), kIdLanguageNote, "The language changes at the next start of Velloran.",
                    {inner, 100, innerWidth, 40});
    controls::Label(hwnd(), kIdStoreNote, "", {inner, 148, innerWidth, 140});
    controls::PushButton(hwnd(), kIdExport, "Export settings...", {inner, h - 82, innerWidth, 30});
    controls::PushButton(hwnd(), kIdImport, "Import settings...", {inner, h - 44, innerWidth, 30});
    SetWindowPos(control(kIdFrameSettings), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void OptionsPage::ApplyTexts() {
    SetCaptions({{kIdScheduling, "KESH_SchedCap"},
                 {kIdFrameScheduling, "KESH_Frm7"},
                 {kIdFrameStartup, "KESH_Frm8"},
                 {kIdLbl3, "KESH_Lbl6"}});
    SetCaptionRun(kIdStartup, 4, "KESH_StartSet");
    SetCaptionRun(kIdOptScheduling, 3, "KESH_SHCSet");
    const struct {
        int id;
        const char* key;
    } texts[] = {
        {kIdFrameSettings, "KESH_FrmSet"}, {kIdLanguageLabel, "KESH_LangLbl"}, {kIdLanguageNote, "KESH_LangNext"},
        {kIdExport, "KESH_CmdExport"},     {kIdImport, "KESH_CmdImport"},
    };
    for (const auto& t : texts) controls::SetCaption(control(t.id), LangText(t.key));
    // Where the settings live, and that the start-with-Windows entry stays where Windows reads it.
    controls::SetCaption(control(kIdStoreNote),
                         PortableSettingsFile().empty() ? LangText("KESH_StoreReg") : LangText("KESH_StorePort"));

    // The picker and the minutes box stand in the scheduling options' captions, which the language words:
    // they follow the caption they are given.
    const int dpi = WindowDpi(hwnd());
    const int optionLeft = 36, glyph = 20, textLeft = optionLeft + 16;
    auto moveTo = [&](int id, int left) {
        RECT r;
        if (!control(id) || !GetWindowRect(control(id), &r)) return;
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(control(id), nullptr, Scale(left, dpi), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const std::string daily = controls::Caption(control(kIdOptScheduling));
    if (!daily.empty()) moveTo(kIdTime, optionLeft + glyph + TextWidth(daily, dpi) + 10);
    const std::string every = controls::Caption(control(kIdOptScheduling + 2));
    const size_t blanks = every.find("  ");
    if (blanks != std::string::npos) {
        const int boxLeft = textLeft + TextWidth(every.substr(0, blanks + 1), dpi) + 2;
        // The box keeps its width (the blanks are as many in every language) and starts where they do.
        moveTo(kIdMinutes, boxLeft);
        RECT placed;
        GetWindowRect(control(kIdMinutes), &placed);
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&placed), 2);
        SetWindowPos(control(kIdUpDown), nullptr, placed.right, placed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void OptionsPage::ShowSettings() {
    Settings& s = TheSettings();
    startup_.Show(*this);

    const auto& languages = Languages();
    size_t chosen = 0;
    for (size_t i = 0; i < languages.size(); ++i)
        if (EqualsNoCase(languages[i].code, s.Get(kStartup, "Language"))) chosen = i;
    for (size_t i = 0; i < languages.size() && i < 4; ++i)
        controls::SetChecked(control(kIdLanguage + static_cast<int>(i)), i == chosen);

    controls::SetChecked(control(kIdScheduling), NumericValue(s.Get(kScheduling, "NoSchedule")) == 1);
    SchedulingClicked();

    for (int i = 0; i < 3; ++i) controls::SetChecked(control(kIdOptScheduling + i), false);
    for (int i = 0; i < 3; ++i) {
        if (s.Get(kScheduling, kOptionSettings[i]) == "1") {
            controls::SetChecked(control(kIdOptScheduling + i), true);
            break;
        }
    }
    // The box shows the stored interval whichever option is chosen, so choosing the minutes option later
    // takes the interval the user set before, not a stand-in.
    SetWindowTextW(control(kIdMinutes), Widen(std::to_string(NumericValue(s.Get(kScheduling, "ScheduleMin")))).c_str());
    const int minutes = Minutes();
    SendMessageW(control(kIdUpDown), UDM_SETPOS32, 0, minutes == 0 ? 10 : minutes);
    BeginMinutesEdit();

    int hour = 9, minute = 0;
    if (!ParseTimeOfDay(s.Get(kScheduling, "ScheduledTime"), hour, minute)) {
        hour = 9;
        minute = 0;
    }
    SYSTEMTIME time = {};
    GetLocalTime(&time);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = time.wMilliseconds = 0;
    SendMessageW(control(kIdTime), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));

    EnableScheduling();
}

int OptionsPage::ChosenOption() const {
    for (int i = 0; i < 3; ++i)
        if (controls::IsChecked(control(kIdOptScheduling + i))) return i;
    return -1;
}

void OptionsPage::EnableScheduling() {
    const bool on = controls::IsChecked(control(kIdScheduling));
    const int option = ChosenOption();
    for (int i = 0; i < 3; ++i) EnableWindow(control(kIdOptScheduling + i), on);
    EnableWindow(control(kIdTime), on && option == 0);
    EnableWindow(control(kIdMinutes), on && option == 2);
    EnableWindow(control(kIdUpDown), on && option == 2);
}

void OptionsPage::SchedulingClicked() {
    if (controls::IsChecked(control(kIdScheduling))) {
        TheSettings().Set(kScheduling, "NoSchedule", "1");
        StartScheduling(kScheduleTickMs);
    } else {
        DisableSchedulerTimer();
        TheSettings().Set(kScheduling, "NoSchedule", "0");
    }
    EnableScheduling();
}

void OptionsPage::OptionClicked(int index) {
    for (int i = 0; i < 3; ++i) TheSettings().Set(kScheduling, kOptionSettings[i], i == index ? "1" : "0");
    const int minutes = Minutes();
    if (index == 2 && minutes >= kMinMinutes && minutes <= kMaxMinutes)
        TheSettings().Set(kScheduling, "ScheduleMin", std::to_string(minutes));
    EnableScheduling();
}

int OptionsPage::Minutes() const {
    return static_cast<int>(NumericValue(Trim(controls::Caption(control(kIdMinutes)))));
}

void OptionsPage::SetMinutes(int minutes) {
    SetWindowTextW(control(kIdMinutes), Widen(std::to_string(minutes)).c_str());
    SendMessageW(control(kIdUpDown), UDM_SETPOS32, 0, minutes);
    TheSettings().Set(kScheduling, "ScheduleMin", std::to_string(minutes));
    BeginMinutesEdit();
}

void OptionsPage::BeginMinutesEdit() { minutesBefore_ = TheSettings().Get(kScheduling, "ScheduleMin"); }

bool OptionsPage::MinutesInRange() const {
    const int minutes = Minutes();
    return minutes >= kMinMinutes && minutes <= kMaxMinutes;
}

void OptionsPage::MinutesTyped() {
    HWND box = control(kIdMinutes);
    // Only what the user types or pastes; the program's own writes into the box are taken where made.
    if (!box || GetFocus() != box) return;
    // Each number in range is the interval at once, so that closing the window right after typing keeps
    // it; a number out of range leaves the interval the box had before this edit.
    if (MinutesInRange()) {
        SendMessageW(control(kIdUpDown), UDM_SETPOS32, 0, Minutes());
        TheSettings().Set(kScheduling, "ScheduleMin", std::to_string(Minutes()));
    } else {
        TheSettings().Set(kScheduling, "ScheduleMin", minutesBefore_);
    }
}

void OptionsPage::CommitMinutes() {
    HWND box = control(kIdMinutes);
    if (!box || !IsWindowEnabled(box) || MinutesInRange()) return;
    // Saved without a word (the window may be closing): the box shows the interval that is kept.
    TheSettings().Set(kScheduling, "ScheduleMin", minutesBefore_);
    SetWindowTextW(box, Widen(std::to_string(NumericValue(minutesBefore_))).c_str());
}

void OptionsPage::MinutesKey(UINT key) {
    const int minutes = Minutes();
    if (key == VK_UP && minutes < kMaxMinutes) SetMinutes(minutes + 1);
    if (key == VK_DOWN && minutes > kMinMinutes) SetMinutes(minutes - 1);
}

void OptionsPage::ValidateMinutes() {
    HWND box = control(kIdMinutes);
    if (!box || !IsWindowEnabled(box)) return;
    const int minutes = Minutes();
    if (minutes < kMinMinutes || minutes > kMaxMinutes) {
        TheSettings().Set(kScheduling, "ScheduleMin", minutesBefore_);
        TheDialogs().Ask(LangText("KESH_RangVal"), LangText("KESH_ValOut"), MB_OK | MB_ICONINFORMATION);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        return;
    }
    SendMessageW(control(kIdUpDown), UDM_SETPOS32, 0, minutes);
    TheSettings().Set(kScheduling, "ScheduleMin", std::to_string(minutes));
    BeginMinutesEdit();
}

void OptionsPage::OnCommand(int id, int code) {
    if (id == kIdMinutes && code == EN_CHANGE) return MinutesTyped();
    if (code != BN_CLICKED) return;
    if (startup_.Owns(id)) startup_.Clicked(*this, id);
    if (id >= kIdLanguage && id < kIdLanguage + 4 && controls::IsChecked(control(id))) {
        const size_t index = static_cast<size_t>(id - kIdLanguage);
        if (index < Languages().size()) TheSettings().Set(kStartup, "Language", Languages()[index].code);
    }
    if (id == kIdExport) ExportSettingsFile();
    if (id == kIdImport) ImportSettingsFile();
    if (id == kIdScheduling) SchedulingClicked();
    if (id >= kIdOptScheduling && id < kIdOptScheduling + 3 && controls::IsChecked(control(id)))
        OptionClicked(id - kIdOptScheduling);
}

LRESULT OptionsPage::OnNotify(const NMHDR& header) {
    if (header.idFrom == static_cast<UINT_PTR>(kIdUpDown) && header.code == UDN_DELTAPOS) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        SetMinutes(std::clamp(change.iPos + change.iDelta, kMinMinutes, kMaxMinutes));
        return 0;
    }
    if (header.idFrom == static_cast<UINT_PTR>(kIdTime) && header.code == DTN_DATETIMECHANGE) {
        // The picked time is kept: the next save writes it, and the daily check reads it.
        const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
        if (change.dwFlags == GDT_VALID)
            TheSettings().Set(kScheduling, "ScheduledTime", TimeOfDayText(change.st.wHour, change.st.wMinute));
    }
    return 0;
}

void OptionsPage::ExportSettingsFile() {
    // What the window shows is what is exported.
    if (saveAll) saveAll();
    std::optional<std::string> name = TheDialogs().SaveFile(IniFilter());
    if (!name || name->empty()) return;
    std::string path = *name;
    const size_t slash = path.find_last_of("\\/");
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".ini";
    std::string why;
    if (ExportSettings(path, &why))
        TheDialogs().Ask(LangText("KESH_ExpDone") + "\r\n" + path, LangText("KESH_ExpTitle"),
                         MB_OK | MB_ICONINFORMATION);
    else
        TheDialogs().Ask(LangText("KESH_ExpFail") + "\r\n" + path + "\r\n" + why, LangText("KESH_ExpTitle"),
                         MB_OK | MB_ICONEXCLAMATION);
}

void OptionsPage::ImportSettingsFile() {
    const std::string path = TheDialogs().OpenFile(IniFilter(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    if (path.empty()) return;
    // The file is compared with what the window shows.
    if (saveAll) saveAll();
    std::string why;
    int skipped = 0;
    auto changes = ReadSettingsImport(path, &why, &skipped);
    const std::string title = LangText("KESH_ImpTitle");
    if (!changes) {
        TheDialogs().Ask(LangText("KESH_ImpSetFail") + "\r\n" + path + "\r\n" + why, title, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string skippedText;
    if (skipped > 0) skippedText = "\r\n\r\n" + std::to_string(skipped) + LangText("KESH_ImpSkip");
    if (changes->empty()) {
        TheDialogs().Ask(LangText("KESH_ImpSame") + skippedText, title, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string text = LangText("KESH_ImpAsk") + "\r\n" + path + "\r\n";
    for (size_t i = 0; i < changes->size() && i < kChangesShown; ++i) {
        const SettingChange& c = (*changes)[i];
        text += "\r\n" + c.section + "\\" + c.name + ": " + c.before + " -> " + c.after;
    }
    if (changes->size() > kChangesShown)
        text += "\r\n... " + std::to_string(changes->size() - kChangesShown) + LangText("KESH_ImpMore");
    text += skippedText + "\r\n\r\n" + LangText("KESH_ImpQ");
    if (TheDialogs().Ask(text, title, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    ApplySettingChanges(*changes);
    if (reloadAll) reloadAll();
}

}  // namespace vl
