/*
 * Keeps one stop token per thread; scopes swap it in and restore the previous one, so they must
 * end on their own thread, innermost first.
 */
#include "platform/Cancellation.h"

namespace platform {
namespace {
thread_local std::stop_token current;
}

std::stop_token currentStopToken()
{
    return current;
}
bool isCancelled()
{
    return current.stop_requested();
}

void throwIfCancelled()
{
    if (current.stop_requested())
        throw CancellationError();
}

CancellationScope::CancellationScope(std::stop_token token) : previous_(std::move(current))
{
    current = std::move(token);
}

CancellationScope::~CancellationScope()
{
    current = std::move(previous_);
}
} // namespace platform
