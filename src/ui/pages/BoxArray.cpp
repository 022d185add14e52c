/*
 * Binds each row of boxes to its selections through two callables: ForSettings makes them read and
 * write settings, Show copies every selection into its box, Clicked copies one box back, and
 * SetAll drives each box through that same click path. Box i always has the id first + i.
 */
#include "ui/pages/BoxArray.h"

#include "core/Settings.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "ui/controls/Factory.h"

namespace vl {

BoxArray BoxArray::ForSettings(int first, const char* section, std::vector<const char*> names) {
    std::vector<SettingRef> settings;
    for (const char* name : names) settings.push_back({section, name});
    return ForSettings(first, std::move(settings));
}

BoxArray BoxArray::ForSettings(int first, std::vector<SettingRef> settings) {
    const int count = static_cast<int>(settings.size());
    // The lambdas hold their own copy of the setting list, so the array outlives the vector passed
    // to ForSettings.
    auto get = [settings](int i) {
        // A box is ticked only when the setting's numeric value is exactly 1.
        return NumericValue(TheSettings().Get(settings[i].section, settings[i].name)) == 1;
    };
    // The click stores the box's value as text: "1" ticked, "0" not.
    auto set = [settings](int i, bool on) { TheSettings().Set(settings[i].section, settings[i].name, on ? "1" : "0"); };
    return BoxArray(first, count, get, set);
}

void BoxArray::Show(const Page& page) const {
    for (int i = 0; i < count_; ++i) controls::SetChecked(page.control(first_ + i), get_(i));
}

void BoxArray::Clicked(const Page& page, int id) const {
    HWND box = Owns(id) ? page.control(id) : nullptr;
    if (box) set_(id - first_, controls::IsChecked(box));
}

void BoxArray::SetAll(const Page& page, bool on) const {
    // The window may close while we yield; the selections stay as they are then.
    for (int i = 0; i < count_ && page.hwnd(); ++i) {
        controls::SetChecked(page.control(first_ + i), on);
        // Going through Clicked writes each selection just as a user's click would.
        Clicked(page, first_ + i);
        DoEvents();
    }
}

}  // namespace vl
