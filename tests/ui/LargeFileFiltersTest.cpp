/*
 * Checks the kind and age filters for large files, the titles shown for them and the raw strings
 * they are saved as. The two data-driven tests build one target from a row and ask matches() about
 * it filter by filter, so a filter that takes too much fails as surely as one that takes too
 * little. Age checks pass in their own current time and do not depend on the clock. The interface
 * language is global state: one test switches it to English, and cleanup() puts Chinese back after
 * each test function.
 */
#include "ui/components/LargeFileFilters.h"

#include "engine/Localization.h"
#include "support/StoreFixtures.h"

#include <QtTest>

using namespace LargeFileFilters;

// Lets the enum travel through a QTest data column, which stores its values as metatypes.
Q_DECLARE_METATYPE(LargeFileKindFilter)

namespace {
// The name comes as raw bytes because a Linux file name need not be valid UTF-8. The display text
// is decoded from it, with replacement characters for bad bytes, while the path keeps the bytes
// unchanged.
CleanupTarget fileNamed(const QByteArray& name)
{
    CleanupTarget target = fixtures::target(QString::fromUtf8(name), 1000).record;
    target.url = std::filesystem::path("/home/u/Downloads") / name.toStdString();
    return target;
}
} // namespace

class LargeFileFiltersTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs even when a check has failed and left its test early, so English cannot leak into the
    // next one.
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void kindOfAFile_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<LargeFileKindFilter>("kind");
        QTest::newRow("dmg") << QByteArray("Tool.dmg") << LargeFileKindFilter::installers;
        QTest::newRow("capital DMG") << QByteArray("Tool.DMG") << LargeFileKindFilter::installers;
        QTest::newRow("ipsw") << QByteArray("restore.ipsw") << LargeFileKindFilter::installers;
        QTest::newRow("tar.gz is gz") << QByteArray("backup.tar.gz") << LargeFileKindFilter::archives;
        QTest::newRow("7z") << QByteArray("a.7z") << LargeFileKindFilter::archives;
        QTest::newRow("mkv") << QByteArray("film.MkV") << LargeFileKindFilter::videos;
        QTest::newRow("jpeg") << QByteArray("photo.jpeg") << LargeFileKindFilter::images;
        QTest::newRow("raw") << QByteArray("shot.raw") << LargeFileKindFilter::images;
        QTest::newRow("key") << QByteArray("talk.key") << LargeFileKindFilter::documents;
        QTest::newRow("pdf") << QByteArray("中文报告.pdf") << LargeFileKindFilter::documents;
        // Extensions match whole: "tif" gets no credit for being the start of "tiff".
        QTest::newRow("tif is not tiff") << QByteArray("scan.tif") << LargeFileKindFilter::other;
        QTest::newRow("heif is not heic") << QByteArray("pic.heif") << LargeFileKindFilter::other;
        QTest::newRow("mp3") << QByteArray("song.mp3") << LargeFileKindFilter::other;
        QTest::newRow("no extension") << QByteArray("README") << LargeFileKindFilter::other;
        QTest::newRow("trailing dot") << QByteArray("odd.") << LargeFileKindFilter::other;
        // The slash makes "v1.2" a folder, so the file name is README and the dot before it must
        // not count.
        QTest::newRow("dot in folder only") << QByteArray("v1.2/README") << LargeFileKindFilter::other;
        // The byte e9 followed by a dot is not valid UTF-8; the extension must still be found
        // after it.
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.zip") << LargeFileKindFilter::archives;
    }

    // Every file falls into exactly one of the six kinds, and "all" takes every file.
    void kindOfAFile()
    {
        QFETCH(QByteArray, name);
        QFETCH(LargeFileKindFilter, kind);
        const CleanupTarget target = fileNamed(name);
        QVERIFY(matches(LargeFileKindFilter::all, target));
        for (const auto candidate : allKinds()) {
            // "all" matches too, so comparing it with the expected kind would fail on each row.
            if (candidate == LargeFileKindFilter::all)
                continue;
            QCOMPARE(matches(candidate, target), candidate == kind);
        }
    }

    void ageOfAFile_data()
    {
        QTest::addColumn<qint64>("ageSeconds"); // -1: no date
        QTest::addColumn<bool>("seven");
        QTest::addColumn<bool>("thirty");
        QTest::addColumn<bool>("ninety");
        constexpr qint64 day = 86'400;
        QTest::newRow("no date") << qint64(-1) << false << false << false;
        QTest::newRow("a minute ago") << qint64(60) << false << false << false;
        // The limit itself is outside the filter: 604,800 seconds do not match seven days, 604,801
        // do.
        QTest::newRow("exactly 7 days") << 7 * day << false << false << false;
        QTest::newRow("7 days and a second") << 7 * day + 1 << true << false << false;
        QTest::newRow("8 days") << 8 * day << true << false << false;
        QTest::newRow("31 days") << 31 * day << true << true << false;
        QTest::newRow("100 days") << 100 * day << true << true << true;
        // A negative age of a whole day, distinct from the -1 marker, puts the date after now.
        QTest::newRow("in the future") << -day << false << false << false;
    }

    void ageOfAFile()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, seven);
        QFETCH(bool, thirty);
        QFETCH(bool, ninety);
        // A fixed time keeps the one-second boundary rows exact however slowly the test runs.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        CleanupTarget target = fileNamed("a.bin");
        // For -1 the date stays as the fixture left it, which the first row expects no age limit
        // to match.
        if (ageSeconds != -1)
            target.modifiedAt = now.addSecs(-ageSeconds);
        QVERIFY(matches(LargeFileAgeFilter::all, target, now));
        QCOMPARE(matches(LargeFileAgeFilter::sevenDays, target, now), seven);
        QCOMPARE(matches(LargeFileAgeFilter::thirtyDays, target, now), thirty);
        QCOMPARE(matches(LargeFileAgeFilter::ninetyDays, target, now), ninety);
    }

    void titlesFollowTheLanguage()
    {
        QCOMPARE(title(LargeFileKindFilter::archives), QStringLiteral("压缩包"));
        L::setCurrent(AppLanguage::english);
        QStringList english;
        for (const auto kind : allKinds())
            english << title(kind);
        // The list pins the order of allKinds() as well as the wording.
        QCOMPARE(english,
                 QStringList({"All", "Installers", "Archives", "Videos", "Images", "Documents", "Other"}));
    }

    void rawValuesRoundTripExactly()
    {
        // Going out and back must give the same value for each kind; an empty result fails the
        // comparison.
        for (const auto kind : allKinds())
            QCOMPARE(kindFromRaw(rawValue(kind)), kind);
        for (const auto age : allAges())
            QCOMPARE(ageFromRaw(rawValue(age)), age);
        QCOMPARE(rawValue(LargeFileAgeFilter::sevenDays), QStringLiteral("sevenDays"));
        // Raw values are case-sensitive and separate from the translated titles, so neither
        // "Archives" nor a Chinese title is read as a kind.
        QVERIFY(!kindFromRaw(QStringLiteral("Archives")));
        QVERIFY(!kindFromRaw(QStringLiteral("压缩包")));
        QVERIFY(!ageFromRaw(QStringLiteral("sevendays")));
        QVERIFY(!ageFromRaw(QString()));
    }
};

// The filters need no widgets, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(LargeFileFiltersTest)
#include "LargeFileFiltersTest.moc"
