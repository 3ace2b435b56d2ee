/*
 * Checks how the engine measures paths, which entries it leaves out, and how measurements become
 * cleanup targets and items with names, symbols, locations and dates. Most tests build a real tree
 * under a TemporaryHome, call the engine on it, and compare the result with allocatedBytes() of
 * the files that should count. Where a function has a partner ending in _data, the partner fills
 * the rows and the function runs once per row, with a fresh home if it uses one. Clock and home
 * folder are replaced through home.services(), the language through LanguageScope, before the call
 * that depends on them.
 */
#include "engine/Measuring.h"

#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "platform/Cancellation.h"
#include "platform/DirectoryWalker.h"
#include "support/IdentityFixtures.h"
#include "support/OtherUser.h"
#include "support/TemporaryHome.h"
#include "support/WalkFixtures.h"

#include <QtTest>

using namespace CleanerService;

namespace {
// Each fixture builds a tree under the home and names the files that must be counted.
using Fixture = std::function<std::vector<std::filesystem::path>(const TemporaryHome&)>;

// Switches the language for one block and puts the previous one back in the destructor. A failing
// QCOMPARE returns from the test function at once, so a restoring call at the end of a test would
// be skipped and the next test would run in the wrong language.
struct LanguageScope
{
    // The initializer list runs before the body, so saved already holds the old language when
    // setCurrent() replaces it.
    explicit LanguageScope(AppLanguage language) : saved(L::current()) { L::setCurrent(language); }
    ~LanguageScope() { L::setCurrent(saved); }
    AppLanguage saved;
};
} // namespace
// Test columns hold their values through Qt's metatype system, which knows nothing of this
// std::function until it is declared. The macro specializes a Qt template, so it stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Fixture)

class MeasuringTest : public QObject
{
    Q_OBJECT

private slots:
    // A row gives the path to measure, relative to the home, and a fixture whose returned files
    // alone must make up the result. Files that a fixture writes without returning them are the
    // ones to be left out, so counting one by mistake shows as a surplus in the file count.
    void measures_data()
    {
        QTest::addColumn<QString>("measured");
        QTest::addColumn<Fixture>("fixture");

        QTest::newRow("missing path")
            << "nothing"
            << Fixture([](const TemporaryHome&) { return std::vector<std::filesystem::path>{}; });
        QTest::newRow("regular file") << "file" << Fixture([](const TemporaryHome& h) {
            return std::vector{h.writeFile("file", QByteArray(10000, 'f'))};
        });
        QTest::newRow("empty folder") << "empty" << Fixture([](const TemporaryHome& h) {
            h.makeFolder("empty");
            return std::vector<std::filesystem::path>{};
        });
        // The 5000-byte target lies beside the link, not below the measured path. Following the
        // link would give one file; a link counts as no file and no bytes, whether it leads to a
        // file, to nothing or to a folder.
        QTest::newRow("intact link") << "link" << Fixture([](const TemporaryHome& h) {
            h.makeSymlink("link", h.writeFile("target", QByteArray(5000, 't')));
            return std::vector<std::filesystem::path>{};
        });
        QTest::newRow("dangling link") << "link" << Fixture([](const TemporaryHome& h) {
            h.makeSymlink("link", h / "gone");
            return std::vector<std::filesystem::path>{};
        });
        QTest::newRow("link to folder") << "link" << Fixture([](const TemporaryHome& h) {
            h.writeFile("real/file");
            h.makeSymlink("link", h / "real");
            return std::vector<std::filesystem::path>{};
        });
        // Two files of the project count: plain.txt and node_modules.txt. The hidden file, the
        // hidden folder, node_modules and .git are left out, and the text file shows that the
        // folder name must match in full, not as a prefix.
        QTest::newRow("plain, hidden and dependency folders")
            << "project" << Fixture([](const TemporaryHome& h) {
                   h.writeFile("project/.hidden", QByteArray(5000, 'h'));
                   h.writeFile("project/.cache/inside");
                   h.writeFile("project/node_modules/lib/index.js");
                   h.writeFile("project/.git/HEAD");
                   h.writeFile("project/src/node_modules.txt");
                   // The link is made before plain.txt exists, which a symbolic link allows. If it
                   // were followed, plain.txt would count twice.
                   h.makeSymlink("project/link", h / "project/plain.txt");
                   return std::vector{h.writeFile("project/plain.txt", QByteArray(7000, 'p')),
                                      h / "project/src/node_modules.txt"};
               });
        QTest::newRow("application bundle is entered") << "Tool.app" << Fixture([](const TemporaryHome& h) {
            return std::vector{h.writeFile("Tool.app/Contents/MacOS/tool", QByteArray(20000, 'b')),
                               h.writeFile("Tool.app/Contents/Info.plist")};
        });
        // The measurement starts inside the trash here, so the rule that cuts a trash out of a
        // larger tree does not apply: both files count, the one in the subfolder too. The next row
        // shows the opposite case, where only the file outside both trash folders remains.
        QTest::newRow("folder inside the trash in full")
            << ".Trash/old" << Fixture([](const TemporaryHome& h) {
                   return std::vector{h.writeFile(".Trash/old/a"), h.writeFile(".Trash/old/deeper/b")};
               });
        QTest::newRow("trash inside a measured tree") << "disk" << Fixture([](const TemporaryHome& h) {
            h.writeFile("disk/.Trashes/501/thrown");
            h.writeFile("disk/.Trash/thrown");
            return std::vector{h.writeFile("disk/kept")};
        });
        // Both cloud folders lie inside the measured Library and are cut off with all they hold,
        // so the preferences file is the whole result.
        QTest::newRow("cloud folders cut off") << "Library" << Fixture([](const TemporaryHome& h) {
            h.writeFile("Library/Mobile Documents/com~app/doc");
            h.writeFile("Library/CloudStorage/Drive/doc");
            return std::vector{h.writeFile("Library/Preferences/p.plist")};
        });
        // Unlike the trash, a cloud folder stays closed even when the measurement starts below it:
        // doc exists, yet the result is zero files and zero bytes.
        QTest::newRow("measured path below a cloud folder")
            << "Library/Mobile Documents/app" << Fixture([](const TemporaryHome& h) {
                   h.writeFile("Library/Mobile Documents/app/doc");
                   return std::vector<std::filesystem::path>{};
               });
    }
    // Builds the row's tree, measures one path in it and compares both figures. A fixture that
    // returns no files makes both expected values zero, which is also what a missing path must
    // give, without an error.
    void measures()
    {
        QFETCH(QString, measured);
        QFETCH(Fixture, fixture);
        TemporaryHome home;
        const auto counted = fixture(home);
        // The expected bytes are asked from the file system for each file instead of using the
        // lengths written, because the space that 10000 bytes occupy depends on the block size of
        // the volume the test runs on.
        int64_t bytes = 0;
        for (const auto& file : counted)
            bytes += allocatedBytes(file);

        const PathStats result = stats(home / measured.toStdString());
        QCOMPARE(result.files, int64_t(counted.size()));
        QCOMPARE(result.bytes, bytes);
    }

    // The sparse file has a logical length of 64 MiB, or 67108864 bytes, but hardly any blocks
    // behind it. The comparison with allocatedBytes() would also pass if both sides reported the
    // logical length; the last check rules that out.
    void allocatedNotLogicalSize()
    {
        TemporaryHome home;
        const auto sparse = home.writeSparseFile("sparse", 64 * 1024 * 1024);
        const PathStats result = stats(sparse);
        QCOMPARE(result.files, int64_t(1));
        QCOMPARE(result.bytes, allocatedBytes(sparse));
        QVERIFY(result.bytes < 64 * 1024 * 1024);
    }

    // The stop request is looked at when entries 100, 200 and so on are reached, before that entry
    // is counted. A request made in advance therefore leaves 99 files, one made at entry 150 is
    // noticed at 200 and leaves 199, and one made at 201 comes after the last poll, since the
    // folder has 250 entries, so all of them count.
    void cancellationStopsAtEveryHundredthEntry_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<int>("expectedFiles");
        QTest::newRow("before the walk: 100th entry") << 0 << 99;
        QTest::newRow("during the walk: 200th entry") << 150 << 199;
        QTest::newRow("after the last poll") << 201 << 250;
    }
    void cancellationStopsAtEveryHundredthEntry()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, expectedFiles);
        TemporaryHome home;
        // All 250 files hold the same single byte and so occupy the same space. A folder is listed
        // in no fixed order, and equal sizes let the expected bytes be computed as a product,
        // whichever files were reached before the stop.
        for (int i = 0; i < 250; ++i)
            home.writeFile("flat/" + std::to_string(i), "1");
        const int64_t each = allocatedBytes(home / "flat/0");

        std::stop_source source;
        if (cancelAt == 0)
            source.request_stop();
        // The walk gets no token as an argument; it finds the one this scope puts in effect. The
        // scope lives to the end of the function, so the stats() call further down is cancelled by
        // it as well.
        platform::CancellationScope scope(source.get_token());
        // The probe is called from inside the walk with the number of the entry, which makes the
        // moment of the request exact. A timer or a second thread would hit a different entry on
        // each run.
        const PathStats result = detail::statsProbed(home / "flat", [&](int64_t entry) {
            if (entry == cancelAt)
                source.request_stop();
        });
        QCOMPARE(result.files, int64_t(expectedFiles));
        QCOMPARE(result.bytes, each * expectedFiles);
        // The pool is tested just for the request made in advance, because stats() takes no probe
        // that could ask for the stop at a known entry.
        if (cancelAt == 0) {
            // On the whole pool too: one thread lists the root, and stops at its hundredth entry.
            const PathStats parallel = stats(home / "flat");
            QCOMPARE(parallel.files, int64_t(expectedFiles));
            QCOMPARE(parallel.bytes, each * expectedFiles);
        }
    }

    // The rows come from walkFixtureNames(), so a fixture added to that list is measured here
    // without a change to this test.
    void everyThreadCountMeasuresAlike_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const QString& name : walkFixtureNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    // Measures the same tree with one thread, with the pool, and as part of a list of paths, and
    // requires equal figures from all three ways.
    void everyThreadCountMeasuresAlike()
    {
        QFETCH(QString, fixture);
        TemporaryHome home;
        const auto root = buildWalkFixture(fixture, home, "tree");
        // The lambda answers with a bool instead of using QCOMPARE, which would return from the
        // lambda and not from the test. The plain result can also be handed out of
        // runWithoutRoot() as an exit value.
        const auto compare = [&] {
            // A probe makes the one-thread walk; stats() alone takes the whole pool.
            const PathStats sequential = detail::statsProbed(root, [](int64_t) {});
            const PathStats parallel = stats(root);
            // The list holds the root twice, a missing path between them, and entries that lie
            // inside the root. There must be one result per path, in the order of the list, and
            // repeated or nested paths must keep their full figures instead of being counted once.
            std::vector<std::filesystem::path> several{root, home / "missing", root};
            for (const auto& entry : detail::visibleEntries(root))
                several.push_back(entry);
            const auto together = stats(several);
            // Demanding at least one file keeps the test from passing when all ways agree on
            // nothing. The size check comes before the loop because together is indexed with the
            // positions of several.
            bool alike = sequential.files > 0 && parallel.bytes == sequential.bytes &&
                         parallel.files == sequential.files && together.size() == several.size();
            for (size_t i = 0; alike && i < several.size(); ++i) {
                const PathStats alone = detail::statsProbed(several[i], [](int64_t) {});
                alike = together[i].bytes == alone.bytes && together[i].files == alone.files;
            }
            return alike;
        };
        // Root may read folders whatever their permission bits say, so for this fixture the
        // comparison runs without root rights; otherwise the locked parts would be readable and
        // the case would test nothing.
        if (fixture == "unreadable") {
            const int outcome = runWithoutRoot([&] { return compare() ? 0 : 1; });
            // Unlocking comes before QCOMPARE, which leaves the function when it fails. In the
            // other order a failure would leave the locked tree behind for the temporary home to
            // remove.
            unlockWalkFixture(root);
            QCOMPARE(outcome, 0);
            return;
        }
        QVERIFY(compare());
    }

    // The test creates none of these paths, so the decision rests on their text alone. Folder
    // names must match exactly, including case, while a trailing separator makes no difference.
    void skipTest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("node_modules") << "/p/node_modules" << true;
        QTest::newRow(".git") << "/p/.git" << true;
        QTest::newRow("trailing separator") << "/p/node_modules/" << true;
        QTest::newRow("case matters") << "/p/Node_Modules" << false;
        QTest::newRow("name only as prefix") << "/p/node_modules_old" << false;
        // The two cloud rows with this folder mark the border: what lies below it is skipped, but
        // the folder itself is not.
        QTest::newRow("below mobile documents") << "/h/Library/Mobile Documents/x" << true;
        QTest::newRow("mobile documents itself") << "/h/Library/Mobile Documents" << false;
        QTest::newRow("below cloud storage") << "/h/Library/CloudStorage/d/f" << true;
        QTest::newRow("in the trash") << "/h/.Trash/f" << true;
        QTest::newRow("in a volume trash") << "/v/.Trashes/501/f" << true;
        // Once the dots are resolved, this path reads /h/.Trash/f. Looking at the raw parts is not
        // enough in general, because a part followed by .. is no longer on the path.
        QTest::newRow("standardized first") << "/h/x/../.Trash/./f" << true;
        QTest::newRow("plain") << "/h/Documents/f" << false;
    }
    void skipTest()
    {
        QFETCH(QString, path);
        QFETCH(bool, skipped);
        QCOMPARE(shouldSkipDuringDeepScan(path.toStdString()), skipped);
    }

    // An item is preselected when it is cleanable, selection was asked for and the risk is not
    // cautious; the rows switch off one condition at a time. Risks travel as int, which the test
    // columns can hold without a metatype for the enum.
    void categoryItemBuilding_data()
    {
        QTest::addColumn<bool>("cleanable");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("risk");
        QTest::addColumn<bool>("itemSelected");
        QTest::addColumn<int>("expectedRisk");
        QTest::newRow("safe, selected")
            << true << true << int(CleanupRisk::safe) << true << int(CleanupRisk::safe);
        QTest::newRow("cautious never preselected")
            << true << true << int(CleanupRisk::cautious) << false << int(CleanupRisk::cautious);
        QTest::newRow("not asked to select")
            << true << false << int(CleanupRisk::safe) << false << int(CleanupRisk::safe);
        // The risk passed in is safe, but what cannot be cleaned is reported as previewOnly, so
        // the risk of an item is not always the one the caller gave.
        QTest::newRow("not cleanable reads preview only")
            << false << true << int(CleanupRisk::safe) << false << int(CleanupRisk::previewOnly);
    }
    void categoryItemBuilding()
    {
        QFETCH(bool, cleanable);
        QFETCH(bool, selected);
        QFETCH(int, risk);
        QFETCH(bool, itemSelected);
        QFETCH(int, expectedRisk);
        TemporaryHome home;
        const auto b = home.writeFile("Caches/b", QByteArray(6000, 'b'));
        const auto a = home.writeFile("Caches/a/inner");
        // The missing root in the middle is dropped without a placeholder, and the other two keep
        // the order given, b before a, instead of being sorted. Root a is a folder with one file,
        // so the two targets together hold two files.
        const auto item =
            categoryItem(CleanerModule::systemJunk, "T", "D",
                         {home / "Caches/b", home / "Caches/missing", home / "Caches/a"}, "sym", Tint::teal,
                         CleanupRisk(risk), {.cleanable = cleanable, .selected = selected});
        QCOMPARE(item.targets.size(), size_t(2));
        QCOMPARE(item.targets[0].url, home / "Caches/b");
        QCOMPARE(item.targets[1].url, home / "Caches/a");
        QCOMPARE(item.bytes, allocatedBytes(a) + allocatedBytes(b));
        QCOMPARE(item.files, int64_t(2));
        QCOMPARE(item.description, QString("D"));
        QCOMPARE(item.isCleanable, cleanable);
        QCOMPARE(item.isSelected, itemSelected);
        QCOMPARE(int(item.risk), expectedRisk);
        // The item's selection is passed on to its targets: both flags equal isSelected of the
        // item.
        QCOMPARE(item.targets.flags(), std::vector<bool>(2, itemSelected));
        QVERIFY(!item.appInfo);
        QCOMPARE(item.module, CleanerModule::systemJunk);
        QCOMPARE(item.tint, Tint::teal);
    }

    // Being left without targets does not itself change the risk: a cleanable item stays cautious,
    // and one that is not cleanable reads previewOnly as it would with targets.
    void categoryItemWithoutRoots_data()
    {
        QTest::addColumn<bool>("cleanable");
        QTest::addColumn<int>("expectedRisk");
        QTest::newRow("cleanable keeps its risk") << true << int(CleanupRisk::cautious);
        QTest::newRow("not cleanable") << false << int(CleanupRisk::previewOnly);
    }
    void categoryItemWithoutRoots()
    {
        QFETCH(bool, cleanable);
        QFETCH(int, expectedRisk);
        TemporaryHome home;
        // The note added to the description is translated, so the language is fixed before the
        // item is built.
        LanguageScope english(AppLanguage::english);
        // The single root does not exist. Although both options may ask for it, an item with
        // nothing in it is neither cleanable nor selected, and its description says that no items
        // were found.
        const auto item =
            categoryItem(CleanerModule::systemJunk, "T", "Desc", {home / "none"}, "s", Tint::red,
                         CleanupRisk::cautious, {.cleanable = cleanable, .selected = true});
        QVERIFY(item.targets.empty());
        QCOMPARE(item.bytes, int64_t(0));
        QCOMPARE(item.files, int64_t(0));
        QCOMPARE(item.description, QString("Desc; no items found"));
        QVERIFY(!item.isCleanable);
        QVERIFY(!item.isSelected);
        QCOMPARE(int(item.risk), expectedRisk);
    }

    void nestedRootsCountOnce()
    {
        TemporaryHome home;
        const auto one = home.writeFile("Logs/DiagnosticReports/one.ips", QByteArray(10000, '1'));
        const auto two = home.writeFile("Logs/DiagnosticReports/two.ips", QByteArray(10000, '2'));
        // The roots are a folder, two files inside it, and the same folder with a trailing
        // separator. They collapse into one target, so the item holds two files; adding up the
        // roots separately would count each report three times.
        const auto item =
            categoryItem(CleanerModule::systemJunk, "T", "D",
                         {home / "Logs/DiagnosticReports", one, two, home / "Logs/DiagnosticReports/"}, "s",
                         Tint::orange, CleanupRisk::safe, {.cleanable = true, .selected = true});
        QCOMPARE(item.targets.size(), size_t(1));
        QCOMPARE(item.targets[0].url, home / "Logs/DiagnosticReports");
        QCOMPARE(item.files, int64_t(2));
        QCOMPARE(item.bytes, allocatedBytes(one) + allocatedBytes(two));

        // A sibling whose name merely extends another root's name is not inside it.
        home.writeFile("Logs/Diagnostic");
        home.writeFile("Logs/DiagnosticX");
        const auto siblings = categoryItem(
            CleanerModule::systemJunk, "T", "D", {home / "Logs/Diagnostic", home / "Logs/DiagnosticX"}, "s",
            Tint::orange, CleanupRisk::safe, {.cleanable = true, .selected = true});
        QCOMPARE(siblings.targets.size(), size_t(2));
    }

    void targetFields()
    {
        TemporaryHome home;
        const auto file = home.writeFile("Downloads/Setup.DMG", QByteArray(4000, 'd'));
        TemporaryHome::setAgeInDays(file, 3);
        // The clock is frozen by capturing this value, so the age of three days does not depend on
        // how long the test takes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        home.services().now = [now] { return now; };
        LanguageScope english(AppLanguage::english);

        // Without given figures target() measures the path itself. The upper-case DMG ending still
        // yields the disc symbol, and the location is the parent folder with the home written as a
        // tilde.
        const auto measured = target(file, std::nullopt);
        QCOMPARE(measured.url, file);
        QCOMPARE(measured.name, QString("Setup.DMG"));
        QCOMPARE(measured.location, QString("~/Downloads"));
        QCOMPARE(measured.bytes, allocatedBytes(file));
        QCOMPARE(measured.files, int64_t(1));
        QCOMPARE(measured.symbol, QString("opticaldiscdrive"));
        QVERIFY(measured.modifiedAt);
        QCOMPARE(measured.modified, QString("3 days ago"));

        // Figures that are handed in are taken as they are: 42 bytes in 7 files could not come
        // from measuring this one file. The ids differ although the path is the same, so an id
        // marks a target made, not a path.
        const auto given = target(file, PathStats{42, 7});
        QCOMPARE(given.bytes, int64_t(42));
        QCOMPARE(given.files, int64_t(7));
        QVERIFY(given.id != measured.id);

        const auto missing = target(home / "gone", std::nullopt);
        QCOMPARE(missing.modified, QString("Unknown"));
        QCOMPARE(missing.bytes, int64_t(0));
        // A root path has no last component, and its filename is empty in std::filesystem, so the
        // name falls back to the path itself.
        QCOMPARE(target("/", PathStats{}).name, QString("/"));
    }

    // A target lies in its real folder, whatever links led to it, and keeps what the scan saw there;
    // a target that is itself a link stays the link.
    void targetsLieInRealFoldersWithTheirIdentity()
    {
        TemporaryHome home;
        const auto file = home.writeFile("Elsewhere/Caches/app/cache.db");
        const auto link = home.makeSymlink("Elsewhere/Caches/link", home / "Documents");
        home.makeSymlink("Library/Caches", home / "Elsewhere/Caches");

        // Library/Caches leads to Elsewhere/Caches, so the path asked for and the expected one
        // differ in spelling. The link in the middle of the path is resolved, and the identity
        // must equal one read freshly from the real folder.
        const auto viaLink = target(home / "Library/Caches/app", std::nullopt);
        QCOMPARE(viaLink.url, file.parent_path());
        QCOMPARE(viaLink.files, int64_t(1));
        QVERIFY(viaLink.identity);
        QVERIFY(identical(*viaLink.identity, platform::entryStatus(file.parent_path())->identity()));
        QCOMPARE(viaLink.identity->type, platform::EntryType::directory);

        // Here the last component is a link too. The folders above it are resolved, but it is not:
        // the url names the link, and the identity type symlink shows that the status was read
        // from the link and not from its destination.
        const auto linkItself = target(home / "Library/Caches/link", std::nullopt);
        QCOMPARE(linkItself.url, link);
        QCOMPARE(linkItself.identity->type, platform::EntryType::symlink);

        const auto item =
            categoryItem(CleanerModule::systemJunk, "t", "d", {home / "Library/Caches/app"}, "s", Tint::blue,
                         CleanupRisk::safe, {.cleanable = true, .selected = true});
        QCOMPARE(item.targets.size(), size_t(1));
        QCOMPARE(item.targets.front().url, file.parent_path());
        QVERIFY(!target(home / "missing", std::nullopt).identity);
    }

    // Roots of one folder are read together through that folder; each target must still be the one
    // target() makes for the root on its own, identity included, whatever the root is.
    void itemTargetsEqualSingleTargets()
    {
        TemporaryHome home;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        home.services().now = [now] { return now; };
        const auto old = home.writeFile("Bin/old.zip", QByteArray(6000, 'z'));
        TemporaryHome::setAgeInDays(old, 40);
        home.writeFile("Bin/folder/inner.bin", QByteArray(9000, 'i'));
        home.writeFile("Bin/Photo.JPG");
        home.makeSymlink("Bin/to-file", old);
        home.makeSymlink("Bin/to-folder", home / "Bin/folder");
        home.makeSymlink("Bin/dangling", home / "gone");
        home.makeSymlink("Linked", home / "Bin");
        // Eight of the roots go through Linked or lie in Bin, which are the same folder, and the
        // last does not exist. The inner file is given by its real path while its folder comes
        // through the link, so nesting can be recognized only after the links are resolved.
        const std::vector<std::filesystem::path> roots{
            home / "Linked/old.zip",       home / "Linked/folder",    home / "Linked/Photo.JPG",
            home / "Linked/to-file",       home / "Linked/to-folder", home / "Linked/dangling",
            home / "Bin/folder/inner.bin", home / "Linked/old.zip",   home / "missing"};

        const auto item = categoryItem(CleanerModule::trash, "t", "d", roots, "s", Tint::red,
                                       CleanupRisk::safe, {.cleanable = true, .selected = true});
        // The dangling link and the missing path do not exist; the file inside a root and the repeated
        // root are counted with the first.
        const std::vector<std::filesystem::path> kept(roots.begin(), roots.begin() + 5);
        QCOMPARE(item.targets.size(), kept.size());
        int64_t bytes = 0;
        // Builds each kept root again with target() and compares field by field. The id is left
        // out of the comparison because it differs for each target made.
        for (size_t i = 0; i < kept.size(); ++i) {
            const auto expected = target(kept[i], std::nullopt);
            const auto& made = item.targets[i];
            QCOMPARE(made.url, expected.url);
            QCOMPARE(made.url.parent_path(), home / "Bin");
            QVERIFY(made.identity);
            QVERIFY(identical(*made.identity, *expected.identity));
            // Reading the status once more from the resulting path guards against both ways
            // agreeing on the same wrong identity.
            QVERIFY(identical(*made.identity, platform::entryStatus(made.url.path())->identity()));
            QCOMPARE(made.name, expected.name);
            QCOMPARE(made.location, expected.location);
            QCOMPARE(made.bytes, expected.bytes);
            QCOMPARE(made.files, expected.files);
            QCOMPARE(made.modified, expected.modified);
            QCOMPARE(made.modifiedAt, expected.modifiedAt);
            QCOMPARE(made.symbol, expected.symbol);
            QVERIFY(item.targets.isSelected(i));
            bytes += made.bytes;
        }
        // Position 3 is the link to a file, which must still be a link, and position 1 is the
        // folder, whose one inner file is counted in it and not as a target of its own.
        QCOMPARE(item.targets[3].identity->type, platform::EntryType::symlink);
        QCOMPARE(item.targets[1].files, int64_t(1));
        QCOMPARE(item.bytes, bytes);
    }

    // Values that begin with @ are keywords for layouts that displayPaths() builds, since their
    // real paths depend on where the temporary home lies.
    void displayPaths_data()
    {
        QTest::addColumn<QString>("relative"); // "" is the home itself; "/..." is absolute
        QTest::addColumn<QString>("shown");
        QTest::newRow("home") << ""
                              << "~";
        QTest::newRow("caches") << "Library/Caches"
                                << "~/Library/Caches";
        QTest::newRow("unstandardized") << "Library/./x/../Caches/"
                                        << "~/Library/Caches";
        QTest::newRow("applications") << "/Applications"
                                      << "/Applications";
        QTest::newRow("sibling extending the home's name") << "@sibling"
                                                           << "@sibling";
        // Targets lie in real folders; a home reached through a link is still written "~".
        QTest::newRow("real folder of a linked home") << "@linked"
                                                      << "~/Library/Caches";
        // What lies in a linked standard folder is shown where the user put it, also when the link
        // leads into the home.
        QTest::newRow("linked pictures") << "@pictures"
                                         << "~/Pictures/album";
        QTest::newRow("linked pictures, the folder itself") << "@pictures/"
                                                            << "~/Pictures";
        QTest::newRow("caches linked into the home") << "@caches"
                                                     << "~/Library/Caches/app";
        QTest::newRow("beside a linked folder's target") << "@pictures-sibling"
                                                         << "@sibling";
    }
    void displayPaths()
    {
        QFETCH(QString, relative);
        QFETCH(QString, shown);
        TemporaryHome home;
        std::filesystem::path path;
        if (relative.startsWith('/'))
            path = relative.toStdString();
        else if (relative == "@sibling")
            path = home.path().native() + "-other/Caches";
        else if (relative.startsWith("@pictures")) {
            // The real folder lies beside the home, and Pictures links to it. The third folder
            // ends in -photos-more, so its name begins like the link's destination without being
            // inside it, and its path must be shown unchanged.
            const auto real = home.path().native() + "-photos";
            std::filesystem::create_directories(real + "/album");
            std::filesystem::create_directories(real + "-more");
            home.makeSymlink("Pictures", real);
            path = relative == "@pictures"    ? real + "/album"
                   : relative == "@pictures/" ? real
                                              : real + "-more";
        } else if (relative == "@caches") {
            // Both the link and its destination lie in the home. The destination could be written
            // with a tilde too, but the path through Library/Caches is the one expected.
            home.makeFolder("Dropbox/Caches/app");
            home.makeSymlink("Library/Caches", home / "Dropbox/Caches");
            path = home / "Dropbox/Caches/app";
        } else if (relative == "@linked") {
            const auto link = home.path().parent_path() / "linked-home";
            std::filesystem::create_directory_symlink(home.path(), link);
            // The engine is told that the home is the link, while the path below goes through the
            // real folder. The two share no spelling, so the tilde appears only if the home is
            // resolved before the comparison.
            home.services().homeDirectory = [link] { return link; };
            path = home / "Library/Caches";
        } else
            path = relative.isEmpty() ? home.path() : home / relative.toStdString();
        // The keyword stands for the path itself, whose text is not known when the rows are
        // written.
        const QString expected = shown == "@sibling" ? QString::fromStdString(path.native()) : shown;
        QCOMPARE(displayPath(path), expected);
    }

    // The ending decides first, in any letter case and for folders as well as files. Without a
    // known ending a real folder gets the folder symbol and the rest, missing paths included, get
    // doc.
    void symbols_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("upper-case zip") << "Archive.ZIP"
                                        << "doc.zipper";
        QTest::newRow("application bundle") << "Tool.app"
                                            << "app.dashed";
        QTest::newRow("plain folder") << "Folder"
                                      << "folder";
        QTest::newRow("text file") << "notes.txt"
                                   << "doc";
        QTest::newRow("missing") << "missing"
                                 << "doc";
        QTest::newRow("folder named like an installer") << "Setup.pkg"
                                                        << "shippingbox";
        // No fixture file exists for this row or for the picture and the disc image, so their
        // symbols come from the name alone.
        QTest::newRow("movie") << "clip.m4v"
                               << "film";
        QTest::newRow("picture") << "shot.HEIC"
                                 << "photo";
        QTest::newRow("disc image") << "disk.iso"
                                    << "opticaldiscdrive";
        // The link leads to a real folder but gets doc, so the kind is read from the link and not
        // from where it leads.
        QTest::newRow("link to folder") << "FolderLink"
                                        << "doc";
        // Only the part after the last dot counts, and a leading dot starts no extension.
        QTest::newRow("hidden file named like an archive") << ".zip"
                                                           << "doc";
        QTest::newRow("archive with two extensions") << "backup.mov.zip"
                                                     << "doc.zipper";
        QTest::newRow("trailing dot") << "clip.mov."
                                      << "doc";
        QTest::newRow("two-letter extension") << "bundle.7Z"
                                              << "doc.zipper";
        QTest::newRow("extension extending a listed one") << "shot.jpegs"
                                                          << "doc";
    }
    void symbols()
    {
        QFETCH(QString, relative);
        QFETCH(QString, symbol);
        TemporaryHome home;
        home.writeFile("Archive.ZIP");
        home.makeFolder("Tool.app");
        home.makeFolder("Folder");
        home.makeFolder("Setup.pkg");
        home.writeFile("notes.txt");
        home.writeFile(".zip");
        home.writeFile("backup.mov.zip");
        home.writeFile("clip.mov.");
        home.writeFile("bundle.7Z");
        home.writeFile("shot.jpegs");
        home.makeSymlink("FolderLink", home / "Folder");
        // The qualification is needed because the fetched column is a local variable that is also
        // called symbol and hides the function.
        QCOMPARE(CleanerService::symbol(home / relative.toStdString()), symbol);
    }

    void relativeDates_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<QString>("text");
        const int en = int(AppLanguage::english);
        const int zh = int(AppLanguage::chinese);
        QTest::newRow("seconds") << en << qint64(-30) << "30 sec. ago";
        // The 310 seconds come out as 5 minutes, so the remainder is dropped. In the same way 15
        // days are 2 weeks and 400 days are 1 year.
        QTest::newRow("minutes") << en << qint64(-5 * 60 - 10) << "5 min. ago";
        QTest::newRow("hours") << en << qint64(-2 * 3600) << "2 hr. ago";
        QTest::newRow("days") << en << qint64(-3 * 86400) << "3 days ago";
        QTest::newRow("weeks") << en << qint64(-15 * 86400) << "2 wk. ago";
        QTest::newRow("years") << en << qint64(-400 * 86400) << "1 yr. ago";
        QTest::newRow("future") << en << qint64(2 * 86400 + 60) << "in 2 days";
        QTest::newRow("chinese days") << zh << qint64(-3 * 86400) << "3天前";
        QTest::newRow("chinese hours") << zh << qint64(-2 * 3600) << "2小时前";
    }
    void relativeDates()
    {
        QFETCH(int, language);
        QFETCH(qint64, offsetSeconds);
        QFETCH(QString, text);
        TemporaryHome home;
        // Both ends of the interval derive from this fixed moment, so the real clock has no part
        // in the result.
        const QDateTime now = QDateTime(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);
        home.services().now = [now] { return now; };
        LanguageScope scope{AppLanguage(language)};
        QCOMPARE(relativeDate(now.addSecs(offsetSeconds)), text);
    }

    void relativeDateUnknown()
    {
        LanguageScope chinese(AppLanguage::chinese);
        QCOMPARE(relativeDate(std::nullopt), QString("未知"));
        // The language changes inside the scope without a second guard; the destructor still puts
        // back the language that was in effect before the test.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(relativeDate(std::nullopt), QString("Unknown"));
    }

    void relativeDateMonthsUseTheCalendar()
    {
        TemporaryHome home;
        // The times are noon in the local zone and are then converted, so the day of the month is
        // the same on both sides in whichever zone the test runs.
        const QDateTime now = QDateTime(QDate(2024, 6, 15), QTime(12, 0)).toUTC();
        home.services().now = [now] { return now; };
        LanguageScope english(AppLanguage::english);
        QCOMPARE(relativeDate(QDateTime(QDate(2024, 4, 15), QTime(12, 0)).toUTC()), QString("2 mo. ago"));
        // From 16 May to 15 June is 30 days, one day short of a calendar month, so the text stays
        // with 4 full weeks. From 15 April it is exactly two calendar months.
        QCOMPARE(relativeDate(QDateTime(QDate(2024, 5, 16), QTime(12, 0)).toUTC()), QString("4 wk. ago"));
    }
};

QTEST_GUILESS_MAIN(MeasuringTest)
#include "MeasuringTest.moc"
