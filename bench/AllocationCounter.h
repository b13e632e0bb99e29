#pragma once

#include <cstddef>

namespace brimvale::bench {

// How many times operator new has run in this process. Linking AllocationCounter.cpp replaces the
// global operator new and delete, so a benchmark can show that a path allocates nothing.
std::size_t allocationCount();

} // namespace brimvale::bench
