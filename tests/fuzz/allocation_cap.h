// A host with little memory to spare: while a cap is set, any single request
// for more than it ends in std::bad_alloc, as the plug-in must expect.
#pragma once

#include <cstddef>

namespace fuzz {

// 0 lifts the cap.
void setAllocationCap(size_t bytes);

class AllocationCap {
public:
    explicit AllocationCap(size_t bytes) { setAllocationCap(bytes); }
    ~AllocationCap() { setAllocationCap(0); }
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;
};

}  // namespace fuzz
