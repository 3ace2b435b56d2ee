/*
 * Checks how mount points are read from the two Linux table formats, mountinfo and mounts, and
 * from the running system. Paths in these tables carry octal escapes for characters that would
 * break the field layout, so the decoder is tested alone first and then through both parsers. The
 * last test uses the live table and asserts just the one entry that can be relied on, the root.
 */
#include "platform/MountedVolumes.h"

#include <QtTest>

class MountedVolumesTest : public QObject
{
    Q_OBJECT

private slots:
    void unescape_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("/Volumes/Backup") << QByteArray("/Volumes/Backup");
        QTest::newRow("space") << QByteArray("/Volumes/My\\040Disk") << QByteArray("/Volumes/My Disk");
        QTest::newRow("tab and newline") << QByteArray("/mnt/a\\011b\\012c") << QByteArray("/mnt/a\tb\nc");
        // \134 is the backslash itself. Decoding must be a single pass: a second one would turn
        // the resulting \040 into a space.
        QTest::newRow("backslash") << QByteArray("/mnt/a\\134040") << QByteArray("/mnt/a\\040");
        QTest::newRow("not octal stays") << QByteArray("/mnt/a\\9x") << QByteArray("/mnt/a\\9x");
        // An escape needs three octal digits; with two left before the end, the text is kept as it
        // stands.
        QTest::newRow("cut short at the end") << QByteArray("/mnt/a\\04") << QByteArray("/mnt/a\\04");
        // Octal 377 is the byte 0xFF. The comparison is made on bytes, since a conversion to
        // QString would lose it.
        QTest::newRow("byte that is not UTF-8") << QByteArray("/mnt/\\377") << QByteArray("/mnt/\xff");
    }

    void unescape()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(platform::unescapeMountPoint(field.toStdString()).native()),
                 expected);
    }

    void mountInfoGivesMountPointsInOrder()
    {
        // Six lines give four volumes: the empty and the malformed line are skipped, and the last
        // one counts although no newline ends it. The mount point is the fifth field. The optional
        // fields before the dash vary (none, shared:1, master:2) and must not disturb the parser.
        const std::string table = "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                                  "\n"
                                  "malformed\n"
                                  "40 22 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                  "51 40 8:17 /sub /Volumes/USB\\040Stick rw master:2 - vfat /dev/sdb1 rw\n"
                                  "52 40 8:17 / /Volumes/USB\\040Stick rw - vfat /dev/sdb1 rw";
        const auto volumes = platform::parseMountInfo(table);
        QCOMPARE(volumes.size(), size_t(4));
        QCOMPARE(volumes[0].mountPoint, std::filesystem::path("/proc"));
        QCOMPARE(volumes[1].mountPoint, std::filesystem::path("/"));
        QCOMPARE(volumes[2].mountPoint, std::filesystem::path("/Volumes/USB Stick"));
        // Two mounts on the same point stay two entries; the parser does not merge them.
        QCOMPARE(volumes[3].mountPoint, std::filesystem::path("/Volumes/USB Stick"));
        QVERIFY(volumes[2].name.isEmpty());
    }

    void mountsTableGivesSecondField()
    {
        const auto volumes =
            platform::parseMounts("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/me/My\\040Files vfat rw 0 0\n");
        QCOMPARE(volumes.size(), size_t(2));
        QCOMPARE(volumes[1].mountPoint, std::filesystem::path("/media/me/My Files"));
    }

    void systemTableHoldsTheRoot()
    {
        const auto volumes = platform::systemMountedVolumes();
        QVERIFY(std::any_of(volumes.begin(), volumes.end(),
                            [](const auto& v) { return v.mountPoint == std::filesystem::path("/"); }));
    }
};

QTEST_GUILESS_MAIN(MountedVolumesTest)
#include "MountedVolumesTest.moc"
