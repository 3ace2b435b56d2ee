/*
 * Checks where the memory release helper is looked for and which owners and modes let it be
 * accepted. One test compares derived folders with expected paths. Another builds a small install
 * tree as root, changes one thing per data row and compares the lookup's result with that row's
 * verdict. The last puts an executable beside the test program and expects the system lookup to
 * return nothing.
 */
#include "platform/MemoryRelease.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;
const fs::path helperInPrefix = fs::path("libexec/brimlora") / platform::memoryReleaseHelperName;

// Climbs from folder to the root, requiring uid 0 and no write bit for group or others at each
// level: 0755 & 022 is 0, but 0775 & 022 is 020. lstat judges a link itself, not its target. A
// relative path ends in false, once parent_path yields an empty path that lstat rejects.
bool rootOnlyUpToTop(fs::path folder)
{
    for (;; folder = folder.parent_path()) {
        struct stat status
        {
        };
        if (::lstat(folder.c_str(), &status) != 0 || status.st_uid != 0 || (status.st_mode & 022) != 0)
            return false;
        // Tested after the checks so that the root folder is examined too. Its parent_path is
        // itself, so this exit is what ends the climb.
        if (folder == folder.root_path())
            return true;
    }
}

} // namespace

class MemoryReleaseTest : public QObject
{
    Q_OBJECT

private slots:
    void helperFolderFollowsTheProgram_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("helperFolder");
        QTest::newRow("system") << "/usr/bin"
                                << "/usr/libexec/brimlora";
        QTest::newRow("local") << "/usr/local/bin"
                               << "/usr/local/libexec/brimlora";
        QTest::newRow("own prefix") << "/opt/brimlora 2/bin"
                                    << "/opt/brimlora 2/libexec/brimlora";
    }
    void helperFolderFollowsTheProgram()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, helperFolder);
        QCOMPARE(platform::memoryReleaseHelperFolder(programFolder.toStdString()),
                 fs::path(helperFolder.toStdString()));
    }

    // An installed tree below a fresh prefix, root's and 0755 throughout, with one thing changed.
    void onlyARootOnlyHelperIsTrusted_data()
    {
        QTest::addColumn<QString>("changed");  // relative to the prefix; "." is the prefix itself
        QTest::addColumn<int>("mode");         // -1: kept
        QTest::addColumn<bool>("byNobody");    // handed to another account
        QTest::addColumn<QString>("replaced"); // "", "folder", "gone", "link to a user's file"
        QTest::addColumn<bool>("trusted");
        const QString helper = QString::fromStdString(helperInPrefix.native());
        QTest::newRow("installed") << helper << -1 << false << "" << true;
        QTest::newRow("helper writable by the group") << helper << 0775 << false << "" << false;
        QTest::newRow("helper writable by others") << helper << 0757 << false << "" << false;
        QTest::newRow("helper the user owns") << helper << -1 << true << "" << false;
        QTest::newRow("helper not executable") << helper << 0644 << false << "" << false;
        QTest::newRow("helper folder the user owns") << "libexec/brimlora" << -1 << true << "" << false;
        QTest::newRow("parent folder writable by the group") << "libexec" << 0775 << false << "" << false;
        // The sticky bit limits who may delete or rename entries, but others can still create
        // them, so this row expects refusal.
        QTest::newRow("prefix writable by others, sticky") << "." << 01777 << false << "" << false;
        QTest::newRow("a folder in its place") << helper << -1 << false << "folder" << false;
        QTest::newRow("not installed") << helper << -1 << false << "gone" << false;
        QTest::newRow("link to a user's file") << helper << -1 << false << "link to a user's file" << false;
    }
    void onlyARootOnlyHelperIsTrusted()
    {
        QFETCH(QString, changed);
        QFETCH(int, mode);
        QFETCH(bool, byNobody);
        QFETCH(QString, replaced);
        QFETCH(bool, trusted);
        if (::geteuid() != 0)
            QSKIP("root-owned fixtures need root");
        // Below the test program's folder rather than /tmp, whose others-writable mode no helper may sit
        // under.
        QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/prefix-XXXXXX"));
        const fs::path prefix = dir.path().toStdString();
        if (!rootOnlyUpToTop(prefix.parent_path()))
            QSKIP("the test program's folder lies below a folder others can change");
        ::chmod(prefix.c_str(), 0755);
        // Parents come first because create_directory makes a single level. The umask can alter
        // the mode it gives, hence the explicit chmod.
        for (const auto* folder : {"bin", "libexec", "libexec/brimlora"}) {
            fs::create_directory(prefix / folder);
            ::chmod((prefix / folder).c_str(), 0755);
        }
        const fs::path helper = prefix / helperInPrefix;
        std::ofstream(helper) << "#!/bin/true\n";
        ::chmod(helper.c_str(), 0755);

        // Normalising drops the "." of the row that changes the prefix itself.
        const fs::path target = (prefix / changed.toStdString()).lexically_normal();
        if (mode >= 0)
            QCOMPARE(::chmod(target.c_str(), mode_t(mode)), 0);
        if (byNobody)
            QCOMPARE(::chown(target.c_str(), nobody, nobody), 0);
        if (!replaced.isEmpty()) {
            // The helper has to go before a folder or link can take its name. "gone" matches
            // neither branch below, so nothing replaces it.
            fs::remove(target);
            if (replaced == QLatin1String("folder")) {
                fs::create_directory(target);
            } else if (replaced == QLatin1String("link to a user's file")) {
                const fs::path own = prefix / "own-file";
                // The file is executable and the link to it belongs to root, so only the owner of
                // the link's target differs from an accepted helper.
                std::ofstream(own) << "#!/bin/true\n";
                ::chmod(own.c_str(), 0755);
                QCOMPARE(::chown(own.c_str(), nobody, nobody), 0);
                fs::create_symlink(own, target);
            }
        }

        const auto found =
            platform::trustedMemoryReleaseHelper(platform::memoryReleaseHelperFolder(prefix / "bin"));
        if (trusted) {
            // QVERIFY returns from the test on failure, so an empty result is not dereferenced
            // below.
            QVERIFY(found);
            QCOMPARE(*found, helper);
        } else {
            QVERIFY(!found);
        }
    }

    void aProgramInItsBuildFolderFindsNoHelperBesideIt()
    {
        const fs::path beside = fs::path(QCoreApplication::applicationDirPath().toStdString()) /
                                platform::memoryReleaseHelperName;
        // Keeps the test from overwriting, and later deleting, a file that was already there.
        QVERIFY(!fs::exists(beside));
        std::ofstream(beside) << "#!/bin/true\n";
        ::chmod(beside.c_str(), 0755);
        const auto found = platform::systemMemoryReleaseHelper();
        // Removed before the check, since a failing QVERIFY returns at once and the leftover file
        // would fail the next run.
        fs::remove(beside);
        QVERIFY(!found);
    }
};

QTEST_GUILESS_MAIN(MemoryReleaseTest)
#include "MemoryReleaseTest.moc"
