#pragma once
// Counts heap allocations made by any code while counting is on (the whole test binary's
// operator new is replaced in allocation_counter.cpp).
namespace vt::testing {
void startCountingAllocations();
// The number of allocations since startCountingAllocations; counting stops.
long stopCountingAllocations();
}  // namespace vt::testing
