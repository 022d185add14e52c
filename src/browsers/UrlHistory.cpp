#include "browsers/InternetExplorer.h"

namespace vl {

// Placeholder until the URL history store lands.
void ClearIEHistory(bool) {}

}  // namespace vl
