/*
 * Builds the leftovers of a dead instance by letting a forked child take the lock, bind the socket
 * and exit abruptly, while the parent waits and checks that both files remain.
 */
#include "support/InstanceFixtures.h"

#include "app/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <algorithm>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

int listenAt(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the zeroed address supplies.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool leaveCrashedInstance(const SingleInstance& instance)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Ends without unlocking or closing, as a crash does.
        QLockFile lock(instance.lockName());
        const bool locked = lock.tryLock(0);
        // _exit runs no destructors, so QLockFile does not remove its file, and a bound socket's
        // name outlives its descriptor. The exit status tells the parent whether both steps
        // worked.
        const bool bound = listenAt(QFile::encodeName(instance.socketName())) >= 0;
        ::_exit(locked && bound ? 0 : 1);
    }
    int status = -1;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return QFile::exists(instance.lockName()) && QFile::exists(instance.socketName());
}
