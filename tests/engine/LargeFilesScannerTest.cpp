/*
 * Checks which files the large file search finds, in what order, and how they are presented as
 * cleanup items. Each test builds a small home folder, then calls detail::largeFiles with a limit
 * and a threshold, or detail::largeFileItems for the finished items. The files must be compared by
 * allocated space, found below five standard folders, and named by their real location even if a
 * standard folder is a link. Equal sizes keep the order of a one-thread walk, whichever way the
 * search is run.
 */
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "support/OtherUser.h"
#include "support/TemporaryHome.h"
#include "support/WalkFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CleanerService;

// The search runs here with a small threshold through its test seam, so that no test writes hundreds of
// megabytes; the real threshold is checked as a constant and through a sparse file.
namespace {
constexpr int64_t kib = 1024;

// Keeps the order of the results, so comparing with an expected list checks the ranking as well as
// the selection.
std::vector<std::filesystem::path> urls(const std::vector<ScannedPath>& found)
{
    std::vector<std::filesystem::path> result;
    for (const auto& f : found)
        result.push_back(f.url);
    return result;
}
} // namespace

class LargeFilesScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void thresholdIsInclusiveOnAllocatedBytes()
    {
        TemporaryHome home;
        const auto big = home.writeFile("Downloads/big.bin", QByteArray(64 * kib, 'b'));
        const auto smaller = home.writeFile("Downloads/smaller.bin", QByteArray(60 * kib, 's'));
        // Taking the threshold from the file itself makes the two exactly equal, whatever block
        // size the file system uses, which tests the inclusive edge.
        const int64_t threshold = allocatedBytes(big);
        // On a file system with blocks so large that both files take the same space, the test
        // would prove nothing, so it stops here.
        QVERIFY(allocatedBytes(smaller) < threshold);

        const auto found = detail::largeFiles(12, threshold);
        QCOMPARE(urls(found), std::vector{big});
        QCOMPARE(found[0].bytes, threshold);
        QCOMPARE(found[0].files, int64_t(1));
        QVERIFY(found[0].modified);
    }

    void realThresholdCountsAllocationNotLength()
    {
        // 250 * 1024 * 1024 bytes.
        QCOMPARE(detail::largeFileThreshold, int64_t(262'144'000));
        TemporaryHome home;
        // The length of 300 MiB is above the threshold, but a sparse file occupies hardly any
        // blocks, so a search going by length would wrongly list it.
        home.writeSparseFile("Movies/sparse.mov", 300 * 1024 * 1024);
        QVERIFY(largeFiles(12).empty());
        QVERIFY(largeFileItems(true).empty());
    }

    void placesThatAreNotSearched_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("inside an application bundle") << "Downloads/Tool.app/Contents/Resources/big";
        QTest::newRow("inside a photo library") << "Pictures/Photos Library.photoslibrary/originals/big";
        QTest::newRow("package extension in capitals") << "Documents/Notes.RTFD/big";
        QTest::newRow("inside a hidden folder") << "Documents/.cache/big";
        QTest::newRow("hidden file") << "Desktop/.big";
        QTest::newRow("inside node_modules") << "Documents/project/node_modules/big";
        QTest::newRow("inside .git") << "Documents/project/.git/objects/big";
        // Library is placed inside Documents because the home's own Library is not among the
        // searched folders; there the file would be missed for another reason and the row would
        // test nothing.
        QTest::newRow("below mobile documents") << "Documents/Library/Mobile Documents/app/big";
        QTest::newRow("below cloud storage") << "Documents/Library/CloudStorage/drive/big";
        QTest::newRow("outside the five folders") << "Music/big";
    }
    void placesThatAreNotSearched()
    {
        QFETCH(QString, relative);
        TemporaryHome home;
        home.writeFile(relative.toStdString(), QByteArray(64 * kib, 'x'));
        // Proves that the search ran: an empty result would otherwise pass for every row, even
        // with a search that finds nothing at all. Both files are 64 KiB, so size cannot be what
        // separates them.
        const auto visible = home.writeFile("Movies/visible.mov", QByteArray(64 * kib, 'v'));
        QCOMPARE(urls(detail::largeFiles(12, 32 * kib)), std::vector{visible});
    }

    void linksBelowARootAreNotFollowed()
    {
        TemporaryHome home;
        // Elsewhere is not a standard folder, so the file can be reached only through one of the
        // links, first a link to the file and then one to its folder.
        const auto outside = home.writeFile("Elsewhere/big", QByteArray(64 * kib, 'x'));
        home.makeSymlink("Downloads/link", outside);
        home.makeSymlink("Desktop/folder-link", home / "Elsewhere");
        QVERIFY(detail::largeFiles(12, 32 * kib).empty());

        // A linked standard folder is searched where it leads, and its files are named there.
        home.makeSymlink("Documents", home / "Elsewhere");
        QCOMPARE(urls(detail::largeFiles(12, 32 * kib)), std::vector{outside});
    }

    // A file in a linked ~/Pictures is acted on where it lies and shown where the user put it.
    void aLinkedFolderShowsItsOwnName()
    {
        TemporaryHome home;
        // Lies outside the temporary home, so the "~/Pictures" expected below cannot come from
        // shortening the real path; it has to be derived from the link.
        QTemporaryDir elsewhere;
        const std::filesystem::path real = std::filesystem::path(elsewhere.path().toStdString()) / "photos";
        std::filesystem::create_directories(real / "album");
        const auto big = real / "album/big.jpg";
        QFile file(QString::fromStdString(big.native()));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(64 * kib, 'p')) == 64 * kib);
        // Closing writes out what is still buffered, so the search measures the file at its full
        // size.
        file.close();
        home.makeSymlink("Pictures", real);

        const auto items = detail::largeFileItems(32 * kib);
        QCOMPARE(items.size(), size_t(1));
        // The target keeps the real path, which is what a clean acts on, while location and
        // description name the folder as seen through the link.
        QCOMPARE(items[0].targets[0].url, big);
        QCOMPARE(items[0].targets[0].location, QString("~/Pictures/album"));
        QCOMPARE(items[0].description, QString("~/Pictures/album"));
    }

    // Two standard folders linked to one place, or one into another, give each file once.
    void linkedFoldersSharingAPlaceListAFileOnce()
    {
        TemporaryHome home;
        // There are three ways to this file: Documents/Desktop directly, the Desktop link, and
        // Movies through Documents. One entry under the real path must remain.
        const auto big = home.writeFile("Documents/Desktop/big.bin", QByteArray(64 * kib, 'b'));
        home.makeSymlink("Desktop", home / "Documents/Desktop");
        home.makeSymlink("Movies", home / "Documents");
        QCOMPARE(urls(detail::largeFiles(12, 32 * kib)), std::vector{big});
    }

    void largestTwelveWithStableTies()
    {
        TemporaryHome home;
        const char* roots[] = {"Downloads", "Desktop", "Documents", "Movies", "Pictures"};
        std::vector<std::filesystem::path> expected;
        // Sizes run from 200 to 360 KiB in steps of 16 and are dealt out over the five roots in
        // turn, so ranking by size cannot be confused with the order of the roots.
        for (int i = 0; i < 11; ++i)
            expected.push_back(home.writeFile(std::string(roots[i % 5]) + "/f" + std::to_string(i) + ".bin",
                                              QByteArray(int((200 + 16 * i) * kib), 'f')));
        // Sorted by allocated space, the same measure the search ranks by.
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return allocatedBytes(a) > allocatedBytes(b); });
        // Eleven larger files leave one place out of twelve for two files of equal size. Desktop
        // is searched before Pictures, so its file takes the place and the other is cut off.
        const auto earlier = home.writeFile("Desktop/tie.bin", QByteArray(int(100 * kib), 't'));
        home.writeFile("Pictures/tie.bin", QByteArray(int(100 * kib), 't'));
        home.writeFile("Pictures/small.bin", QByteArray(int(8 * kib), 's'));
        expected.push_back(earlier);

        QCOMPARE(urls(detail::largeFiles(12, 32 * kib)), expected);
        QCOMPARE(detail::largeFiles(0, 32 * kib).size(), size_t(0));
        QCOMPARE(detail::largeFiles(3, 32 * kib).size(), size_t(3));

        const auto items = detail::largeFileItems(32 * kib);
        // Thirteen files reach the threshold, so this also shows that the items are limited to
        // twelve.
        QCOMPARE(items.size(), size_t(12));
        QCOMPARE(items.back().targets[0].url, earlier);
    }

    void tiesKeepTheOneThreadOrder_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const QString& name : walkFixtureNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void tiesKeepTheOneThreadOrder()
    {
        QFETCH(QString, fixture);
        TemporaryHome home;
        // Two roots, so the order across roots counts too; one-byte files all tie.
        const auto root = buildWalkFixture(fixture, home, "Documents/tree");
        // Only one of the two trees is unreadable; the other falls back to the "wide" fixture, so
        // there are still files to compare.
        buildWalkFixture(fixture == "unreadable" ? "wide" : fixture, home, "Downloads/tree");
        // The run with 1 as its third argument is the sequential reference, which the run with 0
        // must match element by element. The check for an empty list keeps two failed searches
        // from counting as equal.
        const auto compare = [] {
            const auto sequential = urls(detail::largeFiles(1'000'000, 1, 1));
            return !sequential.empty() && urls(detail::largeFiles(1'000'000, 1, 0)) == sequential;
        };
        if (fixture == "unreadable") {
            allowTraversal(home / "Downloads/tree");
            // Root may read folders regardless of their permissions, so the comparison has to run
            // without those rights. Its verdict comes back as a number, 0 for a match.
            const int outcome = runWithoutRoot([&] { return compare() ? 0 : 1; });
            // Unlocking comes before the check, because a failed QCOMPARE returns at once and
            // would leave the locked tree behind for the temporary home to remove.
            unlockWalkFixture(root);
            QCOMPARE(outcome, 0);
            return;
        }
        QVERIFY(compare());
        if (fixture == "wide") {
            // Nothing is cut off here: the list is exactly the depth-first order of the files.
            std::vector<std::filesystem::path> files;
            // Downloads comes first although its tree was created second, so the expected order
            // follows the search and not the time of creation.
            for (const char* place : {"Downloads/tree", "Documents/tree"}) {
                for (const auto& path : depthFirstPaths(home / place, false)) {
                    if (std::filesystem::is_regular_file(path))
                        files.push_back(path);
                }
            }
            QCOMPARE(urls(detail::largeFiles(1'000'000, 1)), files);
        }
    }

    void itemFields()
    {
        TemporaryHome home;
        // The extension is in capitals, so the "film" symbol expected below also shows that case
        // is ignored when the symbol is chosen.
        const auto file = home.writeFile("Downloads/Movie Backup.MP4", QByteArray(64 * kib, 'm'));
        const auto items = detail::largeFileItems(32 * kib);
        QCOMPARE(items.size(), size_t(1));
        const CleanupItem& item = items[0];
        QCOMPARE(item.module, CleanerModule::largeFiles);
        QCOMPARE(item.title, QString("Movie Backup.MP4"));
        QCOMPARE(item.description, QString("~/Downloads"));
        QCOMPARE(item.bytes, allocatedBytes(file));
        QCOMPARE(item.files, int64_t(1));
        QCOMPARE(item.symbol, QString("film"));
        QCOMPARE(item.tint, Tint::indigo);
        QCOMPARE(item.risk, CleanupRisk::cautious);
        QVERIFY(item.isCleanable);
        // Large files may be personal documents, so neither the item nor, further down, its target
        // starts out selected.
        QVERIFY(!item.isSelected);
        QVERIFY(!item.appInfo);
        QCOMPARE(item.targets.size(), size_t(1));
        QCOMPARE(item.targets[0].url, file);
        QCOMPARE(item.targets[0].bytes, item.bytes);
        QCOMPARE(item.targets[0].location, QString("~/Downloads"));
        QVERIFY(!item.targets.isSelected(0));
        QVERIFY(item.targets[0].modifiedAt);
    }

    void cancellationThrows()
    {
        TemporaryHome home;
        home.writeFile("Downloads/big", QByteArray(64 * kib, 'x'));
        std::stop_source source;
        // The stop is requested before the search begins, so the result does not depend on timing.
        source.request_stop();
        platform::CancellationScope scope(source.get_token());
        QVERIFY_THROWS_EXCEPTION(platform::CancellationError, detail::largeFiles(12, 32 * kib));
        // Both entry points must let the exception through; returning a partial or empty list
        // would look like a finished search.
        QVERIFY_THROWS_EXCEPTION(platform::CancellationError, largeFileItems(false));
    }

    void packageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("package");
        QTest::newRow("app") << "Tool.app" << true;
        QTest::newRow("framework") << "Kit.framework" << true;
        QTest::newRow("upper case") << "Disk.SparseBundle" << true;
        QTest::newRow("plain folder") << "Projects" << false;
        // A leading dot marks a hidden name and does not start an extension, so something must
        // stand before the dot for a package.
        QTest::newRow("dot folder") << ".app" << false;
        QTest::newRow("trailing dot") << "weird." << false;
        QTest::newRow("name containing app") << "app-data" << false;
    }
    void packageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, package);
        QCOMPARE(detail::isPackage(name.toStdString()), package);
    }
};

QTEST_GUILESS_MAIN(LargeFilesScannerTest)
#include "LargeFilesScannerTest.moc"
