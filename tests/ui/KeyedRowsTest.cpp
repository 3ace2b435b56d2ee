#include "ui/main_window/KeyedRows.h"

#include "support/LayoutOrder.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

struct Entry
{
    QString key;
    QString text;
};

// A column with a heading above its rows, shown in a window so that focus is real.
struct Column
{
    Column()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("heading"), &window));
        rows =
            std::make_unique<KeyedRows<QPushButton, QString>>(layout, [](bool isScanning, QWidget* parent) {
                return new QLabel(isScanning ? QStringLiteral("scanning") : QStringLiteral("empty"), parent);
            });
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void show(const std::vector<Entry>& entries, bool isScanning = false)
    {
        rows->show(
            entries, isScanning, [](const Entry& entry) { return entry.key; },
            [this](const Entry& entry, QWidget* parent) {
                ++made;
                return new QPushButton(entry.text, parent);
            },
            [](QPushButton* row, const Entry& entry) { row->setText(entry.text); });
    }

    // What the column shows below its heading, top to bottom.
    QStringList shown() const
    {
        QStringList texts;
        for (QWidget* widget : inLayoutOrder<QWidget>(window)) {
            if (auto* button = qobject_cast<QPushButton*>(widget))
                texts << button->text();
            else if (auto* label = qobject_cast<QLabel*>(widget); label && label != heading())
                texts << QStringLiteral("(%1)").arg(label->text());
        }
        return texts;
    }

    QLabel* heading() const { return inLayoutOrder<QLabel>(window).front(); }

    QWidget window;
    std::unique_ptr<KeyedRows<QPushButton, QString>> rows;
    int made = 0;
};

} // namespace

class KeyedRowsTest : public QObject
{
    Q_OBJECT

private slots:
    // A kept row is the same widget, updated in place, keeps the focus wherever it moves, and new rows go
    // where their items are; rows of keys no longer shown are deleted.
    void rowsAreKeptByKeyAndKeepTheFocus()
    {
        Column column;
        column.show({{"a", "A"}, {"b", "B"}, {"c", "C"}});
        QCOMPARE(column.shown(), (QStringList{"A", "B", "C"}));
        QPointer<QPushButton> a = column.rows->row(0);
        QPushButton* b = column.rows->row(1);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());

        column.show({{"c", "C"}, {"new", "N"}, {"b", "B again"}});
        QCOMPARE(column.shown(), (QStringList{"C", "N", "B again"}));
        QCOMPARE(column.rows->row(2), b);
        QVERIFY(b->hasFocus());
        QVERIFY(!a);
        QCOMPARE(column.made, 4);
        QCOMPARE(column.heading(), inLayoutOrder<QLabel>(column.window).front());
    }

    // Equal keys stand for as many rows, told apart by their order: none is lost or shared.
    void equalKeysKeepTheirOwnRows()
    {
        Column column;
        column.show({{"same", "first"}, {"same", "second"}});
        QPushButton* first = column.rows->row(0);
        QPushButton* second = column.rows->row(1);
        column.show({{"same", "first'"}, {"same", "second'"}, {"same", "third"}});
        QCOMPARE(column.shown(), (QStringList{"first'", "second'", "third"}));
        QCOMPARE(column.rows->row(0), first);
        QCOMPARE(column.rows->row(1), second);
        column.show({{"same", "only"}});
        QCOMPARE(column.shown(), QStringList{"only"});
        QCOMPARE(column.rows->row(0), first);
    }

    // Without rows the column shows its empty state, made anew when the scanning state changes, and gone
    // once there are rows again.
    void anEmptyListShowsTheEmptyState()
    {
        Column column;
        column.show({}, true);
        QCOMPARE(column.shown(), QStringList{"(scanning)"});
        QPointer<QWidget> scanning = column.rows->emptyState();
        column.show({}, true);
        QCOMPARE(column.rows->emptyState(), scanning.data());
        column.show({}, false);
        QCOMPARE(column.shown(), QStringList{"(empty)"});
        QVERIFY(!scanning);
        column.show({{"a", "A"}});
        QCOMPARE(column.shown(), QStringList{"A"});
        QVERIFY(!column.rows->emptyState());
    }
};

QTEST_MAIN(KeyedRowsTest)
#include "KeyedRowsTest.moc"
