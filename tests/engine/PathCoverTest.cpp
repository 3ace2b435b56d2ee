/*
 * Checks how PathCover links each path in a list to the index of its nearest cover: an earlier
 * entry for the same path or, failing that, the last entry for the closest enclosing path. Rows
 * give paths and expected indexes, and the test turns the result into one list to compare.
 */
#include "engine/PathCover.h"

#include <QtTest>

using Covers = QList<qint64>;
// Stands for "no cover" in the expected lists, since 0 is a valid index; the loop below translates
// PathCover's own marker into it.
constexpr qint64 none = -1;

class PathCoverTest : public QObject
{
    Q_OBJECT

private slots:
    // Each path's nearest cover; following the covers from any path visits every path that covers it.
    void nearestCover_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<Covers>("covers");
        // Duplicates point backwards, 3 to 1 to 0, so the chain ends at the first and cannot loop.
        QTest::newRow("the same path, chained in order")
            << QStringList{"/a", "/a", "/b", "/a"} << Covers{none, 0, none, 1};
        // "/a/b/c" names "/a/b" last at 3, whose chain goes on to 1 and then to "/a".
        QTest::newRow("the nearest enclosing path, last named")
            << QStringList{"/a", "/a/b", "/a/b/c", "/a/b"} << Covers{none, 0, 3, 1};
        QTest::newRow("an enclosing path named after")
            << QStringList{"/a/b/c", "/a/x", "/a"} << Covers{2, 2, none};
        QTest::newRow("a folder between that is not in the list")
            << QStringList{"/a/b/c/d", "/a"} << Covers{1, none};
        QTest::newRow("the root encloses every other absolute path")
            << QStringList{"/x/y", "/", "/x", "/"} << Covers{2, none, 3, 1};
        QTest::newRow("relative paths lie in their own folders only")
            << QStringList{"/", "h/a", "h", "/h/a"} << Covers{none, 2, none, 0};
        // In byte order "/h/b c" and "/h/b-c/x" fall between "/h/b" and "/h/b/x", so the enclosing
        // folder need not be the direct neighbour in a sorted list.
        QTest::newRow("a shared name prefix is no folder")
            << QStringList{"/h/b", "/h/bc", "/h/b c", "/h/b-c/x", "/h/b/x"}
            << Covers{none, none, none, none, 0};
        // Entries 0, 2 and 3 all reduce to "/h/a" and chain as duplicates; "/h/./a/x" lies inside
        // it and takes the last of them, 3.
        QTest::newRow("spellings of one path")
            << QStringList{"/h/a/", "/h/./a/x", "/h/q/../a", "/h//a"} << Covers{none, 3, 0, 2};
        QTest::newRow("none") << QStringList{} << Covers{};
    }

    void nearestCover()
    {
        QFETCH(QStringList, paths);
        QFETCH(Covers, covers);
        std::vector<std::string> natives;
        for (const QString& path : paths)
            natives.push_back(path.toStdString());
        // The callback returns a reference into natives, which is completely filled beforehand, so
        // no string moves while the covers are worked out.
        const CleanerService::PathCover cover = CleanerService::PathCover::of(
            natives.size(), [&](size_t i) -> const std::string& { return natives[i]; });
        Covers found;
        for (size_t i = 0; i < cover.size(); ++i) {
            found << (cover.isCovered(i) ? qint64(cover.coverOf(i)) : none);
            QCOMPARE(cover.isCovered(i), cover.coverOf(i) != CleanerService::PathCover::none);
        }
        QCOMPARE(found, covers);
    }
};

QTEST_GUILESS_MAIN(PathCoverTest)
#include "PathCoverTest.moc"
