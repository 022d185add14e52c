#pragma once
// A run of a test's own: the tally of what its cleaners removed.
#include <cstdint>

#include "core/Removal.h"

namespace vt {

// Registry keys and values the sink counted as gone.
inline int64_t KeysRemoved(const vl::RemovalSink& sink) {
    return sink.KindCount(vl::RemovalKind::RegistryKey) + sink.KindCount(vl::RemovalKind::RegistryValue);
}

}  // namespace vt
