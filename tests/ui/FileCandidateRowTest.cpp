/*
 * Checks the row that presents one candidate file: its texts, how it behaves when they are too
 * long, and its clicks when it sits inside a button. Each test builds a row from the candidate()
 * helper and finds the parts by object name, so those names are part of what the tests rely on.
 * Width checks need the row resized and shown first, because the parts get their geometry from its
 * layout.
 */
#include "ui/components/FileCandidateRow.h"

#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Only the name, location and date vary between tests. The size "8.4 GB" and the symbol "film" are
// fixed here and compared literally below, so a change here must be made there too.
FileCandidate candidate(const QString& name, const QString& location, const QString& modified)
{
    return FileCandidate{newIdentifier(),          name,     location,
                         QStringLiteral("8.4 GB"), modified, QStringLiteral("film"),
                         "/home/u/Movies/x.mov"};
}
} // namespace

class FileCandidateRowTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheCandidatesTexts_data()
    {
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("detail");
        QTest::newRow("with a date") << QStringLiteral("2 周前") << QStringLiteral("~/Movies · 2 周前");
        // The separator and its trailing space stay when the date is empty, so the detail text is
        // the location followed by " · ".
        QTest::newRow("empty date keeps the dot") << QString() << QStringLiteral("~/Movies · ");
    }

    void showsTheCandidatesTexts()
    {
        QFETCH(QString, modified);
        QFETCH(QString, detail);
        FileCandidateRow row(candidate(QStringLiteral("Trip.mov"), QStringLiteral("~/Movies"), modified));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Trip.mov"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("detail"))->text(), detail);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("size"))->text(), QStringLiteral("8.4 GB"));
        QCOMPARE(row.findChild<IconTile*>(QStringLiteral("iconTile"))->symbol(), QStringLiteral("film"));
    }

    void longTextsAreCutButNotTheSize()
    {
        // Two hundred characters cannot fit in a row 300 wide, so both labels have to give way.
        FileCandidateRow row(
            candidate(QString(200, QLatin1Char('n')), QString(200, QLatin1Char('l')), "now"));
        row.resize(300, row.sizeHint().height());
        row.show();
        QVERIFY(row.findChild<ElidedLabel*>(QStringLiteral("name"))->isElided());
        QVERIFY(row.findChild<ElidedLabel*>(QStringLiteral("detail"))->isElided());
        auto* size = row.findChild<QLabel*>(QStringLiteral("size"));
        // The size label must get its full hinted width and still end inside the row, which means
        // the space is taken from the two elided labels alone.
        QCOMPARE(size->width(), size->sizeHint().width());
        QVERIFY(size->geometry().right() <= row.width());
    }

    // A click anywhere on the row is the click of the button it stands in.
    void clicksGoToTheSurroundingButton()
    {
        QPushButton button;
        auto* layout = new QVBoxLayout(&button);
        auto* row = new FileCandidateRow(candidate(QStringLiteral("a"), QStringLiteral("~"), "now"), &button);
        layout->addWidget(row);
        button.resize(400, 60);
        button.show();
        QSignalSpy clicked(&button, &QPushButton::clicked);
        // The row is a child of the button, so its geometry is already in the button's
        // coordinates.
        QTest::mouseClick(&button, Qt::LeftButton, {}, row->geometry().center());
        QCOMPARE(clicked.count(), 1);
        // The size label's position is relative to the row, so it has to be mapped to the button
        // before it can serve as a click position there. The spy keeps counting, hence 2 after
        // this second click.
        QTest::mouseClick(
            &button, Qt::LeftButton, {},
            row->mapTo(&button, row->findChild<QLabel*>(QStringLiteral("size"))->geometry().center()));
        QCOMPARE(clicked.count(), 2);
    }
};

QTEST_MAIN(FileCandidateRowTest)
#include "FileCandidateRowTest.moc"
