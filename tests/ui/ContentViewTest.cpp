/*
 * Drives the whole main window with a fake engine and a launcher worked by hand, and compares what
 * page, bars and sheets show with what the store holds. Background work waits in the launcher
 * until finishWork runs it, so a test can stop between the start of a scan or clean and its
 * outcome and look at the busy state. Widgets may follow the store a moment later, which is why
 * many of them are read with the retrying QTRY checks. Each test starts with a new engine,
 * launcher and home folder and with desktop hooks that note what would be opened; cleanup puts the
 * former hooks back.
 */
#include "ui/main_window/ContentView.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/LongTextSnapshot.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "support/TemporaryHome.h"
#include "ui/components/CleanupRow.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/FileCandidateButton.h"
#include "ui/components/Sidebar.h"
#include "ui/components/SidebarRow.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/SegmentedPicker.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>
#include <memory>

// Lets the enum be a column of test data, which is stored in a QVariant and read back with QFETCH.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(AppLanguage)

namespace {
QString shownTitle(const ContentView& view)
{
    auto* label = view.findChild<QLabel*>(QStringLiteral("moduleTitle"));
    // A missing label gives an empty string, so a comparison fails with a message instead of the
    // test crashing.
    return label ? label->text() : QString();
}

// On the page shown first (the other pages are kept, hidden), then in the bars.
template <typename T = QWidget> T* part(const ContentView& view, const char* name)
{
    // Pages carry parts of the same name: both the smart scan and the trash page have a
    // "cleanupList". Searching the whole view first could return the one on a hidden page.
    if (QWidget* page = view.page())
        if (T* found = page->findChild<T*>(QString::fromLatin1(name)))
            return found;
    return view.findChild<T*>(QString::fromLatin1(name));
}

// The dialog of that name that is open now, if any.
QDialog* openDialog(const char* name)
{
    // Sheets and alerts are windows of their own, so they are looked for among the top-level
    // widgets. One that was closed may exist for a while until it is deleted; being visible is
    // what counts as open.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// The status line of the page shown now.
QString statusText(const ContentView& view)
{
    // The status line is a QLabel on some pages and an ElidedLabel on others, so both types are
    // tried under the one name.
    if (auto* label = view.page()->findChild<QLabel*>(QStringLiteral("statusMessage")))
        return label->text();
    auto* lines = view.page()->findChild<ElidedLabel*>(QStringLiteral("statusMessage"));
    // The marker keeps a page without a status line apart from one whose status is empty;
    // finishWork relies on the difference.
    return lines ? lines->text() : QStringLiteral("<missing>");
}

} // namespace

// The fixture lives through the whole run while its members are renewed for each test. Views are
// locals of the tests, so they are gone by the time cleanup() takes the home folder away.
class ContentViewTest : public QObject
{
    Q_OBJECT

    FakeStoreEngine engine;
    // Shared with the view, which leaves its background work here. Nothing of it runs until a test
    // calls runPending, directly or through finishWork.
    std::shared_ptr<ManualLauncher> launcher;
    std::unique_ptr<TemporaryHome> home;
    // The hooks belong to the whole process, and the ones set in init() capture this object, so
    // the former ones are kept for putting back.
    Workspace::Hooks savedHooks;
    // Receives both addresses and folders, in the order they were asked for, so a test can check
    // either with one list.
    std::vector<QUrl> opened;

    std::unique_ptr<ContentView> makeView()
    {
        // The view gets the shared language manager, so a language set before this line is the one
        // it is built in.
        auto view = std::make_unique<ContentView>(LanguageManager::shared(), engine.engine(), launcher);
        view->resize(1200, 800);
        view->show();
        // Focus, mouse events and grabs need a window that is really on screen. qFail records the
        // failure but does not leave the test, so the view is returned all the same.
        if (!QTest::qWaitForWindowExposed(view.get()))
            QTest::qFail("the window was never shown", __FILE__, __LINE__);
        return view;
    }

    // Runs every background task, also those that the outcomes start, and lets the view catch up.
    void finishWork(const ContentView& view)
    {
        // One round is not enough, because a delivered result can start the next task. After a
        // clean, the first round runs the clean, its delivery starts the rescan, pending() is
        // above zero again and the second round runs that.
        while (launcher->pending() > 0) {
            launcher->runPending();
            deliverQueuedCalls();
        }
        // The page shows what the store holds once its panels have caught up (the login items page has
        // no status line).
        if (statusText(view) != QStringLiteral("<missing>"))
            QTRY_COMPARE(statusText(view), view.store().statusMessage());
    }

    // A scan of the module whose one item is selected and cleanable.
    std::unique_ptr<ContentView> scannedView(CleanerModule module)
    {
        auto view = makeView();
        // beginScan takes no module and scans the selected one, so the selection has to come
        // first.
        view->setSelectedModule(module);
        view->beginScan();
        finishWork(*view);
        return view;
    }

    // What is wrong with the Tab stops in a window: a control without an accessible name, or (where
    // marks are checked) one that looks the same with the focus as without. Empty when there are Tab
    // stops and none is wrong.
    static QStringList focusFaults(QWidget& window, bool checkMarks = true)
    {
        // Widgets can take the keyboard focus only in the active window, so without this every
        // stop would be reported as taking none.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return {QStringLiteral("window not active")};
        // As after the user's first Tab: from then on the focus is marked.
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        QStringList faults;
        int stops = 0;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Leaves out what Tab does not reach: hidden and disabled widgets and those without a
            // Tab policy. A widget with a focus proxy passes the focus on, and the proxy is
            // examined in its own turn. Visibility is asked relative to the window, so controls
            // scrolled out of sight still count.
            if (!widget->isVisibleTo(&window) || !widget->isEnabled() ||
                !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
                continue;
            ++stops;
            // Class and object name together, since many controls of one class can stand in the
            // same window.
            const QString where = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                                  widget->objectName();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                faults << where + QStringLiteral(": no accessible name");
            // Takes the focus off the widget first, so that the picture taken next is the one
            // without a mark.
            window.setFocus(Qt::OtherFocusReason);
            // A widget that keeps the focus shows as such in the comparison below.
            (void)QTest::qWaitFor([widget] { return !widget->hasFocus(); });
            const QImage before = widget->grab().toImage();
            widget->setFocus(Qt::TabFocusReason);
            // One chain, so a widget that refuses the focus is reported for that only and not also
            // for a missing mark, which could not show.
            if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }))
                faults << where + QStringLiteral(": takes no focus");
            else if (checkMarks && widget->grab().toImage() == before)
                faults << where + QStringLiteral(": no focus mark");
        }
        // With nothing examined the list would be empty and look like a pass, so finding no stops
        // is a fault too.
        if (stops == 0)
            faults << QStringLiteral("no Tab stops");
        return faults;
    }

private slots:
    void initTestCase()
    {
        // Moves the standard paths to test folders, so that the user's own settings and data are
        // not read or written.
        QStandardPaths::setTestModeEnabled(true);
        // The style and palette the program starts with.
        Theme::install(*qApp);
    }

    void init()
    {
        // The language manager outlives each test, and several tests end in English, so every test
        // sets its starting language here.
        LanguageManager::shared().setLanguage(AppLanguage::chinese);
        // A fresh object clears the call counts and lists as well as an onScan handler that a
        // former test put in.
        engine = FakeStoreEngine();
        engine.hints = {fixtures::hint(QStringLiteral("完全磁盘访问"), false, {CleanerModule::privacy})};
        launcher = std::make_shared<ManualLauncher>();
        home = std::make_unique<TemporaryHome>();
        // Taken before the hooks are replaced below; taken later, it would save the test's own
        // ones.
        savedHooks = Workspace::hooks();
        opened.clear();
        Workspace::hooks().openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        // Opening a folder reports its result through a callback. Here the answer comes within the
        // call, so no waiting is needed before a test looks at the outcome.
        Workspace::hooks().openFolder = [this](const QUrl& folder, Workspace::Answer done) {
            opened.push_back(folder);
            done(true);
        };
    }

    void cleanup()
    {
        Workspace::hooks() = savedHooks;
        home.reset();
    }

    void appearingShowsTheUnscannedSmartScanWithFreshHints()
    {
        // Built by hand instead of with makeView, which shows the view: the hint count has to be
        // read before the window appears.
        auto view = std::make_unique<ContentView>(LanguageManager::shared(), engine.engine(), launcher);
        QCOMPARE(engine.hintCalls, 0);
        view->show();
        // At least one, not exactly one: what matters is that appearing asks for the hints, not
        // how often.
        QTRY_VERIFY(engine.hintCalls >= 1);
        const CleanerStore& store = view->store();
        QCOMPARE(store.permissionHints().size(), size_t(1));
        QCOMPARE(store.permissionHints().front().title, QStringLiteral("完全磁盘访问"));
        QCOMPARE(store.activeModule(), CleanerModule::smartScan);
        QCOMPARE(store.lastScanLabel(), QStringLiteral("未扫描"));
        QVERIFY(!store.isScanning());
        // Appearing only reads the hints; no background work is started until the user asks for a
        // scan.
        QCOMPARE(launcher->started(), size_t(0));
        QCOMPARE(view->selectedModule(), CleanerModule::smartScan);
        QCOMPARE(view->selectedFilter(), CleanupFilter::all);
        QCOMPARE(shownTitle(*view), QStringLiteral("智能扫描"));
        auto* picker = part<SegmentedPicker>(*view, "segmentedPicker");
        QVERIFY(picker);
        QCOMPARE(picker->chosen(), 0);
        QCOMPARE(picker->segment(0)->text(), QStringLiteral("全部"));
        // None of the three dialogs may come up by itself when the window appears.
        QVERIFY(!openDialog("cleanupDetailSheet") && !openDialog("cleanupResultSheet"));
        QVERIFY(!openDialog("cleanConfirmation"));
    }

    void appearingAgainShowsTheSmartScanPageTheStoreHolds()
    {
        auto view = makeView();
        // Another module is selected first, so that the return to the smart scan can be seen after
        // the window is hidden and shown again.
        view->setSelectedModule(CleanerModule::largeFiles);
        view->hide();
        view->show();
        QTRY_COMPARE(view->store().activeModule(), CleanerModule::smartScan);
        QCOMPARE(view->selectedModule(), CleanerModule::smartScan);
        QCOMPARE(shownTitle(*view), QStringLiteral("智能扫描"));
    }

    void pickingAModuleShowsItInTheStore()
    {
        auto view = makeView();
        view->setSelectedModule(CleanerModule::largeFiles);
        // Compared without waiting: store and title have to be right as soon as setSelectedModule
        // returns.
        QCOMPARE(view->store().activeModule(), CleanerModule::largeFiles);
        QCOMPARE(shownTitle(*view), QStringLiteral("大文件"));
    }

    void pickingTheShownModuleChangesNothingAnotherResetsTheFilter()
    {
        auto view = makeView();
        view->setSelectedModule(CleanerModule::trash);
        view->state().setSelectedFilter(CleanupFilter::selected);
        // The segments stand in the order all, recommended, selected, so index 2 is the filter
        // just set.
        QTRY_COMPARE(part<SegmentedPicker>(*view, "segmentedPicker")->chosen(), 2);
        // The page's identity is compared further down. A QPointer turns null when its widget is
        // deleted, so a new page at the same address could not pass for the old one.
        QPointer<QWidget> page = view->page();
        const QString status = view->store().statusMessage();

        view->setSelectedModule(CleanerModule::trash);
        QCOMPARE(view->selectedFilter(), CleanupFilter::selected);
        QCOMPARE(view->page(), page.data());
        QCOMPARE(view->store().statusMessage(), status);
        QCOMPARE(part<SegmentedPicker>(*view, "segmentedPicker")->chosen(), 2);

        // Through the view state, as the sidebar's binding writes it.
        view->state().setSelectedModule(CleanerModule::privacy);
        // The filter and the store change within the call; the title and the picker are waited for
        // because they follow the state later on this path.
        QCOMPARE(view->selectedFilter(), CleanupFilter::all);
        QCOMPARE(view->store().activeModule(), CleanerModule::privacy);
        QTRY_COMPARE(shownTitle(*view), QStringLiteral("隐私保护"));
        QTRY_COMPARE(part<SegmentedPicker>(*view, "segmentedPicker")->chosen(), 0);
    }

    void theSidebarPicksTheModuleAndTheLanguage()
    {
        auto view = makeView();
        auto* sidebar = view->findChild<Sidebar*>();
        QVERIFY(sidebar);
        // The sidebar's rows stand in the order of the enum, so a module's value is also its row.
        const size_t trash = size_t(CleanerModule::trash);
        QTest::mouseClick(sidebar->rows()[trash], Qt::LeftButton);
        QCOMPARE(view->selectedModule(), CleanerModule::trash);
        QCOMPARE(view->store().activeModule(), CleanerModule::trash);
        QCOMPARE(shownTitle(*view), QStringLiteral("废纸篓"));
        QVERIFY(sidebar->rows()[trash]->isSelected());
        QVERIFY(!sidebar->rows()[0]->isSelected());

        auto* menu = sidebar->findChild<QComboBox*>(QStringLiteral("languageMenu"));
        menu->setCurrentIndex(1);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the test sends it itself.
        emit menu->activated(1);
        QTRY_COMPARE(LanguageManager::shared().language(), AppLanguage::english);
        QTRY_COMPARE(shownTitle(*view), QStringLiteral("Trash"));
        // A new sidebar in the new language, still showing the selected module.
        auto* rebuilt = view->findChild<Sidebar*>();
        // Looked up again after the change: `sidebar` and `menu` belong to the old sidebar and
        // must not be used from here on.
        QVERIFY(rebuilt);
        QVERIFY(rebuilt->rows()[trash]->isSelected());
        QCOMPARE(rebuilt->findChild<QLabel*>(QStringLiteral("tagline"))->text(),
                 QStringLiteral("Disk Cleaner"));
    }

    // The language menu is named for what it sets, and a choice made from the keyboard leaves the
    // focus on the menu of the rebuilt sidebar, in the new language.
    void theLanguageMenuKeepsTheFocusAcrossALanguageChange()
    {
        auto view = makeView();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QComboBox* menu = view->findChild<Sidebar*>()->languageMenu();
        QCOMPARE(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name),
                 QStringLiteral("语言"));
        menu->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(menu->hasFocus());
        // On a closed combo box the Down key picks the next entry straight away, which moves the
        // language from Chinese to English.
        QTest::keyClick(menu, Qt::Key_Down);
        QTRY_COMPARE(LanguageManager::shared().language(), AppLanguage::english);
        // Waits until the sidebar has been replaced. The old menu may be deleted by now, so its
        // pointer is only compared, not followed.
        QTRY_VERIFY(view->findChild<Sidebar*>() && view->findChild<Sidebar*>()->languageMenu() != menu);
        QComboBox* rebuilt = view->findChild<Sidebar*>()->languageMenu();
        QTRY_VERIFY(rebuilt->hasFocus());
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QCOMPARE(QAccessible::queryAccessibleInterface(rebuilt)->text(QAccessible::Name),
                 QStringLiteral("Language"));
    }

    // The filter reads as one group of radio buttons, the chosen one checked.
    void theFilterReadsAsAGroupOfRadioButtons()
    {
        auto view = makeView();
        auto* picker = part<SegmentedPicker>(*view, "segmentedPicker");
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(picker);
        QCOMPARE(group->role(), QAccessible::Grouping);
        // The middle segment is chosen, so an implementation that reports just the first or the
        // last one as checked would fail.
        picker->segment(1)->click();
        QTRY_COMPARE(picker->chosen(), 1);
        QCOMPARE(group->childCount(), 3);
        for (int i = 0; i < group->childCount(); ++i) {
            QAccessibleInterface* segment = group->child(i);
            QCOMPARE(segment->role(), QAccessible::RadioButton);
            QVERIFY(segment->state().checkable);
            // The accessible state is made of one-bit fields; the conversion gives QCOMPARE a bool
            // on both sides.
            QCOMPARE(bool(segment->state().checked), i == 1);
            QCOMPARE(segment->text(QAccessible::Name), picker->segment(i)->text());
        }
    }

    void theFilterPickerWritesTheViewState()
    {
        auto view = makeView();
        part<SegmentedPicker>(*view, "segmentedPicker")->segment(1)->click();
        // The state is written within the click, while the picker's own mark is waited for, since
        // it is drawn from that state.
        QCOMPARE(view->selectedFilter(), CleanupFilter::recommended);
        QTRY_COMPARE(part<SegmentedPicker>(*view, "segmentedPicker")->chosen(), 1);
    }

    void onlyTheLoginItemsPageHidesTheFilter_data()
    {
        QTest::addColumn<CleanerModule>("module");
        for (CleanerModule module : Enums::allModules())
            QTest::newRow(qPrintable(Enums::rawValue(module))) << module;
    }

    void onlyTheLoginItemsPageHidesTheFilter()
    {
        QFETCH(CleanerModule, module);
        auto view = makeView();
        view->setSelectedModule(module);
        // Asks for visibility within the bar, so the answer depends on the picker being hidden
        // itself and not on the window. The picker has to exist on every page, also on the one
        // where it is not shown.
        QCOMPARE(part(*view, "topBar")->findChild<SegmentedPicker*>()->isVisibleTo(part(*view, "topBar")),
                 module != CleanerModule::performance);
        QCOMPARE(shownTitle(*view), title(module));
    }

    void refreshScansTheSelectedModuleAndIsDisabledWhileBusy()
    {
        auto view = makeView();
        view->setSelectedModule(CleanerModule::systemJunk);
        // Showing the view has already asked for the hints, so only the increase says something
        // about the refresh button.
        const int hintsBefore = engine.hintCalls;
        auto* refresh = part<QAbstractButton>(*view, "refreshButton");
        QVERIFY(refresh->isEnabled());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QCOMPARE(engine.hintCalls, hintsBefore + 1);
        // The launcher has not run anything yet, so the scan stays in progress while the buttons
        // are examined.
        QVERIFY(view->store().isScanning());
        QCOMPARE(view->store().activeModule(), CleanerModule::systemJunk);
        QTRY_VERIFY(!part<QAbstractButton>(*view, "refreshButton")->isEnabled());
        QVERIFY(part<QAbstractButton>(*view, "homeButton")->isEnabled());

        finishWork(*view);
        // The whole list is compared: one scan, of the selected module, and no other.
        QCOMPARE(engine.scanned, std::vector<CleanerModule>{CleanerModule::systemJunk});
        QVERIFY(part<QAbstractButton>(*view, "refreshButton")->isEnabled());

        // Cleaning keeps it disabled too.
        part<QAbstractButton>(*view, "cleanButton")->click();
        QTRY_VERIFY(openDialog("cleanConfirmation"));
        openDialog("cleanConfirmation")
            ->findChild<QPushButton*>(QStringLiteral("confirmCleanButton"))
            ->click();
        // The confirmed clean is under way but its task is not run in this test, which keeps the
        // busy state in place for the checks that follow.
        QVERIFY(view->store().isCleaning());
        QTRY_VERIFY(!part<QAbstractButton>(*view, "refreshButton")->isEnabled());
        QVERIFY(part<QAbstractButton>(*view, "homeButton")->isEnabled());
    }

    void homeIconOpensTheHomeFolder()
    {
        auto view = makeView();
        QTest::mouseClick(part<QAbstractButton>(*view, "homeButton"), Qt::LeftButton);
        QCOMPARE(opened.size(), size_t(1));
        // Compared with the temporary home, which also shows that the real home folder is not the
        // one opened.
        QCOMPARE(opened.front(), Workspace::fileUrl(home->path()));
    }

    // With no file manager to open it, the status line says so, in the window's language.
    void homeIconSaysWhenNoFileManagerOpens()
    {
        // Replaces the hook from init() for this test only; cleanup() puts the former hooks back.
        Workspace::hooks().openFolder = [](const QUrl&, Workspace::Answer done) { done(false); };
        LanguageManager::shared().setLanguage(AppLanguage::english);
        auto view = makeView();
        QTest::mouseClick(part<QAbstractButton>(*view, "homeButton"), Qt::LeftButton);
        // The store has the message at once because the hook answers within the click; the label
        // on the page may need a moment more.
        QCOMPARE(view->store().statusMessage(), QStringLiteral("Could not open the file manager"));
        QTRY_COMPARE(statusText(*view), QStringLiteral("Could not open the file manager"));
    }

    // The settings buttons name panes this desktop does not have: nothing is started, and the status
    // line says why, in the window's language.
    void settingsButtonsStartNothingHere_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<QString>("button");
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("said");
        const QString chinese = QStringLiteral("此系统没有这项设置");
        const QString english = QStringLiteral("This setting is not available on this system");
        QTest::newRow("full disk access")
            << CleanerModule::smartScan << "openFullDiskAccess" << AppLanguage::chinese << chinese;
        QTest::newRow("login items card")
            << CleanerModule::performance << "systemLoginItemsButton" << AppLanguage::english << english;
        QTest::newRow("login items bar")
            << CleanerModule::performance << "loginItemsSettingsButton" << AppLanguage::chinese << chinese;
    }
    void settingsButtonsStartNothingHere()
    {
        QFETCH(CleanerModule, module);
        QFETCH(QString, button);
        QFETCH(AppLanguage, language);
        QFETCH(QString, said);
        // Counts started programs and shown items together, since neither may happen.
        int started = 0;
        Workspace::hooks().startProgram = [&started](const std::filesystem::path&) {
            // The comma counts the call and then reports success, so a program that was started
            // would show in the count and not as a failure to start.
            return ++started, true;
        };
        Workspace::hooks().showItem = [&started](const QUrl&, Workspace::Answer) { ++started; };
        LanguageManager::shared().setLanguage(language);
        // The language is set before the view is made, so the page and its message are in it from
        // the start.
        auto view = scannedView(module);
        auto* pressed = part<QAbstractButton>(*view, qPrintable(button));
        QVERIFY(pressed);
        pressed->click();
        QCOMPARE(view->store().statusMessage(), said);
        QVERIFY(opened.empty());
        QCOMPARE(started, 0);
        // The button stays usable: a press that leads nowhere does not hide or disable it.
        QVERIFY(pressed->isVisible() && pressed->isEnabled());
    }

    void languageChangeResetsTheStoreAndRebuildsThePage()
    {
        auto& language = LanguageManager::shared();
        auto view = makeView();
        view->setSelectedModule(CleanerModule::trash);
        view->state().setSelectedFilter(CleanupFilter::recommended);
        // The scan is started and left waiting in the launcher, so there is one in progress for
        // the language change to cancel.
        view->store().scan(CleanerModule::trash, true);
        QVERIFY(view->store().isScanning());
        QTRY_COMPARE(statusText(*view), view->store().statusMessage());
        // Becomes null when the page is deleted, which is how the rebuild is recognised further
        // down.
        QPointer<QWidget> before = view->page();

        // The same language again changes nothing.
        language.setLanguage(AppLanguage::chinese);
        QCOMPARE(view->page(), before.data());
        QVERIFY(view->store().isScanning());

        language.setLanguage(AppLanguage::english);
        // The page is replaced within setLanguage, so none of these checks waits.
        QVERIFY(!before);
        QVERIFY(!view->store().isScanning());
        QCOMPARE(view->store().lastScanLabel(), QStringLiteral("Not scanned"));
        // Only the scan results are dropped; the user's place, that is module and filter, survives
        // the change.
        QCOMPARE(view->selectedModule(), CleanerModule::trash);
        QCOMPARE(view->selectedFilter(), CleanupFilter::recommended);
        QCOMPARE(shownTitle(*view), QStringLiteral("Trash"));
        // The late results of the cancelled scan change nothing.
        finishWork(*view);
        QCOMPARE(view->store().lastScanLabel(), QStringLiteral("Not scanned"));
        QCOMPARE(part<QAbstractButton>(*view, "previewButton")->text(), QStringLiteral("Preview Files"));
    }

    // Pages are kept: no store or view-state signal replaces the page, and its scroll position stays.
    void storeChangesKeepThePageAndItsScrollPosition()
    {
        auto view = makeView();
        // A low window makes the page longer than its viewport, so that there is something to
        // scroll.
        view->resize(1200, 500);
        view->setSelectedModule(CleanerModule::systemJunk);
        view->beginScan();
        finishWork(*view);
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        // The bar limits what setValue gets to its range. With a maximum of 30 the position would
        // become 30, and the later comparison with 40 would fail for the wrong reason.
        QVERIFY(bar->maximum() > 40);
        bar->setValue(40);
        QPointer<QWidget> page = view->page();
        QPointer<QWidget> bottomBar = part(*view, "bottomActionBar");
        QPointer<QWidget> topBar = part(*view, "topBar");
        const QMetaObject* type = view->store().metaObject();
        // Begins at the class's own methods, so signals inherited from QObject, such as destroyed,
        // are not sent. Signals added to the store later are covered without a change here.
        for (int i = type->methodOffset(); i < type->methodCount(); ++i) {
            const QMetaMethod signal = type->method(i);
            if (signal.methodType() != QMetaMethod::Signal)
                continue;
            // selectionChanged names what changed; naming nothing is a write of no flag.
            const CleanerStore::SelectionChange nothing;
            // A signal with parameters is taken to have exactly one, a SelectionChange. For a
            // signal of any other form invoke finds no match and returns false, so the test fails
            // here until it learns how to send it.
            QVERIFY(signal.parameterCount() == 0
                        ? signal.invoke(&view->store(), Qt::DirectConnection)
                        : signal.invoke(&view->store(), Qt::DirectConnection,
                                        Q_ARG(CleanerStore::SelectionChange, nothing)));
            // Checked after each signal, so the failure message names the one that replaced the
            // page.
            QVERIFY2(page && view->page() == page.data(), signal.methodSignature().constData());
        }
        view->store().setStatusMessage(QStringLiteral("changed"));
        // A real scan follows the bare signals, since it also changes the records from which the
        // rows are made.
        view->beginScan();
        finishWork(*view);
        QCOMPARE(view->page(), page.data());
        QVERIFY(bottomBar && topBar);
        QCOMPARE(bar->value(), 40);
        QCOMPARE(statusText(*view), view->store().statusMessage());

        // Another page starts at its top; coming back does too.
        view->setSelectedModule(CleanerModule::trash);
        QTRY_COMPARE(view->scrollArea()->verticalScrollBar()->value(), 0);
        view->setSelectedModule(CleanerModule::systemJunk);
        // The page is the same widget as before and was left at 40, so the zero below comes from
        // the switch and not from a rebuild.
        QCOMPARE(view->page(), page.data());
        QTRY_COMPARE(bar->value(), 0);
    }

    // A page switch shows each page its own record only: the rows of both pages stay the same widgets,
    // never rebuilt from the record the store held a moment before.
    void switchingPagesKeepsEachPagesRows()
    {
        auto view = scannedView(CleanerModule::smartScan);
        view->setSelectedModule(CleanerModule::trash);
        view->beginScan();
        finishWork(*view);
        view->setSelectedModule(CleanerModule::smartScan);
        // Reads the rows of whichever page is shown when it is called. They are held as QPointers,
        // so a row that was deleted turns null instead of matching a new one at the same address.
        const auto rows = [&view] {
            QList<QPointer<CleanupRow>> found;
            for (CleanupRow* row : part(*view, "cleanupList")->findChildren<CleanupRow*>())
                found.append(row);
            return found;
        };
        const QList<QPointer<CleanupRow>> smartRows = rows();
        // The smart scan has two rows and the trash one, so rows left over from the other page
        // would also show in the count.
        QCOMPARE(smartRows.size(), 2);
        view->setSelectedModule(CleanerModule::trash);
        const QList<QPointer<CleanupRow>> trashRows = rows();
        QCOMPARE(trashRows.size(), 1);
        // Two rounds, so each page is left and entered more than once. The lists are compared in
        // order, without waiting for the rows to settle.
        for (int round = 0; round < 2; ++round) {
            view->setSelectedModule(CleanerModule::smartScan);
            QCOMPARE(rows(), smartRows);
            view->setSelectedModule(CleanerModule::trash);
            QCOMPARE(rows(), trashRows);
        }
        for (const auto& row : smartRows + trashRows)
            QVERIFY(row);

        // Focus on the page going out moves to the page coming in.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        // The focus is put on a row of the trash page, which the next switch hides.
        QCheckBox* box = trashRows.front()->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        view->setSelectedModule(CleanerModule::smartScan);
        // Any control inside the scroll area will do; the keyboard just must not stay on the
        // hidden page or go nowhere.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    view->scrollArea()->isAncestorOf(QApplication::focusWidget()));
    }

    // A page whose module was rescanned while another page was shown shows the newer rows when it comes
    // back, though it missed the change as it happened.
    void aPageComingBackShowsWhatChangedMeanwhile()
    {
        auto view = makeView();
        // The fake engine's items carry the number of the scan that found them, as in "scan 1
        // systemJunk". The prefix picks these titles out from the other labels of a row.
        const auto titles = [&view] {
            QStringList found;
            for (CleanupRow* row : part(*view, "cleanupList")->findChildren<CleanupRow*>())
                for (const ElidedLabel* label : row->findChildren<ElidedLabel*>())
                    if (label->text().startsWith(QStringLiteral("scan ")))
                        found.append(label->text());
            return found;
        };
        view->setSelectedModule(CleanerModule::systemJunk);
        view->beginScan();
        finishWork(*view);
        QCOMPARE(titles(), QStringList{QStringLiteral("scan 1 systemJunk")});
        // The smart scan covers the system junk too, so it renews that module's item while its
        // page is hidden.
        view->setSelectedModule(CleanerModule::smartScan);
        view->beginScan();
        finishWork(*view);
        view->setSelectedModule(CleanerModule::systemJunk);
        // No waiting here: the page has to be up to date in the moment it is shown, without the
        // old row appearing first.
        QCOMPARE(titles(), QStringList{QStringLiteral("scan 2 systemJunk")});
    }

    // A press whose release comes after a store change is still a click.
    void aClickSurvivesAStoreChange()
    {
        auto view = scannedView(CleanerModule::systemJunk);
        auto* preview = part<QAbstractButton>(*view, "previewButton");
        // Press and release are sent separately, so that the store can change while the button is
        // held down.
        QTest::mousePress(preview, Qt::LeftButton);
        view->store().setStatusMessage(QStringLiteral("while pressed"));
        view->store().setItemsSelected({view->store().cleanupItems().front().id}, false);
        // Waits until the page has taken in the changes; otherwise the release could come before
        // the update that the test is about.
        QTRY_COMPARE(statusText(*view), QStringLiteral("while pressed"));
        // It has to be the same widget: a new button would not have seen the press, and a release
        // alone is no click.
        QCOMPARE(part<QAbstractButton>(*view, "previewButton"), preview);
        QTest::mouseRelease(preview, Qt::LeftButton);
        QVERIFY(view->state().showingPreview());
    }

    // Space on a row's checkbox changes the store; the checkbox keeps the focus, also through a rescan.
    void focusStaysOnTheRowCheckboxThroughStoreChanges()
    {
        // Both scans return the same item. With the usual numbered items the rescan would bring a
        // different one, and there would be no reason for its row to be kept.
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return fixtures::snapshot(module, QStringLiteral("stable"));
        };
        auto view = scannedView(CleanerModule::systemJunk);
        auto* list = part(*view, "cleanupList");
        auto* box = list->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
        QVERIFY(box && box->isChecked());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Space);
        // The store changes within the key press, while the box is waited for because it is set
        // from the store.
        QVERIFY(!view->store().cleanupItems().front().isSelected);
        QTRY_VERIFY(!box->isChecked());
        QPointer<QCheckBox> kept = list->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
        QCOMPARE(kept.data(), box);
        QVERIFY(box->hasFocus());
        QVERIFY(!box->isChecked());

        view->beginScan();
        finishWork(*view);
        // The same pointer, so the row was updated in place; a rebuilt row would have lost the
        // focus.
        QCOMPARE(list->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox")), box);
        QVERIFY(box->hasFocus());
        // The rescan's item is selected again, and the row says so.
        QVERIFY(box->isChecked());
    }

    // A row's checkbox with the keyboard focus gets the same full ring around it as every other control,
    // not only an outline of the box.
    void aRowCheckboxWithTheFocusIsRinged_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::newRow("cleanup row") << CleanerModule::systemJunk;
        QTest::newRow("large file row") << CleanerModule::largeFiles;
        QTest::newRow("uninstaller row") << CleanerModule::appUninstaller;
    }
    void aRowCheckboxWithTheFocusIsRinged()
    {
        QFETCH(CleanerModule, module);
        auto view = scannedView(module);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->setAttribute(Qt::WA_KeyboardFocusChange);
        auto* box = view->page()->findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
        QVERIFY(box);
        const auto ringed = [box] {
            const QImage picture = box->grab().toImage();
            const QColor accent = Theme::accent();
            const auto near = [&accent](QColor colour) {
                // Allows for smoothed edges: where the accent has 100 in a channel, 53 to 147 is
                // accepted.
                return std::abs(colour.red() - accent.red()) < 48 &&
                       std::abs(colour.green() - accent.green()) < 48 &&
                       std::abs(colour.blue() - accent.blue()) < 48;
            };
            // The picture is in device pixels, so the inset of one logical pixel is scaled: at
            // ratio 2 a picture 40 wide is read at x 2 and x 37.
            const int dpr = int(picture.devicePixelRatio());
            const int w = picture.width(), h = picture.height();
            // Every side, clear of the box in the middle.
            return near(picture.pixelColor(dpr, h / 2)) && near(picture.pixelColor(w - 1 - dpr, h / 2)) &&
                   near(picture.pixelColor(w / 2, dpr)) && near(picture.pixelColor(w / 2, h - 1 - dpr));
        };
        // Shows that the ring comes with the focus and is not part of the box at rest.
        QVERIFY(!ringed());
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(ringed());
    }

    // Every control that Tab reaches, on every scanned page, is named for assistive tools and shows when it
    // has the focus.
    void everyFocusStopIsNamedAndMarked_data()
    {
        QTest::addColumn<CleanerModule>("module");
        for (const CleanerModule module : Enums::allModules())
            QTest::newRow(qPrintable(Enums::rawValue(module))) << module;
    }
    void everyFocusStopIsNamedAndMarked()
    {
        QFETCH(CleanerModule, module);
        // The page is scanned first, so that the controls inside its result rows are examined as
        // well.
        auto view = scannedView(module);
        const QStringList faults = focusFaults(*view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    void everyFocusStopOfTheDetailSheetIsNamedAndMarked()
    {
        auto view = scannedView(CleanerModule::systemJunk);
        QTest::mouseClick(part<QAbstractButton>(*view, "previewButton"), Qt::LeftButton);
        QTRY_VERIFY(openDialog("cleanupDetailSheet"));
        QDialog* sheet = openDialog("cleanupDetailSheet");
        QVERIFY(sheet);
        const QStringList faults = focusFaults(*sheet);
        // The sheet is closed before the faults are checked, because a failing check leaves the
        // test at once.
        sheet->reject();
        QTRY_VERIFY(!openDialog("cleanupDetailSheet"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // While a modal alert is open, the page behind it follows the store.
    void thePageBehindAnOpenAlertShowsTheCurrentState()
    {
        auto view = makeView();
        auto* alert = new QMessageBox(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("m"),
                                      QMessageBox::Ok, view.get());
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        // open() returns immediately, unlike exec(), so the test can change the store while the
        // alert stands. The alert deletes itself once closed and is not touched after accept().
        alert->open();
        view->store().setStatusMessage(QStringLiteral("while open"));
        QTRY_COMPARE(statusText(*view), QStringLiteral("while open"));
        alert->accept();
    }

    void smartScanRightColumnKeepsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("minimum") << 1080;
        QTest::newRow("wide") << 1600;
    }

    void smartScanRightColumnKeepsItsWidth()
    {
        QFETCH(int, width);
        auto view = makeView();
        view->resize(width, 800);
        auto* left = part(*view, "leftColumn");
        auto* right = part(*view, "rightColumn");
        // The page's margins, the sidebar with its rule and the gap take the rest from the left column.
        QTRY_COMPARE(left->width() + 18 + 330 + 48, view->page()->width());
        // The same 330 at both window widths: the extra room goes to the left column alone.
        QCOMPARE(right->width(), 330);
        // The fixed parts add up to 18 + 330 + 48 = 396, so more than 300 here means a page wider
        // than 696, also at the smallest window width.
        QVERIFY(left->width() > 300);
    }

    void previewButtonOpensTheDetailSheetUntilItCloses()
    {
        auto view = scannedView(CleanerModule::systemJunk);
        QTest::mouseClick(part<QAbstractButton>(*view, "previewButton"), Qt::LeftButton);
        // The click sets the state at once; the dialog opens from it and is waited for.
        QVERIFY(view->state().showingPreview());
        QTRY_VERIFY(openDialog("cleanupDetailSheet"));
        QDialog* sheet = openDialog("cleanupDetailSheet");
        QVERIFY(sheet);
        QVERIFY(sheet->isModal() || sheet->windowModality() != Qt::NonModal);
        sheet->reject();
        // Closing the sheet has to reset the state too, or the sheet would count as open and a
        // second press would change nothing.
        QVERIFY(!view->state().showingPreview());
        QTRY_VERIFY(!openDialog("cleanupDetailSheet"));
    }

    void cancellingTheConfirmationLeavesEverythingAsItWas()
    {
        auto view = scannedView(CleanerModule::trash);
        // Kept for two uses: the amount named in the question, and the proof at the end that the
        // selection was left alone.
        const auto selected = view->store().selectedBytes(CleanerModule::trash);
        QVERIFY(selected > 0);
        QTest::mouseClick(part<QAbstractButton>(*view, "cleanButton"), Qt::LeftButton);
        QTRY_VERIFY(openDialog("cleanConfirmation"));
        auto* alert = qobject_cast<QMessageBox*>(openDialog("cleanConfirmation"));
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("确认清理选中项目？"));
        QCOMPARE(alert->informativeText(),
                 QStringLiteral(
                     "普通项目会移到废纸篓；废纸篓中的项目会被永久删除。当前选择 %1。风险级别：安全 1 项。")
                     .arg(formattedBytes(selected)));
        // Cancel stands first and is what Return presses.
        auto* cancel = alert->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        auto* clean = alert->findChild<QPushButton*>(QStringLiteral("confirmCleanButton"));
        QCOMPARE(alert->defaultButton(), cancel);
        // Escape has to cancel as well, so neither of the two keys pressed most readily starts a
        // clean.
        QCOMPARE(alert->escapeButton(), cancel);
        QCOMPARE(alert->buttonRole(clean), QMessageBox::DestructiveRole);
        // Compared on the screen and not by the order of adding, since a button box arranges its
        // buttons by role and platform style.
        QVERIFY(cancel->mapToGlobal(QPoint()).x() < clean->mapToGlobal(QPoint()).x());
        cancel->click();
        QVERIFY(!view->state().confirmingClean());
        QTRY_VERIFY(!openDialog("cleanConfirmation"));
        QVERIFY(!view->store().isCleaning());
        // Asks the engine itself: no clean reached it, whatever the store says about its own
        // state.
        QVERIFY(engine.cleaned.empty());
        QCOMPARE(view->store().selectedBytes(CleanerModule::trash), selected);
    }

    void aConfirmedCleanOpensTheResultSheetAndRescanClosesIt()
    {
        auto view = scannedView(CleanerModule::trash);
        QTest::mouseClick(part<QAbstractButton>(*view, "cleanButton"), Qt::LeftButton);
        QTRY_VERIFY(openDialog("cleanConfirmation"));
        openDialog("cleanConfirmation")
            ->findChild<QPushButton*>(QStringLiteral("confirmCleanButton"))
            ->click();
        QVERIFY(view->store().isCleaning());
        // Nothing has been run yet, so the button can be seen in its busy form, renamed and
        // disabled.
        QTRY_COMPARE(part<QAbstractButton>(*view, "cleanButton")->text(), QStringLiteral("清理中..."));
        QTRY_VERIFY(!part<QAbstractButton>(*view, "cleanButton")->isEnabled());

        // The clean and the rescan after it.
        finishWork(*view);
        QCOMPARE(engine.cleaned.size(), size_t(1));
        QVERIFY(view->store().latestReport());
        QTRY_VERIFY(openDialog("cleanupResultSheet"));
        QDialog* sheet = openDialog("cleanupResultSheet");
        QVERIFY(sheet);
        // The page and bar behind the sheet show the finished state, not the clean in progress.
        auto* bar = part(*view, "bottomActionBar");
        // Read without waiting once the sheet is open: the bar must already be back to normal
        // behind it.
        QCOMPARE(part<QAbstractButton>(*view, "cleanButton")->text(), QStringLiteral("清理"));
        QVERIFY(!bar->findChild<QLabel*>(QStringLiteral("progressText"))->isVisibleTo(bar));
        QCOMPARE(statusText(*view), view->store().statusMessage());
        // The comparison above would also hold if both still had the message of the running clean,
        // so that one is ruled out by its text.
        QVERIFY(view->store().statusMessage() != QStringLiteral("正在清理选中项目..."));

        // Open Trash leaves the sheet open.
        sheet->findChild<QAbstractButton*>(QStringLiteral("openTrashButton"))->click();
        QTRY_VERIFY(!opened.empty());
        // The trash is looked for under the temporary home, and the last entry is taken because
        // only the newest opening matters.
        QCOMPARE(opened.back(), Workspace::fileUrl(home->path() / ".Trash"));
        QVERIFY(openDialog("cleanupResultSheet"));

        const size_t scansBefore = engine.scanned.size();
        sheet->findChild<QAbstractButton*>(QStringLiteral("rescanButton"))->click();
        // The report is dropped in the click itself, before the new scan has run; the sheet closes
        // because of that.
        QVERIFY(!view->store().latestReport());
        QVERIFY(view->store().isScanning());
        QTRY_VERIFY(!openDialog("cleanupResultSheet"));
        finishWork(*view);
        // Exactly one scan more, so the button does not start a second one on top.
        QCOMPARE(engine.scanned.size(), scansBefore + 1);
        QCOMPARE(engine.scanned.back(), CleanerModule::trash);
        QVERIFY(!openDialog("cleanupResultSheet"));
    }

    // Closing the result sheet puts the keyboard back on Clean, where the road to it started.
    void closingTheResultSheetFocusesClean()
    {
        auto view = scannedView(CleanerModule::systemJunk);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        auto* clean = part<QAbstractButton>(*view, "cleanButton");
        clean->setFocus(Qt::TabFocusReason);
        // Space presses the focused button, so the whole way to the sheet begins at the keyboard
        // and there is a place to return to.
        QTest::keyClick(clean, Qt::Key_Space);
        QTRY_VERIFY(openDialog("cleanConfirmation"));
        openDialog("cleanConfirmation")
            ->findChild<QPushButton*>(QStringLiteral("confirmCleanButton"))
            ->click();
        finishWork(*view);
        QTRY_VERIFY(openDialog("cleanupResultSheet"));
        QDialog* sheet = openDialog("cleanupResultSheet");
        sheet->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        // Return goes to the control that has the focus in the sheet, or to the sheet itself if
        // none has.
        QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Return);
        QTRY_VERIFY(!openDialog("cleanupResultSheet"));
        // The view remembers its focus widget even while another window is active, so this holds
        // before it is activated; the check after that is about the focus of the whole program.
        QCOMPARE(view->focusWidget(), clean);
        view->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), clean);
    }

    void theResultSheetFollowsTheCleanedModuleAfterAPageSwitch()
    {
        auto view = scannedView(CleanerModule::trash);
        // Starts the clean in the store directly, since the confirmation plays no part in this
        // test.
        view->store().cleanSelected(CleanerModule::trash);
        // The user moves on before the clean has finished.
        view->setSelectedModule(CleanerModule::memoryOptimization);
        finishWork(*view);
        QTRY_VERIFY(openDialog("cleanupResultSheet"));
        QDialog* sheet = openDialog("cleanupResultSheet");
        QVERIFY(sheet);
        // The report names the module that was cleaned, and the sheet must go by it and not by the
        // page shown now.
        QCOMPARE(view->store().latestReport()->module, CleanerModule::trash);
        QVERIFY(sheet->findChild<QAbstractButton*>(QStringLiteral("openTrashButton")));
        // Collects all the label texts, so the headline can be checked without knowing which label
        // holds it.
        const QStringList texts = [sheet] {
            QStringList all;
            for (auto* label : sheet->findChildren<QLabel*>())
                all << label->text();
            return all;
        }();
        QVERIFY(texts.contains(QStringLiteral("清理完成")));
        QVERIFY(!texts.contains(QStringLiteral("内存优化完成")));

        sheet->findChild<QAbstractButton*>(QStringLiteral("rescanButton"))->click();
        finishWork(*view);
        QCOMPARE(engine.scanned.back(), CleanerModule::trash);
        // Scanning again from the sheet also brings the user back to the page of the cleaned
        // module.
        QCOMPARE(view->selectedModule(), CleanerModule::trash);
        QVERIFY(!openDialog("cleanupResultSheet"));
    }

    void closingTheResultSheetOrChangingModuleDropsTheReport()
    {
        auto view = scannedView(CleanerModule::systemJunk);
        view->store().cleanSelected(CleanerModule::systemJunk);
        finishWork(*view);
        QTRY_VERIFY(openDialog("cleanupResultSheet"));
        QDialog* sheet = openDialog("cleanupResultSheet");
        QVERIFY(sheet);
        sheet->reject();
        QTRY_VERIFY(!view->store().latestReport());

        // A second clean is possible because finishWork has also run the scan that follows the
        // first, which leaves an item selected again.
        view->store().cleanSelected(CleanerModule::systemJunk);
        finishWork(*view);
        QTRY_VERIFY(openDialog("cleanupResultSheet"));
        // This time the sheet is left open and the module changed under it: dropping the report
        // has to close the sheet as well.
        view->setSelectedModule(CleanerModule::trash);
        QTRY_VERIFY(!view->store().latestReport());
        QTRY_VERIFY(!openDialog("cleanupResultSheet"));
    }

    // A reveal that no file manager takes is said where the user is looking: on the page the status line
    // scrolls into view; over a sheet, which covers the page, the text stands beside the control.
    void aFailedRevealIsSaidWhereTheUserLooks()
    {
        // Showing an item and opening a folder both answer no, so the reveal fails whichever of
        // them is asked.
        Workspace::hooks().showItem = [](const QUrl&, Workspace::Answer done) { done(false); };
        Workspace::hooks().openFolder = [](const QUrl&, Workspace::Answer done) { done(false); };
        // The long snapshot and the low window together make a page on which the status line can
        // be scrolled out of sight.
        engine.onScan = [](CleanerModule module, const StoreEngine::Progress&) {
            return fixtures::longTextSnapshot(module);
        };
        LanguageManager::shared().setLanguage(AppLanguage::english);
        auto view = makeView();
        view->resize(1200, 520);
        view->beginScan();
        finishWork(*view);
        const QString said = QStringLiteral("Could not open the file manager");

        QScrollArea* scroll = view->scrollArea();
        // value(5) gives null when there are fewer than six buttons, which the next check reports.
        auto* reveal = view->page()->findChildren<FileCandidateButton*>().value(5);
        QVERIFY(reveal);
        scroll->ensureWidgetVisible(reveal);
        auto* line = view->page()->findChild<QWidget*>(QStringLiteral("statusMessage"));
        // True only when the whole widget lies inside the visible part: its rectangle is first
        // moved into the viewport's coordinates.
        const auto inView = [&](QWidget* widget) {
            return scroll->viewport()->rect().contains(
                QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size()));
        };
        // The line has to be out of sight before the click, or finding it in view afterwards would
        // prove nothing.
        QVERIFY(!inView(line));
        reveal->click();
        QCOMPARE(view->store().statusMessage(), said);
        QTRY_VERIFY(inView(line));

        view->state().setShowingPreview(true);
        QTRY_VERIFY(openDialog("cleanupDetailSheet"));
        QDialog* sheet = openDialog("cleanupDetailSheet");
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // The first of the largest files, a line of the sheet's list.
        auto* list = sheet->findChild<QTreeView*>(QStringLiteral("detailList"));
        QVERIFY(list);
        const QRect file = list->visualRect(list->model()->index(1, 0));
        QVERIFY(file.isValid());
        // Brings the pointer over the line before the click, as a user's hand would.
        QTest::mouseMove(list->viewport(), file.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, file.center());
        QTRY_COMPARE(QToolTip::text(), said);
        QVERIFY(QToolTip::isVisible());
        // The line's rectangle in screen coordinates, since the tooltip is a window of its own and
        // has its geometry there.
        const QRect button(list->viewport()->mapToGlobal(file.topLeft()), file.size());
        QWidget* tip = nullptr;
        // Qt offers no way to ask for the tooltip's widget, so it is found by its class name among
        // the visible top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = widget;
        QVERIFY(tip);
        // Up to 48 pixels of distance count as beside the control: for a line from y 100 to 120, a
        // tip that begins at 140 passes and one at 200 does not.
        QVERIFY2(button.adjusted(-48, -48, 48, 48).intersects(tip->geometry()),
                 qPrintable(QStringLiteral("tip at %1,%2").arg(tip->x()).arg(tip->y())));

        // From the keyboard, with the pointer away from the sheet: beside the list's current line.
        QToolTip::hideText();
        // The first tip has to be gone, or the wait for a visible one below would be met by it at
        // once.
        QTRY_VERIFY(!QToolTip::isVisible());
        // Far enough from the sheet that a tip placed at the pointer would miss the current line.
        QCursor::setPos(sheet->mapToGlobal(QPoint(-300, -300)));
        list->setFocus(Qt::TabFocusReason);
        const QModelIndex third = list->model()->index(3, 0);
        // Space acts on the list's current line, so that is set first and the pointer plays no
        // part.
        list->setCurrentIndex(third);
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY(QToolTip::isVisible());
        const QRect current(list->viewport()->mapToGlobal(list->visualRect(third).topLeft()),
                            list->visualRect(third).size());
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = widget;
        // The margin is only above and below this time; from side to side the tip has to overlap
        // the line itself.
        QVERIFY2(current.adjusted(0, -48, 0, 48).intersects(tip->geometry()),
                 qPrintable(QStringLiteral("tip at %1,%2").arg(tip->x()).arg(tip->y())));
    }
};

QTEST_MAIN(ContentViewTest)
#include "ContentViewTest.moc"
