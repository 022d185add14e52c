#include "platform/LocalTime.h"

#include <windows.h>

#include "platform/Text.h"

namespace vl {

namespace {

std::string Format(const SYSTEMTIME& now, DateForm date, std::string_view separator) {
    wchar_t time[128] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    if (date == DateForm::None) return Narrow(time);
    wchar_t day[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, date == DateForm::Long ? DATE_LONGDATE : DATE_SHORTDATE, &now, nullptr, day,
                   128);
    return Narrow(day) + std::string(separator) + Narrow(time);
}

bool SameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wSecond == b.wSecond && a.wMinute == b.wMinute && a.wHour == b.wHour && a.wDay == b.wDay &&
           a.wMonth == b.wMonth && a.wYear == b.wYear;
}

}  // namespace

std::string LocalNowText(DateForm date, std::string_view separator) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The rows of thousands of files erased in one second share one text: formatting asks the locale.
    static SYSTEMTIME lastTime = {};
    static DateForm lastForm = DateForm::None;
    static std::string lastSeparator, lastText;
    if (!lastText.empty() && lastForm == date && lastSeparator == separator && SameSecond(now, lastTime))
        return lastText;
    lastText = Format(now, date, separator);
    lastTime = now;
    lastForm = date;
    lastSeparator = std::string(separator);
    return lastText;
}

}  // namespace vl
