#pragma once
// Page 1, the Windows histories.
#include "ui/pages/Page.h"

namespace vl {

class WindowsHistoriesPage : public Page {
public:
    static constexpr int kIndex = 1;

    WindowsHistoriesPage() : Page(kIndex) {}
};

}  // namespace vl
