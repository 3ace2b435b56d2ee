/*
 * Drives the application object with a fake tray, a fake store engine and a manual launcher, and
 * checks its windows, shortcuts, edit commands and saved geometry. A test calls start(), works on
 * the one open window and, where needed, closes it and opens the next through the fake tray item.
 * Quit requests from the application and from the tray controller end up in one counter instead of
 * ending the process. Settings and the language singleton outlive a test, so init() and cleanup()
 * reset them around each one. The first test depends on running before anything else has read the
 * language.
 */
#include "app/BrimloraApp.h"

#include "app/StatusBarController.h"
#include "engine/Localization.h"
#include "support/FakeStatusItem.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "ui/main_window/ContentView.h"
#include "ui/main_window/WindowState.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// Has the four edit slots but handles no keys itself, so only the application's commands reach it.
class EditTarget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Slot names in the order of the calls, so one comparison shows a wrong slot, a wrong order
    // and a double delivery.
    QStringList received;
public slots:
    void cut() { received << QStringLiteral("cut"); }
    void copy() { received << QStringLiteral("copy"); }
    void paste() { received << QStringLiteral("paste"); }
    void selectAll() { received << QStringLiteral("selectAll"); }
};

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each test and each data row. A test placed above firstWindowShowsTheStoredLanguage() would
// create the application first and take away what that test checks.
class BrimloraAppTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeStatusItemFactory> factory;
    // Handed to the application by reference, so it is declared before app and released after it.
    std::unique_ptr<StatusBarController> statusBar;
    FakeStoreEngine engine;
    std::unique_ptr<BrimloraApp> app;
    int quits = 0;

    // A screen with room for the usual window.
    static QList<QRect> largeScreen() { return {QRect(0, 0, 1920, 1080)}; }

    // Builds everything anew and launches. The quit handlers and the screen list are replaced
    // before launch(), so the first window is already placed on the given screens and no quit
    // reaches the real process. A test that starts twice resets app first, because the assignment
    // builds the new object before it drops the old one.
    void start(bool trayAvailable = true, QList<QRect> screens = largeScreen())
    {
        factory = std::make_unique<FakeStatusItemFactory>();
        factory->trayAvailable = trayAvailable;
        statusBar = std::make_unique<StatusBarController>(factory->function());
        app = std::make_unique<BrimloraApp>(*statusBar, engine.engine(), std::make_shared<ManualLauncher>());
        quits = 0;
        app->quitApplication = [this] { ++quits; };
        statusBar->quitApplication = [this] { ++quits; };
        // Captured by value: the function is called long after this parameter is gone.
        app->availableAreas = [screens] { return screens; };
        app->launch();
        QTRY_VERIFY(statusBar->statusItem());
    }

    // Null both for no window and for more than one, so a test that uses the result also relies on
    // no second window having opened.
    QWidget* onlyWindow()
    {
        const auto windows = app->windows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    // Closes the only window and opens the next one from the tray, as the user does.
    QWidget* closeAndReopen()
    {
        // The QPointer becomes null when the window is destroyed, not when it is merely hidden.
        // Clicking earlier could bring the old window back instead of making a new one that reads
        // the saved geometry.
        QPointer<QWidget> window = onlyWindow();
        window->close();
        if (!QTest::qWaitFor([&] { return window.isNull(); }))
            return nullptr;
        factory->last->click(QSystemTrayIcon::Trigger);
        return onlyWindow();
    }

    QAction* editAction(const QString& title)
    {
        for (QAction* action : app->editActions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }

    // Without the label the result is an empty string, so the comparison fails with a readable
    // message instead of a crash.
    static QString shownTitle(QWidget* window)
    {
        auto* label = window->findChild<QLabel*>(QStringLiteral("moduleTitle"));
        return label ? label->text() : QString();
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard writable locations to test folders. It comes before the
        // first QSettings, so that no settings path has been worked out from the user's own
        // folders by then.
        QStandardPaths::setTestModeEnabled(true);
        // Stored before the setting is first read, as a previous run of the program leaves it.
        QSettings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora"))
            .setValue(QLatin1String(LanguageManager::settingsKey), QStringLiteral("en"));
    }

    // Runs first: the language setting does not exist yet when the application is created.
    void firstWindowShowsTheStoredLanguage()
    {
        start();
        QCOMPARE(LanguageManager::shared().language(), AppLanguage::english);
        QCOMPARE(shownTitle(onlyWindow()), QStringLiteral("Smart Scan"));
    }

    // Runs before each data row too. Without it a window would open where the previous row left
    // one, and the tests that expect the default size and place would fail. It leaves the language
    // alone, which initTestCase() has stored.
    void init()
    {
        QSettings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora")).remove(BrimloraApp::geometryKey);
        QSettings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora")).remove(BrimloraApp::maximizedKey);
    }

    // The language singleton survives the application, so from the second test on the windows are
    // in Chinese; just the first one sees the stored English.
    void cleanup()
    {
        LanguageManager::shared().setLanguage(AppLanguage::chinese);
        app.reset();
        statusBar.reset();
        qDeleteAll(QApplication::topLevelWidgets());
    }

    void windowCannotShrinkBelowItsMinimum()
    {
        start();
        QWidget* window = onlyWindow();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("main"));
        QCOMPARE(window->minimumSize(), QSize(1080, 720));
        // Qt holds a resize to the minimum size, so 800 by 500 becomes 1080 by 720, while the
        // larger request below passes unchanged.
        window->resize(800, 500);
        QCOMPARE(window->size(), QSize(1080, 720));
        window->resize(1500, 1000);
        QCOMPARE(window->size(), QSize(1500, 1000));
        QCOMPARE(shownTitle(window), QStringLiteral("智能扫描"));
    }

    // Where the usual minimum does not fit, the window fits the screen's available area with its frame,
    // and the bottom bar stays inside it while the page scrolls.
    void windowFitsASmallScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("minimum");
        // The expected minimum is 1080 by 720, cut down to the available area less 16 pixels of
        // width and 40 of height for the frame. For 1066 by 642 that gives 1050 by 602; for 1366
        // by 700 the width stays 1080 and the height becomes 660.
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QSize(1080, 720);
        QTest::newRow("1600x1000 at 150%, panel on top") << QRect(0, 24, 1066, 642) << QSize(1050, 602);
        QTest::newRow("only the height is short") << QRect(0, 0, 1366, 700) << QSize(1080, 660);
        QTest::newRow("second screen right of the first") << QRect(1920, 0, 1024, 600) << QSize(1008, 560);
    }

    void windowFitsASmallScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, minimum);
        start(true, {screen});
        QWidget* window = onlyWindow();
        QCOMPARE(window->minimumSize(), minimum);
        QCOMPARE(window->size(), minimum);
        // Compares position as well as size: on the second screen, which starts at x 1920, a
        // window opened at the origin would fail here.
        QVERIFY(screen.contains(window->geometry()));
        window->resize(400, 300);
        QCOMPARE(window->size(), minimum);

        auto* content = window->findChild<ContentView*>();
        QWidget* bar = content->findChild<QWidget*>(QStringLiteral("bottomActionBar"));
        QVERIFY(bar && bar->isVisible());
        QTRY_VERIFY(window->rect().contains(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())));
    }

    // Ctrl+W closes the window as its close button does (the program stays in the tray); Ctrl+Q quits as
    // the tray menu's Quit does.
    void windowShortcutsCloseAndQuit()
    {
        start();
        QPointer<QWidget> window = onlyWindow();
        // Shortcuts are matched against the active window, so a key sent before activation would
        // go nowhere.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits, 1);
        QVERIFY(window);

        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!window);
        // Still the one quit from Ctrl+Q: with a tray, closing the last window adds none.
        QCOMPARE(quits, 1);
        QVERIFY(app->windows().isEmpty());
    }

    // The window commands work from a sheet or an alert too, which block the window itself: Ctrl+Q
    // quits, Ctrl+W closes the window and the sheet with it.
    void windowShortcutsWorkFromSheets_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::newRow("pre-clean sheet") << false;
        QTest::newRow("clean confirmation") << true;
    }
    void windowShortcutsWorkFromSheets()
    {
        QFETCH(bool, alert);
        start();
        QPointer<QWidget> window = onlyWindow();
        auto* content = window->findChild<ContentView*>();
        if (alert)
            content->state().setConfirmingClean(true);
        else
            content->state().setShowingPreview(true);
        QPointer<QDialog> sheet;
        // The sheet is looked up again on every retry, since it need not exist yet when the state
        // changes.
        QTRY_VERIFY((sheet = window->findChild<QDialog*>()) && sheet->isVisible());
        sheet->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), sheet.data());
        // Picks the target afresh for each key: the focused widget if it belongs to the sheet,
        // otherwise the sheet itself. A key sent to the main window would not show that the
        // commands work from the sheet.
        const auto inSheet = [&sheet] {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->window() == sheet ? focused : sheet.data();
        };

        QTest::keyClick(inSheet(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits, 1);
        QVERIFY(sheet && sheet->isVisible());

        QTest::keyClick(inSheet(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!window);
        // The sheet was found as a child of the window, so it is destroyed with it and needs no
        // wait of its own.
        QVERIFY(!sheet);
        QCOMPARE(quits, 1);
    }

    // The place and size of the closed window come back with the next one, where they fit a screen.
    void windowGeometryIsKept_data()
    {
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QRect>("reopened");
        // The usual size, centred with room for the frame.
        const QRect centred;
        // On the 1920 by 1080 screen the first rectangle ends at 1400 and 920 and fits. The second
        // starts past the right edge, and the third is a single pixel too tall.
        QTest::newRow("fits") << QRect(100, 120, 1300, 800) << QRect(100, 120, 1300, 800);
        QTest::newRow("off every screen") << QRect(3000, 120, 1300, 800) << centred;
        QTest::newRow("larger than the screen") << QRect(0, 0, 1920, 1081) << centred;
    }

    void windowGeometryIsKept()
    {
        QFETCH(QRect, placed);
        QFETCH(QRect, reopened);
        start();
        onlyWindow()->setGeometry(placed);
        const QRect shown = closeAndReopen()->geometry();
        // A default QRect has no width or height and counts as invalid, which marks the rows that
        // expect a centred window.
        if (reopened.isValid()) {
            QCOMPARE(shown, reopened);
        } else {
            QCOMPARE(shown.size(), QSize(1080, 720));
            // Room for the frame can shift the content off the exact centre, so up to 40 pixels,
            // across and down added together, are accepted.
            const QPoint offCentre = shown.center() - largeScreen().front().center();
            QVERIFY2(offCentre.manhattanLength() <= 40,
                     qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        }

        // A new start finds the place saved when the last one quit with its window open.
        onlyWindow()->setGeometry(QRect(200, 100, 1100, 750));
        // Destroys the application with its window open, which has to save the place. init() does
        // not run between the two starts, so the settings survive into the second.
        app.reset();
        start();
        QCOMPARE(onlyWindow()->geometry(), QRect(200, 100, 1100, 750));
    }

    // On a screen too small for the usual minimum, a window that fitted comes back exactly where it was,
    // and one that does not fit any more comes back centred.
    void windowGeometryRoundTripsOnASmallScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("1280x720, moved to (40,30)")
            << QRect(0, 0, 1280, 720) << QRect(40, 30, 1080, 680) << true;
        QTest::newRow("1366x768 at 150%, in the corner")
            << QRect(0, 0, 910, 512) << QRect(8, 32, 894, 472) << true;
        // 16 + 1050 is 1066 and 64 + 602 is 666, the same as 24 + 642: the window ends exactly on
        // the right and bottom edges and still counts as fitting.
        QTest::newRow("panel on top, down to the bottom edge")
            << QRect(0, 24, 1066, 642) << QRect(16, 64, 1050, 602) << true;
        // One pixel lower the window ends at 667, past 666, so the saved place is dropped.
        QTest::newRow("a pixel past the bottom edge")
            << QRect(0, 24, 1066, 642) << QRect(16, 65, 1050, 602) << false;
    }

    void windowGeometryRoundTripsOnASmallScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        QFETCH(bool, kept);
        start(true, {screen});
        onlyWindow()->setGeometry(placed);
        const QRect shown = closeAndReopen()->geometry();
        if (kept) {
            QCOMPARE(shown, placed);
        } else {
            // The fitted size is 1050 by 602, the same as the placed one, so the size alone would
            // not show a move. The containment check below does, as the old place fails it.
            QCOMPARE(shown.size(), BrimloraApp::fittedSize(BrimloraApp::minimumContentSize, screen));
            QVERIFY(screen.contains(shown));
        }
    }

    // A maximised window comes back maximised, and un-maximised at the place it had before.
    void maximisedWindowStaysMaximised()
    {
        const QRect screen(0, 0, 1280, 720);
        const QRect placed(40, 30, 1080, 680);
        start(true, {screen});
        // Placed before maximising, because this is the normal geometry that has to be saved
        // beside the maximised state.
        onlyWindow()->setGeometry(placed);
        onlyWindow()->showMaximized();
        QTRY_VERIFY(onlyWindow()->isMaximized());
        QWidget* window = closeAndReopen();
        QTRY_VERIFY(window->isMaximized());
        window->showNormal();
        QTRY_COMPARE(window->geometry(), placed);

        // Closed un-maximised, it comes back so.
        window = closeAndReopen();
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->geometry(), placed);
    }

    void editCommandReachesFocusedLineEdit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("selectionAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("select all") << "Select All" << false << "hello"
                                    << "hello"
                                    << "before";
        QTest::newRow("copy") << "Copy" << true << "hello"
                              << "hello"
                              << "hello";
        QTest::newRow("cut") << "Cut" << true << ""
                             << ""
                             << "hello";
        // Pasting over a selection replaces it, so "hello" becomes "before", nothing stays
        // selected and the clipboard keeps its text.
        QTest::newRow("paste") << "Paste" << true << "before"
                               << ""
                               << "before";
    }

    void editCommandReachesFocusedLineEdit()
    {
        QFETCH(QString, command);
        QFETCH(bool, selected);
        QFETCH(QString, textAfter);
        QFETCH(QString, selectionAfter);
        QFETCH(QString, clipboardAfter);
        start();
        QWidget* window = onlyWindow();
        auto* edit = new QLineEdit(QStringLiteral("hello"), window);
        edit->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Starts from a known state, so that the row without a selection really has none, whatever
        // taking the focus did.
        edit->deselect();
        if (selected)
            edit->selectAll();
        // The clipboard is shared between rows. A fixed text also shows when a command left it
        // alone, as Select All must.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        QAction* action = editAction(command);
        QVERIFY(action);
        // Triggered directly, not by key: a QLineEdit handles these keys itself, and a key press
        // would not prove that the application's command did the work.
        action->trigger();
        QCOMPARE(edit->text(), textAfter);
        QCOMPARE(edit->selectedText(), selectionAfter);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    }

    void editShortcutsGoToFocusedWidgetOrItsAncestor()
    {
        start();
        QWidget* window = onlyWindow();
        auto* target = new EditTarget(window);
        // Has the focus but none of the slots, so a command has to climb to its parent to be
        // received.
        auto* inner = new QWidget(target);
        inner->setFocusPolicy(Qt::StrongFocus);
        target->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        inner->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), inner);

        for (auto keys :
             {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll})
            QTest::keySequence(window, QKeySequence(keys));
        QCOMPARE(target->received, (QStringList{"cut", "copy", "paste", "selectAll"}));

        // Nothing on the way up has the slots: nothing happens.
        auto* plain = new QWidget(window);
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->show();
        plain->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), plain);
        for (QAction* action : app->editActions())
            action->trigger();
        // The four entries come from the keys above. The target is a sibling of the focused
        // widget, not an ancestor, so triggering the actions must add none.
        QCOMPARE(target->received.size(), 4);
    }

    void statusItemReopensWindowAfterTheLastClosed()
    {
        start();
        // Guarded pointers to the window and its content show that closing destroys both and does
        // not just hide them.
        QPointer<QWidget> first = onlyWindow();
        QPointer<ContentView> firstContent = first->findChild<ContentView*>();
        QVERIFY(firstContent);
        first->close();
        QTRY_VERIFY(!first);
        QVERIFY(!firstContent);
        QVERIFY(app->windows().isEmpty());
        QCOMPARE(quits, 0);

        factory->last->click(QSystemTrayIcon::Trigger);
        QWidget* second = onlyWindow();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QVERIFY(second->findChild<ContentView*>());
        QTRY_VERIFY(second->isActiveWindow());

        // A click while the window is there brings it back and opens no other.
        second->showMinimized();
        factory->last->click(QSystemTrayIcon::Trigger);
        QCOMPARE(app->windows().size(), 1);
        QVERIFY(!second->isMinimized());
    }

    void closingLastWindowQuitsOnlyWithoutTray_data()
    {
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<int>("quitsAfterClose");
        QTest::newRow("tray shows the item") << true << 0;
        QTest::newRow("no tray") << false << 1;
    }

    // Without a tray there is no item to open a window from again, so closing the last one has to
    // ask to quit, once. The count is read as soon as the window is gone, so the request may come
    // no later than that.
    void closingLastWindowQuitsOnlyWithoutTray()
    {
        QFETCH(bool, trayAvailable);
        QFETCH(int, quitsAfterClose);
        start(trayAvailable);
        QPointer<QWidget> window = onlyWindow();
        window->close();
        QTRY_VERIFY(!window);
        QCOMPARE(quits, quitsAfterClose);
    }
};

// Creates a full QApplication, which the widgets, the focus and the clipboard need.
QTEST_MAIN(BrimloraAppTest)
#include "BrimloraAppTest.moc"
