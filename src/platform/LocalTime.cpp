#include "platform/LocalTime.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

std::string LocalNowText(DateForm date, std::string_view separator) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t time[128] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    if (date == DateForm::None) return Narrow(time);
    wchar_t day[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, date == DateForm::Long ? DATE_LONGDATE : DATE_SHORTDATE, &now, nullptr, day,
                   128);
    return Narrow(day) + std::string(separator) + Narrow(time);
}

}  // namespace vl
