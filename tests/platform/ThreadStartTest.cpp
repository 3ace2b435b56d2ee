#include "platform/Services.h"
#include "support/OtherUser.h"

#include <QtTest>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the check in a child process of its own (without root, which ignores thread limits), so that a
// lowered limit stays there.
int inChildWithoutRoot(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // An abort ends the child at once instead of going through the test's crash handler.
        ::signal(SIGABRT, SIG_DFL);
        ::_exit(runWithoutRoot(check) & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The system's thread start: a refusal is an answer, not an exception that ends the program.
class ThreadStartTest : public QObject
{
    Q_OBJECT

private slots:
    void startsAndRefuses_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::newRow("threads to be had") << false;
        QTest::newRow("user's thread limit reached") << true;
    }

    void startsAndRefuses()
    {
        QFETCH(bool, limited);
        const int outcome = inChildWithoutRoot([limited] {
            // A start that ends the program may hang in a lock the fork copied; it ends it all the same.
            ::alarm(20);
            // The limit counts every process and thread of the user; none is left below zero.
            const rlimit none{0, 0};
            if (limited && ::setrlimit(RLIMIT_NPROC, &none) != 0)
                return 10;
            std::atomic<bool> ran = false;
            std::optional<std::jthread> thread =
                platform::startSystemThread([&](std::stop_token) { ran = true; });
            if (!thread)
                return 1;
            thread->join();
            return ran ? 0 : 11;
        });
        QCOMPARE(outcome, limited ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(ThreadStartTest)
#include "ThreadStartTest.moc"
