// Counts calls of the global operator new made by this test program, so a test can assert that a
// steady-state frame allocates nothing. The replacement operators live in AllocationCount.cpp.
#pragma once

#include <cstddef>

namespace testalloc {
std::size_t Count();
}  // namespace testalloc
