#pragma once
// Counts the heap allocations the test program makes.
namespace veldrox {

long long allocationCount();

}  // namespace veldrox
