/*
 * Runs the junk scan and the search for old downloads over temporary homes filled with known
 * files. Both take no path, so a test creates its TemporaryHome first and the scan then looks
 * there. The tests pin down the order, texts and default selection of the items, when an item
 * without content is kept or dropped, how sizes and files are counted, the age limit for
 * downloads, and how a cancelled scan ends.
 */
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "platform/DirectoryWalker.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace CleanerService;

namespace {
// Sets access and modification time to the same whole second. For a link, the link itself is
// changed and not its target.
void setModified(const std::filesystem::path& path, const QDateTime& when)
{
    const timespec time{time_t(when.toSecsSinceEpoch()), 0};
    const timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The pointer leads into the vector passed in and is valid only as long as that vector. With a
// temporary, only the test for null is of use.
const CleanupItem* itemTitled(const std::vector<CleanupItem>& items, const QString& title)
{
    for (const auto& item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

// Sorted, because a folder listing comes in no fixed order.
std::vector<std::string> names(const std::vector<std::filesystem::path>& paths)
{
    std::vector<std::string> result;
    for (const auto& p : paths)
        result.push_back(p.filename().native());
    std::sort(result.begin(), result.end());
    return result;
}
} // namespace

class SystemJunkScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyHomeKeepsTheFourUncleanableItems()
    {
        TemporaryHome home;
        // Texts are made in the language set during the scan, so English is needed only around
        // this call. Chinese is set again before the first check, since a failing check leaves the
        // function and later tests expect Chinese titles.
        L::setCurrent(AppLanguage::english);
        const auto items = systemJunkItems();
        L::setCurrent(AppLanguage::chinese);
        QCOMPARE(items.size(), size_t(4));
        const QStringList titles{"User Caches", "System Logs", "Developer Caches", "Download Leftovers"};
        const CleanupRisk risks[] = {CleanupRisk::safe, CleanupRisk::safe, CleanupRisk::cautious,
                                     CleanupRisk::cautious};
        for (size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].title, titles[int(i)]);
            QCOMPARE(items[i].module, CleanerModule::systemJunk);
            // With no targets at all, the four items stay in the list as not cleanable, and their
            // description says so.
            QVERIFY(!items[i].isCleanable);
            QVERIFY(!items[i].isSelected);
            QVERIFY(items[i].targets.empty());
            QCOMPARE(items[i].risk, risks[i]);
            QVERIFY(items[i].description.endsWith("; no items found"));
        }
        QCOMPARE(items[2].description,
                 QString("Xcode DerivedData, simulator caches and old archives; no items found"));
    }

    void itemsWithContent()
    {
        TemporaryHome home;
        home.writeFile("Library/Caches/com.app/data", QByteArray(3000, 'c'));
        home.writeFile("Library/Caches/.hidden");
        home.writeFile("Library/Logs/app.log");
        home.makeFolder("Library/Developer/Xcode/DerivedData/Proj");
        home.writeFile("Library/Developer/Xcode/Archives/a.xcarchive/Info.plist");
        // Eight days old, one more than the age limit for downloads.
        const auto old = home.writeFile("Downloads/Setup.dmg", QByteArray(5000, 'd'));
        TemporaryHome::setAgeInDays(old, 8);

        const auto items = systemJunkItems();
        QCOMPARE(items.size(), size_t(4));
        const CleanupItem& caches = items[0];
        QCOMPARE(caches.title, QString("用户缓存"));
        // The folder com.app is a target as a whole, while .hidden beside it is left out.
        QCOMPARE(caches.targets.size(), size_t(1));
        QCOMPARE(caches.targets[0].url, home / "Library/Caches/com.app");
        QCOMPARE(caches.symbol, QString("externaldrive.badge.timemachine"));
        QCOMPARE(caches.tint, Tint::teal);
        // Caches and logs, rated safe, start out selected together with their targets. The two
        // cautious items below can be cleaned but wait for the user to select them.
        QVERIFY(caches.isSelected && caches.targets.isSelected(0));
        QVERIFY(items[1].isSelected && items[1].targets.isSelected(0));

        const CleanupItem& developer = items[2];
        QCOMPARE(developer.targets.size(), size_t(2));
        // Here the known folders themselves are the targets, not their children, and DerivedData
        // is listed although it holds just an empty folder.
        QCOMPARE(developer.targets[0].url, home / "Library/Developer/Xcode/DerivedData");
        QCOMPARE(developer.targets[1].url, home / "Library/Developer/Xcode/Archives");
        QVERIFY(developer.isCleanable && !developer.isSelected && !developer.targets.isSelected(0));
        QCOMPARE(developer.tint, Tint::indigo);

        const CleanupItem& downloads = items[3];
        QCOMPARE(downloads.targets.size(), size_t(1));
        // Counts the space taken on disk, which can differ from the 5000 bytes written.
        QCOMPARE(downloads.bytes, allocatedBytes(old));
        QVERIFY(downloads.isCleanable && !downloads.isSelected && !downloads.targets.isSelected(0));
        QCOMPARE(downloads.symbol, QString("arrow.down.doc"));
    }

    void cleanableItemsWithNothingInThemAreDropped()
    {
        TemporaryHome home;
        home.makeFolder("Library/Caches/empty-one");
        home.makeFolder("Library/Caches/empty-two/deeper");
        // Folders exist here but hold no file, so the item is dropped, unlike in an empty home,
        // where it stays as not cleanable.
        QVERIFY(!itemTitled(systemJunkItems(), "用户缓存"));
        std::vector<CleanupItem> items;

        // A single byte in one of the folders is enough to bring the item back.
        home.writeFile("Library/Caches/empty-one/byte", "1");
        items = systemJunkItems();
        const auto* caches = itemTitled(items, "用户缓存");
        QVERIFY(caches);
        QCOMPARE(caches->files, int64_t(1));
    }

    void diagnosticReportsCountOnce()
    {
        TemporaryHome home;
        const auto one = home.writeFile("Library/Logs/DiagnosticReports/a.ips", QByteArray(10000, 'a'));
        const auto two = home.writeFile("Library/Logs/DiagnosticReports/b.ips", QByteArray(10000, 'b'));
        const auto items = systemJunkItems();
        const auto* logs = itemTitled(items, "系统日志");
        QVERIFY(logs);
        // The reports folder lies inside Logs and could be reached both as its child and by its
        // own path. It must appear once, giving two files and not four.
        QCOMPARE(logs->targets.size(), size_t(1));
        QCOMPARE(logs->targets[0].url, home / "Library/Logs/DiagnosticReports");
        QCOMPARE(logs->files, int64_t(2));
        QCOMPARE(logs->bytes, allocatedBytes(one) + allocatedBytes(two));
    }

    void downloadLeftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("leftover");
        const qint64 day = 86400;
        QTest::newRow("disk image, eight days") << "a.dmg" << 8 * day << false << true;
        QTest::newRow("disk image, six days") << "a.dmg" << 6 * day << false << false;
        // The limit is strict: at 7 * 86400 = 604800 seconds a file is kept, at 604801 it is a
        // leftover.
        QTest::newRow("exactly seven days is not older") << "a.zip" << 7 * day << false << false;
        QTest::newRow("one second beyond seven days") << "a.zip" << 7 * day + 1 << false << true;
        QTest::newRow("upper-case extension") << "DISK.ISO" << 8 * day << false << true;
        QTest::newRow("firmware") << "fw.ipsw" << 8 * day << false << true;
        QTest::newRow("xip") << "tools.xip" << 8 * day << false << true;
        QTest::newRow("other extension") << "notes.txt" << 8 * day << false << false;
        QTest::newRow("no extension") << "installer" << 8 * day << false << false;
        // Old enough and with a matching extension, but hidden files are passed over.
        QTest::newRow("hidden archive") << ".old.zip" << 8 * day << false << false;
        QTest::newRow("folder-style installer") << "Tool.pkg" << 8 * day << true << true;
    }
    void downloadLeftovers()
    {
        QFETCH(QString, name);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, folder);
        QFETCH(bool, leftover);
        TemporaryHome home;
        // An hour behind the real time, in whole seconds. A scan that read the system clock would
        // see the seven-day file as 608400 seconds old and wrongly report it.
        const QDateTime now =
            QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3600, Qt::UTC);
        home.services().now = [now] { return now; };
        const std::filesystem::path relative = "Downloads/" + name.toStdString();
        const auto path = folder ? home.makeFolder(relative) : home.writeFile(relative);
        if (folder)
            home.writeFile(relative / "Contents/payload");
        // Has to come after the payload is written, since adding an entry to a folder renews its
        // modification time.
        setModified(path, now.addSecs(-ageSeconds));
        // Thirty days old but one level down: it must not be found, because only direct children
        // of Downloads count.
        const auto sub = home.writeFile("Downloads/sub/inner.zip");
        setModified(sub, now.addSecs(-30 * 86400));

        const auto found = downloadResidualFiles();
        QCOMPARE(found.size(), size_t(leftover ? 1 : 0));
        if (leftover)
            QCOMPARE(found[0], path);
    }

    void downloadLeftoversKeepListingOrderAndNeedTheFolder()
    {
        TemporaryHome home;
        // A home without a Downloads folder gives an empty result and no error.
        QVERIFY(downloadResidualFiles().empty());
        for (const char* name : {"a.dmg", "b.pkg", "c.zip", "d.iso"})
            TemporaryHome::setAgeInDays(home.writeFile(std::string("Downloads/") + name), 10);
        const auto found = downloadResidualFiles();
        // The expected order is taken from the directory listing itself, as the file system
        // decides it. The names are checked separately, so an equally incomplete listing would not
        // pass.
        const auto listed = platform::listDirectory(home / "Downloads");
        QVERIFY(listed);
        std::vector<std::filesystem::path> order;
        for (const auto& entry : *listed)
            order.push_back(entry.path);
        QCOMPARE(found, order);
        QCOMPARE(names(found), (std::vector<std::string>{"a.dmg", "b.pkg", "c.zip", "d.iso"}));
    }

    void cancellationEndsWithTheError()
    {
        TemporaryHome home;
        for (int i = 0; i < 150; ++i)
            home.writeFile("Library/Caches/big/" + std::to_string(i));
        std::stop_source source;
        // Stop is requested before the scan begins. The scan takes no token, so the scope has to
        // stay alive during the call; the error must reach the caller instead of a partial list.
        source.request_stop();
        platform::CancellationScope scope(source.get_token());
        QVERIFY_THROWS_EXCEPTION(platform::CancellationError, systemJunkItems());
    }
};

QTEST_GUILESS_MAIN(SystemJunkScannerTest)
#include "SystemJunkScannerTest.moc"
