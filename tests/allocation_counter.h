// Counts the calls into the allocator that marked threads make, so that a test
// can prove a call allocates and releases nothing. The test program replaces
// the global operator new and delete and, where the C library allows it
// (glibc), malloc and its family.
#pragma once

namespace allocation_counter {

// False where no count is kept: under a sanitizer, which brings its own
// allocator and must keep it.
bool counting();

// Marks or unmarks the calling thread.
void markThisThread(bool marked);

// Allocator calls of marked threads since the last reset.
long calls();
void reset();

}  // namespace allocation_counter
