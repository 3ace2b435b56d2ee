// Flushes the kernel's clean page cache, as purge does on the system this program was first written for.
// It is run as root through pkexec, so it takes no arguments, reads no environment and writes one fixed
// value to one fixed file.
#include "platform/MemoryRelease.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int fail(int error)
{
    if (error == EACCES || error == EPERM) {
        std::fprintf(stderr, "%s: Operation not permitted\n", platform::memoryReleaseHelperName);
        return platform::memoryReleaseNotPermitted;
    }
    std::fprintf(stderr, "%s: %s\n", platform::memoryReleaseHelperName, std::strerror(error));
    return 1;
}

} // namespace

int main(int argc, char**)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s\n", platform::memoryReleaseHelperName);
        return 64;
    }
    // Dirty pages are written first, so that the flush can drop them too.
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (::write(fd, "1", 1) != 1) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0)
        return fail(errno);
    return 0;
}
