#pragma once

#include <exception>
#include <stop_token>

// Cooperative cancellation of the task running on the current thread. A background task installs its
// stop token with a CancellationScope; long walks poll isCancelled().
namespace platform {

struct CancellationError : std::exception
{
    const char* what() const noexcept override { return "The operation was cancelled."; }
};

std::stop_token currentStopToken();
bool isCancelled();
void throwIfCancelled(); // throws CancellationError

class CancellationScope
{
public:
    explicit CancellationScope(std::stop_token token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    std::stop_token previous_;
};

} // namespace platform
