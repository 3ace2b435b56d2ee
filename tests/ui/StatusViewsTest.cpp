/*
 * These tests check three small display widgets: the metric row with its level bar, the status
 * pill, and the placeholder shown for a scan under way or an empty result. The width calculation
 * is tested by itself with awkward numbers and then once through painted pixels. Texts are read
 * from child labels by object name, and the language is set back to Chinese after each test.
 */
#include "engine/Localization.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/MetricRow.h"
#include "ui/components/StatusPill.h"
#include "ui/components/Theme.h"

#include <QLabel>
#include <QLayout>
#include <QtTest>
#include <limits>

class StatusViewsTest : public QObject
{
    Q_OBJECT

    static QString text(const QWidget& parent, const char* name)
    {
        auto* label = parent.findChild<QLabel*>(QLatin1String(name));
        // A missing label gives a marker, so the comparison fails with a readable value instead of
        // crashing.
        return label ? label->text() : QStringLiteral("<missing>");
    }

private slots:
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    // The level is limited to the range 0 to 1, multiplied by the track and never drawn narrower
    // than 8. So 0.5 of 300 gives 150, and 1.7 gives the full 300.
    void fillWidth_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("track");
        QTest::addColumn<double>("fill");
        QTest::newRow("half") << 0.5 << 300.0 << 150.0;
        QTest::newRow("zero") << 0.0 << 300.0 << 8.0;
        QTest::newRow("negative") << -0.4 << 300.0 << 8.0;
        // NaN fails ordinary comparisons and could slip through a clamp, so it has its own row; it
        // must count as empty.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 300.0 << 8.0;
        QTest::newRow("over full") << 1.7 << 300.0 << 300.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 300.0 << 300.0;
        QTest::newRow("full") << 1.0 << 300.0 << 300.0;
        // 0.01 of 300 is 3, which the minimum raises to 8.
        QTest::newRow("tiny level") << 0.01 << 300.0 << 8.0;
        // The minimum wins even over the track: a full bar on a track of 5 is still 8 wide.
        QTest::newRow("narrow track") << 1.0 << 5.0 << 8.0;
    }

    void fillWidth()
    {
        QFETCH(double, level);
        QFETCH(double, track);
        QFETCH(double, fill);
        QCOMPARE(MetricRow::fillWidth(level, track), fill);
    }

    void metricRowDrawsItsFill()
    {
        const QColor cyan = Theme::color(Tint::cyan);
        MetricRow row(QStringLiteral("Disk"), QStringLiteral("50%"), 0.5, Tint::cyan);
        row.resize(300, row.sizeHint().height());
        row.show();
        auto* bar = row.findChild<QWidget*>(QStringLiteral("levelBar"));
        QVERIFY(bar);
        QCOMPARE(bar->height(), 6);
        const QImage image = bar->grab().toImage();
        // Halfway down the bar's height of 6, away from its top and bottom edges.
        const int y = 3;
        // At level 0.5 the fill ends in the middle, so one sample lies inside it and one beyond:
        // on a bar 200 wide, at 50 and 150 around an end at 100.
        QCOMPARE(image.pixelColor(bar->width() / 4, y), cyan);
        QVERIFY(image.pixelColor(bar->width() * 3 / 4, y) != cyan);
    }

    void pillsAndRowsShowTheirTextsUnchanged()
    {
        // English is set while the texts are Chinese, so a widget that translated or replaced what
        // it is given would be noticed.
        L::setCurrent(AppLanguage::english);
        StatusPill pill(QStringLiteral("上次扫描"), QStringLiteral("3 分钟前"), Tint::cyan,
                        QStringLiteral("clock"));
        QCOMPARE(text(pill, "title"), QStringLiteral("上次扫描"));
        QCOMPARE(text(pill, "value"), QStringLiteral("3 分钟前"));
        MetricRow row(QStringLiteral("磁盘占用"), QStringLiteral("--"), 0.2, Tint::indigo);
        QCOMPARE(text(row, "title"), QStringLiteral("磁盘占用"));
        QCOMPARE(text(row, "value"), QStringLiteral("--"));
        QCOMPARE(pill.findChild<QLabel*>(QStringLiteral("title"))->palette().color(QPalette::WindowText),
                 Theme::blSecondaryText());
    }

    void emptyState_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::newRow("scanning, english") << true << AppLanguage::english << "waveform"
                                           << "Reading file system...";
        QTest::newRow("empty, english") << false << AppLanguage::english << "tray"
                                        << "No results";
        QTest::newRow("scanning, chinese") << true << AppLanguage::chinese << "waveform"
                                           << "正在读取文件系统...";
        QTest::newRow("empty, chinese") << false << AppLanguage::chinese << "tray"
                                        << "暂无结果";
    }

    void emptyState()
    {
        QFETCH(bool, scanning);
        QFETCH(AppLanguage, language);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        L::setCurrent(language);
        EmptyStateView view(scanning);
        // The class name is needed because the fetched local called text hides the helper.
        QCOMPARE(StatusViewsTest::text(view, "text"), text);
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("symbol"))->property("symbol").toString(), symbol);
        // Spread over the width offered, 24 above and below its content.
        QCOMPARE(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(view.layout()->contentsMargins(), QMargins(0, 24, 0, 24));
    }
};

QTEST_MAIN(StatusViewsTest)
#include "StatusViewsTest.moc"
