#pragma once
// The current local date and time as the user's locale writes them.
#include <string>
#include <string_view>

namespace vl {

enum class DateForm { None, Short, Long };

// The date in the given form (DATE_SHORTDATE, DATE_LONGDATE), `separator`, then the time in the user's
// time format. With DateForm::None, the time alone.
std::string LocalNowText(DateForm date, std::string_view separator = " ");

}  // namespace vl
