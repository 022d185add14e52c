#include "app/App.h"

namespace vl {

int AppMain(HINSTANCE, int) { return 0; }

}  // namespace vl
