#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The user id of the process at the other end of a connected local socket, as the kernel recorded it
// when that end connected or listened; nothing when the descriptor is not such a socket.
std::optional<uint32_t> socketPeerUserId(intptr_t descriptor);

} // namespace platform
