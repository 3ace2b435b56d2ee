/*
 * Measures how long the main window's content takes to show scan results, leaving out the scan
 * itself. A fake engine returns a prepared Trash item, and a launcher that holds work back lets
 * the bench run the scan on its own thread first. The clock starts after that and stops once the
 * store has left its scanning state and a row shows the expected size. Each view is scanned twice,
 * so the second pass meets the rows of the first.
 */
#include "Bench.h"
#include "engine/Localization.h"
#include "engine/Models.h"
#include "state/CleanerStore.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"
#include "ui/components/CleanupRow.h"
#include "ui/main_window/ContentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Keeps the scan's work so that the bench runs it on this thread and starts the clock when it has returned.
class HeldLauncher final : public TaskLauncher
{
public:
    std::stop_source start(Work work) override
    {
        held.push_back(std::move(work));
        // This source is not tied to the held work, so a stop requested through it does not reach
        // that work; the bench passes a token of its own.
        return {};
    }
    std::vector<Work> held;
};

// The item's totals grow with its targets, so 1000 entries give 4096000 bytes and 1000 files.
CleanupItem trashItem(int entries)
{
    CleanupItem item{newIdentifier(),
                     CleanerModule::trash,
                     QStringLiteral("废纸篓"),
                     QStringLiteral("~/.Trash"),
                     0,
                     0,
                     QStringLiteral("trash"),
                     Tint::red,
                     CleanupRisk::high,
                     true,
                     std::nullopt,
                     true,
                     {}};
    item.targets.reserve(size_t(entries));
    for (int i = 0; i < entries; ++i) {
        const QString name = QStringLiteral("entry-%1.bin").arg(i);
        item.targets.push_back(CleanupTarget{newIdentifier(), "/home/u/.Trash/" + name.toStdString(), name,
                                             QStringLiteral("~/.Trash"), 4096, 1, QString(), std::nullopt,
                                             QStringLiteral("doc"), true});
        item.bytes += 4096;
        item.files += 1;
    }
    return item;
}

// The row's size label once it reads the item's figure.
bool pageShows(const ContentView& view, const QString& size)
{
    // The label is found by its object name and its text must match exactly, so the caller formats
    // the size in the current language.
    for (auto* row : view.page()->findChildren<CleanupRow*>())
        if (auto* label = row->findChild<QLabel*>(QStringLiteral("size")); label && label->text() == size)
            return true;
    return false;
}
} // namespace

// Time from a scan's results reaching the store to the smart-scan page showing them, for a Trash item of N
// entries: the first scan, then a rescan into the kept rows. Medians of five runs.
int benchPage(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench page N\n");
        return 2;
    }
    const int entries = std::stoi(arguments[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "brimlora-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    LanguageManager::shared().setLanguage(AppLanguage::chinese);

    const CleanupItem trash = trashItem(entries);
    StoreEngine engine;
    // Holds the item by reference, so it must outlive the engine's use. The copy into the snapshot
    // is made while the held work runs, before the clock starts.
    engine.scan = [&trash](CleanerModule, const StoreEngine::Progress&) {
        ScanSnapshot snapshot{};
        snapshot.cleanupItems = {trash};
        return snapshot;
    };
    engine.clean = [](const std::vector<CleanupItem>&) { return CleanupReport{}; };
    engine.permissionHints = [] { return std::vector<PermissionHint>{}; };
    auto launcher = std::make_shared<HeldLauncher>();

    std::vector<double> first, again;
    for (int run = 0; run < 5; ++run) {
        // A new view in each run makes the first scan start without rows from an earlier run.
        ContentView view(LanguageManager::shared(), engine, launcher);
        view.resize(1200, 800);
        view.show();
        QCoreApplication::processEvents();
        for (std::vector<double>* times : {&first, &again}) {
            view.beginScan();
            // beginScan must have handed over work by now. The newest is taken and the list
            // emptied, so the next pass cannot pick up an old one.
            auto work = std::move(launcher->held.back());
            launcher->held.clear();
            work(std::stop_token());
            QElapsedTimer clock;
            clock.start();
            const QString size = formattedBytes(trash.bytes);
            bool shown = false;
            while (!shown) {
                QCoreApplication::processEvents();
                // On the rescan a kept row may already read this size, so the size alone would not
                // prove that the new results have arrived; the scanning state has to end as well.
                shown = !view.store().isScanning() && pageShows(view, size);
            }
            times->push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    // Takes a copy, so sorting leaves the recorded times in order. Of five values it returns the
    // one at index 2.
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("page_first_ms %.1f page_rescan_ms %.1f\n", median(first), median(again));
    return 0;
}
