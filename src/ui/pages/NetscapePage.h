#pragma once
// Page 3, the Netscape histories (no link shows it).
#include "ui/pages/Page.h"

namespace vl {

class NetscapePage : public Page {
public:
    static constexpr int kIndex = 3;

    NetscapePage() : Page(kIndex) {}
};

}  // namespace vl
