#include "platform/Services.h"

#include <csignal>
#include <sys/types.h>

namespace platform {

bool systemRequestQuit(int32_t pid)
{
    // kill() reads 0 and negative numbers as whole process groups (-1: every process we may signal);
    // a quit request is only ever meant for the one process named.
    if (pid <= 0)
        return false;
    // SIGTERM is this system's polite request: the process may catch it, save and exit on its own.
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

} // namespace platform
