/*
 * Drives the memory panel against a real store whose engine, task launcher and platform calls are
 * replaced. A test sets nextSnapshot and nextApps, scans, then builds a panel and reads its child
 * widgets by object name. Background work waits in the launcher until runLast() runs it, which
 * lets a test look at the busy state in between; results that come back as queued calls need
 * deliverQueuedCalls() as well. build() makes a fresh rig for each test function, and a test that
 * needs a short rescan delay calls it again before replacing further services.
 */
#include "ui/main_window/MemoryPanel.h"

#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "support/AlertDriver.h"
#include "support/LayoutOrder.h"
#include "support/ManualLauncher.h"
#include "support/PanelRig.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/MemoryAppRow.h"
#include "ui/components/Workspace.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

using fixtures::memoryApp;
using platform::RunningApplication;

// These declarations let the types be carried as metatypes, as the data columns for snapshot and
// colour need.
Q_DECLARE_METATYPE(MemorySnapshot)
Q_DECLARE_METATYPE(Tint)
Q_DECLARE_METATYPE(MemoryApp)
Q_DECLARE_METATYPE(RunningApplication)

namespace {

// Used memory is not set here but follows from the other two: a total of 10,000,000 with 3,001,000
// free means 6,999,000 used.
MemorySnapshot snapshotOf(int64_t total, int64_t free, int64_t reclaimable = 0)
{
    MemorySnapshot s;
    s.totalBytes = total;
    s.freeBytes = free;
    s.reclaimableBytes = reclaimable;
    return s;
}

// Each process is called "Editor" whatever its bundle, so a process of another application cannot
// be told apart by name in the quit tests.
RunningApplication running(int32_t pid, std::optional<std::filesystem::path> bundle = {},
                           std::optional<QString> bundleIdentifier = {})
{
    return RunningApplication{.pid = pid,
                              .bundlePath = std::move(bundle),
                              .bundleIdentifier = std::move(bundleIdentifier),
                              .localizedName = QStringLiteral("Editor")};
}

// Every text the widget shows, in child order.
QStringList texts(const QWidget* widget)
{
    // Elided labels add their full text, not the shortened form on screen, so a narrow panel does
    // not change the result. Empty plain labels are left out.
    QStringList found;
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
            found << label->text();
        else if (const auto* elided = qobject_cast<const ElidedLabel*>(child))
            found << elided->text();
    }
    return found;
}

} // namespace

class MemoryPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> panels;
    // Borrowed from panels, as is state below: both dangle once panels is reset, until build()
    // sets them again.
    StoreRig* rig = nullptr;
    WindowState* state = nullptr;
    // Read when a scan runs, not when it is set up, so a test can change these between two scans.
    MemorySnapshot nextSnapshot;
    std::vector<MemoryApp> nextApps;
    std::unique_ptr<platform::ScopedServices> quietProcesses;

    // Shows the memory module with the snapshot and applications set for the next scan.
    void scanMemory()
    {
        // The module comes first, so that the memory page is the one shown when the results
        // arrive.
        state->setSelectedModule(CleanerModule::memoryOptimization);
        rig->scanNow(CleanerModule::memoryOptimization);
    }

    std::unique_ptr<MemoryPanel> panel(int width = 700)
    {
        // Has no parent, so the caller owns it and the end of the caller's scope closes it. It
        // starts out with whatever state the store is in at this point.
        auto built = std::make_unique<MemoryPanel>(panels->context, nullptr);
        built->resize(width, built->sizeHint().height());
        built->show();
        return built;
    }

    template <typename T> static T* child(const QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        // QVERIFY returns from its function without a value and so cannot be used here; qFatal
        // stops the run and names the missing widget instead of handing back null.
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    // The store's quit command, run to its end.
    void quit(const MemoryApp& app)
    {
        // Three steps in fixed order: the store queues the task, the launcher runs it, and then
        // the queued calls bring the outcome back, including the status message.
        rig->store->quitApplication(app);
        rig->runLast();
        deliverQueuedCalls();
    }

    static QString text(const QWidget& parent, const char* name)
    {
        return child<QLabel>(parent, name)->text();
    }

    // A rig whose store rescans the memory module this long after a quit.
    void build(std::chrono::milliseconds quitRescanDelay)
    {
        L::setCurrent(AppLanguage::chinese);
        // The old override goes first, so that services() below gives the underlying set. A test
        // that calls build() again after init() then replaces the override instead of stacking a
        // second one on it.
        quietProcesses.reset();
        panels.reset();
        panels = std::make_unique<PanelRig>(CleanerStore::Options{.quitRescanDelay = quitRescanDelay});
        rig = &panels->rig;
        // No real process is looked up: the scan's pids read as gone unless a test lists them.
        platform::Services quiet = platform::services();
        quiet.executablePath = [](int32_t) { return std::optional<std::filesystem::path>(); };
        quiet.ownPid = [] { return int32_t(1); };
        quietProcesses = std::make_unique<platform::ScopedServices>(quiet);
        state = &panels->state;
        nextSnapshot = MemorySnapshot{};
        nextApps.clear();
        // The fake engine answers for whichever module is scanned and attaches the memory figures
        // of that moment.
        rig->fake.onScan = [this](CleanerModule module, const StoreEngine::Progress&) {
            ScanSnapshot result = fixtures::snapshot(module, QStringLiteral("memory"));
            result.memorySnapshot = nextSnapshot;
            result.memoryApps = nextApps;
            return result;
        };
    }

private slots:
    // An hour is far longer than a test, so a quit does not set off a rescan in tests that do not
    // ask for one.
    void init() { build(std::chrono::hours(1)); }

    void cleanup()
    {
        // The panels and their store go while the replaced services still stand; the original ones
        // come back afterwards.
        panels.reset();
        quietProcesses.reset();
    }

    void figures_data()
    {
        QTest::addColumn<MemorySnapshot>("snapshot");
        QTest::addColumn<Tint>("color");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("cards"); // usage, used, available, reclaimable

        const QString dash = QStringLiteral("--");
        // A total of zero must not be divided by: the gauge keeps its minimum of 10 pixels and the
        // figures show dashes.
        QTest::newRow("not read") << MemorySnapshot{} << Tint::green << 10.0 << QStringLiteral("良好 · --")
                                  << QStringList{dash, dash, dash, dash};
        // The colour uses the exact share and the badge the rounded one: 6,999,000 of 10,000,000
        // is 0.6999, still green, yet it reads 70%. On a gauge 400 wide that fills 279.96.
        QTest::newRow("just below 0.70")
            << snapshotOf(10'000'000, 3'001'000) << Tint::green << 279.96 << QStringLiteral("良好 · 70%")
            << QStringList{"70%", formattedBytes(6'999'000), formattedBytes(3'001'000), formattedBytes(0)};
        // The limit belongs to the higher level: exactly 0.70 is already orange, with 0.70 × 400 =
        // 280 filled.
        QTest::newRow("0.70") << snapshotOf(10'000'000, 3'000'000, 500'000) << Tint::orange << 280.0
                              << QStringLiteral("偏高 · 70%")
                              << QStringList{"70%", formattedBytes(7'000'000), formattedBytes(3'000'000),
                                             formattedBytes(500'000)};
        // The same holds for red at 0.86, where 0.86 × 400 = 344.
        QTest::newRow("0.86") << snapshotOf(10'000'000, 1'400'000) << Tint::red << 344.0
                              << QStringLiteral("紧张 · 86%")
                              << QStringList{"86%", formattedBytes(8'600'000), formattedBytes(1'400'000),
                                             formattedBytes(0)};
        QTest::newRow("nothing free")
            << snapshotOf(10'000'000, 0) << Tint::red << 400.0 << QStringLiteral("紧张 · 100%")
            << QStringList{"100%", formattedBytes(10'000'000), formattedBytes(0), formattedBytes(0)};
        // Used memory stops at zero instead of going to minus 2,000,000, and the gauge at its
        // minimum, while the available card still shows the 12,000,000 as read.
        QTest::newRow("free above total")
            << snapshotOf(10'000'000, 12'000'000) << Tint::green << 10.0 << QStringLiteral("良好 · 0%")
            << QStringList{"0%", formattedBytes(0), formattedBytes(12'000'000), formattedBytes(0)};
    }
    void figures()
    {
        QFETCH(MemorySnapshot, snapshot);
        QFETCH(Tint, color);
        QFETCH(double, fill);
        QFETCH(QString, badge);
        QFETCH(QStringList, cards);

        QCOMPARE(MemoryPanel::pressureColor(snapshot), color);
        // The width is a product of fractions, so it is compared with a small tolerance.
        QVERIFY(qAbs(MemoryPanel::gaugeFillWidth(snapshot, 400) - fill) < 1e-6);

        nextSnapshot = snapshot;
        scanMemory();
        auto shown = panel();
        QCOMPARE(text(*shown, "memoryBadgeText"), badge);
        const QString total =
            snapshot.totalBytes < 1 ? QStringLiteral("--") : formattedBytes(snapshot.totalBytes);
        QCOMPARE(text(*shown, "memoryTotal"), QStringLiteral("总内存 ") + total);
        const QStringList shownCards = texts(child<QWidget>(*shown, "memoryMetricGrid"));
        int from = 0;
        for (const QString& value : cards) {
            // Each search starts after the previous hit. Card captions in between are skipped, but
            // equal values need separate places: four dashes must be found four times.
            from = int(shownCards.indexOf(value, from));
            QVERIFY2(from >= 0, qPrintable(value + " not shown in order in " + shownCards.join(", ")));
            ++from;
        }
    }

    void textsFollowTheLanguage()
    {
        L::setCurrent(AppLanguage::english);
        auto shown = panel();
        QCOMPARE(text(*shown, "memoryTotal"), QStringLiteral("Total --"));
        QCOMPARE(text(*shown, "memoryBadgeText"), QStringLiteral("Good · --"));
        QVERIFY(texts(shown.get()).contains(QStringLiteral("High Memory Apps")));
        QCOMPARE(child<QPushButton>(*shown, "activityMonitorButton")->text(),
                 QStringLiteral("Activity Monitor"));
    }

    void metricGridFallsBackToTwoColumns()
    {
        auto shown = panel(1100);
        auto* grid = child<QWidget>(*shown, "memoryMetricGrid");
        // Cards in one row share their top edge, so the number of different y values is the number
        // of rows.
        const auto rowsOfCards = [grid] {
            QSet<int> tops;
            for (QObject* object : grid->children())
                if (auto* card = qobject_cast<QWidget*>(object))
                    tops.insert(card->y());
            return tops.size();
        };
        // The grid may rearrange itself only once events are handled, hence the retrying
        // comparison.
        QTRY_COMPARE(rowsOfCards(), 1);
        shown->resize(360, shown->height());
        // Two rows at 360 pixels are the four cards in two columns; widening again must undo it.
        QTRY_COMPARE(rowsOfCards(), 2);
        shown->resize(1100, shown->height());
        QTRY_COMPARE(rowsOfCards(), 1);
    }

    void applicationsOrTheEmptyState()
    {
        {
            auto shown = panel();
            auto* empty = child<QWidget>(*shown, "memoryAppsEmptyState");
            QVERIFY(empty->minimumHeight() >= 110);
            QVERIFY(texts(empty).contains(QStringLiteral("暂无结果")));
        }
        // Only starts the scan. Its task waits in the launcher, so the next panel is built while
        // the store is still scanning.
        rig->store->scan(CleanerModule::memoryOptimization, true);
        {
            auto shown = panel();
            QVERIFY(texts(child<QWidget>(*shown, "memoryAppsEmptyState"))
                        .contains(QStringLiteral("正在读取文件系统...")));
        }
        // Finishes the waiting scan, so that the store is idle before the next one.
        rig->runLast();
        nextApps = {memoryApp({1}), memoryApp({2})};
        scanMemory();
        auto shown = panel();
        QCOMPARE(shown->findChildren<QWidget*>(QStringLiteral("memoryAppRow")).size(), 2);
        // Asks directly instead of through child(), which would end the run when the widget is
        // absent, as it should be here.
        QVERIFY(!shown->findChild<QWidget*>(QStringLiteral("memoryAppsEmptyState")));
    }

    // A rescan keeps the rows of the applications still running: focus on a quit button stays, a press
    // begun before the rescan ends in a quit, and the row shows the new figures.
    void applicationRowsSurviveARescan()
    {
        MemoryApp editor = memoryApp({5}, QStringLiteral("/Applications/Editor.app"));
        MemoryApp viewer = memoryApp({6}, QStringLiteral("/Applications/Viewer.app"));
        // The two applications need different ids. Viewer keeps its id, name and path through the
        // rescan, while its memory, pids and process count change.
        viewer.id = QStringLiteral("viewer");
        viewer.name = QStringLiteral("Viewer");
        nextApps = {editor, viewer};
        scanMemory();
        auto shown = panel();
        // Keyboard focus is reported only for an active window.
        QApplication::setActiveWindow(shown.get());
        // Layout order matters: a row added later comes last among the children even when it is
        // shown first.
        const auto rows = [&] { return inLayoutOrder<MemoryAppRow>(*shown); };
        QCOMPARE(rows().size(), size_t(2));
        MemoryAppRow* row = rows().at(1);
        auto* quit = child<QAbstractButton>(*row, "quitButton");
        quit->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), quit);

        viewer.bytes = 9'000'000;
        viewer.pids = {6, 7};
        viewer.processCount = 2;
        MemoryApp other = memoryApp({8}, QStringLiteral("/Applications/Other.app"));
        other.id = QStringLiteral("other");
        // Editor leaves and Other takes the first place, so the count stays at two and only the
        // pointer comparison shows that Viewer's row was kept.
        nextApps = {other, viewer};
        // The press is left open across the rescan; had the row been rebuilt, the button would be
        // gone before the release.
        QTest::mousePress(quit, Qt::LeftButton);
        scanMemory();
        QTRY_COMPARE(text(*row, "appMemory"), formattedBytes(9'000'000));
        QCOMPARE(rows().size(), size_t(2));
        QCOMPARE(rows().at(1), row);
        QCOMPARE(QApplication::focusWidget(), quit);
        QCOMPARE(text(*row, "appMemory"), formattedBytes(9'000'000));
        QVERIFY(child<QWidget>(*row, "processPill")->isVisibleTo(row));
        QCOMPARE(row->app().pids, (std::vector<int32_t>{6, 7}));

        // The press ends on the same button: its confirmation asks about the application as read now.
        QString asked;
        // Must be set up before the release, which does not return until the confirmation has been
        // answered.
        answerNextAlert(QStringLiteral("cancelButton"), [&](QMessageBox& box) { asked = box.text(); });
        QTest::mouseRelease(quit, Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("退出 Viewer？"));
        // Asks the panel's window rather than the application, whose active window may have
        // changed with the dialog.
        QCOMPARE(shown->focusWidget(), quit);
    }

    void aConfirmedQuitFromARowIsReported()
    {
        // Starts from the quiet services, so only the process list and the quit request differ;
        // the scope puts them back at the end.
        platform::Services services = platform::services();
        services.runningApplications = [] {
            return std::vector<RunningApplication>{running(5, "/Applications/Editor.app")};
        };
        QList<int> requests;
        services.requestQuit = [&](int32_t pid) {
            requests << pid;
            return true;
        };
        platform::ScopedServices scope(services);
        nextApps = {memoryApp({5}, QStringLiteral("/Applications/Editor.app"))};
        scanMemory();

        auto shown = panel();
        auto* row = child<QWidget>(*shown, "memoryAppRow");
        answerNextAlert(QStringLiteral("confirmButton"));
        QTest::mouseClick(child<QAbstractButton>(*row, "quitButton"), Qt::LeftButton);
        // The store asks, in the background.
        QVERIFY(requests.isEmpty());
        // Runs the quit task, which looks up the running processes and sends the request to pid 5.
        rig->runLast();
        deliverQueuedCalls();
        QCOMPARE(requests, QList<int>{5});
        QCOMPARE(rig->store->statusMessage(), QStringLiteral("已请求退出 Editor，稍后刷新内存状态。"));
    }

    void refreshIsDisabledWhileBusy()
    {
        {
            auto shown = panel();
            auto* refresh = child<QAbstractButton>(*shown, "memoryRefreshButton");
            QVERIFY(refresh->isEnabled());
            QCOMPARE(refresh->toolTip(), QStringLiteral("刷新内存状态"));
            QTest::mouseClick(refresh, Qt::LeftButton);
            // The click goes through the page's own way of starting a scan, which the rig counts.
            QCOMPARE(panels->beginScans, 1);
            rig->runLast();
        }
        // Left unfinished so that the panel is built while scanning; the system monitor button
        // does not depend on the store being idle.
        rig->store->scan(CleanerModule::memoryOptimization, true);
        {
            auto shown = panel();
            QVERIFY(!child<QAbstractButton>(*shown, "memoryRefreshButton")->isEnabled());
            QVERIFY(child<QAbstractButton>(*shown, "activityMonitorButton")->isEnabled());
        }
        rig->runLast();
        // The change to the startup item is queued but not run, which keeps the store in its
        // cleaning state.
        rig->store->setStartupItem(fixtures::startupItem(QStringLiteral("agent"), true), false);
        QVERIFY(rig->store->isCleaning());
        auto shown = panel();
        QVERIFY(!child<QAbstractButton>(*shown, "memoryRefreshButton")->isEnabled());
    }

    void systemMonitorStandsIn_data()
    {
        QTest::addColumn<QStringList>("installed"); // programs put on PATH; "-name" is not executable
        QTest::addColumn<QString>("started");
        QTest::newRow("none") << QStringList{} << QString();
        // The fixed preference decides, not the order of installation: xfce4-taskmanager is
        // written first here, yet plasma-systemmonitor is started.
        QTest::newRow("first of the list wins")
            << QStringList{"xfce4-taskmanager", "plasma-systemmonitor"} << "plasma-systemmonitor";
        QTest::newRow("gnome first") << QStringList{"plasma-systemmonitor", "gnome-system-monitor"}
                                     << "gnome-system-monitor";
        QTest::newRow("a file that cannot run is not installed")
            << QStringList{"-gnome-system-monitor", "xfce4-taskmanager"} << "xfce4-taskmanager";
        QTest::newRow("other programs do not stand in") << QStringList{"top", "htop"} << QString();
    }

    void systemMonitorStandsIn()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        // A monitor already on the machine could be picked instead of the test's own files, so the
        // result would depend on the machine.
        for (const char* path : {"/System/Applications/Utilities/Activity Monitor.app",
                                 "/Applications/Utilities/Activity Monitor.app"})
            if (std::filesystem::exists(path))
                QSKIP("this machine has an activity monitor");
        for (const char* name : Workspace::systemMonitorNames())
            if (std::filesystem::exists(std::filesystem::path("/usr/bin") / name))
                QSKIP("this machine has a system monitor in /usr/bin");

        QTemporaryDir bin;
        for (QString name : installed) {
            const bool runnable = !name.startsWith(u'-');
            // Drops the marker from the name: "-gnome-system-monitor" becomes a file called
            // gnome-system-monitor without the execute bit.
            name.remove(0, runnable ? 0 : 1);
            QFile file(bin.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.setPermissions(runnable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner);
        }
        const QByteArray savedPath = qgetenv("PATH");
        // PATH now holds nothing but the temporary folder, so the programs found through it are
        // those written above.
        qputenv("PATH", bin.path().toLocal8Bit());
        const auto saved = Workspace::hooks();
        QList<QUrl> opened;
        QStringList programs;
        Workspace::hooks().openUrl = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        Workspace::hooks().startProgram = [&](const std::filesystem::path& program) {
            programs << QString::fromStdString(program.native());
            return true;
        };
        {
            auto shown = panel();
            QTest::mouseClick(child<QPushButton>(*shown, "activityMonitorButton"), Qt::LeftButton);
        }
        // Restored before the checks, because a failed check leaves the function at once and would
        // leave hooks behind that refer to dead local variables.
        Workspace::hooks() = saved;
        qputenv("PATH", savedPath);

        QVERIFY(opened.isEmpty());
        // The program is started by its full path in the temporary folder; an empty name means
        // nothing was started.
        QCOMPARE(programs, started.isEmpty() ? QStringList{} : QStringList{bin.filePath(started)});
    }

    void quitOutcomes_data()
    {
        QTest::addColumn<QList<int>>("runningPids");
        QTest::addColumn<QList<int>>("accepting");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("message");

        // Pid 30 runs and would accept, but belongs to another application, so it must not be
        // asked.
        QTest::newRow("not running") << QList<int>{30} << QList<int>{30} << QList<int>{}
                                     << QStringLiteral("Editor 当前未运行。");
        // Pid 11 refuses and 12 accepts: one acceptance is enough for the success message, and 30
        // and 40 are passed over.
        QTest::newRow("only the second accepts")
            << QList<int>{30, 11, 40, 12} << QList<int>{12} << QList<int>{11, 12}
            << QStringLiteral("已请求退出 Editor，稍后刷新内存状态。");
        // An acceptance does not end the round; the remaining processes of the application get
        // their request too.
        QTest::newRow("the first accepts, the second is still asked")
            << QList<int>{11, 12} << QList<int>{11} << QList<int>{11, 12}
            << QStringLiteral("已请求退出 Editor，稍后刷新内存状态。");
        QTest::newRow("none accepts") << QList<int>{11, 12} << QList<int>{} << QList<int>{11, 12}
                                      << QStringLiteral("Editor 未响应退出请求，可在活动监视器中结束。");
    }
    void quitOutcomes()
    {
        QFETCH(QList<int>, runningPids);
        QFETCH(QList<int>, accepting);
        QFETCH(QList<int>, asked);
        QFETCH(QString, message);

        platform::Services services = platform::services();
        services.runningApplications = [runningPids] {
            std::vector<RunningApplication> list;
            // 11 and 12 run the application; the others something else.
            for (int pid : runningPids)
                list.push_back(running(pid, pid == 11 || pid == 12 ? "/Applications/Editor.app"
                                                                   : "/Applications/Other.app"));
            return list;
        };
        QList<int> requests;
        services.requestQuit = [&](int32_t pid) {
            requests << pid;
            // The return value says whether the process took the request, and the final message
            // depends on it.
            return accepting.contains(pid);
        };
        platform::ScopedServices scope(services);

        quit(memoryApp({11, 12}, QStringLiteral("/Applications/Editor.app")));
        QCOMPARE(requests, asked);
        QCOMPARE(rig->store->statusMessage(), message);
    }

    void quitMessagesInEnglish()
    {
        L::setCurrent(AppLanguage::english);
        platform::Services services = platform::services();
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        platform::ScopedServices scope(services);
        quit(memoryApp({11}));
        QCOMPARE(rig->store->statusMessage(), QStringLiteral("Editor is not currently running."));
    }

    void delayedRescanWhenTheMemoryPageIsStillShownAndIdle()
    {
        // Comes before the services are copied, because build() replaces the quiet override and
        // the test's own scope has to sit on top of it.
        build(std::chrono::milliseconds(1));
        platform::Services services = platform::services();
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        platform::ScopedServices scope(services);
        scanMemory();
        // Set after the scan, so that its absence at the end can be put down to the delayed
        // rescan.
        rig->store->setLatestReport(reportFor({}));
        const size_t started = rig->launcher->started();

        // The application is not running, so no request is sent, yet the rescan is still due.
        quit(memoryApp({11}));
        // The quit itself was one task; the rescan comes after the delay.
        QCOMPARE(rig->launcher->started(), started + 1);
        // The launcher has then started two tasks more than before: the quit and the rescan. The
        // second stays unfinished, so the store is still scanning below.
        QTRY_COMPARE(rig->launcher->started(), started + 2);
        QVERIFY(rig->store->isScanning());
        QCOMPARE(rig->store->activeModule(), CleanerModule::memoryOptimization);
        // Unlike the page's own scan, it neither refreshes the permission hints nor keeps the report.
        QVERIFY(!rig->store->latestReport());
        QCOMPARE(panels->beginScans, 0);
    }

    void noDelayedRescan_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("another module shown") << QStringLiteral("module");
        QTest::newRow("a scan runs") << QStringLiteral("scanning");
        QTest::newRow("a login-item change runs") << QStringLiteral("cleaning");
        QTest::newRow("the window closed") << QStringLiteral("closed");
    }
    void noDelayedRescan()
    {
        QFETCH(QString, when);
        // Long enough to change the situation after the quit, before the rescan falls due.
        build(std::chrono::milliseconds(20));
        scanMemory();
        platform::Services services = platform::services();
        services.runningApplications = [] { return std::vector<RunningApplication>{}; };
        platform::ScopedServices scope(services);
        quit(memoryApp({11}));
        size_t started = rig->launcher->started();
        if (when == "module") {
            rig->store->show(CleanerModule::trash);
        } else if (when == "scanning") {
            rig->store->scan(CleanerModule::systemJunk, true);
            // The new scan is itself a started task, so the count is taken again; otherwise it
            // would look like the rescan. The cleaning case does the same.
            started = rig->launcher->started();
        } else if (when == "cleaning") {
            rig->store->setStartupItem(fixtures::startupItem(QStringLiteral("agent"), true), false);
            started = rig->launcher->started();
        } else {
            // The store goes while its rescan is still pending; the launcher stays alive and shows
            // that nothing was started for it.
            rig->store.reset();
        }
        // Five times the delay. That something does not happen can only be checked by waiting past
        // the moment it was due.
        QTest::qWait(100);
        QCOMPARE(rig->launcher->started(), started);
    }
};

QTEST_MAIN(MemoryPanelTest)
#include "MemoryPanelTest.moc"
