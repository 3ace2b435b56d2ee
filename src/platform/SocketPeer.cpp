/*
 * Asks the kernel for a local socket's peer credentials; a negative descriptor, failed call or
 * answer of another size yields nothing.
 */
#include "platform/SocketPeer.h"

#include <sys/socket.h>

namespace platform {

std::optional<uint32_t> socketPeerUserId(intptr_t descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return uint32_t(credentials.uid);
}

} // namespace platform
