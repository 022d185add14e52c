#pragma once
// Firefox, Opera and Chrome cleaners. Their selections are not persisted: every start selects all.
#include <array>

namespace vl {

struct BrowserSelections {
    std::array<bool, 7> firefox{true, true, true, true, true, true, true};
    std::array<bool, 5> chrome{true, true, true, true, true};
    std::array<bool, 5> opera{true, true, true, true, true};
};
BrowserSelections& TheBrowserSelections();

void ClearFirefoxData();
void ClearOperaData();
void ClearChromeData();

}  // namespace vl
