/*
 * Drives the tray controller, and the application delegate on top of it, through a fake status
 * item. A click goes from the item to the controller, which shows the menu, brings back an
 * existing window or calls openMainWindow. By default that hook only counts, so "opened" rises
 * without any window appearing. Because the controller looks for its main window among the
 * process's windows, every test has to start with none left over.
 */
#include "app/AppDelegate.h"
#include "app/StatusBarController.h"
#include "engine/Localization.h"
#include "support/FakeStatusItem.h"

#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// A window whose class names it a status window, as the tray's own windows are.
class StatusOverlayWindow : public QWidget
{
    Q_OBJECT
};

// Each test gets a new controller whose item is already installed, so a test can click at once.
// Those that need a real window make it themselves.
class StatusBarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeStatusItemFactory> factory;
    std::unique_ptr<StatusBarController> controller;
    int opened = 0;

    // Valid only once an item has been made, which init() sees to.
    FakeStatusItem& item() { return *factory->last; }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The language is shared by the whole process, and a row that switched to English would
        // otherwise affect the next.
        LanguageManager::shared().setLanguage(AppLanguage::chinese);
        factory = std::make_unique<FakeStatusItemFactory>();
        controller = std::make_unique<StatusBarController>(factory->function());
        opened = 0;
        controller->openMainWindow = [this] { ++opened; };
        controller->installStatusItem();
    }

    void cleanup()
    {
        controller.reset();
        // Deletes the windows left on the heap, or mainWindow() could find them in the next test.
        // Those on a test's stack are already gone by now.
        qDeleteAll(QApplication::topLevelWidgets());
    }

    void installsOneItemWithGlyphAndToolTip()
    {
        AppDelegate delegate(*controller);
        delegate.start();
        // init() has installed the item already, so together with the two starts this is the third
        // request, and still only one item may be made.
        delegate.start();
        // Gives queued work one turn of the event loop, so that a late second item would be
        // counted.
        QTest::qWait(0);
        QCOMPARE(factory->made, 1);
        QVERIFY(item().shown);
        QCOMPARE(item().toolTip, QStringLiteral("Brimlora"));
        QVERIFY(!item().icon.isNull());
        QVERIFY(!item().icon.pixmap(22, 22).isNull());
    }

    void contextMenuFollowsLanguage_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("quit");
        QTest::newRow("chinese") << AppLanguage::chinese << "打开 Brimlora"
                                 << "退出";
        QTest::newRow("english") << AppLanguage::english << "Open Brimlora"
                                 << "Quit";
    }

    void contextMenuFollowsLanguage()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, open);
        QFETCH(QString, quit);
        // Changed after the item was installed, so texts fixed at installation would fail here.
        LanguageManager::shared().setLanguage(language);

        item().click(QSystemTrayIcon::Context);
        QCOMPARE(item().menusShown, 1);
        QVERIFY(item().lastMenu);
        const auto actions = item().lastMenu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), open);
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), quit);
        QCOMPARE(actions[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(item().toolTip, QStringLiteral("Brimlora"));
        // Showing the menu must not bring up the window as the other clicks do.
        QCOMPARE(opened, 0);
    }

    void menuEntries()
    {
        int quits = 0;
        controller->quitApplication = [&] { ++quits; };
        item().click(QSystemTrayIcon::Context);
        item().lastMenu->actions()[0]->trigger();
        QCOMPARE(opened, 1);
        QCOMPARE(quits, 0);
        // The menu is asked for again and read from the item anew, since the earlier one need not
        // exist any longer.
        item().click(QSystemTrayIcon::Context);
        item().lastMenu->actions()[2]->trigger();
        QCOMPARE(quits, 1);
        QCOMPARE(opened, 1);
    }

    void menuSitsNextToTheIcon_data()
    {
        QTest::addColumn<bool>("atBottom");
        QTest::newRow("tray at the top") << false;
        QTest::newRow("tray at the bottom") << true;
    }

    void menuSitsNextToTheIcon()
    {
        QFETCH(bool, atBottom);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect's bottom is top + height - 1, so an icon 22 high that starts at bottom - 21 ends
        // exactly on the screen's last row.
        const QRect icon(screen.left() + 100, atBottom ? screen.bottom() - 21 : screen.top(), 22, 22);
        item().iconGeometry = icon;
        item().click(QSystemTrayIcon::Context);
        const QPoint at = item().lastMenuPosition;
        const int height = item().lastMenu->sizeHint().height();
        QCOMPARE(at.x(), icon.left());
        // A gap of 4 is expected on either side. For an icon at 578 and a menu 80 high the menu
        // starts at 578 - 4 - 80 = 494; for an icon at 0 it starts at 0 + 22 + 4 = 26.
        if (atBottom)
            QCOMPARE(at.y() + height, icon.top() - 4);
        else
            QCOMPARE(at.y(), icon.top() + icon.height() + 4);
    }

    void everyOtherClickBringsTheWindowBack_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::newRow("left click") << QSystemTrayIcon::Trigger;
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick;
        QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick;
        // Even a click without a known reason counts as a wish for the window.
        QTest::newRow("no event") << QSystemTrayIcon::Unknown;
    }

    void everyOtherClickBringsTheWindowBack()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        item().click(reason);
        QCOMPARE(opened, 1);
        QCOMPARE(item().menusShown, 0);
    }

    void clickRestoresMinimisedWindowInsteadOfOpening()
    {
        QWidget window;
        window.showMinimized();
        QVERIFY(window.isMinimized());
        item().click(QSystemTrayIcon::Trigger);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        // The window was found and restored, so the hook for a new one must stay unused.
        QCOMPARE(opened, 0);
    }

    void clickWithoutWindowOpensOneAndBringsItForward()
    {
        std::unique_ptr<QWidget> window;
        // Replaces the counting hook with one that really shows a window, as the controller has to
        // find and activate it afterwards. It refers to this function's locals, so it must not be
        // called after the test has ended.
        controller->openMainWindow = [&] {
            ++opened;
            window = std::make_unique<QWidget>();
            window->show();
        };
        item().click(QSystemTrayIcon::Trigger);
        QCOMPARE(opened, 1);
        // Activation depends on the window system and comes later; the opening itself is checked
        // at once.
        QTRY_VERIFY(window->isActiveWindow());
        // The window is there now: a second click brings it back, it opens none.
        item().click(QSystemTrayIcon::Trigger);
        QCOMPARE(opened, 1);
    }

    // Losing the tray host with no window open brings the window back; with a window open, or when the
    // tray comes back, nothing opens.
    void losingTheTrayBringsTheClosedWindowBack_data()
    {
        QTest::addColumn<bool>("windowOpen");
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("opens");
        QTest::newRow("window closed, tray lost") << false << false << 1;
        QTest::newRow("window open, tray lost") << true << false << 0;
        QTest::newRow("window closed, tray back") << false << true << 0;
    }

    void losingTheTrayBringsTheClosedWindowBack()
    {
        QFETCH(bool, windowOpen);
        QFETCH(bool, available);
        QFETCH(int, opens);
        // The object exists in every row but is shown only where the row says so; a hidden window
        // does not count as open.
        QWidget window;
        if (windowOpen)
            window.show();
        item().setTrayAvailable(available);
        QCOMPARE(opened, opens);
        // Reads as "if it keeps the application alive, the tray is available": after the tray is
        // lost, the application must not go on living without a window.
        QVERIFY(!controller->keepsApplicationAlive() || available);
    }

    void clickBeforeAnyBridgeOpensNothing()
    {
        // An empty std::function throws when it is called, so the click has to test the hook
        // first.
        controller->openMainWindow = nullptr;
        item().click(QSystemTrayIcon::Trigger);
        QTest::qWait(0);
        QVERIFY(!StatusBarController::mainWindow());
    }

    void statusAndTrayWindowsAreNeverTheMainWindow()
    {
        StatusOverlayWindow overlay;
        overlay.show();
        // Tray and panel windows often bypass the window manager, so the flag alone has to rule a
        // window out, whatever its class name.
        QWidget bypassing(nullptr, Qt::Window | Qt::BypassWindowManagerHint);
        bypassing.show();
        QMenu menu;
        menu.popup(QPoint(10, 10));
        QVERIFY(!StatusBarController::mainWindow());

        QWidget closed;
        closed.show();
        // Hidden but not destroyed, so it is still among the top-level widgets and must be passed
        // over for not being visible.
        closed.hide();
        QVERIFY(!StatusBarController::mainWindow());

        QWidget main;
        main.show();
        // The overlay, the bypassing window and the menu still exist, so the right one has to be
        // picked from among them.
        QCOMPARE(StatusBarController::mainWindow(), &main);
    }

    void reopenFromTheDockActsLikeALeftClick_data()
    {
        QTest::addColumn<bool>("visibleWindows");
        QTest::newRow("no window") << false;
        QTest::newRow("window visible") << true;
    }

    void reopenFromTheDockActsLikeALeftClick()
    {
        QFETCH(bool, visibleWindows);
        AppDelegate delegate(*controller);
        QWidget window;
        // Qt counts a minimised window as visible, so this is a window to restore and not a reason
        // to open another.
        if (visibleWindows)
            window.showMinimized();
        delegate.applicationReopened();
        if (visibleWindows) {
            QTRY_VERIFY(!window.isMinimized());
            QCOMPARE(opened, 0);
        } else {
            // Awaited, so the reopen request may be handled in a later turn of the event loop.
            QTRY_COMPARE(opened, 1);
        }
    }
};

QTEST_MAIN(StatusBarTest)
#include "StatusBarTest.moc"
