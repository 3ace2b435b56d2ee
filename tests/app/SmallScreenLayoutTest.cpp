/*
 * Builds the whole application on fakes for each pair of screen size and language, then walks
 * through every module's page and the dialogs it can raise. A hand-run launcher lets the test
 * decide when scans finish, and the scans answer with long texts to strain the layout. The helper
 * functions inspect a live widget tree and return descriptions of what is wrong, an empty result
 * meaning a sound layout. Because layouts settle over several event loop passes, the checks are
 * polled until they come back empty or time runs out. The application objects are fields rebuilt
 * by each data row and torn down in a set order afterwards.
 */
#include "app/BrimloraApp.h"
#include "app/StatusBarController.h"
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/FakeStatusItem.h"
#include "support/LongTextSnapshot.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "support/TemporaryHome.h"
#include "ui/components/Sidebar.h"
#include "ui/components/SidebarRow.h"
#include "ui/main_window/ContentView.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// Lets the language travel through QVariant, which is how QTest stores the cells of a data column
// and hands them back to QFETCH.
Q_DECLARE_METATYPE(AppLanguage)

namespace {

// Room the window manager's title bar and borders take around a window.
constexpr QSize frame{16, 40};

// An item view counts as one control, so a list is judged by its own frame and not row by row.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// Builds a label for failure messages from the class name, then the object name and the button
// text where they are set, so that two buttons of the same class can be told apart.
QString nameOf(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// Why a widget cannot be seen whole, or reached by scrolling a scroll area it lies in with the bars the
// area shows; empty when it can.
QString unreachable(const QWidget* widget)
{
    // The walk ends at the nearest enclosing window, so a control in a sheet is measured against
    // the sheet and not against the main window behind it.
    const QWidget* top = widget->window();
    QRect rect = widget->rect();
    const QWidget* child = widget;
    while (child != top) {
        const QWidget* parent = child->parentWidget();
        // Moves the rectangle from the child's coordinates to its parent's. A 50x20 button at
        // 10,30 becomes the rectangle at 10,30 in the parent.
        rect.translate(child->pos());
        const auto* area =
            parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        // True when the child is the content a scroll area moves about. Such content may be larger
        // than the viewport, so the plain containment test further down would wrongly report
        // everything scrolled out of sight.
        if (area && area->viewport() == parent) {
            // The scrolled content must hold the widget, and the bars must reach the content's far edges.
            const QRect content = child->geometry();
            // Both rectangles are in viewport coordinates and move together when the area scrolls,
            // so the answer does not depend on the current scroll position.
            if (!content.contains(rect))
                return QStringLiteral("outside the content of %1").arg(nameOf(area));
            const QScrollBar* bars[] = {area->horizontalScrollBar(), area->verticalScrollBar()};
            // How far the content sticks out on each axis. Content 900 high in a viewport 600 high
            // overflows by 300, so the vertical bar's maximum must be at least 300 for the last
            // row to come into view.
            const int overflow[] = {content.width() - parent->width(), content.height() - parent->height()};
            for (int axis = 0; axis < 2; ++axis) {
                // Content that fits on this axis needs no bar, and a hidden one is then correct.
                if (overflow[axis] <= 0)
                    continue;
                if (bars[axis]->maximum() < overflow[axis])
                    return QStringLiteral("%1 scrolls %2 of %3")
                        .arg(nameOf(area))
                        .arg(bars[axis]->maximum())
                        .arg(overflow[axis]);
                // A bar that is switched off can still have a range, but the user would have
                // nothing to drag, so range alone is not enough.
                if (!bars[axis]->isVisible())
                    return QStringLiteral("%1 scrolls without a bar").arg(nameOf(area));
            }
            rect = parent->geometry();
            child = parent;
            continue;
        }
        // Outside a scroll area a parent clips its children, so whatever sticks out here cannot be
        // brought back by the user.
        if (!parent->rect().contains(rect))
            return QStringLiteral("cut off by %1").arg(nameOf(parent));
        child = parent;
    }
    return {};
}

// Each visible control of a window that cannot be reached, and each text or control given less height
// than it needs to show whole.
QStringList faults(const QWidget* window)
{
    QStringList found;
    // The search is recursive, and dialogs parented to the window turn up in it too. They are left
    // out by the window check below, since each one is passed to this function on its own when it
    // is open.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        // The rows of a list view scroll inside it: the view itself is checked.
        bool inList = false;
        // Looks at every ancestor below the window, because a row's widgets may sit several levels
        // under the view.
        for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            inList = inList || qobject_cast<const QAbstractItemView*>(up);
        if (inList)
            continue;
        if (isControl(widget)) {
            if (const QString why = unreachable(widget); !why.isEmpty())
                found << nameOf(widget) + QStringLiteral(": ") + why;
        }
        // The elided label is matched by class name, which needs the meta-object only and not its
        // header.
        const bool text = qobject_cast<const QLabel*>(widget) || widget->inherits("ElidedLabel");
        if (!text && !isControl(widget))
            continue;
        // A wrapped label needs more height the narrower it gets, so its need is asked for at its
        // present width. Other widgets report a minimum hint, which is -1 when they have none and
        // then cannot fail the comparison.
        const int needed = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                       : widget->minimumSizeHint().height();
        if (widget->height() < needed)
            found << QStringLiteral("%1: %2 high, needs %3")
                         .arg(nameOf(widget))
                         .arg(widget->height())
                         .arg(needed);
    }
    return found;
}

// Pairs of the top bar's items that overlap, and items that reach out of it.
QStringList headerOverlaps(const QWidget* bar)
{
    QList<const QWidget*> items;
    // Grandchildren lie inside their own parents and would count as overlapping them, so direct
    // children alone are compared.
    for (const QWidget* widget : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget->isVisibleTo(bar))
            items << widget;
    QStringList found;
    for (int i = 0; i < items.size(); ++i) {
        if (!bar->rect().contains(items[i]->geometry()))
            found << nameOf(items[i]) + QStringLiteral(" leaves the bar");
        // Starting after i reports each pair once and keeps an item from being compared with
        // itself. Items that merely touch pass: one 10 wide at x 0 and the next at x 10 share no
        // pixel.
        for (int j = i + 1; j < items.size(); ++j)
            if (items[i]->geometry().intersects(items[j]->geometry()))
                found << nameOf(items[i]) + QStringLiteral(" overlaps ") + nameOf(items[j]);
    }
    return found;
}

// A result sheet at its most demanding. The counts agree with each other, 5 removed and 3 failed
// out of 8 attempted, with one failure line for each of the three, and the long paths offer few
// places to wrap.
CleanupReport longReport(CleanerModule module)
{
    CleanupReport report = reportFor({});
    report.module = module;
    report.attemptedCount = 8;
    report.removedCount = 5;
    report.failedCount = 3;
    report.freedBytes = 12'345'678'901;
    for (int i = 0; i < 3; ++i)
        report.failures.push_back(
            QStringLiteral("~/Library/Caches/com.example.a-very-long-bundle-identifier-%1/"
                           "Cache.db: Operation not permitted by the file's owner")
                .arg(i));
    return report;
}

} // namespace

// The window on small screens and at high scales, where the usual minimum size does not fit: every page,
// sheet and alert fits the screen, every control shows or scrolls into reach, nothing is crushed and the
// top bar's items never overlap. A scale is given as the screen's size in logical pixels, which is what
// Qt lays a window out in at that scale.
class SmallScreenLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeStatusItemFactory> factory;
    std::unique_ptr<StatusBarController> statusBar;
    FakeStoreEngine engine;
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<TemporaryHome> home;
    // Built from the status bar, the engine and the launcher above, so it is declared after them
    // and released first.
    std::unique_ptr<BrimloraApp> app;

    // Runs launched work to the end on the test's own thread. The pending count is read again
    // after every delivery, so work queued by an earlier round is run as well.
    void runTasks()
    {
        while (launcher->pending() > 0) {
            launcher->runPending();
            deliverQueuedCalls();
        }
    }

    // Waits for a named dialog below the window to be on screen. The search is repeated at each
    // poll because the dialog may not have been created yet, and null comes back if it does not
    // show in time.
    static QDialog* openDialog(QWidget* window, const QString& name)
    {
        QDialog* dialog = nullptr;
        const bool open = QTest::qWaitFor([&] {
            dialog = window->findChild<QDialog*>(name);
            return dialog && dialog->isVisible();
        });
        return open ? dialog : nullptr;
    }

    // Waits for a shown window (the main window, a sheet, an alert) to fit the screen and show every
    // control whole or in reach; says what is still wrong when it does not.
    static bool settles(const QWidget* shown, const QRect& screen, const QString& where, QString* wrong)
    {
        // Measured afresh on each call, since sizes change while the layout settles.
        const auto problems = [&] {
            QStringList found = faults(shown);
            // The window must fit together with its frame. At 1366x768 and 200% the screen is
            // 683x384 logical pixels, which leaves at most 667x344 for the window itself.
            if (shown->width() + frame.width() > screen.width() ||
                shown->height() + frame.height() > screen.height())
                found << QStringLiteral("%1 is %2x%3")
                             .arg(nameOf(shown))
                             .arg(shown->width())
                             .arg(shown->height());
            // Sheets and alerts without such a bar simply skip this check.
            if (const auto* bar = shown->findChild<QWidget*>(QStringLiteral("topBar")))
                found << headerOverlaps(bar);
            return found;
        };
        if (QTest::qWaitFor([&] { return problems().isEmpty(); }))
            return true;
        *wrong = where + problems().join(QStringLiteral("; "));
        return false;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A geometry stored by an earlier run could otherwise decide the window's size in place of
        // the screen under test.
        QSettings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora")).remove(BrimloraApp::geometryKey);
    }
    // The language belongs to a shared manager and outlasts the rows, the last of which sets one
    // of its own.
    void cleanupTestCase() { LanguageManager::shared().setLanguage(AppLanguage::chinese); }

    void everyPageFitsOrScrolls_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<AppLanguage>("language");
        const struct
        {
            const char* name;
            QSize pixels;
            double scale;
        } screens[] = {
            {.name = "1366x768 at 100%", .pixels = {1366, 768}, .scale = 1.0},
            {.name = "1366x768 at 150%", .pixels = {1366, 768}, .scale = 1.5},
            {.name = "1366x768 at 200%", .pixels = {1366, 768}, .scale = 2.0},
            {.name = "1600x1000 at 100%", .pixels = {1600, 1000}, .scale = 1.0},
            {.name = "1600x1000 at 150%", .pixels = {1600, 1000}, .scale = 1.5},
            {.name = "1600x1000 at 200%", .pixels = {1600, 1000}, .scale = 2.0},
            {.name = "1280x720 at 100%", .pixels = {1280, 720}, .scale = 1.0},
        };
        for (const auto& screen : screens)
            for (AppLanguage language : {AppLanguage::english, AppLanguage::chinese})
                QTest::addRow("%s %s", screen.name, language == AppLanguage::english ? "en" : "zh")
                    << QRect(QPoint(0, 0), (QSizeF(screen.pixels) / screen.scale).toSize()) << language;
    }

    void everyPageFitsOrScrolls()
    {
        QFETCH(QRect, screen);
        QFETCH(AppLanguage, language);
        LanguageManager::shared().setLanguage(language);
        home = std::make_unique<TemporaryHome>();
        // A fresh engine drops whatever the previous row left in it, so the scan handler has to be
        // set after this line.
        engine = FakeStoreEngine();
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return fixtures::longTextSnapshot(module);
        };
        launcher = std::make_shared<ManualLauncher>();
        factory = std::make_unique<FakeStatusItemFactory>();
        statusBar = std::make_unique<StatusBarController>(factory->function());
        app = std::make_unique<BrimloraApp>(*statusBar, engine.engine(), launcher);
        // Both hooks are replaced before the window opens: the row's rectangle stands in for the
        // real screens, and a request to quit does nothing instead of ending the test program.
        app->availableAreas = [screen] { return QList<QRect>{screen}; };
        app->quitApplication = [] {};
        QWidget* window = app->openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* view = window->findChild<ContentView*>();
        QString wrong;

        for (CleanerModule module : Enums::allModules()) {
            view->setSelectedModule(module);
            view->beginScan();
            // The launcher holds the scan until told to run it, so without this call the page
            // would be checked before its results are in.
            runTasks();
            const QString where = Enums::rawValue(module) + QStringLiteral(": ");
            QVERIFY2(settles(window, screen, where, &wrong), qPrintable(wrong));

            // This module's page is checked like the others, but the dialogs below are not opened
            // for it.
            if (module == CleanerModule::performance)
                continue;
            view->state().setShowingPreview(true);
            QDialog* sheet = openDialog(window, QStringLiteral("cleanupDetailSheet"));
            QVERIFY(sheet);
            QVERIFY2(settles(sheet, screen, where, &wrong), qPrintable(wrong));
            sheet->reject();
            // Rejecting the sheet must also clear the flag that opened it. Waiting for that keeps
            // one dialog from running into the next, and the alert and the result sheet are closed
            // the same way.
            QTRY_VERIFY(!view->state().showingPreview());

            if (!view->store().selectedItems(module).empty()) {
                view->state().setConfirmingClean(true);
                QDialog* alert = openDialog(window, QStringLiteral("cleanConfirmation"));
                // The cast gives null both for a dialog of another type and for one that did not
                // appear, so one check covers both.
                QVERIFY(qobject_cast<QMessageBox*>(alert));
                QVERIFY2(settles(alert, screen, where, &wrong), qPrintable(wrong));
                alert->reject();
                QTRY_VERIFY(!view->state().confirmingClean());
            }

            // The report is put straight into the store, which brings up the result sheet without
            // any cleaning being run.
            view->store().setLatestReport(longReport(module));
            QDialog* result = openDialog(window, QStringLiteral("cleanupResultSheet"));
            QVERIFY(result);
            QVERIFY2(settles(result, screen, where, &wrong), qPrintable(wrong));
            result->reject();
            QTRY_VERIFY(!view->store().latestReport());
        }

        // Tab onto the sidebar's last row scrolls it into sight, whole.
        window->activateWindow();
        // Keyboard focus takes effect in the active window, so the tab step below has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* rows = view->findChild<Sidebar*>()->findChild<QScrollArea*>()->viewport();
        SidebarRow* last = view->findChild<Sidebar*>()->rows().back();
        last->setFocus(Qt::TabFocusReason);
        // The row's place as seen through the viewport, computed anew on each call because
        // scrolling moves it. A negative y means the row is still partly above the visible part.
        const auto shown = [&] { return QRect(last->mapTo(rows, QPoint(0, 0)), last->size()); };
        QTRY_VERIFY2(rows->rect().contains(shown()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5 high")
                                                                    .arg(shown().x())
                                                                    .arg(shown().y())
                                                                    .arg(shown().width())
                                                                    .arg(shown().height())
                                                                    .arg(rows->height())));
    }

    // Runs after every row, also after a failed one. The app goes before the status bar it was
    // built on, leftover windows go next, and the temporary home goes last so that it outlives
    // everything that may still refer to its files.
    void cleanup()
    {
        app.reset();
        statusBar.reset();
        factory.reset();
        qDeleteAll(QApplication::topLevelWidgets());
        home.reset();
    }
};

QTEST_MAIN(SmallScreenLayoutTest)
#include "SmallScreenLayoutTest.moc"
