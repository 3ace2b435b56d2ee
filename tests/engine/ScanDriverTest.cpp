/*
 * Tests the driver that runs a scan's stages, reports progress, honours cancellation and fills the
 * snapshot, together with the helpers that sum up disk space, pick file candidates and count
 * privacy traces. isolate() replaces the system services with fixed answers, so a scan sees little
 * more than the files a test has written. The progress callback runs during the scan, and several
 * tests use it to cancel or to hold the scan at a known point. Cancellation reaches the scan
 * through a CancellationScope, which has to be alive while scan() runs. Tests of the helpers call
 * them directly with targets and items made by hand.
 */
#include "engine/ScanDriver.h"

#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "support/FakeProcessRunner.h"
#include "support/IdentityFixtures.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace fs = std::filesystem;

namespace {
struct Report
{
    QString stage;
    double fraction;
};

// A home with no volumes, applications or tools, so that a scan sees only the fixture.
void isolate(TemporaryHome& home, FakeProcessRunner& runner)
{
    // The fake runner can still be given answers after this call, as the test of process listings
    // does. It must stay alive as long as the home uses its function.
    home.services().runProcess = runner.function();
    home.services().mountedVolumes = [] { return std::vector<platform::MountedVolume>{}; };
    home.services().runningApplications = [] { return std::vector<platform::RunningApplication>{}; };
    home.services().volumeCapacity = [](const fs::path&) {
        return std::optional<platform::VolumeCapacity>(platform::VolumeCapacity{1'000'000'000, 400'000'000});
    };
}

// Named and placed as the scan names and places a target.
CleanupTarget makeTarget(const fs::path& url, int64_t bytes)
{
    // A path such as "Library/Caches/folder/" has no file name because of its final slash.
    // parent_path() drops only that slash, so the name becomes "folder" and the location
    // "Library/Caches". The target's url keeps the path as it was given.
    const fs::path clean = url.has_filename() ? url : url.parent_path();
    return {newIdentifier(),
            url,
            QString::fromStdString(clean.filename().native()),
            CleanerService::displayPath(clean.parent_path()),
            bytes,
            1,
            QString(),
            std::nullopt,
            QString()};
}

// Bytes and files are set apart from the targets and needn't agree with them, so a test can count
// items that have no targets at all.
CleanupItem makeItem(CleanerModule module, int64_t bytes, int64_t files, bool cleanable, bool selected,
                     std::vector<CleanupTarget> targets = {})
{
    return {newIdentifier(),
            module,
            QStringLiteral("item"),
            QString(),
            bytes,
            files,
            QString(),
            Tint::blue,
            CleanupRisk::safe,
            cleanable,
            std::nullopt,
            selected,
            TargetList(std::move(targets), true)};
}

using Expected = std::vector<std::pair<QString, double>>;

// Lists the 18 reports of a smart scan: one for the system state, two for each of the seven
// stages, two for compiling and one for permissions. Progress is counted in ninths, because
// compiling and checking permissions are steps besides the seven stages. The stage for large files
// has k = 1, so it starts at 1/9 and ends at 2/9.
Expected smartScanReports()
{
    const char* texts[7][2] = {
        {"正在扫描系统垃圾...", "系统垃圾扫描完成"}, {"正在查找大文件...", "大文件扫描完成"},
        {"正在检查隐私痕迹...", "隐私扫描完成"},     {"正在分析应用残留...", "应用残留扫描完成"},
        {"正在检查性能项目...", "性能项目扫描完成"}, {"正在读取内存状态...", "内存状态读取完成"},
        {"正在读取废纸篓...", "废纸篓扫描完成"}};
    Expected expected{{"正在读取系统状态...", 0.01}};
    for (int k = 0; k < 7; ++k) {
        expected.emplace_back(QString::fromUtf8(texts[k][0]), k / 9.0);
        expected.emplace_back(QString::fromUtf8(texts[k][1]), (k + 1) / 9.0);
    }
    expected.emplace_back("正在整理扫描结果...", 7 / 9.0);
    expected.emplace_back("扫描结果已整理", 8 / 9.0);
    // The last report stands at 8/9, since the end of the permission check isn't reported; the
    // return of scan() marks it.
    expected.emplace_back("正在检测权限状态...", 8 / 9.0);
    return expected;
}
} // namespace

// Lets Qt Test store the type in a data column and fetch it again. It has to stand in the global
// namespace.
Q_DECLARE_METATYPE(Expected)

class ScanDriverTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void stages()
    {
        // The order is part of the check, as it sets both the order of the progress texts and the
        // order of the items. The Trash comes last.
        const std::vector<CleanerModule> smart{CleanerModule::systemJunk,  CleanerModule::largeFiles,
                                               CleanerModule::privacy,     CleanerModule::appUninstaller,
                                               CleanerModule::performance, CleanerModule::memoryOptimization,
                                               CleanerModule::trash};
        QVERIFY(CleanerService::scanStages(CleanerModule::smartScan) == smart);
        QVERIFY(CleanerService::scanStages(CleanerModule::privacy) ==
                std::vector<CleanerModule>{CleanerModule::privacy});
    }

    void reports_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<Expected>("expected");
        // A single module makes three steps, the stage itself, compiling and permissions, so its
        // fractions are thirds. The first report says 0.01 and the next one 0.0: progress goes
        // back a little when the first stage starts.
        QTest::newRow("trash") << CleanerModule::trash
                               << Expected{{"正在读取系统状态...", 0.01}, {"正在读取废纸篓...", 0.0},
                                           {"废纸篓扫描完成", 1 / 3.0},   {"正在整理扫描结果...", 1 / 3.0},
                                           {"扫描结果已整理", 2 / 3.0},   {"正在检测权限状态...", 2 / 3.0}};
        QTest::newRow("large files") << CleanerModule::largeFiles
                                     << Expected{
                                            {"正在读取系统状态...", 0.01}, {"正在查找大文件...", 0.0},
                                            {"大文件扫描完成", 1 / 3.0},   {"正在整理扫描结果...", 1 / 3.0},
                                            {"扫描结果已整理", 2 / 3.0},   {"正在检测权限状态...", 2 / 3.0}};
        QTest::newRow("smart scan") << CleanerModule::smartScan << smartScanReports();
    }

    void reports()
    {
        QFETCH(CleanerModule, module);
        QFETCH(Expected, expected);
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        home.writeFile("Library/LaunchAgents/a.plist");
        home.writeFile("Library/LaunchAgents/b.plist");
        home.makeFolder("Library/LaunchAgents/folder");
        home.writeFile("Library/LaunchAgents/.hidden");

        std::vector<Report> seen;
        const auto snapshot = CleanerService::scan(module, [&](const ScanProgressUpdate& u) {
            seen.push_back({u.stage, u.fraction});
        });
        QCOMPARE(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].stage, expected[i].first);
            // QCOMPARE compares doubles with a small tolerance, so values such as 7 / 9.0 needn't
            // match to the last bit.
            QCOMPARE(seen[i].fraction, expected[i].second);
        }
        // Every field is filled whatever the module.
        QCOMPARE(snapshot.startupCount, 3);
        QCOMPARE(snapshot.backgroundCount, 0);
        QCOMPARE(snapshot.storageSegments.size(), 3u);
        QCOMPARE(snapshot.permissionHints.size(), 4u);
        if (module != CleanerModule::smartScan)
            QCOMPARE(snapshot.privacyCount, 0);
    }

    void reportTextsFollowTheLanguage()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        L::setCurrent(AppLanguage::english);
        QStringList stages;
        CleanerService::scan(CleanerModule::trash, [&](const ScanProgressUpdate& u) { stages << u.stage; });
        QCOMPARE(stages, (QStringList{"Reading system status...", "Reading trash...", "Trash scanned",
                                      "Compiling scan results...", "Scan results compiled",
                                      "Checking permissions..."}));
    }

    void cancellationPoints_data()
    {
        QTest::addColumn<int>("cancelAtReport"); // index of the report during which cancellation is asked for
        QTest::addColumn<int>("reportsSent");
        QTest::addColumn<bool>("throws");
        // The numbers follow the six reports of a Trash scan, indexed from 0. A stop asked for in
        // report 0 is noticed before the stage starts, so one report was sent. In report 1 the
        // stage still sends its closing report before the scan throws, which makes three.
        QTest::newRow("before the first stage") << 0 << 1 << true;
        QTest::newRow("during the stage") << 1 << 3 << true;
        QTest::newRow("while compiling") << 3 << 5 << true;
        // Once the permission check has begun there is no further point at which the scan gives
        // up, so it returns its snapshot in spite of the request.
        QTest::newRow("while checking permissions") << 5 << 6 << false;
    }

    void cancellationPoints()
    {
        QFETCH(int, cancelAtReport);
        QFETCH(int, reportsSent);
        QFETCH(bool, throws);
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        std::stop_source source;
        // Makes the token the one that cancellation checks see while the scope lives. Without it
        // request_stop() would have no effect on the scan.
        platform::CancellationScope scope(source.get_token());

        int sent = 0;
        bool threw = false;
        try {
            CleanerService::scan(CleanerModule::trash, [&](const ScanProgressUpdate&) {
                // The count before the increment is the index of the current report, so
                // cancelAtReport 0 means the first one. The counter goes on rising afterwards and
                // shows how many reports still follow.
                if (sent++ == cancelAtReport)
                    source.request_stop();
            });
        } catch (const platform::CancellationError&) {
            threw = true;
        }
        QCOMPARE(sent, reportsSent);
        QCOMPARE(threw, throws);
    }

    void alreadyCancelledScanStillReadsTheSystemState()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        std::stop_source source;
        // The stop is requested before the scan begins. The system state is read all the same and
        // its report sent, and only then does the scan throw, before any stage of its own.
        source.request_stop();
        platform::CancellationScope scope(source.get_token());
        std::vector<Report> seen;
        QVERIFY_THROWS_EXCEPTION(
            platform::CancellationError,
            CleanerService::scan(CleanerModule::smartScan, [&](const ScanProgressUpdate& u) {
                seen.push_back({u.stage, u.fraction});
            }));
        QCOMPARE(seen.size(), 1u);
        QCOMPARE(seen.front().fraction, 0.01);
        QVERIFY(!runner.calls().empty()); // the memory figures were read through the tools
    }

    void disk_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("total"); // -1: absent
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("cleanable");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<qint64>("used");

        // Used space is 1,000,000 - 400,000 = 600,000. The cleanable 100,000 is taken out of it,
        // which leaves 500,000 for the first segment, so the three segments add up to the whole
        // disk.
        QTest::newRow("plain") << true << 1000'000LL << 400'000LL << 100'000LL << QList<double>{0.5, 0.1, 0.4}
                               << QList<qint64>{500'000, 100'000, 400'000} << 600'000LL;
        // A segment worth 0 is still drawn with a fraction of 0.015, while its label keeps the
        // true value. The fractions then add up to 1.015, so they must not be relied on to sum to
        // 1.
        QTest::newRow("nothing cleanable")
            << true << 1000'000LL << 400'000LL << 0LL << QList<double>{0.6, 0.015, 0.4}
            << QList<qint64>{600'000, 0, 400'000} << 600'000LL;
        // Cleanable space is capped at the used 600,000, although 900,000 was passed in. The used
        // segment falls to 0 and not below, and gets the smallest fraction.
        QTest::newRow("cleanable above used")
            << true << 1000'000LL << 400'000LL << 900'000LL << QList<double>{0.015, 0.6, 0.4}
            << QList<qint64>{0, 600'000, 400'000} << 600'000LL;
        QTest::newRow("no total") << true << -1LL << 400'000LL << 100LL << QList<double>{} << QList<qint64>{}
                                  << 0LL;
    }

    void disk()
    {
        QFETCH(bool, readable);
        QFETCH(qint64, total);
        QFETCH(qint64, available);
        QFETCH(qint64, cleanable);
        QFETCH(QList<double>, fractions);
        QFETCH(QList<qint64>, values);
        QFETCH(qint64, used);
        TemporaryHome home;
        fs::path asked;
        home.services().volumeCapacity = [&](const fs::path& p) -> std::optional<platform::VolumeCapacity> {
            asked = p;
            if (!readable)
                return std::nullopt;
            platform::VolumeCapacity capacity;
            // A total of -1 leaves the field unset, which is a different case from a volume that
            // can't be read at all.
            if (total >= 0)
                capacity.total = total;
            capacity.availableForImportantUsage = available;
            return capacity;
        };

        const auto disk = CleanerService::diskSnapshot(cleanable);
        // Capacity is asked for the volume that holds the home folder, not for the root of the
        // system.
        QCOMPARE(asked, home.path());
        QCOMPARE(disk.segments.size(), std::size_t(fractions.size()));
        const QStringList labels{"已使用", "可清理", "可用"};
        const Tint colors[] = {Tint::cyan, Tint::green, Tint::gray};
        for (int i = 0; i < fractions.size(); ++i) {
            QCOMPARE(disk.segments[i].label, labels[i]);
            QCOMPARE(disk.segments[i].fraction, fractions[i]);
            QCOMPARE(disk.segments[i].value, formattedBytes(values[i]));
            QVERIFY(disk.segments[i].color == colors[i]);
        }
        // The summary shows all used space, with the cleanable part included: 600,000 in the first
        // row, not 500,000. Without a total both numbers are written as 0.
        QCOMPARE(disk.summary,
                 L::tr("%@ / %@ 已使用", {formattedBytes(used), formattedBytes(std::max<qint64>(total, 0))}));
    }

    void unreadableDisk()
    {
        TemporaryHome home;
        home.services().volumeCapacity = [](const fs::path&) {
            return std::optional<platform::VolumeCapacity>();
        };
        const auto disk = CleanerService::diskSnapshot(5);
        // An unreadable volume gives no segments and a message instead of figures, whereas a
        // missing total still gives a summary with zeros.
        QVERIFY(disk.segments.empty());
        QCOMPARE(disk.summary, QStringLiteral("无法读取磁盘容量"));
    }

    void fileCandidates()
    {
        TemporaryHome home;
        const auto dated = home.writeFile("Downloads/dated.bin");
        TemporaryHome::setAgeInDays(dated, 3);
        std::vector<CleanupTarget> targets{makeTarget(home / "Downloads/zero", 0)};
        // Nine targets of equal size compete for the places left after the two larger ones. Only
        // tie0 to tie5 fit into the list of eight, in the order in which they were gathered, so
        // equal sizes must keep their order.
        for (int i = 0; i < 9; ++i)
            targets.push_back(makeTarget(home / ("Downloads/tie" + std::to_string(i)), 100));
        targets.push_back(makeTarget(dated, 500));
        targets.push_back(makeTarget(home / "Library/Caches/folder/", 300));
        // The target of the memory item is by far the largest, yet it must not appear among the
        // candidates. The other item is unselected and has zero bytes of its own, and its targets
        // are offered all the same: size is judged per target.
        const std::vector<CleanupItem> items{makeItem(CleanerModule::memoryOptimization, 1'000'000, 1, true,
                                                      true, {makeTarget("/dev/null", 1'000'000)}),
                                             makeItem(CleanerModule::largeFiles, 0, 0, true, false, targets)};

        const auto candidates = CleanerService::makeFileCandidates(items);
        QCOMPARE(candidates.size(), 8u);
        QCOMPARE(candidates[0].name, QStringLiteral("dated.bin"));
        QCOMPARE(candidates[0].location, CleanerService::displayPath(home / "Downloads"));
        QCOMPARE(candidates[0].size, formattedBytes(500));
        QCOMPARE(candidates[0].modified,
                 CleanerService::relativeDate(CleanerService::modificationDate(dated)));
        QCOMPARE(candidates[0].url, dated);
        QCOMPARE(candidates[1].name, QStringLiteral("folder"));
        QCOMPARE(candidates[1].location, CleanerService::displayPath(home / "Library/Caches"));
        for (int i = 2; i < 8; ++i) {
            QCOMPARE(candidates[i].name, QStringLiteral("tie%1").arg(i - 2));
            QCOMPARE(candidates[i].modified, QStringLiteral("未知")); // no such file: the date is read afresh
        }
        // The candidates need different identifiers, or a list that tells its rows apart by them
        // would mix them up.
        QVERIFY(candidates[0].id != candidates[1].id);
    }

    // The memory figures and the privacy and applications stages read one process listing per scan.
    void oneProcessListingPerScan_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::newRow("smart scan") << CleanerModule::smartScan;
        QTest::newRow("privacy") << CleanerModule::privacy;
        QTest::newRow("applications") << CleanerModule::appUninstaller;
        QTest::newRow("memory") << CleanerModule::memoryOptimization;
    }
    void oneProcessListingPerScan()
    {
        QFETCH(CleanerModule, module);
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        home.writeFile("Library/Safari/History.db");
        // Two processes are listed, but only the one inside an application bundle shows up among
        // the memory apps. Its path is cut back to the bundle, "/Applications/Safari.app".
        runner.answer("/bin/ps", {"-axo", "pid=,rss=,comm="}, 0,
                      processListingOf("/Applications/Safari.app/Contents/MacOS/Safari\n/usr/bin/x\n"));

        // The second round expects two calls in total. The listing is shared within a scan but not
        // carried over to the next, where it could be out of date.
        for (std::size_t scans = 1; scans <= 2; ++scans) {
            const ScanSnapshot snapshot = CleanerService::scan(module, {});
            QCOMPARE(runner.callsOf("/bin/ps"), scans);
            QCOMPARE(snapshot.memoryApps.size(), std::size_t(1));
            QCOMPARE(snapshot.memoryApps.front().path, QStringLiteral("/Applications/Safari.app"));
            // Modules that have no privacy stage give no such item, and for them this loop checks
            // nothing.
            for (const auto& item : snapshot.cleanupItems) {
                if (item.module == CleanerModule::privacy)
                    QCOMPARE(item.risk, CleanupRisk::previewOnly); // Safari runs
            }
        }
        // Outside a scan every reading lists the processes anew.
        runner.clearCalls();
        CleanerService::runningProcessNames();
        CleanerService::runningProcessNames();
        QCOMPARE(runner.callsOf("/bin/ps"), std::size_t(2));
    }

    void aCandidateInsideAnotherTakesNoSlot_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("browser caches inside the caches folder")
            << QStringList{"Caches/Google", "Caches/Google/Chrome/Default/Cache",
                           "Caches/Google/Chrome/Default/Code Cache"}
            << QList<qint64>{2'300'000, 2'000'000, 303'000} << QStringList{"Google"};
        // The inner folder is gathered first, but the outer one is larger, 2,300,000 against
        // 2,000,000 bytes. The outer one has to win whichever was met first.
        QTest::newRow("the inner one gathered first")
            << QStringList{"Caches/Google/Chrome/Default/Cache", "Caches/Other", "Caches/Google"}
            << QList<qint64>{2'000'000, 10, 2'300'000} << QStringList{"Google", "Other"};
        // "Caches/Google" starts with the text "Caches/Go" but isn't inside that folder, so both
        // are shown. "Caches/Go/x" really is inside and is dropped. Nesting must be judged by
        // whole path components.
        QTest::newRow("a shared name start is no folder")
            << QStringList{"Caches/Go", "Caches/Google", "Caches/Go/x"} << QList<qint64>{10, 20, 5}
            << QStringList{"Google", "Go"};
        // Nested paths leave their slots to the ninth folder.
        QStringList nine;
        QList<qint64> sizes;
        QStringList names;
        for (int i = 0; i < 9; ++i) {
            nine << QStringLiteral("Caches/f%1").arg(i) << QStringLiteral("Caches/f%1/inner").arg(i);
            // Sizes fall in steps of one: f0 has 100, f0/inner 99, f1 98 and f1/inner 97, down to
            // f8 with 84. By size alone the eight slots would go to f0 to f3 and their inner
            // folders. With nested paths passed over they go to f0 to f7, and f8 finds the list
            // full.
            sizes << 100 - 2 * i << 99 - 2 * i;
            if (i < 8)
                names << QStringLiteral("f%1").arg(i);
        }
        QTest::newRow("eight slots") << nine << sizes << names;
    }

    void aCandidateInsideAnotherTakesNoSlot()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<qint64>, bytes);
        QFETCH(QStringList, names);
        TemporaryHome home;
        std::vector<CleanupTarget> targets;
        for (int i = 0; i < paths.size(); ++i) {
            targets.push_back(makeTarget(home / "Library" / paths[i].toStdString(), bytes[i]));
            // No file exists at these paths, so a date read now gives the text for unknown. The
            // mark set here can only come from the target itself, which tells the two date modes
            // apart.
            targets.back().modified = QStringLiteral("as scanned");
        }
        // Two items, as the caches and the browsers offer them.
        const auto middle = targets.begin() + targets.size() / 2;
        const std::vector<CleanupItem> items{
            makeItem(CleanerModule::systemJunk, 0, 0, true, true, {targets.begin(), middle}),
            makeItem(CleanerModule::privacy, 0, 0, true, true, {middle, targets.end()})};

        // The choice of candidates must be the same in both modes; only the text of the date may
        // differ.
        for (const auto dates :
             {CleanerService::CandidateDates::readNow, CleanerService::CandidateDates::asScanned}) {
            QStringList shown;
            for (const auto& candidate : CleanerService::makeFileCandidates(items, dates)) {
                shown << candidate.name;
                QCOMPARE(candidate.modified, dates == CleanerService::CandidateDates::asScanned
                                                 ? QStringLiteral("as scanned")
                                                 : QStringLiteral("未知"));
            }
            QCOMPARE(shown, names);
        }
    }

    // The smart scan reads the Trash beside its other stages; what it shows is what the Trash's own
    // stage gives, in the Trash's place, whether or not a thread could be started for it.
    void trashReadBesideTheOtherStages_data()
    {
        QTest::addColumn<bool>("threadStarts");
        QTest::newRow("on a thread of its own") << true;
        QTest::newRow("in its turn, no thread being given") << false;
    }

    void trashReadBesideTheOtherStages()
    {
        QFETCH(bool, threadStarts);
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        home.writeFile("Library/Caches/app/data", QByteArray(4000, 'c'));
        home.writeFile(".Trash/report.pdf", QByteArray(5000, 'r'));
        home.writeFile(".Trash/Old Project/a.txt", "a");
        home.writeFile(".Trash/.hidden", "h");
        // Atomic because the scan may start threads from more than one thread.
        std::atomic<int> started{0};
        // The capture takes the original service before the assignment replaces it. Calling
        // home.services().startThread inside the lambda instead would call the lambda again
        // without end.
        home.services().startThread = [&started, threadStarts, real = home.services().startThread](
                                          std::function<void(std::stop_token)> body) {
            // An empty optional says that no thread could be had. The scan must then read the
            // Trash itself, on its own thread.
            if (!threadStarts)
                return std::optional<std::jthread>();
            ++started;
            return real(std::move(body));
        };

        const ScanSnapshot snapshot = CleanerService::scan(CleanerModule::smartScan, {});
        // The Trash is read once more, directly, to serve as the reference. This works because a
        // scan changes no files.
        const std::vector<CleanupItem> expected = CleanerService::trashItems();
        QCOMPARE(expected.size(), size_t(1));
        // One Trash item, after the other stages' items.
        QVERIFY(snapshot.cleanupItems.size() > 1);
        QCOMPARE(std::count_if(snapshot.cleanupItems.begin(), snapshot.cleanupItems.end(),
                               [](const CleanupItem& item) { return item.module == CleanerModule::trash; }),
                 1);
        // The Trash item must stand at the very end even when its thread finishes before the other
        // stages.
        const CleanupItem& item = snapshot.cleanupItems.back();
        QCOMPARE(item.module, CleanerModule::trash);
        QCOMPARE(item.title, expected[0].title);
        QCOMPARE(item.bytes, expected[0].bytes);
        QCOMPARE(item.files, expected[0].files);
        QCOMPARE(item.targets.size(), expected[0].targets.size());
        for (size_t i = 0; i < item.targets.size(); ++i) {
            QCOMPARE(item.targets[i].url, expected[0].targets[i].url);
            QCOMPARE(item.targets[i].bytes, expected[0].targets[i].bytes);
            // Both identities are dereferenced unchecked, so every Trash target has to carry one.
            QVERIFY(identical(*item.targets[i].identity, *expected[0].targets[i].identity));
        }
        // The count is only required to be above 0, since other parts of the scan may start
        // threads too. In the other row it must stay at 0, which shows that the whole scan ran
        // without one.
        QVERIFY(threadStarts ? started > 0 : started == 0);
    }

    // A cancelled scan stops the Trash it reads beside its stages at once, rather than when it leaves.
    void cancellingTheScanStopsTheTrashBesideIt()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        isolate(home, runner);
        const fs::path trash = home.makeFolder(".Trash");
        home.writeFile(".Trash/report.pdf");
        // The Trash's reading waits here until it is told to stop, or gives up after a while.
        std::atomic<bool> trashStopped{false};
        // Holds the reading of the Trash at its first step, so that it is certainly unfinished
        // when the stop is requested. Other paths are answered at once and the remaining stages
        // aren't delayed.
        home.services().isReadable = [&trashStopped, trash](const fs::path& path) {
            if (path == trash) {
                // The limit of 10 seconds turns a stop that never arrives into a failed check
                // instead of a test that hangs.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!platform::isCancelled() && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Asks once more why the wait ended, because the loop also ends when the time is
                // up, and that must not count as stopped.
                trashStopped = platform::isCancelled();
            }
            return true;
        };
        std::stop_source source;
        platform::CancellationScope scope(source.get_token());

        bool stoppedWhileScanning = false;
        QVERIFY_THROWS_EXCEPTION(
            platform::CancellationError,
            CleanerService::scan(CleanerModule::smartScan, [&](const ScanProgressUpdate& update) {
                // Only the first report, at 0.01, may act. A first stage reports 0.0, which also
                // passes the comparison, so the second condition keeps it from requesting and
                // waiting again.
                if (update.fraction > 0.01 || source.stop_requested())
                    return;
                source.request_stop();
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // Waiting inside the callback keeps the scan from going on or leaving. The Trash
                // can therefore only be stopped by the request itself, and its reading must
                // already be started by the time of the first report.
                while (!trashStopped && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Recorded while the scan is still held. Read after scan() had thrown, the flag
                // could also be true because the scan stopped its thread on the way out.
                stoppedWhileScanning = trashStopped;
            }));
        QVERIFY(stoppedWhileScanning);
    }

    void counters()
    {
        // The three privacy items have 0, 1 and 5 files and count as 1 + 1 + 5 = 7: an item
        // without files still counts as one. Whether an item is cleanable or selected makes no
        // difference, and the 9 and 3 files of the other modules are left out.
        const std::vector<CleanupItem> items{makeItem(CleanerModule::privacy, 10, 0, true, true),
                                             makeItem(CleanerModule::privacy, 20, 1, true, false),
                                             makeItem(CleanerModule::privacy, 30, 5, false, false),
                                             makeItem(CleanerModule::systemJunk, 1000, 9, true, false),
                                             makeItem(CleanerModule::appUninstaller, 5000, 3, false, true)};
        QCOMPARE(CleanerService::privacyCount(items), 7);
    }
};

QTEST_GUILESS_MAIN(ScanDriverTest)
#include "ScanDriverTest.moc"
