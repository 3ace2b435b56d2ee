/*
 * Counts threads in and out under one mutex; each enter() needs one later leave() to free its
 * place.
 */
#include "platform/LookupGate.h"

#include <algorithm>

namespace platform {

// A room of 0 becomes 1, or enter() would wait forever.
LookupGate::LookupGate(int room) : room_(std::max(room, 1))
{
}

void LookupGate::enter()
{
    std::unique_lock lock(mutex_);
    if (inside_ >= room_) {
        ++waiting_;
        left_.wait(lock, [this] { return inside_ < room_; });
        --waiting_;
    }
    ++inside_;
}

void LookupGate::leave()
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        --inside_;
        // Waiters are counted under this same lock, so none is missed and a leave() with no
        // waiters skips the notify.
        wake = waiting_ > 0;
    }
    if (wake)
        left_.notify_one();
}

int LookupGate::inside()
{
    std::lock_guard lock(mutex_);
    return inside_;
}

} // namespace platform
