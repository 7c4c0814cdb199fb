#pragma once
// Counts the allocations this thread makes while a counter is alive. Only the sanitizer
// build can count (its allocator reports every malloc and new); elsewhere Available()
// is false and tests skip.
#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    static bool Available();
    long Count() const;
    // The bytes the process's heap holds now (every thread's), for checks of growth.
    static size_t LiveHeapBytes();

private:
    long start_;
};

} // namespace testing_support
