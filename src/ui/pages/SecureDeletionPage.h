#pragma once
// Page 4, secure deletion: the deletion level and the two lists (no link shows it).
#include "ui/pages/Page.h"

namespace vl {

class SecureDeletionPage : public Page {
public:
    static constexpr int kIndex = 4;

    SecureDeletionPage() : Page(kIndex) {}
};

}  // namespace vl
