#pragma once

namespace platform {

// Gives the allocator's free pages back to the system. What one thread frees may lie in an arena that the
// next allocations, made on other threads, never reuse; handed back, it no longer counts as held.
void returnFreedMemory();

} // namespace platform
