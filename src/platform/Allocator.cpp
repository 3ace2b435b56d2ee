#include "platform/Allocator.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

#if defined(__GLIBC__)
// glibc gives new threads arenas of their own, up to eight per core. What a scan frees then stays spread
// over them: each rescan's records land in the holes of other arenas, between objects that live on, and
// the memory held between scans wanders and creeps (ten rescans of a 100,000-entry Trash in the window,
// held after the first and the last: 93 to 154 MB with four arenas, 86 to 87 MB with two). Two arenas
// cost that home's scan about a tenth (0.136 s against 0.125 s; one arena 0.160 s). Set before main, so
// that no thread has an arena of its own before the limit; a setting from the environment is left alone.
//
// Blocks of 256 KiB and more (a record's target array, a listing's buffers) are mapped on their own and
// unmapped when freed. glibc would otherwise raise that threshold to the size of each such block freed,
// up to 32 MB, and serve the next scan's arrays from the arenas, where their pages stay behind between
// live objects once freed: held between ten rescans, 86 to 96 MB with the moving threshold, 84 to 85 MB
// with it fixed, the peak 169–180 against 157–159 MB, the scan's time the same.
[[maybe_unused]] const bool arenasLimited = [] {
    if (!std::getenv("MALLOC_ARENA_MAX"))
        ::mallopt(M_ARENA_MAX, 2);
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_"))
        ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return true;
}();
#endif

} // namespace

void returnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace platform
