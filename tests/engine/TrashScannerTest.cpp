/*
 * Checks how the Trash is found and turned into cleanup items, against real files in a temporary
 * home folder. The tests replace single functions of the home's services (mounted volumes, user
 * id, readability) and then call the scan, which takes no arguments and so reads everything from
 * those services and the disk. First come the sources, then the items built from them, then the
 * cases where a Trash is locked or is reached through a link. Two tests also build the expected
 * item from a plain listing and compare it with the scan's item field by field.
 */
#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "engine/TrashSource.h"
#include "platform/DirectoryWalker.h"
#include "support/IdentityFixtures.h"
#include "support/TemporaryHome.h"

#include <QtTest>

namespace fs = std::filesystem;

namespace {

// The closure holds its own copy of the list, so it stays valid after the argument is gone and
// gives the same volumes at each call.
void setVolumes(TemporaryHome& home, std::vector<platform::MountedVolume> volumes)
{
    home.services().mountedVolumes = [volumes] { return volumes; };
}

// Takes the path's bytes as UTF-8, to compare a path with the text the items carry.
QString text(const fs::path& path)
{
    return QString::fromStdString(path.native());
}

} // namespace

// Each test makes a TemporaryHome of its own, so no files carry over from one to the next. The
// language does carry over, which is why init sets it.
class TrashScannerTest : public QObject
{
    Q_OBJECT

    // The Trash's item against the one the item builder makes from the folder's listing, target by
    // target.
    static void compareWithTheListingsItem(const TemporaryHome& home, const CleanupItem& item)
    {
        // The listing has to hold hidden entries as well, because the scan reports them as
        // targets.
        auto listing = platform::listPaths(home / ".Trash", true);
        QVERIFY(listing);
        // Title and description are taken from the item under test, so this comparison says
        // nothing about them. What it checks is what the builder derives from the listing.
        const CleanupItem expected = CleanerService::detail::categoryItemOfTexts(
            CleanerModule::trash, item.title, item.description, std::move(*listing), "trash", Tint::red,
            CleanupRisk::safe, {.cleanable = true, .selected = true});
        // The counts come first: a failed QCOMPARE returns from this helper, so the loop below
        // cannot index past the expected targets. It returns from the helper only, so callers make
        // this call their last step.
        QCOMPARE(item.targets.size(), expected.targets.size());
        QCOMPARE(item.targets.flags(), expected.targets.flags());
        for (size_t i = 0; i < item.targets.size(); ++i) {
            const CleanupTarget& got = item.targets[i];
            const CleanupTarget& want = expected.targets[i];
            QCOMPARE(got.url, want.url);
            QCOMPARE(got.name, want.name);
            QCOMPARE(got.location, want.location);
            QCOMPARE(got.bytes, want.bytes);
            QCOMPARE(got.files, want.files);
            QCOMPARE(got.modifiedAt, want.modifiedAt);
            QCOMPARE(got.modified, want.modified);
            QCOMPARE(got.symbol, want.symbol);
            // Both identities must be present before they are dereferenced.
            QVERIFY(got.identity && want.identity && identical(*got.identity, *want.identity));
        }
        QCOMPARE(item.bytes, expected.bytes);
        QCOMPARE(item.files, expected.files);
        QCOMPARE(item.isSelected, expected.isSelected);
        QCOMPARE(item.isCleanable, expected.isCleanable);
    }

private slots:
    // Qt Test runs this before each test function and each data row. It undoes the switch to
    // English that unreadableTrashIsAccessLimited leaves behind.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // Seven volumes give two sources beside the user's own Trash. "/" and the stick are not below
    // /Volumes, "/Volumes" is that folder itself, and the last two entries spell /Volumes/Data
    // again and add nothing.
    void sourcesOnlyFromVolumesBelowVolumes()
    {
        TemporaryHome home;
        // The user id becomes the last part of a volume's Trash path, here .Trashes/501.
        home.services().userId = [] { return uint32_t(501); };
        setVolumes(home, {{"/", QString()},
                          {"/media/me/Stick", QString()},
                          {"/Volumes", QString()},
                          {"/Volumes/Data", QString()},
                          {"/Volumes/Backup", QStringLiteral("Time Capsule")},
                          {"/Volumes/Data/", QString()},
                          {"/Volumes/./Data", QString()}});

        const auto sources = CleanerService::trashSources();
        QCOMPARE(sources.size(), size_t(3));
        QCOMPARE(sources[0].url, home / ".Trash");
        QCOMPARE(sources[0].title, QStringLiteral("用户废纸篓"));
        QCOMPARE(sources[0].description, QStringLiteral("~/.Trash 中的文件"));
        QCOMPARE(sources[1].url, fs::path("/Volumes/Data/.Trashes/501"));
        // This volume has no name of its own, so the title uses the last part of its path. Backup,
        // below, has one, and "Time Capsule" wins over the folder name.
        QCOMPARE(sources[1].title, QStringLiteral("Data 废纸篓"));
        QCOMPARE(sources[1].description, QStringLiteral("Data 卷宗中的废纸篓文件"));
        QCOMPARE(sources[2].url, fs::path("/Volumes/Backup/.Trashes/501"));
        QCOMPARE(sources[2].title, QStringLiteral("Time Capsule 废纸篓"));

        // With no volumes mounted the user's Trash is still a source.
        setVolumes(home, {});
        QCOMPARE(CleanerService::trashSources().size(), size_t(1));
    }

    // A missing folder and an existing empty one end alike: no item at all, rather than an item
    // with no targets.
    void emptyOrMissingUserTrashGivesNothing()
    {
        TemporaryHome home;
        setVolumes(home, {});
        QVERIFY(CleanerService::trashItems().empty());
        home.makeFolder(".Trash");
        QVERIFY(CleanerService::trashItems().empty());
    }

    // Four files lie under three top entries, so the item has three targets but counts four files.
    void userTrashWithEntries()
    {
        TemporaryHome home;
        setVolumes(home, {});
        const auto file = home.writeFile(".Trash/report.pdf", QByteArray(5000, 'r'));
        home.writeFile(".Trash/.hidden", "h");
        home.writeFile(".Trash/Old Project/a.txt", "a");
        home.writeFile(".Trash/Old Project/sub/b.txt", "b");

        const auto items = CleanerService::trashItems();
        QCOMPARE(items.size(), size_t(1));
        const auto& item = items.front();
        QCOMPARE(item.module, CleanerModule::trash);
        QCOMPARE(item.title, QStringLiteral("用户废纸篓"));
        QCOMPARE(item.description, QStringLiteral("~/.Trash 中的文件，清理后会永久移除"));
        QCOMPARE(item.symbol, QStringLiteral("trash"));
        QCOMPARE(item.tint, Tint::red);
        QCOMPARE(item.risk, CleanupRisk::safe);
        QVERIFY(item.isCleanable);
        QVERIFY(item.isSelected);
        QCOMPARE(item.targets.size(), size_t(3));
        // The order of the targets is not checked here, so the names are collected and sorted
        // before the comparison.
        QStringList names;
        QCOMPARE(item.targets.flags(), std::vector<bool>(3, true));
        for (const auto& target : item.targets) {
            names << target.name;
            QCOMPARE(target.location, QStringLiteral("~/.Trash"));
            // Cleaning acts only on the object the scan saw.
            QVERIFY(target.identity);
            QVERIFY(identical(*target.identity, platform::entryStatus(target.url.path())->identity()));
        }
        // The sort is case-sensitive, which puts the dot first, then the capital O, then the small
        // r.
        names.sort();
        QCOMPARE(names, (QStringList{".hidden", "Old Project", "report.pdf"}));
        // The folder in the trash is measured in full, not cut off as a trash path.
        QCOMPARE(item.files, int64_t(4));
        // Only a lower bound: the three small files may take up blocks too.
        QVERIFY(item.bytes >= allocatedBytes(file));
    }

    // The number of files decides whether there is an item, not the bytes: two empty files give an
    // item of 0 bytes, while empty folders, nested or not, give none.
    void finalFilter_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("expectedFiles"); // -1: no item
        QTest::newRow("only empty files") << QStringList{"a", "b"} << QStringList{} << 2;
        QTest::newRow("only empty folders") << QStringList{} << QStringList{"x", "y/z"} << -1;
        QTest::newRow("empty file in a folder") << QStringList{"x/a"} << QStringList{} << 1;
    }

    void finalFilter()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(int, expectedFiles);
        TemporaryHome home;
        setVolumes(home, {});
        home.makeFolder(".Trash");
        for (const auto& name : files)
            home.writeFile(fs::path(".Trash") / name.toStdString(), QByteArray());
        for (const auto& name : folders)
            home.makeFolder(fs::path(".Trash") / name.toStdString());
        const auto items = CleanerService::trashItems();
        // The row without an item has to end here, since front() needs a non-empty result.
        if (expectedFiles < 0) {
            QVERIFY(items.empty());
            return;
        }
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items.front().files, int64_t(expectedFiles));
        QCOMPARE(items.front().bytes, int64_t(0));
    }

    // The Trash reads its entries in one walk; its item is the one the item builder makes from the
    // folder's listing, target by target.
    void entriesEqualTheItemBuiltFromTheListing()
    {
        TemporaryHome home;
        home.writeFile(".Trash/file.txt", "file");
        home.writeFile(".Trash/.hidden", "hidden file");
        home.writeFile(".Trash/Photo.JPG", QByteArray(5000, 'p'));
        // Whatever the measuring does with the hidden folder, node_modules and the inner .Trash,
        // the scan and the builder must do alike. The test names no sum of its own.
        home.writeFile(".Trash/folder/a", QByteArray(9000, 'a'));
        home.writeFile(".Trash/folder/.hidden/b", "skipped");
        home.writeFile(".Trash/folder/node_modules/c", "skipped");
        home.writeFile(".Trash/folder/inner/.Trash/d", "measured in full");
        home.makeFolder(".Trash/empty folder");
        home.makeFolder(".Trash/Tool.app/Contents");
        home.makeSymlink(".Trash/link", home / ".Trash/file.txt");
        home.makeSymlink(".Trash/dangling", home / "nowhere");
        home.writeFile(".Trash/" + std::string(200, 'n'), "long name");

        const auto items = CleanerService::trashItems();
        QCOMPARE(items.size(), size_t(1));
        // Nine names stand in the Trash: five files, counting the hidden and the long-named one as
        // well as the valid link, three folders and the dangling link. Without the last, eight
        // remain.
        QCOMPARE(items[0].targets.size(), size_t(8)); // the dangling link is no entry
        compareWithTheListingsItem(home, items[0]);
    }

    // A listing long enough to be shared out over the walk's threads, folders among its entries: its
    // targets still come in listing order, each folder with its own sums.
    void aLongListingKeepsItsOrder()
    {
        TemporaryHome home;
        setVolumes(home, {});
        for (int i = 0; i < 6000; ++i) {
            const std::string name = ".Trash/entry" + std::to_string(i);
            // Entries 7, 507 and so on to 5507 become 12 folders, and entries 3, 1003 and so on to
            // 5003 become 6 dangling links. The links give no target, so 6000 - 6 = 5994 are
            // expected.
            if (i % 500 == 7) {
                home.writeFile(name + "/a", QByteArray(i, 'a'));
                home.writeFile(name + "/b", "b");
            } else if (i % 1000 == 3) {
                home.makeSymlink(name, home / "nowhere");
            } else {
                // Full and empty files alternate, so a target that got its neighbour's sums would
                // often show up in the comparison.
                home.writeFile(name, QByteArray(i % 3 == 0 ? 5000 : 0, 'f'));
            }
        }
        const auto items = CleanerService::trashItems();
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items[0].targets.size(), size_t(5994));
        compareWithTheListingsItem(home, items[0]);
    }

    void unreadableTrashIsAccessLimited()
    {
        TemporaryHome home;
        setVolumes(home, {});
        const auto trash = home.writeFile(".Trash/secret.txt").parent_path();
        // Only the answer for this one folder changes, not its permissions, so the test works for
        // root as well.
        home.services().isReadable = [trash](const fs::path& path) { return path != trash; };

        const auto items = CleanerService::trashItems();
        QCOMPARE(items.size(), size_t(1));
        const auto& item = items.front();
        QCOMPARE(item.title, QStringLiteral("用户废纸篓访问受限"));
        QCOMPARE(item.description,
                 QStringLiteral("无法读取 %1。开启完全磁盘访问后可扫描废纸篓内容。").arg(text(trash)));
        QCOMPARE(item.bytes, int64_t(0));
        QCOMPARE(item.files, int64_t(0));
        QCOMPARE(item.symbol, QStringLiteral("lock.trianglebadge.exclamationmark"));
        QCOMPARE(item.tint, Tint::orange);
        QCOMPARE(item.risk, CleanupRisk::previewOnly);
        QVERIFY(!item.isCleanable);
        QVERIFY(!item.isSelected);
        QVERIFY(!item.appInfo);
        // The one target stands for the locked folder itself. It is neither ticked nor cleanable,
        // so the item only informs.
        QCOMPARE(item.targets.size(), size_t(1));
        const auto& lock = item.targets.front();
        QCOMPARE(lock.url, trash);
        QCOMPARE(lock.name, QStringLiteral(".Trash"));
        QCOMPARE(lock.location, text(home.path()));
        QCOMPARE(lock.modified, QStringLiteral("访问受限"));
        QVERIFY(!lock.modifiedAt);
        QCOMPARE(lock.symbol, QStringLiteral("lock"));
        QVERIFY(!item.targets.isSelected(0));

        // The texts are chosen while scanning: the same setup scanned again gives an English
        // title.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanerService::trashItems().front().title, QStringLiteral("User Trash access limited"));
    }

    // If the link were followed, the thesis in Documents would be offered for cleaning. The link
    // therefore gives no source, not even an access-limited item.
    void linkedUserTrashIsNotATrash()
    {
        TemporaryHome home;
        setVolumes(home, {});
        home.writeFile("Documents/thesis.tex", QByteArray(3000, 't'));
        home.makeSymlink(".Trash", home / "Documents");
        QVERIFY(CleanerService::trashSources().empty());
        QVERIFY(CleanerService::trashItems().empty());
    }

    // Either part below the volume may be the link: first 501 itself, then .Trashes above a real
    // 501. Missing folders and real ones both answer false.
    void linksOnTheWayToAVolumeTrash()
    {
        TemporaryHome home;
        const auto documents = home.writeFile("Documents/thesis.tex").parent_path();
        const auto volume = home.makeFolder("../Volume");

        QVERIFY(!CleanerService::reachedThroughLink(volume, volume / ".Trashes/501")); // missing
        home.makeFolder("../Volume/.Trashes/501");
        QVERIFY(!CleanerService::reachedThroughLink(volume, volume / ".Trashes/501"));

        // The empty folder has to go first, because a link cannot be created where a name is
        // taken.
        fs::remove(volume / ".Trashes/501");
        fs::create_directory_symlink(documents, volume / ".Trashes/501");
        QVERIFY(CleanerService::reachedThroughLink(volume, volume / ".Trashes/501"));

        // remove_all deletes the link itself and does not follow it, so the documents stay.
        fs::remove_all(volume / ".Trashes");
        home.makeFolder("../Elsewhere/501");
        fs::create_directory_symlink(home / "../Elsewhere", volume / ".Trashes");
        QVERIFY(CleanerService::reachedThroughLink(volume, volume / ".Trashes/501"));
    }
};

// Makes a main function with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TrashScannerTest)
#include "TrashScannerTest.moc"
