/*
 * Checks how ElidedLabel fits text into a width and a line limit, through the Fitting that
 * fitting(width) returns: its lines, its scale and whether text was cut. A table of texts and
 * widths covers wrapping and cutting, and separate tests cover shrinking, middle elision, line
 * breaks, refitting after a change and size hints. Widths are mostly derived from the label's own
 * sizeHint(), so those checks follow whatever font the machine has.
 */
#include "ui/components/ElidedLabel.h"

#include <QFontMetricsF>
#include <QtTest>
#include <functional>

class ElidedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs fitting() once per row here. "lines" is the limit given to the label and
    // "shownLines" the number really used: "short" with a limit of 2 at width 400 uses 1.
    void fitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shownLines");
        QTest::addColumn<bool>("cut");
        const QString sentence =
            QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
        QTest::newRow("fits") << QStringLiteral("short") << 1 << 400 << 1 << false;
        QTest::newRow("one line, cut") << sentence << 1 << 80 << 1 << true;
        QTest::newRow("two lines, fits in one") << QStringLiteral("short") << 2 << 400 << 1 << false;
        QTest::newRow("two lines, wraps") << sentence << 2 << 260 << 2 << false;
        QTest::newRow("two lines, cut") << sentence << 2 << 90 << 2 << true;
        QTest::newRow("chinese, no spaces")
            << QStringLiteral("开启完全磁盘访问后可扫描邮件数据信息数据和浏览器数据") << 2 << 90 << 2 << true;
        // Three paragraphs under a limit of two give two lines with nothing cut, so "c" has to
        // share the last line.
        QTest::newRow("line breaks count") << QStringLiteral("a\nb\nc") << 2 << 400 << 2 << false;
        QTest::newRow("line break on one line") << QStringLiteral("a\nb") << 1 << 400 << 1 << false;
        // Empty text still takes one line, so the expected height is one line spacing, not zero.
        QTest::newRow("empty") << QString() << 2 << 100 << 1 << false;
        QTest::newRow("zero width") << sentence << 2 << 0 << 2 << true;
    }

    void fitting()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, width);
        QFETCH(int, shownLines);
        QFETCH(bool, cut);
        ElidedLabel label(text, lines);
        const ElidedLabel::Fitting fitting = label.fitting(width);
        QCOMPARE(fitting.lines.size(), shownLines);
        QCOMPARE(fitting.isCut, cut);
        QCOMPARE(fitting.scale, 1.0);
        // The zero-width row is cut too, but the ellipsis is not demanded of it.
        if (cut && width > 20)
            QVERIFY(fitting.lines.last().endsWith(QStringLiteral("…")));
        const QFontMetricsF metrics(label.font());
        // Trimming ignores the space left at a wrap, and 0.5 allows for fractional advances. Lines
        // of up to two characters are exempt because no glyph fits a width of 0 or 1.
        for (const QString& line : fitting.lines)
            QVERIFY(metrics.horizontalAdvance(line.trimmed()) <= std::max(width, 1) + 0.5 ||
                    line.size() <= 2);
        // The spacing is rounded up before multiplying: at 15.2, two lines need 32, not 31.
        QCOMPARE(label.heightForWidth(width), shownLines * qCeil(metrics.lineSpacing()));
        // The text itself is kept whole.
        QCOMPARE(label.text(), text);
    }

    void shrinkingIsForSingleLinesOnly()
    {
        const QString text = QStringLiteral("a figure that is too wide");
        ElidedLabel single(text, 1);
        single.setMinimumScale(0.5);
        const int natural = single.sizeHint().width();
        // Three quarters of the natural width needs a scale near 0.75, above the 0.5 minimum, so
        // shrinking alone is enough.
        QVERIFY(single.fitting(natural * 3 / 4).scale < 1);
        QVERIFY(!single.fitting(natural * 3 / 4).isCut);

        ElidedLabel twoLines(text, 2);
        twoLines.setMinimumScale(0.5);
        QCOMPARE(twoLines.fitting(natural * 3 / 4).scale, 1.0);
        QCOMPARE(twoLines.fitting(natural * 3 / 4).lines.size(), 2);
    }

    void middleModeKeepsStartAndEnd()
    {
        const QString path = QStringLiteral("/home/someone/Library/Caches/com.example.long/Cache.db");
        ElidedLabel oneLine(path, 1);
        oneLine.setElideMode(Qt::ElideMiddle);
        const ElidedLabel::Fitting cut = oneLine.fitting(oneLine.sizeHint().width() / 2);
        QVERIFY(cut.isCut);
        QVERIFY(cut.lines.first().startsWith(QStringLiteral("/home")));
        QVERIFY(cut.lines.first().endsWith(QStringLiteral(".db")));
        QVERIFY(cut.lines.first().contains(QStringLiteral("…")));

        ElidedLabel twoLines(path + QLatin1Char(' ') + path + QLatin1Char(' ') + path, 2);
        twoLines.setElideMode(Qt::ElideMiddle);
        const ElidedLabel::Fitting wrapped = twoLines.fitting(twoLines.sizeHint().width() / 4);
        QCOMPARE(wrapped.lines.size(), 2);
        QVERIFY(wrapped.isCut);
        QVERIFY(wrapped.lines.last().endsWith(QStringLiteral(".db")));
    }

    void everyLineBreakShowsAsASpaceOnOneLine()
    {
        // "\r\n" must count as one break; two would put two spaces between a and b.
        ElidedLabel label(
            QStringLiteral("a\r\nb\rc") + QChar(QChar::ParagraphSeparator) + QStringLiteral("d"), 1);
        // shownText() and isElided() take no width, so the label needs its size first.
        label.resize(400, label.sizeHint().height());
        QCOMPARE(label.shownText(), QStringLiteral("a b c d"));
        QVERIFY(!label.isElided());
    }

    // Fittings are kept per width: every change that alters the drawing must be fitted anew, exactly as a
    // label made in the changed state.
    void aChangeIsFittedAnew()
    {
        const QString path = QStringLiteral("/home/someone/Library/Caches/com.example.long/Cache.db");
        QFont large;
        large.setPointSizeF(large.pointSizeF() * 2);
        struct Change
        {
            const char* name;
            std::function<void(ElidedLabel&)> apply;
        };
        const Change changes[] = {
            {.name = "text", .apply = [](ElidedLabel& l) { l.setText(QStringLiteral("/tmp/short")); }},
            {.name = "font", .apply = [large](ElidedLabel& l) { l.setFont(large); }},
            {.name = "elide mode", .apply = [](ElidedLabel& l) { l.setElideMode(Qt::ElideMiddle); }},
            {.name = "minimum scale", .apply = [](ElidedLabel& l) { l.setMinimumScale(0.5); }},
        };
        for (const Change& change : changes) {
            for (const int lines : {1, 2}) {
                ElidedLabel label(path + QLatin1Char(' ') + path, lines);
                const int width = label.sizeHint().width() / 3;
                // These results are dropped on purpose: the calls fill the kept fittings, so a
                // stale one would show after the change.
                label.fitting(width);
                label.heightForWidth(width);
                change.apply(label);
                // Text and font are copied from the changed label; applying the change again
                // brings over the elide mode or minimum scale.
                ElidedLabel fresh(label.text(), lines);
                fresh.setFont(label.font());
                change.apply(fresh);
                QVERIFY2(label.fitting(width).lines == fresh.fitting(width).lines, change.name);
                QCOMPARE(label.fitting(width).scale, fresh.fitting(width).scale);
                QCOMPARE(label.sizeHint(), fresh.sizeHint());
                QCOMPARE(label.minimumSizeHint(), fresh.minimumSizeHint());
                QCOMPARE(label.heightForWidth(width), fresh.heightForWidth(width));
            }
        }
    }

    void itMayBecomeNarrow()
    {
        ElidedLabel label(QStringLiteral("a long text that must not widen its column"), 1);
        QVERIFY(label.minimumSizeHint().width() < 30);
        QVERIFY(label.sizeHint().width() > 100);
    }
};

// The widgets need the application object that this main() creates first. The moc include follows
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ElidedLabelTest)
#include "ElidedLabelTest.moc"
