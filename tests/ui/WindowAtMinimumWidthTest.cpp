/*
 * Runs the whole main window at 1080 by 720 on a fake engine and checks that texts, dialogs and
 * window stacking hold up. Each test gets a fresh engine, launcher, temporary home and view from
 * init(). Scans do not run by themselves: the launcher holds the jobs until scan() runs them and
 * delivers their results, so the page is filled when scan() returns. The tests then find widgets
 * by object name and measure them.
 */
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/AlertDriver.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "support/TemporaryHome.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/SymbolLabel.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/ContentView.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
// A smart scan whose login-items module found what can only be previewed, next to a cleanable item, and
// one login agent.
ScanSnapshot loginItemsSnapshot(CleanerModule scanned)
{
    // The scanned module only goes into the base snapshot; the items and the startup item are the
    // same for every module. Two of the three items are previewOnly, and lockLabelShowsWhole()
    // counts on exactly that number.
    ScanSnapshot snapshot = fixtures::snapshot(scanned, QStringLiteral("window"));
    snapshot.cleanupItems = {
        fixtures::item(CleanerModule::systemJunk, QStringLiteral("User Caches"),
                       {fixtures::target("a", 5000)}),
        fixtures::item(CleanerModule::performance, QStringLiteral("User Launch Agents"),
                       {fixtures::target("agent.plist", 4000)}, false, false, CleanupRisk::previewOnly),
        fixtures::item(CleanerModule::performance, QStringLiteral("Saved Application State"),
                       {fixtures::target("state", 3000)}, false, false, CleanupRisk::previewOnly)};
    for (CleanupItem& item : snapshot.cleanupItems)
        item.description = QStringLiteral("Login launch configurations in ~/Library/LaunchAgents");
    StartupItem agent = fixtures::startupItem(QStringLiteral("Example Sync Helper"), true);
    agent.label = QStringLiteral("com.example.sync-helper");
    snapshot.startupItems = {agent};
    return snapshot;
}

// The order in which windows were raised.
struct RaiseOrder : QObject
{
    QStringList raised;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // raise() sends this event to the widget it is called on, so the list grows in call order.
        // Returning false lets the event travel on to the widget.
        if (event->type() == QEvent::ZOrderChange)
            raised << watched->objectName();
        return false;
    }
};

} // namespace

// The main window at its minimum width in English, the language with the longer texts.
class WindowAtMinimumWidthTest : public QObject
{
    Q_OBJECT

    FakeStoreEngine engine;
    // Shared with the view, so the test can run the jobs that the view hands over.
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<ContentView> view;

    // Delivering a result can start further jobs, so the loop goes on until none is pending.
    // Running the jobs once could leave the page half filled.
    void scan(CleanerModule module)
    {
        view->setSelectedModule(module);
        view->beginScan();
        while (launcher->pending() > 0) {
            launcher->runPending();
            deliverQueuedCalls();
        }
    }

private slots:
    // Keeps standard paths away from the user's real settings and caches.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The language manager is shared by the whole process, so the English set in init() has to be
    // undone.
    void cleanupTestCase() { LanguageManager::shared().setLanguage(AppLanguage::chinese); }

    void init()
    {
        // Engine, home and language are ready before the view is built, since it takes the engine
        // and language manager at construction and may be scanned right after.
        engine = FakeStoreEngine();
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return loginItemsSnapshot(module);
        };
        launcher = std::make_shared<ManualLauncher>();
        home = std::make_unique<TemporaryHome>();
        LanguageManager::shared().setLanguage(AppLanguage::english);
        view = std::make_unique<ContentView>(LanguageManager::shared(), engine.engine(), launcher);
        view->resize(1080, 720);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        // The view goes before the home it ran in, the reverse of the order in init().
        view.reset();
        home.reset();
    }

    // "Preview" beside a title that can only be previewed shows whole; the title wraps instead.
    void lockLabelShowsWhole()
    {
        scan(CleanerModule::smartScan);
        // A layout that needs more room would widen the window, and the label check would then
        // prove nothing about the minimum width.
        QCOMPARE(view->width(), 1080);
        int shown = 0;
        for (auto* lock : view->page()->findChildren<SymbolLabel*>(QStringLiteral("previewLabel"))) {
            // Asks whether the label would show along with its page, which leaves out labels
            // hidden by the page itself.
            if (!lock->isVisibleTo(view->page()))
                continue;
            ++shown;
            auto* text = lock->findChild<ElidedLabel*>(QStringLiteral("text"));
            // Once the page has been laid out at the window's width.
            QTRY_COMPARE(text->shownText(), QStringLiteral("Preview"));
            QVERIFY(!text->isElided());
        }
        // One for each previewOnly item. The count also keeps the test from passing when the loop
        // finds no label at all.
        QCOMPARE(shown, 2);
    }

    // The login-item confirmation has the clean confirmation's width, so its message runs on a few wide
    // lines.
    void confirmationsShareOneWidth()
    {
        scan(CleanerModule::smartScan);
        // show() returns at once, unlike exec(), so the box can be measured here. Its width is
        // read before reject() closes it, and the callback does nothing.
        QMessageBox* clean = makeCleanConfirmation(
            view->store(), CleanerModule::smartScan, [] {}, view.get());
        clean->show();
        QVERIFY(QTest::qWaitForWindowExposed(clean));
        const int cleanWidth = clean->width();
        clean->reject();

        scan(CleanerModule::performance);
        auto* change = view->page()->findChild<QAbstractButton*>(QStringLiteral("changeButton"));
        QVERIFY(change);
        int loginWidth = 0;
        int messageLines = 0;
        // The answer is arranged before the click, because the box is open only while click()
        // runs. The lambda stores its measurements in the locals, and a width still at 0
        // afterwards means that no box appeared.
        answerNextAlert(QStringLiteral("cancelButton"), [&](QMessageBox& box) {
            loginWidth = box.width();
            // This is the object name Qt gives the label of a message box's informative text.
            auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            // Whole-number division gives the lines: a height of 54 at a spacing of 17 counts as
            // 3.
            messageLines = message->height() / message->fontMetrics().lineSpacing();
        });
        change->click();
        QVERIFY(loginWidth > 0);
        QCOMPARE(loginWidth, cleanWidth);
        QVERIFY2(messageLines <= 3, qPrintable(QString::number(messageLines)));
    }

    // Raising the window raises its open sheet with it and gives the sheet the keyboard: the sheet blocks
    // the window and must not stay behind it.
    void raisingTheWindowRaisesItsSheet()
    {
        scan(CleanerModule::smartScan);
        view->state().setShowingPreview(true);
        QDialog* sheet = nullptr;
        // The sheet may open only after the event loop has turned, so it is looked up again on
        // each try.
        QTRY_VERIFY((sheet = view->findChild<QDialog*>(QStringLiteral("cleanupDetailSheet"))) &&
                    sheet->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // Starting from a minimized window shows that bringing it to the front also restores it.
        view->showMinimized();
        QTRY_VERIFY(view->isMinimized());
        // The filters go in only now, so stacking changes from opening the sheet are not recorded.
        RaiseOrder order;
        view->setObjectName(QStringLiteral("window"));
        view->installEventFilter(&order);
        sheet->installEventFilter(&order);
        view->bringWindowToFront();
        QVERIFY(!view->isMinimized());
        QVERIFY(sheet->isVisible());
        // Looks at the entry right after the last raise of the window: for window,
        // cleanupDetailSheet that is index 0 + 1. If nothing follows, value() returns an empty
        // string and the comparison fails.
        QCOMPARE(order.raised.value(order.raised.lastIndexOf(QStringLiteral("window")) + 1),
                 QStringLiteral("cleanupDetailSheet"));
        // The window system reports activation later, so this check waits for it.
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
    }
};

QTEST_MAIN(WindowAtMinimumWidthTest)
#include "WindowAtMinimumWidthTest.moc"
