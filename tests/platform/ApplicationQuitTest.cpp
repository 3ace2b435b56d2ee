#include "platform/Services.h"
#include "support/OtherUser.h"

#include <QtTest>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ExecutableLookup;
using platform::systemExecutablePath;
using platform::systemRequestQuit;

namespace {
// A child that waits to be signalled. posix_spawn returns once the child runs sleep, so the signal cannot
// reach it while it still carries this test's signal handlers.
pid_t startSleeper()
{
    pid_t pid = -1;
    char name[] = "sleep";
    char seconds[] = "30";
    char* arguments[] = {name, seconds, nullptr};
    if (::posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, arguments, environ) != 0)
        return -1;
    return pid;
}
} // namespace

class ApplicationQuitTest : public QObject
{
    Q_OBJECT

private slots:
    void aRunningProcessGetsThePoliteSignal()
    {
        const pid_t pid = startSleeper();
        QVERIFY(pid > 0);
        QVERIFY(systemRequestQuit(int32_t(pid)));
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);

        // Reaped: nobody is left to ask.
        QVERIFY(!systemRequestQuit(int32_t(pid)));
    }

    void processGroupNumbersAreRefused()
    {
        // Run in a child that leads a group of its own, so that a request wrongly sent to a group could
        // only end that child, which the parent then sees.
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            ::signal(SIGTERM, SIG_DFL); // not the test's handler, which is no use after fork
            const bool delivered = systemRequestQuit(0) || systemRequestQuit(-int32_t(::getpid()));
            ::_exit(delivered ? 1 : 0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the request reached the process group");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Known, gone and unreadable are told apart: only a process that is gone is not running.
    void aProcessProgramIsKnownGoneOrUnreadable()
    {
        const ExecutableLookup own = systemExecutablePath(int32_t(::getpid()));
        QCOMPARE(own.status, ExecutableLookup::Status::known);
        QCOMPARE(own.path, std::filesystem::read_symlink("/proc/self/exe"));

        const pid_t pid = startSleeper();
        QVERIFY(pid > 0);
        ::kill(pid, SIGKILL);
        QCOMPARE(::waitpid(pid, nullptr, 0), pid);
        QCOMPARE(systemExecutablePath(int32_t(pid)).status, ExecutableLookup::Status::gone);
        QCOMPARE(systemExecutablePath(0).status, ExecutableLookup::Status::gone);

        // The first process belongs to root; another user may not read what it runs.
        const int unreadable = runWithoutRoot([] {
            const ExecutableLookup init = systemExecutablePath(1);
            return init.status == ExecutableLookup::Status::unreadable && !init.path ? 0 : 1;
        });
        if (::geteuid() != 0)
            QSKIP("needs root to check another user's process");
        QCOMPARE(unreadable, 0);
    }
};

QTEST_GUILESS_MAIN(ApplicationQuitTest)
#include "ApplicationQuitTest.moc"
