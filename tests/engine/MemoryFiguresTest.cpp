/*
 * Checks how the engine turns the text of sysctl, vm_stat and ps into a memory snapshot, an
 * estimate of releasable memory, a list of applications and a cleanup item. Fixture puts a fake
 * process runner and fixed system answers into the services of a temporary home; a test registers
 * tool output, calls the engine and compares the figures. The early tests cover single parsing and
 * arithmetic steps, the later ones run whole snapshots and application lists built on them. One
 * test leaves the fakes out and reads the machine it runs on.
 */
#include "engine/MemoryFigures.h"

#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "platform/MemoryStatistics.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <limits>

using namespace CleanerService;

namespace {
constexpr qint64 GiB = 1024LL * 1024 * 1024;
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
const std::string sysctl = "/usr/sbin/sysctl";
const std::vector<std::string> memsize{"-n", "hw.memsize"};
const std::string vmStat = "/usr/bin/vm_stat";
const std::string ps = "/bin/ps";
// The fake runner is given answers for a tool together with its arguments, so these constants must
// stay equal to the command lines the engine uses. The empty headings ask ps for lines without a
// title row.
const std::vector<std::string> psArguments{"-axo", "pid=,rss=,comm="};

// A temporary home with the fake runner installed and 8 GiB of physical memory.
struct Fixture
{
    TemporaryHome home;
    FakeProcessRunner runner;
    std::vector<platform::RunningApplication> running;

    // The runner's function is installed before a test registers any answer, so answers may be
    // added at any time up to the engine call. What has no answer counts as a tool that could not
    // be started.
    Fixture()
    {
        home.services().runProcess = runner.function();
        home.services().physicalMemory = [] { return std::optional<int64_t>(8 * GiB); };
        // The list is read when the engine asks for it, so a test may fill running after
        // construction. The lambda keeps a pointer to this object, so a Fixture must stay where it
        // was built and not be copied or moved.
        home.services().runningApplications = [this] { return running; };
        // By default there is no own bundle to leave out; tests of that rule put in another
        // function.
        home.services().ownBundlePath = [] { return std::optional<std::filesystem::path>(); };
    }

    void vmStatText(const std::string& text) { runner.answer(vmStat, {}, 0, text); }
    void psText(const std::string& text) { runner.answer(ps, psArguments, 0, text); }

    // An application bundle with the given Info.plist strings (key, value pairs).
    QString bundle(const std::string& relative, const std::vector<std::pair<QString, QString>>& keys = {})
    {
        // Keys and values go into the XML without escaping, so they must not contain characters
        // such as & or <.
        QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (const auto& [key, value] : keys)
            plist += "<key>" + key.toUtf8() + "</key><string>" + value.toUtf8() + "</string>";
        plist += "</dict></plist>\n";
        const auto path = home.writeFile(std::filesystem::path(relative) / "Contents" / "Info.plist", plist);
        // The file written is Contents/Info.plist, so two steps up lead to the bundle folder, the
        // form in which the engine reports an application's id.
        return QString::fromStdString(path.parent_path().parent_path().string());
    }
};

// Builds one line in the order of psArguments: pid, resident size in KiB, command. The engine
// reports bytes, so 1000 here is expected as 1000 * 1024 there.
std::string psLine(int pid, int64_t kib, const QString& command)
{
    return std::to_string(pid) + " " + std::to_string(kib) + " " + command.toStdString() + "\n";
}
} // namespace

class MemoryFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each of its rows. The expected titles below are Chinese,
    // so the language must not depend on what ran earlier.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // A whole signed number, with blanks around it allowed, is taken from the output as it stands,
    // even a negative one. Words, an empty output, a number beyond 64 bits or a failed tool lead
    // to the fixture's 8 GiB of physical memory.
    void systemMemorySize_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<qint64>("expected");
        const qint64 physical = 8 * GiB;
        QTest::newRow("digits and line break") << 0 << "17179869184\n" << qint64(17179869184);
        QTest::newRow("spaces around, plus sign") << 0 << " \t+42 \n" << qint64(42);
        QTest::newRow("negative is taken as it is") << 0 << "-5\n" << qint64(-5);
        QTest::newRow("nothing") << 0 << "" << physical;
        QTest::newRow("words") << 0 << "hw.memsize: 17179869184\n" << physical;
        QTest::newRow("overflow") << 0 << "99999999999999999999\n" << physical;
        // The output is a valid number, but the exit status decides first: the text of a failed
        // tool is not used.
        QTest::newRow("tool failed") << 255 << "17179869184\n" << physical;
        QTest::newRow("not started") << -1 << "" << physical;
    }
    void systemMemorySize()
    {
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(qint64, expected);
        Fixture f;
        // A status of -1 registers no answer at all, which stands for a tool that cannot be
        // started, as opposed to one that runs and fails.
        if (status >= 0)
            f.runner.answer(sysctl, memsize, status, output.toStdString());
        // Inside the class the test function of the same name hides the engine's function, so the
        // call needs the namespace. The same holds for the other parsing tests.
        QCOMPARE(CleanerService::systemMemorySize(), expected);
    }

    // The size comes from the digits of the first line that is not empty. Without a usable number
    // there, the result is 16384.
    void vmPageSize_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("stated")
            << "Mach Virtual Memory Statistics: (page size of 4096 bytes)\nPages free: 1.\n"
            << qint64(4096);
        QTest::newRow("empty lines before it") << "\n\n(page size of 8192 bytes)\n" << qint64(8192);
        // The 12 on the second line must not be taken for a page size: the search ends with the
        // first line that has text.
        QTest::newRow("no digits") << "Mach Virtual Memory Statistics:\nPages free: 12.\n" << qint64(16384);
        QTest::newRow("no output") << "" << qint64(16384);
        // A page size of zero would turn all byte figures into zero, so it is replaced by the
        // default like an unreadable one.
        QTest::newRow("zero") << "page size of 0 bytes\n" << qint64(16384);
        QTest::newRow("overflow") << "page size of 99999999999999999999 bytes\n" << qint64(16384);
        // Qt can treat these characters as digits as well; just the ASCII ones are accepted here.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("page size of ٤٠٩٦ bytes\n") << qint64(16384);
    }
    void vmPageSize()
    {
        QFETCH(QString, output);
        QFETCH(qint64, expected);
        QCOMPARE(CleanerService::vmPageSize(output), expected);
    }

    // The first line that starts with the label, after any indentation, decides alone. If it has
    // no digits the count is 0, even when a later line with the same label has some; a missing
    // label gives 0 too.
    void vmPageCount_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("output");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("trailing period") << "Pages free"
                                         << "Pages free:      1234.\n"
                                         << qint64(1234);
        QTest::newRow("indented with a tab") << "Pages free"
                                             << "\t  Pages free: 77.\n"
                                             << qint64(77);
        QTest::newRow("first of two") << "Pages free"
                                      << "Pages free: 1.\nPages free: 2.\n"
                                      << qint64(1);
        QTest::newRow("first has no digits") << "Pages free"
                                             << "Pages free: none\nPages free: 2.\n"
                                             << qint64(0);
        QTest::newRow("missing") << "Pages wired down"
                                 << "Pages free: 1.\n"
                                 << qint64(0);
        QTest::newRow("case-sensitive") << "Pages free"
                                        << "pages free: 5.\n"
                                        << qint64(0);
        // The digits of the whole line are strung together, so the 2 before the colon and the 10
        // after it read as 210. A label with a digit in it would therefore spoil its own count.
        QTest::newRow("digits of the label count too") << "File-backed pages"
                                                       << "File-backed pages 2: 10.\n"
                                                       << qint64(210);
        // The number does not fit into 64 bits and gives 0 instead of the largest value.
        // Saturation begins later, when counts are multiplied and added.
        QTest::newRow("overflow") << "Pages free"
                                  << "Pages free: 99999999999999999999.\n"
                                  << qint64(0);
        QTest::newRow("after the header") << "Pages active"
                                          << "Mach Virtual Memory Statistics: (page size of 4096 bytes)\n"
                                             "Pages free:  10.\nPages active:  20.\n"
                                          << qint64(20);
    }
    void vmPageCount()
    {
        QFETCH(QString, label);
        QFETCH(QString, output);
        QFETCH(qint64, expected);
        QCOMPARE(CleanerService::vmPageCount(label, output), expected);
    }

    // A reserve is taken off the raw amount: 16 % of the total, but at least 2 GiB and at most 6
    // GiB. What is left counts from 512 MiB upwards; anything smaller becomes 0, and so does a raw
    // amount or total that is not positive.
    void estimatedReleasableMemory_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("expected");
        const qint64 reserve16 = 2748779069; // 16 % of 16 GiB
        const qint64 half = 512LL * 1024 * 1024;
        // For 8 GiB, 16 % would be 1.28 GiB, so the lower limit of 2 GiB applies and 3 GiB leave 1
        // GiB.
        QTest::newRow("8 GiB, 3 GiB raw") << 3 * GiB << 8 * GiB << GiB;
        // After the reserve of 2 GiB, 429496729 bytes remain, less than the 536870912 that make up
        // 512 MiB.
        QTest::newRow("8 GiB, just under the floor") << qint64(2576980377) << 8 * GiB << qint64(0);
        QTest::newRow("16 GiB, exactly 512 MiB left") << reserve16 + half << 16 * GiB << half;
        QTest::newRow("16 GiB, one byte short") << reserve16 + half - 1 << 16 * GiB << qint64(0);
        // For 64 GiB, 16 % would be 10.24 GiB, so the upper limit applies: 7 GiB less 6 GiB.
        QTest::newRow("64 GiB, 6 GiB ceiling") << 7 * GiB << 64 * GiB << GiB;
        QTest::newRow("raw below reserve") << GiB << 8 * GiB << qint64(0);
        QTest::newRow("raw 0") << qint64(0) << 8 * GiB << qint64(0);
        QTest::newRow("raw negative") << qint64(-1) << 8 * GiB << qint64(0);
        QTest::newRow("total 0") << 3 * GiB << qint64(0) << qint64(0);
        // Taking a percentage of the largest 64-bit value must not overflow on the way; the
        // reserve ends at 6 GiB as for any large machine.
        QTest::newRow("largest figures") << int64Max << int64Max << int64Max - 6 * GiB;
    }
    void estimatedReleasableMemory()
    {
        QFETCH(qint64, raw);
        QFETCH(qint64, total);
        QFETCH(qint64, expected);
        QCOMPARE(CleanerService::estimatedReleasableMemory(raw, total), expected);
    }

    // Gives the fields different page counts so that a mix-up of two lines would show. Free memory
    // is the free and speculative pages together, and the cache is inactive, file-backed and
    // purgeable pages.
    void snapshotFromPageStatistics()
    {
        Fixture f;
        f.runner.answer(sysctl, memsize, 0, std::to_string(16 * GiB) + "\n");
        f.vmStatText("Mach Virtual Memory Statistics: (page size of 16384 bytes)\n"
                     "Pages free:                               10000.\n"
                     "Pages active:                             20000.\n"
                     "Pages inactive:                           30000.\n"
                     "Pages speculative:                         5000.\n"
                     "Pages throttled:                              0.\n"
                     "Pages wired down:                         40000.\n"
                     "Pages purgeable:                           6000.\n"
                     "File-backed pages:                       200000.\n"
                     "Pages occupied by compressor:             70000.\n");
        const MemorySnapshot s = memorySnapshot();
        const int64_t page = 16384;
        QCOMPARE(s.totalBytes, 16 * GiB);
        QCOMPARE(s.freeBytes, 15000 * page);
        QCOMPARE(s.activeBytes, 20000 * page);
        QCOMPARE(s.wiredBytes, 40000 * page);
        QCOMPARE(s.compressedBytes, 70000 * page);
        QCOMPARE(s.cachedBytes, (30000 + 200000 + 6000) * page);
        // Inactive pages are not in the raw amount: (200000 + 6000) pages + half the compressor's.
        QCOMPARE(s.reclaimableBytes, (206000 + 35000) * page - 2748779069);
    }

    void rawAmountIsLimitedToUsedMemory()
    {
        Fixture f;
        f.runner.answer(sysctl, memsize, 0, std::to_string(8 * GiB) + "\n");
        // 4 GiB free, 100 GiB of file-backed pages reported.
        f.vmStatText("(page size of 4096 bytes)\nPages free: 1048576.\nFile-backed pages: 26214400.\n");
        // Of 8 GiB, 4 GiB are free, so no more than 4 GiB can be in use. The 100 GiB reported for
        // files are cut to that, and the reserve of 2 GiB then leaves 2 GiB; without the cap the
        // estimate would exceed the machine's memory.
        const MemorySnapshot s = memorySnapshot();
        QCOMPARE(s.freeBytes, 4 * GiB);
        QCOMPARE(s.reclaimableBytes, 4 * GiB - 2 * GiB);
    }

    // Each product of count and page size here is beyond 64 bits, and so are the sums. They must
    // stop at the largest value, because a wrapped result could turn negative and upset the
    // comparisons that follow.
    void absurdFiguresSaturate()
    {
        Fixture f;
        f.runner.answer(sysctl, memsize, 0, std::to_string(int64Max) + "\n");
        f.vmStatText("page size of 9223372036854775807\n"
                     "Pages free: 9223372036854775807.\nPages speculative: 9223372036854775807.\n"
                     "Pages active: 2.\nPages inactive: 9223372036854775807.\n"
                     "File-backed pages: 9223372036854775807.\nPages purgeable: 9223372036854775807.\n"
                     "Pages occupied by compressor: 9223372036854775807.\n");
        const MemorySnapshot s = memorySnapshot();
        QCOMPARE(s.freeBytes, int64Max);
        QCOMPARE(s.activeBytes, int64Max);
        QCOMPARE(s.cachedBytes, int64Max);
        QCOMPARE(s.compressedBytes, int64Max);
        QCOMPARE(s.reclaimableBytes, 0); // nothing is used, so nothing is releasable
        // Free memory equals the total, so used memory is 0 and the percentage follows without an
        // overflow.
        QCOMPARE(s.usagePercent(), 0);
    }

    void failingTools()
    {
        {
            Fixture f; // neither tool answers: the physical memory, nothing else
            const MemorySnapshot s = memorySnapshot();
            // The total stands first in the list; the other figures stay 0 when there are no page
            // statistics.
            QCOMPARE(s, (MemorySnapshot{8 * GiB, 0, 0, 0, 0, 0, 0}));
        }
        {
            Fixture f;
            // A zero is a valid number, so it does not lead to the physical memory as an
            // unreadable output would. With a total of 0 the snapshot is empty and vm_stat is not
            // even started, which the recorded calls confirm.
            f.runner.answer(sysctl, memsize, 0, "0\n");
            f.vmStatText("(page size of 4096 bytes)\nPages free: 10.\n");
            QCOMPARE(memorySnapshot(), MemorySnapshot{});
            for (const auto& call : f.runner.calls())
                QVERIFY(call.path != vmStat);
        }
        {
            Fixture f;
            // The text could be parsed, but the exit status is 1, so its 10 free pages are ignored
            // and the result equals that of a tool that did not start.
            f.runner.answer(vmStat, {}, 1, "(page size of 4096 bytes)\nPages free: 10.\n");
            QCOMPARE(memorySnapshot(), (MemorySnapshot{8 * GiB, 0, 0, 0, 0, 0, 0}));
        }
    }

    // What the platform writes where vm_stat is missing reads back as the kernel's own figures: free is
    // MemAvailable, the cache is counted once, never beyond Cached + Buffers, and the estimate is capped
    // by the pages in use (total less MemFree).
    void standInTextReadsBackAsTheKernelFigures_data()
    {
        QTest::addColumn<QString>("meminfo");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("cached");
        QTest::addColumn<qint64>("reclaimable");
        // Takes GiB and writes kB as /proc/meminfo does: 0.25 becomes 262144 kB. The quarters and
        // halves used here are whole numbers of 4096-byte pages, so nothing is lost to rounding on
        // the way.
        const auto kB = [](double gib) { return QString::number(qint64(gib * 1024 * 1024)) + " kB\n"; };
        const QString common = "MemTotal: " + kB(8) + "Active: " + kB(2) + "Unevictable: " + kB(0.25);
        // The file lists add up to 1.5 + 2.5 = 4 GiB, within the 4.5 GiB of Cached and Buffers.
        // Adding the plain Inactive line as well would count part of the cache twice. Less the 2
        // GiB reserve, 2 GiB are left.
        QTest::newRow("busy cache") << common + "MemFree: " + kB(0.5) + "MemAvailable: " + kB(3) +
                                           "Buffers: " + kB(0.25) + "Cached: " + kB(4.25) +
                                           "Shmem: " + kB(0.5) + "Inactive: " + kB(3) +
                                           "Active(file): " + kB(1.5) + "Inactive(file): " + kB(2.5)
                                    << 3 * GiB << 4 * GiB << 2 * GiB;
        // The cache is counted in use, not free: an idle machine holding a large one offers it.
        QTest::newRow("idle machine with a large cache")
            << common + "MemFree: " + kB(0.5) + "MemAvailable: " + kB(7) + "Buffers: " + kB(0.25) +
                   "Cached: " + kB(6.25) + "Active(file): " + kB(1) + "Inactive(file): " + kB(5.5)
            << 7 * GiB << GiB * 13 / 2 << GiB * 9 / 2;
        // The lists claim 2 GiB, but Cached and Buffers hold just 1 GiB, and the smaller figure
        // counts. It is below the reserve, so nothing is releasable.
        QTest::newRow("file lists beyond Cached + Buffers")
            << common + "MemFree: " + kB(5) + "MemAvailable: " + kB(6) + "Buffers: " + kB(0) +
                   "Cached: " + kB(1) + "Active(file): " + kB(1) + "Inactive(file): " + kB(1)
            << 6 * GiB << 1 * GiB << qint64(0);
        // Without MemAvailable, MemFree stands in for the free memory.
        QTest::newRow("no MemAvailable") << common + "MemFree: " + kB(2) + "Cached: " + kB(1) +
                                                "Active(file): " + kB(0.5) + "Inactive(file): " + kB(0.25)
                                         << 2 * GiB << GiB * 3 / 4 << qint64(0);
        // The larger of the two free figures is used, so a MemAvailable below MemFree does not
        // lower it. With no cache lines at all the cache is 0.
        QTest::newRow("MemAvailable below MemFree")
            << common + "MemFree: " + kB(2) + "MemAvailable: " + kB(1) << 2 * GiB << qint64(0) << qint64(0);
        // The cache is worked out as 4 + 1 - 1 = 4 GiB. Shared memory is part of Cached but cannot
        // be dropped like file pages, so it is taken off.
        QTest::newRow("no file lists: Cached + Buffers less shared memory")
            << common + "MemFree: " + kB(1) + "MemAvailable: " + kB(1.5) + "Buffers: " + kB(1) +
                   "Cached: " + kB(4) + "Shmem: " + kB(1)
            << GiB * 3 / 2 << 4 * GiB << 2 * GiB;
    }
    void standInTextReadsBackAsTheKernelFigures()
    {
        QFETCH(QString, meminfo);
        QFETCH(qint64, free);
        QFETCH(qint64, cached);
        QFETCH(qint64, reclaimable);
        Fixture f;
        // The text goes through the fake runner as if vm_stat had printed it, so writer and parser
        // are tested together. The 4096 is the page size written into the text and must come back
        // out of its header.
        const auto text = platform::vmStatTextFromMeminfo(meminfo.toStdString(), 4096);
        QVERIFY(text);
        f.vmStatText(*text);
        const MemorySnapshot s = memorySnapshot();
        QCOMPARE(s.totalBytes, 8 * GiB);
        QCOMPARE(s.freeBytes, free);
        QCOMPARE(s.activeBytes, 2 * GiB);
        QCOMPARE(s.wiredBytes, GiB / 4);
        QCOMPARE(s.compressedBytes, 0);
        QCOMPARE(s.cachedBytes, cached);
        QCOMPARE(s.reclaimableBytes, reclaimable);
    }

    // On this system too the snapshot shows the memory that is really free, not 100 % used.
    void thisSystemsSnapshot()
    {
        // On a system without this file the test is skipped, not failed.
        if (!std::filesystem::exists("/proc/meminfo"))
            QSKIP("no /proc/meminfo here");
        // A plain TemporaryHome is used instead of Fixture, so neither the fake runner nor the
        // fixed 8 GiB stands between the engine and the machine. The figures are unknown in
        // advance, and just their relations can be checked.
        TemporaryHome home;
        const MemorySnapshot s = memorySnapshot();
        QVERIFY(s.totalBytes > 0);
        QVERIFY(s.freeBytes > 0);
        QVERIFY(s.freeBytes < s.totalBytes);
        QVERIFY(s.activeBytes > 0);
        QVERIFY(s.usagePercent() < 100);
    }

    // A line needs a whole pid, a whole size and a command that is not empty. The pid must fit
    // into 32 signed bits, and the size is turned from KiB into bytes: 4567 * 1024 = 4676608.
    void processLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("pid");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("command");
        const QString spaced = QStringLiteral("/Applications/My App.app/Contents/MacOS/My App");
        QTest::newRow("path with spaces")
            << "   123   4567 " + spaced << true << 123 << qint64(4676608) << spaced;
        QTest::newRow("tabs") << "\t9\t10\t/bin/x" << true << 9 << qint64(10240) << "/bin/x";
        // One separator ends the size field, and what follows belongs to the command, so a second
        // blank is kept. Blanks at the end of the line are dropped.
        QTest::newRow("two spaces before the command keep one")
            << "1 2  /bin/x" << true << 1 << qint64(2048) << " /bin/x";
        QTest::newRow("trailing blanks trimmed") << "1 2 /bin/x  \t" << true << 1 << qint64(2048) << "/bin/x";
        // The size itself fits into 64 bits, but its product with 1024 does not, so the result
        // stays at the largest value and the line is kept.
        QTest::newRow("rss overflow saturates")
            << "1 9223372036854775807 /bin/x" << true << 1 << qint64(int64Max) << "/bin/x";
        QTest::newRow("two fields") << "123 4567" << false << 0 << qint64(0) << "";
        QTest::newRow("two fields and a blank") << "123 4567 " << false << 0 << qint64(0) << "";
        QTest::newRow("pid not numeric") << "abc 4567 /bin/x" << false << 0 << qint64(0) << "";
        QTest::newRow("rss not numeric") << "1 4.5 /bin/x" << false << 0 << qint64(0) << "";
        QTest::newRow("pid beyond 32 bits") << "2147483648 1 /bin/x" << false << 0 << qint64(0) << "";
    }
    void processLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, parses);
        QFETCH(int, pid);
        QFETCH(qint64, bytes);
        QFETCH(QString, command);
        Fixture f;
        // The tested line stands between empty lines and is followed by a sound one. That one must
        // always come out last with pid 7, which shows that a bad line is skipped without ending
        // the reading.
        f.psText((QStringLiteral("\n") + line + QStringLiteral("\n\n7 1 /bin/next\n")).toStdString());
        const auto samples = processMemorySamples();
        QCOMPARE(samples.size(), size_t(parses ? 2 : 1));
        QCOMPARE(samples.back().pid, 7);
        if (parses) {
            QCOMPARE(samples[0].pid, pid);
            QCOMPARE(samples[0].bytes, bytes);
            QCOMPARE(samples[0].command, command);
        }
    }

    // The output holds a line that would parse, yet a status of 1 discards it. The application
    // list is built on the samples and is empty as well.
    void psFailing()
    {
        Fixture f;
        f.runner.answer(ps, psArguments, 1, psLine(1, 2, "/Applications/A.app/Contents/MacOS/A"));
        QVERIFY(processMemorySamples().empty());
        QVERIFY(memoryApps().empty());
    }

    // Protection is judged by the path alone, so none of these bundles has to exist. System
    // folders match with their closing slash, which is why a folder called SystemTools is not
    // taken for one of them.
    void protectedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isProtected");
        QTest::newRow("system") << "/System/Applications/Mail.app" << true;
        QTest::newRow("usr") << "/usr/libexec/x.app" << true;
        QTest::newRow("core services anywhere") << "/Library/CoreServices/Finder.app" << true;
        QTest::newRow("own bundle") << "/Applications/Brimlora.app" << true;
        QTest::newRow("ordinary") << "/Applications/Editor.app" << false;
        QTest::newRow("System without slash") << "/SystemTools/X.app" << false;
        QTest::newRow("own bundle's neighbour") << "/Applications/Brimlora2.app" << false;
    }
    void protectedPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, isProtected);
        Fixture f;
        // The own path is given with a dot and a trailing slash, so it equals the tested path only
        // after both are cleaned up. The neighbour with a 2 in its name shows that the bundle name
        // is compared in full.
        f.home.services().ownBundlePath = [] {
            return std::optional<std::filesystem::path>("/Applications/./Brimlora.app/");
        };
        QCOMPARE(isProtectedSystemAppPath(path), isProtected);
    }

    void groupsProcessesPerBundle()
    {
        Fixture f;
        // All three keys are present in this bundle, and the display name wins over the bundle
        // name. The viewer has just a bundle name and no identifier, so it covers the second
        // choice and the empty identifier.
        const QString editor =
            f.bundle("Applications/Editor.app", {{"CFBundleDisplayName", "Editor Pro"},
                                                 {"CFBundleName", "Editor"},
                                                 {"CFBundleIdentifier", "com.example.editor"}});
        const QString viewer = f.bundle("Applications/Viewer.app", {{"CFBundleName", "Viewer"}});
        // The helper lies in a bundle inside the editor's and is added to the outermost one: 1000
        // + 500 KiB with pids 10 and 11. The tool of pid 30 is the largest of all but belongs to
        // no bundle, so it does not appear. The rest come out by size: 3000, 1500 and 100.
        f.psText(psLine(10, 1000, editor + "/Contents/MacOS/Editor") +
                 psLine(11, 500, editor + "/Contents/Frameworks/Helper.app/Contents/MacOS/Helper") +
                 psLine(20, 3000, viewer + "/Contents/MacOS/Viewer") +
                 psLine(30, 9000, f.home.path().c_str() + QStringLiteral("/bin/tool")) +
                 psLine(40, 100, "/Applications/Gone Away.app/Contents/MacOS/Gone Away"));

        const auto apps = memoryApps();
        QCOMPARE(apps.size(), size_t(3));
        QCOMPARE(apps[0].id, viewer);
        QCOMPARE(apps[0].name, QStringLiteral("Viewer"));
        QVERIFY(!apps[0].bundleIdentifier);

        QCOMPARE(apps[1].id, editor);
        QCOMPARE(apps[1].path, std::optional<QString>(editor));
        QCOMPARE(apps[1].name, QStringLiteral("Editor Pro"));
        QCOMPARE(apps[1].bundleIdentifier, std::optional<QString>("com.example.editor"));
        QCOMPARE(apps[1].bytes, 1500 * 1024LL);
        QCOMPARE(apps[1].processCount, 2);
        QVERIFY(apps[1].pids == (std::vector<int32_t>{10, 11}));
        // No running applications were given, so nothing marks this one as active.
        QVERIFY(!apps[1].isActive);

        // No bundle to open: the name comes from the path.
        QCOMPARE(apps[2].name, QStringLiteral("Gone Away"));
        QVERIFY(!apps[2].bundleIdentifier);
    }

    // What the workspace knows about a pid takes precedence over the path in the ps line, both for
    // the bundle a process belongs to and for its name and identifier.
    void workspaceApplicationsComeFirst()
    {
        Fixture f;
        const QString editor =
            f.bundle("Applications/Editor.app",
                     {{"CFBundleDisplayName", "Editor Pro"}, {"CFBundleIdentifier", "com.example.editor"}});
        const QString player = f.bundle("Applications/Player.app");
        // The trailing slash on the bundle path must not make a second group beside the one
        // without it. Name and identifier differ from those in Info.plist, so the result shows
        // which source was used.
        platform::RunningApplication editorApp{.pid = 10,
                                               .bundlePath =
                                                   std::filesystem::path(editor.toStdString() + "/"),
                                               .bundleIdentifier = QStringLiteral("com.example.running"),
                                               .localizedName = QStringLiteral("编辑器")};
        // Registered by pid with its own bundle, so it does not count for the bundle its path names.
        platform::RunningApplication embedded{
            .pid = 12,
            .bundlePath = std::filesystem::path((editor + "/Contents/Helpers/Embedded.app").toStdString()),
            .localizedName = QStringLiteral("Embedded"),
            .isTerminated = true};
        // A tool outside any bundle that the workspace knows as an application.
        platform::RunningApplication daemon{.pid = 13,
                                            .bundlePath = std::filesystem::path(player.toStdString()),
                                            .localizedName = QStringLiteral("Player"),
                                            .isTerminated = true};
        f.running = {editorApp, embedded, daemon};
        // By path alone, pid 12 would be added to the editor, giving 6000 KiB in two processes,
        // and pid 13 would be left out. With the workspace entries there are three groups of 4000,
        // 2000 and 1000 KiB.
        f.psText(psLine(10, 4000, editor + "/Contents/MacOS/Editor") +
                 psLine(12, 2000, editor + "/Contents/Helpers/Embedded.app/Contents/MacOS/Embedded") +
                 psLine(13, 1000, "/opt/player/daemon"));

        const auto apps = memoryApps();
        QCOMPARE(apps.size(), size_t(3));
        QCOMPARE(apps[0].id, editor);
        QCOMPARE(apps[0].name, QStringLiteral("编辑器"));
        QCOMPARE(apps[0].bundleIdentifier, std::optional<QString>("com.example.running"));
        QVERIFY(apps[0].isActive);
        QCOMPARE(apps[0].processCount, 1);
        QCOMPARE(apps[1].id, editor + "/Contents/Helpers/Embedded.app");
        QVERIFY(!apps[1].isActive); // terminated
        QCOMPARE(apps[2].id, player);
        QVERIFY(apps[2].pids == std::vector<int32_t>{13});
    }

    void leavesOutProtectedAndGarbledPaths()
    {
        Fixture f;
        const QString own = f.bundle("Applications/Brimlora.app");
        f.home.services().ownBundlePath = [own] {
            return std::optional<std::filesystem::path>(own.toStdString());
        };
        f.psText(psLine(1, 100, "/System/Applications/Mail.app/Contents/MacOS/Mail") +
                 psLine(2, 100, "/usr/libexec/thing.app/Contents/MacOS/thing") +
                 psLine(3, 100, "/Library/CoreServices/Finder.app/Contents/MacOS/Finder") +
                 psLine(4, 100, own + "/Contents/MacOS/Brimlora") +
                 psLine(5, 100, "/Applications/CafM-CM-)).app/Contents/MacOS/x") +
                 psLine(6, 100, "/Applications/Bad^Name.app/Contents/MacOS/x") +
                 psLine(7, 100, "/opt/tools/daemon") +
                 psLine(8, 0, "/Applications/Idle.app/Contents/MacOS/Idle") +
                 psLine(9, 100, "/Applications/Kept.app/Contents/MacOS/Kept"));
        const auto apps = memoryApps();
        QCOMPARE(apps.size(), size_t(1));
        QCOMPARE(apps[0].id, QStringLiteral("/Applications/Kept.app"));
        QCOMPARE(apps[0].name, QStringLiteral("Kept"));
    }

    // Ten applications are listed and eight come back, so App0 with 5 KiB and App4 with 10 KiB
    // fall away.
    void eightLargestFirst()
    {
        Fixture f;
        std::string output;
        // The position in the array becomes the number in the name. The size 40 occurs at
        // positions 7 and 9, which makes the order of equal sizes visible.
        const int sizes[] = {5, 80, 30, 70, 10, 60, 50, 40, 20, 40};
        for (int i = 0; i < 10; ++i)
            output +=
                psLine(100 + i, sizes[i], QStringLiteral("/Applications/App%1.app/Contents/MacOS/x").arg(i));
        f.psText(output);
        const auto apps = memoryApps();
        QStringList names;
        for (const auto& app : apps)
            names << app.name;
        // Equal sizes keep the order in which ps listed them.
        QCOMPARE(names, (QStringList{"App1", "App3", "App5", "App6", "App7", "App9", "App2", "App8"}));
    }

    // The item can be cleaned and is preselected when there is something to release. A negative
    // estimate is shown as 0 bytes and treated like nothing.
    void memoryItem_data()
    {
        QTest::addColumn<qint64>("reclaimable");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("on");
        QTest::newRow("releasable") << 3 * GiB << 3 * GiB << true;
        QTest::newRow("nothing") << qint64(0) << qint64(0) << false;
        QTest::newRow("negative") << qint64(-5) << qint64(0) << false;
    }
    void memoryItem()
    {
        QFETCH(qint64, reclaimable);
        QFETCH(qint64, bytes);
        QFETCH(bool, on);
        // The snapshot is filled by hand and passed in, so no tool runs and no Fixture is needed.
        MemorySnapshot snapshot;
        snapshot.totalBytes = 16 * GiB;
        snapshot.reclaimableBytes = reclaimable;
        const auto items = memoryItems(snapshot);
        // There is one item even when nothing can be released, so a caller must look at
        // isCleanable and not at whether the list is empty.
        QCOMPARE(items.size(), size_t(1));
        const CleanupItem& item = items[0];
        QCOMPARE(item.module, CleanerModule::memoryOptimization);
        QCOMPARE(item.title, QStringLiteral("预计可释放内存"));
        QCOMPARE(item.description, QStringLiteral("释放文件缓存并请求 macOS 整理内存压力"));
        QCOMPARE(item.bytes, bytes);
        QCOMPARE(item.files, 1);
        QCOMPARE(item.symbol, QStringLiteral("memorychip"));
        QCOMPARE(item.tint, Tint::mint);
        QCOMPARE(item.risk, CleanupRisk::safe);
        QCOMPARE(item.isCleanable, on);
        QCOMPARE(item.isSelected, on);
        QVERIFY(!item.appInfo);
        QCOMPARE(item.targets.size(), size_t(1));
        const CleanupTarget& target = item.targets[0];
        // Memory has no path of its own, so the target carries /dev/null. Its figures come from
        // the snapshot, not from measuring that path, and it has a fixed text in place of a
        // modification time.
        QCOMPARE(target.url, std::filesystem::path("/dev/null"));
        QCOMPARE(target.name, QStringLiteral("预计可释放内存"));
        QCOMPARE(target.location, QStringLiteral("内存压力整理"));
        QCOMPARE(target.bytes, bytes);
        QCOMPARE(target.files, 1);
        QCOMPARE(target.modified, QStringLiteral("实时"));
        QVERIFY(!target.modifiedAt);
        QCOMPARE(item.targets.isSelected(0), on);
        QVERIFY(target.id != item.id);
        // The selected bytes follow the target's selection, so an item that is switched off
        // contributes 0.
        QCOMPARE(item.selectedBytes(), on ? bytes : 0);
    }
};

// Supplies a main function with a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(MemoryFiguresTest)
#include "MemoryFiguresTest.moc"
