// Counts calls of the global operator new made by this program, so a test or a benchmark can tell
// whether a steady-state frame allocates. The replacement operators live in AllocationCount.cpp.
#pragma once

#include <cstddef>

namespace testalloc {
std::size_t Count();
}  // namespace testalloc
