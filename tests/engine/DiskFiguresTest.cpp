/*
 * Checks that disk figures count a byte once, however many targets or items offer it. Hand-made
 * targets with invented paths go through distinctBytes, cleanableBytes, selectedBytes and
 * selectedDistinctTargets, where a path lying inside another counted path adds nothing. The last
 * test runs a whole smart scan over a temporary home with replaced platform services and compares
 * the reported total with a separate measurement of the files on disk. Memory is kept apart from
 * disk throughout, since it has no file to overlap with.
 */
#include "engine/DiskFigures.h"

#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "support/FakeProcessRunner.h"
#include "support/FlaggedTarget.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <chrono>
#include <set>

namespace fs = std::filesystem;

namespace {

// Only path, size and selection vary. Each call takes a new identifier, so two targets with the
// same path are still separate records and can be recognised as duplicates by their path alone.
FlaggedTarget makeTarget(const fs::path& url, int64_t bytes, bool selected = true)
{
    return {{newIdentifier(), url, QString(), QString(), bytes, 1, QString(), std::nullopt, QString()},
            selected};
}

// The item's own bytes are the plain sum of its targets, with overlaps left in, so tests can tell
// this figure from the distinct ones.
CleanupItem makeItem(CleanerModule module, std::vector<FlaggedTarget> flagged, bool cleanable = true,
                     bool selected = true)
{
    TargetList targets = targetList(std::move(flagged));
    int64_t bytes = 0;
    for (const auto& target : targets)
        bytes += target.bytes;
    // Braced initialisers are evaluated from left to right, so the number of targets is read
    // before the list is handed over in the last position.
    return {newIdentifier(),   module,       QStringLiteral("item"),
            QString(),         bytes,        int64_t(targets.size()),
            QString(),         Tint::blue,   CleanupRisk::safe,
            cleanable,         std::nullopt, selected,
            std::move(targets)};
}

// Every regular file under the paths, each once, as the walks measure them.
int64_t allocatedBytesOfUnion(const std::vector<fs::path>& paths)
{
    // The set removes duplicates: a file given directly and found again below a given folder has
    // the same normalised path and is measured once.
    std::set<fs::path> files;
    for (const auto& path : paths) {
        // Links are examined as links, not as what they point to, so neither a linked file nor the
        // contents of a linked folder enter the sum.
        const auto status = fs::symlink_status(path);
        if (fs::is_regular_file(status))
            files.insert(path.lexically_normal());
        else if (fs::is_directory(status))
            for (const auto& entry : fs::recursive_directory_iterator(path))
                if (fs::is_regular_file(fs::symlink_status(entry.path())))
                    files.insert(entry.path().lexically_normal());
    }
    int64_t sum = 0;
    for (const auto& file : files)
        sum += allocatedBytes(file);
    return sum;
}

// The identifier matches the com.example.tool folders that the smart scan test writes under
// Library, which ties those leftovers to the application.
const char* kInfoPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<plist version=\"1.0\"><dict>\n"
                         "<key>CFBundleIdentifier</key><string>com.example.tool</string>\n"
                         "<key>CFBundleName</key><string>Tool</string>\n"
                         "</dict></plist>\n";

} // namespace

class DiskFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and data row. The smart scan test looks up a
    // storage segment by its Chinese label and would not find it in another language.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // Each row pairs paths with sizes by position, so both lists need the same length. Only the
    // outermost paths should count: in the row with runs of folders, /h/t with 8 absorbs the
    // entries of 1, 2 and 32 below it, which leaves 8 + 4 + 16 + 64 = 92.
    void distinctBytes_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("apart") << QStringList{"/h/a", "/h/b"} << QList<qint64>{10, 20} << qint64(30);
        // The sizes differ on purpose: 10 shows that the first record wins, where 12 would mean
        // the last one and 22 a double count.
        QTest::newRow("same path twice, first one counts")
            << QStringList{"/h/a", "/h/a"} << QList<qint64>{10, 12} << qint64(10);
        QTest::newRow("inside, given after")
            << QStringList{"/h/Caches", "/h/Caches/Safari"} << QList<qint64>{100, 40} << qint64(100);
        QTest::newRow("inside, given before")
            << QStringList{"/h/Caches/Safari", "/h/Caches"} << QList<qint64>{40, 100} << qint64(100);
        // The middle folder is itself covered and must not be counted on behalf of the file below
        // it; only the outermost 9 remains.
        QTest::newRow("deep inside a path that is itself inside")
            << QStringList{"/h/C/x/y/z", "/h/C/x", "/h/C"} << QList<qint64>{1, 5, 9} << qint64(9);
        // Name prefixes are not folders: "b c", "b-c" and "bc" sort around "b/..." but do not lie in "b".
        QTest::newRow("siblings sharing a name prefix")
            << QStringList{"/h/b", "/h/b c", "/h/b-c", "/h/bc", "/h/b/inner"}
            << QList<qint64>{1, 10, 100, 1000, 5} << qint64(1111);
        // Once normalised, these are /h/a, /h/a/x and /h/a/y, so the last two lie in the first and
        // only its 7 bytes count.
        QTest::newRow("spelling differences")
            << QStringList{"/h/a/", "/h/./a/x", "/h/q/../a//y"} << QList<qint64>{7, 1, 2} << qint64(7);
        QTest::newRow("the root holds everything")
            << QStringList{"/h/a", "/", "/h"} << QList<qint64>{1, 50, 2} << qint64(50);
        // The root's 50 and the relative folder's 2 both count; the two "h/a" entries lie in "h"
        // and add nothing.
        QTest::newRow("a relative path does not lie in the root")
            << QStringList{"/", "h/a", "h", "h/a"} << QList<qint64>{50, 1, 2, 4} << qint64(52);
        // Entries of several folders in runs, the way listings hand them over.
        QTest::newRow("runs of folders")
            << QStringList{"/h/t/1", "/h/t/2", "/h/u/1", "/h/t", "/h/u/2", "/h/t/1", "/h/v/1"}
            << QList<qint64>{1, 2, 4, 8, 16, 32, 64} << qint64(8 + 4 + 16 + 64);
        QTest::newRow("none") << QStringList{} << QList<qint64>{} << qint64(0);
    }

    void distinctBytes()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<qint64>, bytes);
        QFETCH(qint64, expected);
        std::vector<CleanupTarget> targets;
        for (int i = 0; i < paths.size(); ++i)
            targets.push_back(makeTarget(paths[i].toStdString(), bytes[i]).record);
        // The addresses are taken in a second loop because push_back may move the vector's
        // elements while it grows, which would leave earlier pointers dangling.
        std::vector<const CleanupTarget*> pointers;
        for (const auto& target : targets)
            pointers.push_back(&target);
        QCOMPARE(CleanerService::distinctBytes(pointers), expected);
    }

    void cleanableAndSelectedCounts()
    {
        // Counts the paths left after overlaps are removed. Without a test for admits, no item is
        // held back by it.
        const auto paths = [](const std::vector<CleanupItem>& items,
                              const CleanerService::ItemTest& admits = {}) {
            return int(CleanerService::selectedDistinctTargets(items, admits).size());
        };
        // The order matters, as later steps change items by position: 0 is the user caches, 2 the
        // selected download and 5 the memory estimate.
        const std::vector<CleanupItem> items{
            // User caches, one target not selected.
            makeItem(CleanerModule::systemJunk,
                     {makeTarget("/h/Caches/app", 100), makeTarget("/h/Caches/Br", 50, false)}),
            // A browser cache inside the user caches, selected on its own.
            makeItem(CleanerModule::privacy, {makeTarget("/h/Caches/Br/Cache", 30)}),
            // An old download that is also a large file, the large file not selected.
            makeItem(CleanerModule::systemJunk, {makeTarget("/h/Downloads/old.dmg", 1000)}),
            makeItem(CleanerModule::largeFiles, {makeTarget("/h/Downloads/old.dmg", 1000)}, true, false),
            // Not cleanable, however large.
            makeItem(CleanerModule::appUninstaller, {makeTarget("/h/Apps/Big.app", 5000)}, false, false),
            // The memory estimate: memory, not disk.
            makeItem(CleanerModule::memoryOptimization, {makeTarget("/dev/null", 7000)}),
        };
        // Selection plays no part here: 100 + 50 covers the caches with the browser's 30 inside,
        // and the download counts once although two items offer it. The 5000 that cannot be
        // cleaned and the 7000 of memory stay out, whereas the selected total below does include
        // memory.
        QCOMPARE(CleanerService::cleanableBytes(items), 100 + 50 + 1000);
        // The browser cache counts on its own while the folder holding it is not selected.
        QCOMPARE(CleanerService::selectedBytes(items), 100 + 30 + 1000 + 7000);
        // The paths a clean acts on go with the bytes: app, the browser cache and the download; memory is
        // no file.
        QCOMPARE(paths(items), 3);

        // Works on a copy in which the folder of 50 bytes is now selected. It swallows the 30 of
        // the browser cache, so the total rises by 20 while the number of paths stays at 3.
        auto withFolder = items;
        withFolder[0].targets.setSelected(1, true);
        QCOMPARE(CleanerService::selectedBytes(withFolder), 100 + 50 + 1000 + 7000);
        QCOMPARE(paths(withFolder), 3); // the browser cache goes with its folder
        withFolder[5].isSelected = false;
        // The large file item offering the same download was never selected, so the download now
        // drops out completely.
        withFolder[2].isSelected = false;
        QCOMPARE(CleanerService::selectedBytes(withFolder), 100 + 50);
        QCOMPARE(paths(withFolder), 2);
        // Items are filtered before overlaps are removed. Otherwise the selected caches folder
        // would still cover the browser cache and the answer would be 0.
        QCOMPARE(
            paths(withFolder, [](const CleanupItem& item) { return item.module == CleanerModule::privacy; }),
            1);
    }

    void manyTargetsAreCountedInOnePass()
    {
        // 100,000 targets, half of them inside the other half: a pairwise test would take minutes.
        std::vector<CleanupTarget> targets;
        targets.reserve(100'000);
        // The inner path comes before its folder, so a count that relied on seeing parents first
        // would fail. Each pair contributes the folder's 3 bytes and not the inner 1: 50,000 * 3 =
        // 150,000.
        for (int i = 0; i < 50'000; ++i) {
            const std::string folder = "/h/Caches/app" + std::to_string(i);
            targets.push_back(makeTarget(folder + "/inner", 1).record);
            targets.push_back(makeTarget(folder, 3).record);
        }
        std::vector<const CleanupTarget*> pointers;
        for (const auto& target : targets)
            pointers.push_back(&target);
        QCOMPARE(CleanerService::distinctBytes(pointers), int64_t(150'000));
    }

    void smartScanCountsEachByteOnce()
    {
        TemporaryHome home;
        FakeProcessRunner runner; // no browser or application counts as running; memory can be released
        runner.answer("/usr/sbin/sysctl", {"-n", "hw.memsize"}, 0, "16000000000\n");
        runner.answer("/usr/bin/vm_stat", {}, 0,
                      "Mach Virtual Memory Statistics: (page size of 4096 bytes)\n"
                      "Pages free: 100000.\nPages active: 1000000.\nFile-backed pages: 1000000.\n");
        home.services().runProcess = runner.function();
        // Together with the empty lists below, this keeps the programs, volumes and running
        // applications of the machine under test from influencing the scan.
        home.services().isExecutable = [](const fs::path&) { return false; };
        home.services().mountedVolumes = [] { return std::vector<platform::MountedVolume>{}; };
        home.services().runningApplications = [] { return std::vector<platform::RunningApplication>{}; };
        home.services().physicalMemory = [] { return std::optional<int64_t>(16'000'000'000); };
        // The first figure is the total of 1e10 bytes by which the segment's fraction is checked
        // at the end.
        home.services().volumeCapacity = [](const fs::path&) {
            return std::optional<platform::VolumeCapacity>(
                platform::VolumeCapacity{10'000'000'000, 1'000'000'000});
        };

        // A cache folder; a browser cache inside the user caches (offered by the caches and the browser);
        // an old download that is also a large file; an application's leftover cache (offered by the caches
        // and the application).
        home.writeFile("Library/Caches/com.example.app/Cache.db", QByteArray(50'000, 'c'));
        home.writeFile("Library/Caches/com.apple.Safari/WebKitCache/blob", QByteArray(80'000, 's'));
        home.writeFile("Library/Caches/Google/Chrome/Default/Cache/Cache_Data/data_0",
                       QByteArray(30'000, 'g'));
        home.writeFile("Library/Caches/Google/Chrome/Default/Code Cache/js", QByteArray(9000, 'j'));
        // 270,000,000 bytes lie above the large file threshold of 262,144,000, and the age set
        // next makes the same file an old download as well.
        const auto download = home.writeAllocatedFile("Downloads/Old Installer.dmg", 270'000'000);
        TemporaryHome::setAgeInDays(download, 30);
        home.writeFile("Library/Caches/com.example.tool/fsCachedData/x", QByteArray(20'000, 't'));
        home.writeFile("Library/Application Support/com.example.tool/state", QByteArray(4000, 'a'));
        home.writeFile("Applications/Tool.app/Contents/Info.plist", kInfoPlist);
        home.writeAllocatedFile("Applications/Tool.app/Contents/MacOS/Tool", 530'000'000);
        // With less space allocated, the file would fall below the threshold, the large files
        // would not offer it and the overlap this test needs would be absent.
        if (allocatedBytes(download) < 262'144'000)
            QSKIP("this file system cannot reserve space for the large download");

        const auto snapshot =
            CleanerService::scan(CleanerModule::smartScan, [](const ScanProgressUpdate&) {});

        // Two separate tallies: the naive sum over items, and the paths from which the true size
        // is measured afterwards.
        int64_t itemSum = 0;
        int64_t memory = 0;
        std::vector<fs::path> diskPaths;
        std::set<CleanerModule> offering;
        for (const auto& item : snapshot.cleanupItems) {
            if (!item.isCleanable)
                continue;
            itemSum += item.bytes;
            // Memory is noted and left before its targets are collected, since they do not stand
            // for disk space and must not enter the measured union.
            if (item.module == CleanerModule::memoryOptimization) {
                memory += item.bytes;
                continue;
            }
            for (const auto& target : item.targets) {
                diskPaths.push_back(target.url.path());
                // Notes which modules offer one of the overlapping places. The download is matched
                // by its full path, the other two by a part of their names.
                if (target.url == download || target.url.native().find("Safari") != std::string::npos ||
                    target.url.native().find("com.example.tool") != std::string::npos)
                    offering.insert(item.module);
            }
        }
        QVERIFY2(memory > 0, "the memory item should be cleanable");
        // The overlaps are there: caches, privacy, large files and the uninstaller all offer a shared path.
        QCOMPARE(offering, (std::set<CleanerModule>{CleanerModule::systemJunk, CleanerModule::largeFiles,
                                                    CleanerModule::privacy, CleanerModule::appUninstaller}));

        // Measured from the files themselves and not from the scan's own sizes, so an error in the
        // overlap logic cannot cancel itself out.
        const int64_t expected = allocatedBytesOfUnion(diskPaths);
        QCOMPARE(CleanerService::cleanableBytes(snapshot.cleanupItems), expected);
        // The strict comparison can hold because the cache folders offered twice come on top of
        // the second count of the download.
        QVERIFY(itemSum - memory > expected + 270'000'000); // the naive sum counts the download twice

        const auto cleanable = std::find_if(snapshot.storageSegments.begin(), snapshot.storageSegments.end(),
                                            [](const StorageSegment& s) { return s.label == "可清理"; });
        // Has to come before the iterator is used: a missing segment ends the test here and
        // nothing past the end is read.
        QVERIFY(cleanable != snapshot.storageSegments.end());
        QCOMPARE(cleanable->value, formattedBytes(expected));
        // QCOMPARE compares doubles with a small tolerance, so rounding in the division does no
        // harm.
        QCOMPARE(cleanable->fraction, double(expected) / 1e10);

        std::set<fs::path> candidates;
        for (const auto& candidate : snapshot.fileCandidates)
            candidates.insert(candidate.url);
        // Equal sizes mean that the list names no path twice, even though several modules found
        // the same file.
        QCOMPARE(candidates.size(), snapshot.fileCandidates.size());
        QVERIFY(candidates.count(download));
    }
};

QTEST_GUILESS_MAIN(DiskFiguresTest)
#include "DiskFiguresTest.moc"
