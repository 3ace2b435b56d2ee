/*
 * Feeds property lists in XML and binary form to the parser and the file readers and checks both
 * the values and the refusals. The fixtures turn QVariant trees into bytes or build hostile
 * structures by hand: cycles, deep nesting, and small files whose shared references expand
 * enormously. Limits are tested close to both sides where the tables give numbers. One test has no
 * assertions: it passes when damaged input neither crashes nor hangs the parser.
 */
#include "platform/PropertyList.h"

#include "support/PropertyListFixtures.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sys/stat.h>

namespace {
const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
const QByteArray xmlTail = "</plist>\n";

QByteArray xmlDocument(const QByteArray& body)
{
    return xmlHead + body + xmlTail;
}

QByteArray repeated(const QByteArray& piece, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Holds text, a list, booleans, a nested dictionary, an integer, a real number and raw data, so
// one round trip covers these types in both formats. The blob needs its explicit length because it
// begins with a NUL.
QVariantMap sampleAgent()
{
    return {{"Label", "com.example.agent"},
            {"ProgramArguments", QVariantList{"/usr/bin/true", "--flag"}},
            {"RunAtLoad", true},
            {"KeepAlive", QVariantMap{{"SuccessfulExit", false}}},
            {"Nice", qint64(5)},
            {"Weight", 0.5},
            {"Blob", QByteArray("\x00\x01\xFF", 3)}};
}

// The stream closes on return, so the bytes have reached the file before a test reads it.
void writeBytes(const std::filesystem::path& file, const QByteArray& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}
} // namespace

class PropertyListTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesVariants_data();
    void parsesVariants();
    void convertsDates();
    void readsOnlyRegularFilesWithinTheCap();
    void dictionaryRootOnly();
    void survivesTruncatedAndRandomBytes();
    void sharedReferencesCountEveryTimeTheyAreReached_data();
    void sharedReferencesCountEveryTimeTheyAreReached();
    void repeatedTextsCountEveryCopy_data();
    void repeatedTextsCountEveryCopy();
};

void PropertyListTest::parsesVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("parses");
    // An invalid QVariant means that the value is not compared. Refused rows use it, and so do
    // accepted rows where only the success matters.
    QTest::addColumn<QVariant>("expected");

    const QVariantMap agent = sampleAgent();
    QTest::newRow("XML dictionary") << xmlPropertyList(agent) << true << QVariant(agent);
    QTest::newRow("binary dictionary") << binaryPropertyList(agent) << true << QVariant(agent);
    QTest::newRow("empty dictionary") << xmlPropertyList(QVariantMap{}) << true << QVariant(QVariantMap{});
    QTest::newRow("list root") << binaryPropertyList(QVariantList{"a", qint64(1)}) << true
                               << QVariant(QVariantList{"a", qint64(1)});
    QTest::newRow("text root") << xmlPropertyList(QString("only text")) << true
                               << QVariant(QString("only text"));
    // Nesting of 64 must still be accepted; the far deeper rows below must be refused.
    QTest::newRow("64 nested arrays") << nestedBinaryArrays(64) << true << QVariant();

    QTest::newRow("no bytes") << QByteArray() << false << QVariant();
    QTest::newRow("plain text") << QByteArray("Label = com.example;") << false << QVariant();
    QTest::newRow("JSON") << QByteArray(R"({"Label": "com.example"})") << false << QVariant();
    QTest::newRow("XML cut short") << xmlPropertyList(agent).left(120) << false << QVariant();
    QTest::newRow("binary header only") << QByteArray("bplist00") << false << QVariant();
    // An array that lists itself.
    QTest::newRow("binary cycle") << rawBinaryPropertyList({QByteArray("\xA1\x00", 2)}) << false
                                  << QVariant();
    // One marker byte is followed by two 16-bit units, high byte first. The lengths are explicit
    // because of the zero bytes, and the second sample has zero as its last unit.
    const QByteArray utf16("\x62\x00\x61\x00\x62", 5);
    const QByteArray utf16Nul("\x62\x00\x61\x00\x00", 5);
    QTest::newRow("binary UTF-16 text") << rawBinaryPropertyList({utf16}) << true << QVariant(QString("ab"));
    // libplist aborts on these rather than failing.
    QTest::newRow("binary UTF-16 text holding U+0000")
        << rawBinaryPropertyList({utf16Nul}) << false << QVariant();
    // Text is reached here as a dictionary key and not as a value, so the check for U+0000 has to
    // cover keys too.
    QTest::newRow("binary UTF-16 key holding U+0000")
        << rawBinaryPropertyList({"\xD1\x01\x02", utf16Nul, "\x09"}) << false << QVariant();
    // Deep nesting overflowed the parser's stack before the depth check.
    QTest::newRow("100000 nested binary arrays") << nestedBinaryArrays(100000) << false << QVariant();
    QTest::newRow("150000 nested XML arrays")
        << xmlDocument(repeated("<array>", 150000) + repeated("</array>", 150000)) << false << QVariant();
    // A scan that took the commented closing tag for a real one would return to depth zero after
    // each piece and miss the 5000 open levels.
    QTest::newRow("nesting hidden behind comments")
        << xmlDocument(repeated("<array><!-- </array> -->", 5000) + repeated("</array>", 5000)) << false
        << QVariant();
    // The length 20 is 8 for the opening tag, 3 for the text with its NUL and 9 for the closing
    // tag.
    QTest::newRow("XML text holding a NUL byte")
        << xmlDocument(QByteArray("<string>a\0b</string>", 20)) << false << QVariant();
    QTest::newRow("XML text holding an escaped NUL")
        << xmlDocument("<string>a&#0;b</string>") << false << QVariant();
    // 5001 arrays, but only two levels deep: the depth check must count open levels, not opening
    // tags.
    QTest::newRow("many empty siblings")
        << xmlDocument("<array>" + repeated("<array/>", 5000) + "</array>") << true << QVariant();
}

void PropertyListTest::parsesVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, parses);
    QFETCH(QVariant, expected);
    const auto value = platform::parsePropertyList(bytes);
    // Success is compared before the value, so a refused document is never dereferenced.
    QCOMPARE(value.has_value(), parses);
    if (value && expected.isValid())
        QCOMPARE(*value, expected);
}

void PropertyListTest::convertsDates()
{
    const auto value = platform::parsePropertyList(xmlDocument("<date>2020-01-02T03:04:05Z</date>"));
    QVERIFY(value);
    QCOMPARE(value->toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
}

void PropertyListTest::readsOnlyRegularFilesWithinTheCap()
{
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    const QByteArray agent = xmlPropertyList(sampleAgent());

    writeBytes(root / "agent.plist", agent);
    QVERIFY(platform::readPropertyList(root / "agent.plist"));
    std::filesystem::create_symlink(root / "agent.plist", root / "link.plist");
    // Links are followed: what counts is that the target is a regular file.
    QVERIFY(platform::readPropertyList(root / "link.plist"));

    QVERIFY(!platform::readPropertyList(root / "missing.plist"));
    std::filesystem::create_directory(root / "folder.plist");
    QVERIFY(!platform::readPropertyList(root / "folder.plist"));
    // A pipe would block a plain open until a writer appears.
    QCOMPARE(::mkfifo((root / "pipe.plist").c_str(), 0600), 0);
    QVERIFY(!platform::readPropertyList(root / "pipe.plist"));

    // Trailing white space keeps the document valid; only its size changes.
    QByteArray padded = agent;
    // The padding fills the file to exactly maxPropertyListBytes, which is still read. One more
    // space below makes it too large, with the content unchanged.
    padded.append(QByteArray(platform::maxPropertyListBytes - agent.size(), ' '));
    writeBytes(root / "at-cap.plist", padded);
    QVERIFY(platform::readPropertyList(root / "at-cap.plist"));
    padded.append(' ');
    writeBytes(root / "over-cap.plist", padded);
    QVERIFY(!platform::readPropertyList(root / "over-cap.plist"));
}

void PropertyListTest::dictionaryRootOnly()
{
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    writeBytes(root / "list.plist", xmlPropertyList(QVariantList{"a"}));
    writeBytes(root / "dict.plist", binaryPropertyList(QVariantMap{{"Label", "x"}}));
    // The list is a valid document, so its root type is the reason for the refusal.
    QVERIFY(!platform::readPropertyListDictionary(root / "list.plist"));
    const auto dict = platform::readPropertyListDictionary(root / "dict.plist");
    QVERIFY(dict);
    QCOMPARE(dict->value("Label").toString(), QString("x"));
}

void PropertyListTest::survivesTruncatedAndRandomBytes()
{
    // The samples cover both formats, nesting and shared references. The last one is itself
    // refused when whole, so damaged copies of it also put the expansion limit to the test.
    const QByteArray samples[] = {xmlPropertyList(sampleAgent()), binaryPropertyList(sampleAgent()),
                                  nestedBinaryArrays(40), sharedReferenceArrays(4, 10),
                                  sharedReferenceArrays(12, 14)};
    for (const QByteArray& sample : samples) {
        // Runs through each proper prefix, from no bytes up to all but the last.
        for (qsizetype length = 0; length < sample.size(); ++length)
            platform::parsePropertyList(sample.left(length));
    }

    // The fixed seed repeats the same inputs in each run, so a crash can be reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = samples[round % std::size(samples)];
        // bounded(8) gives 0 to 7, so one to eight positions are overwritten. Writing to the copy
        // detaches it and leaves the sample intact.
        const int flips = 1 + int(random.bounded(8));
        for (int i = 0; i < flips; ++i)
            bytes[qsizetype(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
        platform::parsePropertyList(bytes);
    }
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes(qsizetype(random.bounded(1, 400)), '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // Half of the random inputs get the binary header, since without it they would hardly
        // reach the binary parser. An array shorter than eight bytes grows to hold it.
        if (round % 2 == 0)
            bytes.replace(0, 8, "bplist00");
        platform::parsePropertyList(bytes);
    }
}

void PropertyListTest::sharedReferencesCountEveryTimeTheyAreReached_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("fanOut");
    QTest::addColumn<bool>("read");
    // With fan-out 10, four levels make 1 + 10 + 100 + 1,000 + 10,000 = 11,111 nodes and a fifth
    // adds 100,000. The limit on nodes lies between these two rows.
    QTest::newRow("11,111 nodes") << 4 << 10 << true;
    QTest::newRow("111,111 nodes") << 5 << 10 << false;
    QTest::newRow("14^12 nodes in 235 bytes") << 12 << 14 << false;
    QTest::newRow("14^40 nodes") << 40 << 14 << false;
}

void PropertyListTest::sharedReferencesCountEveryTimeTheyAreReached()
{
    QFETCH(int, levels);
    QFETCH(int, fanOut);
    QFETCH(bool, read);
    QElapsedTimer timer;
    timer.start();
    const auto value = platform::parsePropertyList(sharedReferenceArrays(levels, fanOut));
    QCOMPARE(bool(value), read);
    // Refused before libplist expands anything; the bound only catches a return to exponential work.
    QVERIFY(timer.elapsed() < 5000);
    if (read)
        QCOMPARE(value->toList().size(), fanOut);
}

void PropertyListTest::repeatedTextsCountEveryCopy_data()
{
    QTest::addColumn<int>("references");
    QTest::addColumn<int>("textBytes");
    QTest::addColumn<bool>("read");
    // Each reference is converted into a copy of its own: 400 copies of 40 KB stay under 16 MiB, 410 do
    // not, and 20,000 in a 60 KB file would ask for 800 MB.
    QTest::newRow("400 copies of 40 KB") << 400 << 40960 << true;
    // The exact sums are 400 * 40960 = 16,384,000 and 410 * 40960 = 16,793,600, on either side of
    // 16 MiB, which is 16,777,216.
    QTest::newRow("410 copies of 40 KB") << 410 << 40960 << false;
    QTest::newRow("20,000 copies of 40 KB") << 20000 << 40960 << false;
}

void PropertyListTest::repeatedTextsCountEveryCopy()
{
    QFETCH(int, references);
    QFETCH(int, textBytes);
    QFETCH(bool, read);
    const QByteArray bytes = repeatedTextReferences(references, textBytes);
    // Confirms the fixture: about one byte for each reference, and the text stored once. Were the
    // copies written out, the rows would not test sharing.
    QVERIFY(bytes.size() < references + textBytes + 100);
    const auto value = platform::parsePropertyList(bytes);
    QCOMPARE(bool(value), read);
    if (read) {
        const QVariantList list = value->toList();
        QCOMPARE(list.size(), references);
        // Checking the last element shows that even the final reference got its full text.
        QCOMPARE(list.last().toString(), QString(textBytes, QLatin1Char('a')));
    }
}

QTEST_GUILESS_MAIN(PropertyListTest)
#include "PropertyListTest.moc"
