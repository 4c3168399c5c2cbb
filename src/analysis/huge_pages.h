#pragma once
// Large arrays ask for transparent huge pages where the system offers them: filling one then
// takes far fewer page faults. Only touched huge pages become resident, so a reserve still
// costs nothing until it is used. The request itself is the platform file's (a hint only,
// nothing beyond Linux).

#include <cstddef>

#include "analysis/platform.h"

namespace morvik {

// The size of a huge page on x86-64 Linux; arrays of at least this many bytes ask for them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

using platform::AdviseHugePages;

}  // namespace morvik
