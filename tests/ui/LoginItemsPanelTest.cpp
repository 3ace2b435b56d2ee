/*
 * Drives the login items page and its summary against a store whose scans are answered by a fake
 * engine. A test puts items into nextItems and runs a scan through the rig; the panels it then
 * builds read the result from the store through the shared context. Tasks the store starts wait
 * until the test runs them, which leaves time to look at the scanning and changing states in
 * between. A new rig is built before each test and torn down after it, so no store state passes
 * from one test to the next.
 */
#include "ui/main_window/LoginItemsPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/AlertDriver.h"
#include "support/ManualLauncher.h"
#include "support/PanelRig.h"
#include "ui/main_window/LoginItemsSummaryPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {
QStringList texts(const QWidget* widget)
{
    return PanelRig::texts(widget);
}

// A missing widget ends the whole run through qFatal, so callers can use the result without a null
// check. The search covers all descendants, not just direct children.
template <typename T> T* child(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}
} // namespace

class LoginItemsPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> panels;
    // rig, state and context point into *panels. They are set in init and dangle once cleanup has
    // reset it.
    StoreRig* rig = nullptr;
    WindowState* state = nullptr;
    PanelContext* context = nullptr;
    // Counts calls of the openLoginItemsSettings callback that init installs in the context.
    int settingsOpened = 0;
    // The fake onScan reads this when a scan task runs, not when the scan is requested, so a test
    // can still change it while a scan is pending.
    std::vector<StartupItem> nextItems;

    // Stores the items before the scan runs, because the fake copies nextItems into its result at
    // that moment. On return the store holds them and is idle.
    void scanLoginItems(std::vector<StartupItem> items)
    {
        nextItems = std::move(items);
        state->setSelectedModule(CleanerModule::performance);
        rig->scanNow(CleanerModule::performance);
    }

private slots:
    void init()
    {
        // The language is global and counts() ends with English set, while most expected texts
        // here are Chinese.
        L::setCurrent(AppLanguage::chinese);
        panels = std::make_unique<PanelRig>();
        rig = &panels->rig;
        state = &panels->state;
        context = &panels->context;
        context->openLoginItemsSettings = [this] { ++settingsOpened; };
        // QtTest uses one object for all test functions and data rows, so plain members keep their
        // values until they are reset here.
        settingsOpened = 0;
        nextItems.clear();
        // Answers a scan of whichever module is asked for, and adds the login items the test has
        // chosen.
        rig->fake.onScan = [this](CleanerModule module, const StoreEngine::Progress&) {
            ScanSnapshot result = fixtures::snapshot(module, QStringLiteral("agents"));
            result.startupItems = nextItems;
            return result;
        };
    }

    void cleanup() { panels.reset(); }

    void counts_data()
    {
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("rows"); // enabled, disabled, total
        QTest::addColumn<QString>("englishHeader");
        QTest::addColumn<QString>("englishTotal");

        QTest::newRow("none") << QList<bool>{} << "0 个已启用" << QStringList{"0 项", "0 项", "0 项"}
                              << "0 enabled"
                              << "0 items";
        // Two of the three items are on, so the rows expect 2 enabled, 1 disabled and 3 in total,
        // while the header counts just the enabled ones.
        QTest::newRow("mixed") << QList<bool>{true, false, true} << "2 个已启用"
                               << QStringList{"2 项", "1 项", "3 项"} << "2 enabled"
                               << "3 items";
        QTest::newRow("all enabled") << QList<bool>{true, true} << "2 个已启用"
                                     << QStringList{"2 项", "0 项", "2 项"} << "2 enabled"
                                     << "2 items";
    }
    void counts()
    {
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, header);
        QFETCH(QStringList, rows);
        QFETCH(QString, englishHeader);
        QFETCH(QString, englishTotal);

        std::vector<StartupItem> items;
        for (int i = 0; i < enabled.size(); ++i)
            items.push_back(fixtures::startupItem(QStringLiteral("agent%1").arg(i), enabled[i]));
        scanLoginItems(items);

        LoginItemsPanel panel(*context, nullptr);
        LoginItemsSummaryPanel summary(*context, nullptr);
        QCOMPARE(child<QLabel>(panel, "enabledCount")->text(), header);
        // Disabled items get a row too: the mixed case expects three rows under a header that says
        // two.
        QCOMPARE(panel.findChildren<QWidget*>(QStringLiteral("startupItemRow")).size(), enabled.size());
        // Comparing two booleans checks both directions: the empty state is there without items
        // and absent with them.
        QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("startupEmptyState")) != nullptr,
                 enabled.isEmpty());
        // contains() on a string list matches whole entries, so "0 项" is not satisfied by a longer
        // text such as "10 项".
        QVERIFY(texts(child<QWidget>(summary, "enabledRow")).contains(rows[0]));
        QVERIFY(texts(child<QWidget>(summary, "disabledRow")).contains(rows[1]));
        QVERIFY(texts(child<QWidget>(summary, "totalRow")).contains(rows[2]));

        // New panels are built after the switch, on the same store contents. The test asks nothing
        // of the panels that were built in Chinese.
        L::setCurrent(AppLanguage::english);
        LoginItemsPanel english(*context, nullptr);
        LoginItemsSummaryPanel englishSummary(*context, nullptr);
        QCOMPARE(child<QLabel>(english, "enabledCount")->text(), englishHeader);
        QVERIFY(texts(child<QWidget>(englishSummary, "totalRow")).contains(englishTotal));
        QVERIFY(texts(&englishSummary).contains(QStringLiteral("Startup Items Overview")));
    }

    void emptyStateTellsAScanApart()
    {
        {
            // No scan has run in this test yet, so the empty state has to say that there are no
            // results.
            LoginItemsPanel panel(*context, nullptr);
            auto* empty = child<QWidget>(panel, "startupEmptyState");
            QVERIFY(empty->minimumHeight() >= 120);
            QVERIFY(texts(empty).contains(QStringLiteral("暂无结果")));
        }
        // The scan is started but its task is not run, which keeps the store scanning while the
        // next panel is built.
        rig->store->scan(CleanerModule::performance, true);
        LoginItemsPanel panel(*context, nullptr);
        QVERIFY(texts(child<QWidget>(panel, "startupEmptyState"))
                    .contains(QStringLiteral("正在读取文件系统...")));
    }

    void buttonsWhileIdleAndBusy()
    {
        scanLoginItems({fixtures::startupItem(QStringLiteral("sync"), true)});
        {
            LoginItemsPanel panel(*context, nullptr);
            auto* refresh = child<QAbstractButton>(panel, "startupRefreshButton");
            QCOMPARE(refresh->toolTip(), QStringLiteral("刷新启动项"));
            QVERIFY(refresh->isEnabled());
            QTest::mouseClick(refresh, Qt::LeftButton);
            QCOMPARE(panels->beginScans, 1);
            // Finishes the scan that the click began, so that the store is idle again for the
            // steps below.
            rig->runLast();
            QTest::mouseClick(child<QAbstractButton>(panel, "systemLoginItemsButton"), Qt::LeftButton);
            QCOMPARE(settingsOpened, 1);
        }
        // Left pending on purpose: the panel in the next block is built while the store scans.
        // Only the refresh button depends on that, the settings button stays usable.
        rig->store->scan(CleanerModule::performance, true);
        {
            LoginItemsPanel panel(*context, nullptr);
            QVERIFY(!child<QAbstractButton>(panel, "startupRefreshButton")->isEnabled());
            QVERIFY(child<QAbstractButton>(panel, "systemLoginItemsButton")->isEnabled());
        }
        // Ends the scan first, so that the running change alone explains the disabled button
        // below. It also fills startupItems() again from nextItems, which front() needs.
        rig->runLast();
        rig->store->setStartupItem(rig->store->startupItems().front(), false);
        QVERIFY(rig->store->isCleaning());
        LoginItemsPanel panel(*context, nullptr);
        QVERIFY(!child<QAbstractButton>(panel, "startupRefreshButton")->isEnabled());
    }

    void aChangeGoesThroughTheStore()
    {
        scanLoginItems({fixtures::startupItem(QStringLiteral("sync"), true)});
        // The number of tasks started so far is also the index of the next one, so run(started)
        // below picks the task that the click starts.
        const size_t started = rig->launcher->started();
        {
            LoginItemsPanel panel(*context, nullptr);
            panel.show();
            auto* row = child<QWidget>(panel, "startupItemRow");
            // Has to be arranged before the click, because the confirmation opens and is answered
            // while the click is being handled.
            answerNextAlert(QStringLiteral("confirmButton"));
            QTest::mouseClick(child<QAbstractButton>(*row, "changeButton"), Qt::LeftButton);
        }
        // The panel is already destroyed here, yet the change goes on: it belongs to the store.
        QVERIFY(rig->store->isCleaning());
        QCOMPARE(rig->store->statusMessage(), QStringLiteral("正在禁用 sync 的启动项..."));
        {
            LoginItemsSummaryPanel summary(*context, nullptr);
            QCOMPARE(child<QLabel>(summary, "startupStatusMessage")->text(),
                     QStringLiteral("正在禁用 sync 的启动项..."));
        }

        // The change, then the rescan of the login items that follows it.
        nextItems = {fixtures::startupItem(QStringLiteral("sync"), false)};
        // Running the change makes the store start a rescan, which runLast finishes further down.
        // nextItems already holds the item switched off; otherwise the rescan would report it as
        // enabled and the final header would count 1 instead of 0.
        rig->run(started);
        QCOMPARE(rig->fake.startupChanges.size(), size_t(1));
        QCOMPARE(rig->fake.startupChanges.front(), std::make_pair(QStringLiteral("sync"), false));
        QVERIFY(rig->store->isScanning());
        rig->runLast();
        QCOMPARE(rig->fake.scanned.back(), CleanerModule::performance);

        LoginItemsPanel panel(*context, nullptr);
        QCOMPARE(child<QLabel>(panel, "enabledCount")->text(), QStringLiteral("0 个已启用"));
    }

    // The panel follows the change and the rescan in place: the row and its button stay and show the new
    // state. (The button is disabled while the change runs, which takes the keyboard focus off it.)
    void theRowKeepsItsButtonAndFocusThroughTheChange()
    {
        scanLoginItems({fixtures::startupItem(QStringLiteral("sync"), true)});
        const size_t started = rig->launcher->started();
        LoginItemsPanel panel(*context, nullptr);
        panel.show();
        auto* row = child<QWidget>(panel, "startupItemRow");
        auto* change = child<QAbstractButton>(*row, "changeButton");
        answerNextAlert(QStringLiteral("confirmButton"));
        QTest::mouseClick(change, Qt::LeftButton);
        QVERIFY(rig->store->isCleaning());
        QVERIFY(!change->isEnabled());

        nextItems = {fixtures::startupItem(QStringLiteral("sync"), false)};
        // Unlike in the test above, the panel stays alive through both tasks and has to update
        // itself.
        rig->run(started);
        rig->runLast();
        // Compares pointers, so a rebuilt row with the same texts would fail.
        QCOMPARE(child<QWidget>(panel, "startupItemRow"), row);
        QCOMPARE(child<QAbstractButton>(*row, "changeButton"), change);
        QVERIFY(change->isEnabled());
        QCOMPARE(change->text(), QStringLiteral("恢复"));
        QCOMPARE(child<QLabel>(panel, "enabledCount")->text(), QStringLiteral("0 个已启用"));
    }

    void longStatusMessagesWrap()
    {
        // The 400 characters contain no spaces, so the label has to break inside the run of text.
        rig->store->setStatusMessage(QString(400, QChar(u'长')));
        LoginItemsSummaryPanel summary(*context, nullptr);
        // The height of a wrapping label depends on its width, so it is asked for at the same 330
        // pixels the panel gets.
        summary.resize(330, summary.heightForWidth(330));
        summary.show();
        auto* status = child<QLabel>(summary, "startupStatusMessage");
        QVERIFY(status->wordWrap());
        // The layout settles through the event loop, hence the retry. More than three line heights
        // shows that the text really wrapped instead of staying on one line.
        QTRY_VERIFY(status->height() > 3 * status->fontMetrics().height());
    }
};

// Generates main(). The .moc file is included after it because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(LoginItemsPanelTest)
#include "LoginItemsPanelTest.moc"
