#pragma once
// Page 6, the options: start-up and scheduling.
#include "ui/pages/Page.h"

namespace vl {

class OptionsPage : public Page {
public:
    static constexpr int kIndex = 6;

    OptionsPage() : Page(kIndex) {}
};

}  // namespace vl
