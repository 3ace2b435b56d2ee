/*
 * Runs real tools through runSystemProcess and startDetachedProcess and checks what comes back:
 * start failures, status, captured bytes, and the descriptors and children that remain. Short
 * shell scripts produce many of the situations, and small helpers read /proc to look at this
 * process from the outside, which ties the cases to Linux. The child check covers the whole test
 * process, so a program left running by one case would be seen by a later one. The last cases
 * check the vm_stat text built from meminfo figures, first directly and then through
 * runSystemProcess.
 */
#include "platform/MemoryStatistics.h"
#include "platform/Services.h"

#include <QtTest>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <set>
#include <thread>
#include <unistd.h>

using platform::ErrorStream;
using platform::runSystemProcess;

namespace {
const std::string sh = "/bin/sh";

// The directory iterator holds a descriptor on /proc/self/fd while it walks, and that one is
// counted too. Two counts can therefore be compared with each other, but a single count is one too
// high.
size_t openDescriptorCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Duplicates merge and order is lost: "a\nb\na\n" gives {a, b}. A final newline adds no empty
// entry, because start then equals the size; an empty line in the middle is kept as "".
std::set<std::string> lines(const std::string& text)
{
    std::set<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Without a further newline end is npos, and end - start is a huge count that substr cuts
        // to what is left, so an unterminated last line is kept.
        found.insert(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return found;
}
// A file that cannot be opened reads as empty text. hasChildProcess relies on this, since a
// process can vanish between the listing and the read.
QString readText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// True while this process has a child, running or ended without being waited for.
bool hasChildProcess()
{
    const QString parent = QString::number(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const QString stat = readText(entry.path() / "stat");
        // "pid (name) state ppid ...": the name may hold spaces, so the fields count from the last ')'.
        const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ');
        // For "123 (my tool) S 77 ..." the text after ") " starts with the state, so fields[0] is
        // "S" and fields[1] is the parent "77". An entry without a readable stat yields one empty
        // field, which the size check passes over.
        if (fields.size() > 1 && fields[1] == parent)
            return true;
    }
    return false;
}
} // namespace

class ProcessRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void toolsThatCannotStart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/tool");
        QTest::newRow("relative") << QStringLiteral("bin/sh");
        // A shell could be found under this name through PATH, so the row holds only if the runner
        // does no such search.
        QTest::newRow("bare name") << QStringLiteral("sh");
        QTest::newRow("folder") << QStringLiteral("/tmp");
        QTest::newRow("empty") << QString();
    }
    void toolsThatCannotStart()
    {
        QFETCH(QString, path);
        const auto outcome = runSystemProcess(path.toStdString(), {}, ErrorStream::mergeWithOutput);
        QVERIFY(!outcome.started);
        QVERIFY(outcome.startError);
        // -1 lies outside the exit codes 0 to 255, so it cannot be confused with a code the tool
        // returned.
        QCOMPARE(outcome.status, -1);
        QVERIFY(outcome.output.empty());
    }

    void argumentsReachTheToolVerbatim()
    {
        // echo joins its arguments with single spaces. Had a shell come in between, the double
        // space would shrink, $HOME and * would be expanded, and "; true" would become a second
        // command.
        const auto outcome =
            runSystemProcess("/bin/echo", {"a  b", "$HOME", "*", "; true"}, ErrorStream::discard);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.output, std::string("a  b $HOME * ; true\n"));
    }

    void terminationStatus_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("success") << "printf ok" << 0 << "ok";
        QTest::newRow("exit 1 after printing") << "printf partial; exit 1" << 1 << "partial";
        QTest::newRow("exit 255") << "exit 255" << 255 << "";
        // $$ is the shell itself, so the signal hits the started tool and not a child of it. The
        // expected status is the bare signal number 9, not the 137 (128 + 9) that a shell would
        // report.
        QTest::newRow("killed by a signal") << "printf x; kill -9 $$" << 9 << "x";
    }
    void terminationStatus()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QString, output);
        const auto outcome = runSystemProcess(sh, {"-c", script.toStdString()}, ErrorStream::discard);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.status, status);
        QCOMPARE(QString::fromStdString(outcome.output), output);
    }

    void errorStream_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QString>("output");
        QTest::newRow("discarded") << false << "ac";
        // This order needs both streams to go through one pipe. With two pipes read separately,
        // "b" could land before or after "ac".
        QTest::newRow("merged in the order written") << true << "abc";
    }
    void errorStream()
    {
        QFETCH(bool, merged);
        QFETCH(QString, output);
        const auto outcome = runSystemProcess(sh, {"-c", "printf a; printf b >&2; printf c"},
                                              merged ? ErrorStream::mergeWithOutput : ErrorStream::discard);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QString::fromStdString(outcome.output), output);
    }

    void outputLargerThanThePipeIsReadToTheEnd()
    {
        // A million bytes exceed the default capacity of a Linux pipe, so head blocks until
        // somebody reads. A runner that waited for the exit before reading would hang here.
        const auto outcome =
            runSystemProcess("/usr/bin/head", {"-c", "1000000", "/dev/zero"}, ErrorStream::discard);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.output.size(), size_t(1000000));
        QCOMPARE(outcome.output.find_first_not_of('\0'), std::string::npos);
    }

    void rawBytesAreKept()
    {
        // The doubled backslashes leave octal escapes for the shell's printf, which writes the
        // bytes 0xff, 0 and a newline.
        const auto outcome = runSystemProcess(sh, {"-c", "printf '\\377\\000\\n'"}, ErrorStream::discard);
        // The length is needed: built from the literal alone, the string would stop at the zero
        // byte and hold one byte instead of three.
        QCOMPARE(outcome.output, std::string("\xff\0\n", 3));
    }

    void leavesNoDescriptorOpen()
    {
        const size_t before = openDescriptorCount();
        // Even rounds merge the error stream and odd ones discard it, and each round also has a
        // start that fails. A single descriptor lost per round on one of these paths adds up to a
        // clear difference.
        for (int i = 0; i < 20; ++i) {
            runSystemProcess(sh, {"-c", "printf x; printf y >&2"},
                             i % 2 ? ErrorStream::discard : ErrorStream::mergeWithOutput);
            runSystemProcess("/nonexistent/tool", {}, ErrorStream::discard);
        }
        QCOMPARE(openDescriptorCount(), before);
    }

    // Descriptors this program holds without close-on-exec, as if handed down by whatever started it.
    void toolsInheritOnlyTheStandardStreams()
    {
        const int plain = ::open("/dev/null", O_RDONLY);
        QVERIFY(plain > STDERR_FILENO);
        // F_DUPFD takes the lowest free number from 200 up and leaves close-on-exec off in the
        // copy. Closing just the first few numbers before the tool runs would miss this one.
        const int high = ::fcntl(plain, F_DUPFD, 200);
        QVERIFY(high >= 200);
        // The shell looks at its own descriptors by number. The closing echo shows that the loop
        // was finished and sets the exit status to 0, since the last test in the loop fails when
        // nothing is open.
        const std::string script = "for n in 3 " + std::to_string(plain) + " " + std::to_string(high) +
                                   "; do [ -e /proc/$$/fd/$n ] && echo open $n; done; echo checked";
        const auto outcome = runSystemProcess(sh, {"-c", script}, ErrorStream::mergeWithOutput);
        ::close(plain);
        ::close(high);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.output, std::string("checked\n"));
    }

    void outputPastTheCapEndsTheToolAsAFailure_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("kept");
        // 67108864 is 64 * 1024 * 1024. The size check below compares with maxToolOutputBytes, so
        // the scripts must change together with that constant. Output of exactly this size still
        // counts as success.
        QTest::newRow("exactly the cap") << "head -c 67108864 /dev/zero" << true;
        // The shell would end with 0 whatever became of head, so the expected -1 has to come from
        // the cap and not from the tool.
        QTest::newRow("one byte more") << "head -c 67108865 /dev/zero; exit 0" << false;
        // exec puts cat in the shell's place, so the endless writer is the started process itself
        // and not a child that could outlive it.
        QTest::newRow("endless on the error stream") << "exec cat /dev/zero >&2" << false;
    }

    void outputPastTheCapEndsTheToolAsAFailure()
    {
        QFETCH(QString, script);
        QFETCH(bool, kept);
        const auto outcome = runSystemProcess(sh, {"-c", script.toStdString()}, ErrorStream::mergeWithOutput);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.outputTooLarge, !kept);
        QCOMPARE(outcome.status, kept ? 0 : -1);
        // Past the cap nothing is handed back, not even the part that would have fitted.
        QCOMPARE(outcome.output.size(), kept ? platform::maxToolOutputBytes : size_t(0));
    }

    // A tool started on one thread must not hold the pipe of a tool started on another, or that one's read
    // would wait for the wrong process.
    void concurrentToolsDoNotInheritEachOthersPipes()
    {
        // Written on the other thread and read after the join, so no lock is needed.
        std::string slowOutput;
        std::thread slow([&] {
            slowOutput =
                runSystemProcess(sh, {"-c", "readlink /proc/$$/fd/1; sleep 1"}, ErrorStream::discard).output;
        });
        // Gives the first tool time to start, so that its one-second sleep overlaps the second
        // start. Without the overlap there would be no foreign pipe to inherit.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // A pipe's link reads like "pipe:[4711]", with a number that identifies the pipe. One held
        // by both tools would show up as the same text in both outputs.
        const auto lister = runSystemProcess(sh, {"-c", "for f in /proc/$$/fd/*; do readlink \"$f\"; done"},
                                             ErrorStream::discard);
        slow.join();
        const auto slowPipe = lines(slowOutput);
        QCOMPARE(slowPipe.size(), size_t(1));
        QVERIFY(QString::fromStdString(*slowPipe.begin()).startsWith("pipe:"));
        QVERIFY(!lines(lister.output).count(*slowPipe.begin()));
    }

    // A program started detached runs in a session of its own, reads nothing and writes nowhere of ours,
    // and is reaped when it ends.
    void detachedProgramRunsOnItsOwn()
    {
        QTemporaryDir dir;
        const std::string report = dir.filePath("report").toStdString();
        // The figures are gathered first, so that no redirection of the shell's own streams is in place.
        const std::string script =
            "sid=$(ps -o sid= -p $$); in=$(readlink /proc/$$/fd/0); "
            "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2); "
            "printf '%s\\n%s\\n%s\\n%s\\n' \"$sid\" \"$in\" \"$out\" \"$err\" > \"$0.tmp\" && "
            "mv \"$0.tmp\" \"$0\"";
        // The first argument after the script becomes $0, so the path needs no quoting inside the
        // script. The report is written under another name and then renamed, so the wait below
        // cannot see it half written.
        QVERIFY(platform::startDetachedProcess(sh, {"-c", script, report}));
        QTRY_VERIFY(std::filesystem::exists(report));
        const QStringList got = readText(report).split('\n', Qt::SkipEmptyParts);
        // Empty parts were skipped, so a figure the script could not gather makes the count fall
        // short and ends the case here.
        QCOMPARE(got.size(), 4);
        QVERIFY(got[0].trimmed().toLongLong() != qint64(::getsid(0)));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(got[i], QStringLiteral("/dev/null"));

        // Whoever asks hears how it ended.
        std::promise<int> clean;
        std::promise<int> failed;
        QVERIFY(platform::startDetachedProcess(sh, {"-c", "exit 0"},
                                               [&](int status) { clean.set_value(status); }));
        QVERIFY(platform::startDetachedProcess(sh, {"-c", "exit 3"},
                                               [&](int status) { failed.set_value(status); }));
        // get() blocks until the callback delivers a status, so a callback that never comes would
        // hang the case instead of failing it.
        QCOMPARE(clean.get_future().get(), 0);
        QCOMPARE(failed.get_future().get(), 3);

        QVERIFY(!platform::startDetachedProcess("sh", {"-c", "true"}));
        QVERIFY(!platform::startDetachedProcess("/nonexistent/program", {}));
        // Once the program has ended nothing of it is left: it was reaped, not left as a zombie.
        QTRY_VERIFY(!hasChildProcess());
    }

    // Without a thread to collect its end the program is not started at all, and the caller hears so.
    void detachedProgramNeedsItsReaper()
    {
        QTemporaryDir dir;
        const std::string mark = dir.filePath("started").toStdString();
        // A copy of the current services with one entry replaced. The empty optional is the same
        // answer startSystemThread gives when the thread limit is reached.
        platform::Services refusing = platform::services();
        refusing.startThread = [](auto) { return std::optional<std::jthread>(); };
        {
            platform::ScopedServices scope(refusing);
            QVERIFY(!platform::startDetachedProcess("/usr/bin/touch", {mark}));
        }
        // The child check has to come first. A touch still running is caught here, and one that
        // has already ended has left its mark for the next check; in the reverse order it could
        // slip between the two.
        QVERIFY(!hasChildProcess());
        QVERIFY(!std::filesystem::exists(mark));
    }

    void vmStatStandInFollowsTheToolsFormat()
    {
        // "Active(file)" begins like "Active", so names must be matched in full. The line without
        // a unit and the one without a colon must not spoil the rest.
        const std::string meminfo = "MemTotal:       16000000 kB\n"
                                    "MemFree:         4096000 kB\n"
                                    "MemAvailable:    6000000 kB\n"
                                    "Cached:          3000000 kB\n"
                                    "Active:          2048000 kB\n"
                                    "Inactive:        1024000 kB\n"
                                    "Active(file):    1000000 kB\n"
                                    "Inactive(file):   600000 kB\n"
                                    "Unevictable:        4096 kB\n"
                                    "HugePages_Total:       0\n"
                                    "garbage line\n";
        // With pages of 4096 bytes, 4 kB make one page: 4096000 kB free are 1024000 pages.
        const auto text = platform::vmStatTextFromMeminfo(meminfo, 4096);
        QVERIFY(text);
        const QStringList got = QString::fromStdString(*text).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(got.first(), QStringLiteral("Mach Virtual Memory Statistics: (page size of 4096 bytes)"));
        // The colon is part of the match, so a label cannot match a longer one. A missing line
        // gives an empty string, which differs from "0." and fails the comparison.
        auto figure = [&](const QString& label) {
            for (const QString& line : got)
                if (line.startsWith(label + ':'))
                    return line.mid(label.size() + 1).trimmed();
            return QString();
        };
        QCOMPARE(figure("Pages free"), QStringLiteral("1024000."));
        QCOMPARE(figure("Pages active"), QStringLiteral("512000."));
        // The figure equals MemAvailable less MemFree: (6000000 - 4096000) / 4 = 476000.
        QCOMPARE(figure("Pages speculative"), QStringLiteral("476000."));
        // Inactive taken alone would be 256000 pages, so this is not a plain conversion of that
        // line.
        QCOMPARE(figure("Pages inactive"), QStringLiteral("0."));
        QCOMPARE(figure("Pages wired down"), QStringLiteral("1024."));
        // Active(file) and Inactive(file) together: (1000000 + 600000) / 4 = 400000. Cached would
        // have given 750000.
        QCOMPARE(figure("File-backed pages"), QStringLiteral("400000."));
        for (const char* zero : {"Pages purgeable", "Pages occupied by compressor"})
            QCOMPARE(figure(zero), QStringLiteral("0."));

        QVERIFY(!platform::vmStatTextFromMeminfo("MemTotal: 1 kB\n", 4096));
        QVERIFY(!platform::vmStatTextFromMeminfo(meminfo, 0));
    }

    void vmStatIsAnsweredWhereTheToolIsMissing()
    {
        if (std::filesystem::exists(platform::vmStatPath))
            QSKIP("this system ships vm_stat; the real tool runs");
        // Nothing exists at this path here, yet the call reports a started tool with status 0.
        const auto outcome = runSystemProcess(platform::vmStatPath, {}, ErrorStream::discard);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.status, 0);
        QVERIFY(QString::fromStdString(outcome.output)
                    .startsWith("Mach Virtual Memory Statistics: (page size of "));
        // Only the plain call is answered; anything else reads as the missing tool it is.
        QVERIFY(!runSystemProcess(platform::vmStatPath, {"-c", "1"}, ErrorStream::discard).started);
    }
};

QTEST_GUILESS_MAIN(ProcessRunnerTest)
#include "ProcessRunnerTest.moc"
