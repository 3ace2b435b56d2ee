/*
 * Runs a check under an unprivileged identity by forking, and opens a folder chain so that this
 * identity can reach it. The child's result travels back as its exit status, so results have to
 * lie between 0 and 254; 255 marks a failed setup.
 */
#include "support/OtherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

int runWithoutRoot(const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // Groups and gid go first, because after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(255);
        ::_exit(check() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void allowTraversal(const std::filesystem::path& folder)
{
    for (auto p = folder; p.has_relative_path(); p = p.parent_path()) {
        struct stat info
        {
        };
        const mode_t wanted = S_IXOTH | S_IROTH;
        if (::stat(p.c_str(), &info) == 0 && (info.st_mode & wanted) != wanted)
            ::chmod(p.c_str(), (info.st_mode & 07777) | wanted);
    }
}
