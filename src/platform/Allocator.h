#pragma once

#include <cstddef>

namespace platform {

// Gives the allocator's free pages back to the system. What one thread frees may lie in an arena that the
// next allocations, made on other threads, never reuse; handed back, it no longer counts as held.
void returnFreedMemory();

// Makes the whole pages of [data, data + bytes) present and writable at once, ahead of their first
// writes: a thread filling a large buffer meanwhile no longer stops at a fault every page. The contents
// stay as they are; where the system cannot, nothing is done.
void populateForWriting(void* data, std::size_t bytes);

} // namespace platform
