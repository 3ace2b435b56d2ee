#include "platform/Services.h"

#include <system_error>

namespace platform {

std::optional<std::jthread> startSystemThread(std::function<void(std::stop_token)> body)
{
    try {
        return std::jthread(std::move(body));
    } catch (const std::system_error&) {
        // EAGAIN under RLIMIT_NPROC or a cgroup's pids.max, which count every thread of the user.
        return std::nullopt;
    }
}

} // namespace platform
