/*
 * Exercises moving to the trash and permanent removal on real files below a temporary home that
 * each case creates for itself. The checks look at both sides of an act: the result of the call,
 * and what is left at the source, in the trash and behind links. A result that tests false means
 * success, and movedTo receives the final path, whose name can differ from the source's. Links
 * recur throughout: one named as the target is handled as the link itself, while one standing in
 * for the trash folder or on the way to a target makes the call fail.
 */
#include "platform/Trash.h"

#include "platform/SafetyError.h"
#include "support/TemporaryHome.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A missing or unreadable file gives empty bytes, so a comparison with non-empty text also proves
// that the file is there. Links are followed.
QByteArray contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Looks at the entry without following it, so a link whose destination is gone still counts. Plain
// fs::exists would report such a link as absent.
bool existsAsEntry(const fs::path& path)
{
    return fs::exists(fs::symlink_status(path));
}

dev_t deviceOf(const fs::path& path)
{
    // The keyword struct is needed because stat is also the name of a function.
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 ? info.st_dev : dev_t(-1);
}
} // namespace

class TrashTest : public QObject
{
    Q_OBJECT

private slots:
    void movesIntoACreatedTrashKeepingContent()
    {
        TemporaryHome home;
        const auto file = home.writeFile("Downloads/report.pdf", "content");
        const auto trash = platform::homeTrashFolder(home.path());
        QCOMPARE(trash, home / ".Trash");

        fs::path movedTo;
        QVERIFY(!platform::moveToTrash(file, trash, &movedTo));
        QCOMPARE(movedTo, trash / "report.pdf");
        QVERIFY(!existsAsEntry(file));
        QCOMPARE(contentOf(movedTo), QByteArray("content"));
        // Group and others get no access to the folder. The mask leaves the nine ordinary
        // permission bits and drops the special ones, which may differ by system.
        QCOMPARE(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
    }

    void takenNamesAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "a.txt" << QStringList{} << "a.txt";
        QTest::newRow("taken once") << "a.txt" << QStringList{"a.txt"} << "a 2.txt";
        // Numbering starts at 2 and passes over numbers already in use. The number goes before the
        // extension.
        QTest::newRow("taken twice") << "a.txt" << QStringList{"a.txt", "a 2.txt"} << "a 3.txt";
        // A leading dot does not start an extension, so the number goes to the end and not in
        // front of ".profile".
        QTest::newRow("hidden file") << ".profile" << QStringList{".profile"} << ".profile 2";
        QTest::newRow("no extension") << "notes" << QStringList{"notes"} << "notes 2";
        QTest::newRow("bundle folder") << "Tool.app" << QStringList{"Tool.app"} << "Tool 2.app";
    }

    void takenNamesAreNeverReplaced()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        TemporaryHome home;
        const auto trash = home.makeFolder(".Trash");
        // Each old entry holds its own name as text, so the loop at the end notices one that was
        // overwritten or swapped, not just one that is gone. The taken "Tool.app" is a file while
        // its source is a folder: the name alone makes the clash.
        for (const auto& existing : taken)
            home.writeFile(fs::path(".Trash") / existing.toStdString(), "old " + existing.toUtf8());
        const auto source = name.endsWith(".app")
                                ? home.makeFolder(fs::path("src") / name.toStdString())
                                : home.writeFile(fs::path("src") / name.toStdString(), "new");

        fs::path movedTo;
        QVERIFY(!platform::moveToTrash(source, trash, &movedTo));
        QCOMPARE(movedTo, trash / expected.toStdString());
        for (const auto& existing : taken)
            QCOMPARE(contentOf(trash / existing.toStdString()), "old " + existing.toUtf8());
    }

    void longTakenNameIsShortenedToFit()
    {
        TemporaryHome home;
        const auto trash = home.makeFolder(".Trash");
        // 126 two-byte characters and ".txt": 256 bytes would exceed the limit, so use 125 of them.
        QString stem;
        for (int i = 0; i < 125; ++i)
            stem += QChar(0x00E9);
        // U+00E9 takes two bytes in UTF-8, so the name has 125 * 2 + 4 = 254 bytes. Adding " 2"
        // would make 256, one over the limit of 255, so the stem must lose a character: 124 * 2 +
        // 2 + 4 = 254.
        const std::string name = (stem + ".txt").toStdString();
        home.writeFile(fs::path(".Trash") / name, "old");
        const auto source = home.writeFile(fs::path("src") / name, "new");

        fs::path movedTo;
        QVERIFY(!platform::moveToTrash(source, trash, &movedTo));
        const std::string moved = movedTo.filename().native();
        QVERIFY(moved.size() <= 255);
        QVERIFY(moved.ends_with(" 2.txt"));
        // A cut through the middle of a two-byte character would leave a stray byte. Decoding
        // turns that into a replacement character, and the bytes would no longer match on the way
        // back.
        QVERIFY(QString::fromUtf8(moved.c_str()).toUtf8() == QByteArray::fromStdString(moved)); // still UTF-8
        QCOMPARE(contentOf(trash / name), QByteArray("old"));
    }

    void nameThatIsNotUtf8IsMovedExactly()
    {
        TemporaryHome home;
        // Neither high byte is valid UTF-8 here. A path passed through QString on the way would
        // come out with other bytes and name no existing file.
        const fs::path name = std::string("caf\xE9\xFF.log");
        const auto source = home.writeFile(fs::path("Logs") / name, "bytes");
        const auto trash = home / ".Trash";

        fs::path movedTo;
        QVERIFY(!platform::moveToTrash(source, trash, &movedTo));
        QCOMPARE(movedTo.filename().native(), name.native());
        QCOMPARE(contentOf(trash / name), QByteArray("bytes"));
    }

    void linkIsMovedAsTheLink()
    {
        TemporaryHome home;
        const auto destination = home.writeFile("kept/data.bin", "data");
        const auto link = home.makeSymlink("Desktop/shortcut", destination);

        fs::path movedTo;
        QVERIFY(!platform::moveToTrash(link, home / ".Trash", &movedTo));
        QVERIFY(fs::is_symlink(movedTo));
        QCOMPARE(fs::read_symlink(movedTo), destination);
        QCOMPARE(contentOf(destination), QByteArray("data"));

        const auto folder = home.makeFolder("kept/folder");
        const auto slashed = home.makeSymlink("Desktop/to-folder", folder);
        // With a trailing slash the system resolves the link to the folder behind it, and the
        // path's last component is empty. The slash has to be dropped before the move for the link
        // to be meant and its name to be found.
        QVERIFY(!platform::moveToTrash(slashed.native() + "/", home / ".Trash", &movedTo));
        QCOMPARE(movedTo, home / ".Trash/to-folder");
        QVERIFY(fs::is_symlink(movedTo));
        QVERIFY(fs::is_directory(fs::symlink_status(folder)));
    }

    void refusedMovesLeaveTheTarget()
    {
        TemporaryHome home;
        const auto file = home.writeFile("Downloads/a.txt", "keep");
        // The file exists below the home, but a relative path would depend on the working
        // directory, so it is turned down as an argument.
        QCOMPARE(platform::moveToTrash("Downloads/a.txt", home / ".Trash"), std::errc::invalid_argument);

        // A trash that is a link to some other folder is not used.
        const auto elsewhere = home.makeFolder("elsewhere");
        home.makeSymlink(".Trash", elsewhere);
        QCOMPARE(platform::moveToTrash(file, home / ".Trash"), platform::SafetyError::folderIsLink);
        QCOMPARE(contentOf(file), QByteArray("keep"));
        QVERIFY(fs::is_empty(elsewhere));

        // A different trash is named because .Trash is a link by now, and that error would hide
        // the one about the missing source.
        QCOMPARE(platform::moveToTrash(home / "Downloads/gone.txt", home / "Trash2"),
                 std::errc::no_such_file_or_directory);
    }

    void moveAcrossFileSystemsFailsClearly()
    {
        TemporaryHome home;
        const fs::path otherRoot = "/dev/shm";
        // On a single device the rename would simply succeed, and there would be no failure to
        // observe.
        if (!fs::is_directory(otherRoot) || deviceOf(otherRoot) == deviceOf(home.path()))
            QSKIP("no second file system to move from");
        QTemporaryDir other(QString::fromStdString((otherRoot / "trash-test-XXXXXX").native()));
        QVERIFY(other.isValid());
        const auto file = fs::path(other.path().toStdString()) / "big.iso";
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the move is tried.
        std::ofstream(file) << "iso";

        const auto error = platform::moveToTrash(file, home / ".Trash");
        // The move does not fall back to copying and deleting: the error reaches the caller and
        // the source keeps its content.
        QCOMPARE(error, std::errc::cross_device_link);
        QCOMPARE(contentOf(file), QByteArray("iso"));
    }

    void removesFilesAndFoldersWithoutFollowingLinksInside()
    {
        TemporaryHome home;
        const auto outside = home.writeFile("Documents/precious.txt", "precious");
        const auto outsideFolder = home.makeFolder("Documents/folder");
        home.writeFile("Documents/folder/inner.txt", "inner");
        const auto file = home.writeFile(".Trash/old.txt");
        const auto folder = home.makeFolder(".Trash/project");
        home.writeFile(".Trash/project/a/b/c.txt");
        // These bytes are not valid UTF-8, so the walk through the folder has to carry names as
        // raw bytes to delete this entry.
        home.writeFile(std::string(".Trash/project/\xFF\xFE"));
        // Both kinds of link lie below the folder being removed. The links must go as entries,
        // while the file and the folder they point to keep their content.
        home.makeSymlink(".Trash/project/a/to-file", outside);
        home.makeSymlink(".Trash/project/a/to-folder", outsideFolder);

        QVERIFY(!platform::removePermanently(file));
        QVERIFY(!platform::removePermanently(folder));
        QVERIFY(!existsAsEntry(file));
        QVERIFY(!existsAsEntry(folder));
        QCOMPARE(contentOf(outside), QByteArray("precious"));
        QCOMPARE(contentOf(outsideFolder / "inner.txt"), QByteArray("inner"));
        // The parent stays, even though its last entries were just removed.
        QVERIFY(fs::exists(home / ".Trash"));
    }

    void targetThatIsALinkIsRemovedAsTheLink()
    {
        TemporaryHome home;
        const auto folder = home.makeFolder("Documents/folder");
        home.writeFile("Documents/folder/inner.txt", "inner");
        const auto link = home.makeSymlink(".Trash/link", folder);
        const auto slashed = home.makeSymlink(".Trash/link2", folder);

        QVERIFY(!platform::removePermanently(link));
        // Taken literally, the slash would lead into Documents/folder and put inner.txt at risk.
        // The link itself is what must go.
        QVERIFY(!platform::removePermanently(slashed.native() + "/"));
        QVERIFY(!existsAsEntry(link));
        QVERIFY(!existsAsEntry(slashed));
        QCOMPARE(contentOf(folder / "inner.txt"), QByteArray("inner"));
    }

    void trashReachedThroughALinkIsNotEntered()
    {
        TemporaryHome home;
        const auto real = home.makeFolder("elsewhere");
        const auto file = home.writeFile("elsewhere/keep.txt", "keep");
        home.writeFile("elsewhere/sub/inner.txt", "inner");
        home.makeSymlink(".Trash", real);
        home.makeSymlink("Library/link-to-home", home.path());

        // The last component is a real file and the link stands earlier in the path. Checking the
        // target alone would not notice it.
        QCOMPARE(platform::removePermanently(home / ".Trash/keep.txt"), platform::SafetyError::linkOnTheWay);
        QCOMPARE(platform::removePermanently(home / ".Trash/sub"), platform::SafetyError::linkOnTheWay);
        // Any error will do here; the check does not settle which one is given.
        QVERIFY(platform::removePermanently(home / "Library/link-to-home/elsewhere/keep.txt"));
        QCOMPARE(contentOf(file), QByteArray("keep"));
        QVERIFY(fs::exists(real / "sub/inner.txt"));
    }

    // A run long enough to be shared out among threads gives each target the outcome it would have
    // alone, in order, also with targets of another folder and an unplain path in between.
    void longRunKeepsEachOutcomeInOrder()
    {
        TemporaryHome home;
        const auto precious = home.writeFile("Documents/precious/inner.txt", "precious");
        std::vector<std::string> paths;
        for (int i = 0; i < 600; ++i)
            paths.push_back(home.writeFile(".Trash/entry " + std::to_string(i), "old").native());
        home.writeFile(".Trash/tree/a/b/c.txt", "deep");
        // The list now names the tree in place of entry 5, whose file stays in the trash without
        // being a target.
        paths[5] = (home / ".Trash/tree").native();
        paths[300] = home.writeFile("Volume/.Trashes/501/other", "other").native();
        paths[301] = (home / ".Trash/./entry 301").native();
        std::vector<platform::Removal> removals;
        // The identity is taken while the paths are still untouched. The changes that follow are
        // what the removal has to notice by comparing against it.
        for (const auto& path : paths)
            removals.push_back({path, platform::identityOf(path).value()});

        // A save renamed over one entry, one gone, one swapped for a link, one never looked at.
        const auto saved = home.writeFile("saving", "saved");
        // The name stays the same, but another file now stands behind it. A check by path alone
        // would delete the newly saved text.
        fs::rename(saved, paths[10]);
        fs::remove(paths[20]);
        fs::remove(paths[30]);
        fs::create_directory_symlink(precious.parent_path(), paths[30]);
        // An empty identity must not pass for "no check wanted"; the entry is refused like a
        // changed one.
        removals[40].expected = {};

        const auto outcomes = platform::TargetActs().removeAllPermanently(removals);
        QCOMPARE(outcomes.size(), removals.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            // Entries 10, 30 and 40 are refused and stay in place. Entry 20 was already gone, so
            // it gets an error of its own and is marked as vanished.
            const bool changed = i == 10 || i == 30 || i == 40;
            const std::error_code expected =
                changed   ? std::error_code(platform::SafetyError::changedSinceScan)
                : i == 20 ? std::make_error_code(std::errc::no_such_file_or_directory)
                          : std::error_code();
            QVERIFY2(
                outcomes[i].error == expected && outcomes[i].vanished == (i == 20),
                qPrintable(QStringLiteral("target %1: %2").arg(i).arg(outcomes[i].error.message().c_str())));
            // Equality covers both directions: refused entries must still exist, and the others,
            // the missing entry 20 included, must not.
            QCOMPARE(existsAsEntry(paths[i]), changed);
        }
        QCOMPARE(contentOf(paths[10]), QByteArray("saved"));
        QCOMPARE(contentOf(precious), QByteArray("precious"));
    }

    void unsafeOrMissingPathsAreRefused()
    {
        TemporaryHome home;
        const auto file = home.writeFile(".Trash/x.txt", "x");
        QCOMPARE(platform::removePermanently(".Trash/x.txt"), std::errc::invalid_argument);
        QCOMPARE(platform::removePermanently("/"), std::errc::invalid_argument);
        // A target that does not exist is reported as an error and does not count as already
        // removed.
        QCOMPARE(platform::removePermanently(home / ".Trash/missing"), std::errc::no_such_file_or_directory);
        // The refusals above, including the relative path that names this very file from the home,
        // must have left it alone. The next step then removes it through another spelling.
        QVERIFY(fs::exists(file));
        // ".." is resolved lexically: this names the file itself.
        QVERIFY(!platform::removePermanently(home / ".Trash/nothing/../x.txt"));
        QVERIFY(!existsAsEntry(file));
    }
};

QTEST_GUILESS_MAIN(TrashTest)
#include "TrashTest.moc"
