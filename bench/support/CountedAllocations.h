#pragma once

// A benchmark linked with CountedAllocations.cpp counts every operator new of the process, so it
// can report the allocations its timed work makes as a counter.
namespace pw::bench {

// Allocations made through operator new since the process started.
long long Allocations();

} // namespace pw::bench
