/*
 * Feeds the window invented scan results through a stub engine, so that the time covers the way
 * from store to screen and not a walk of a real Trash. A signal handler notes when the results
 * arrive, and a loop then runs the event queue until a visible label carries the item's title. The
 * handler is connected before the scan starts, so the first announcement cannot be missed.
 */
#include "Bench.h"
#include "WidgetBench.h"
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"
#include "ui/main_window/ContentView.h"

#include <QApplication>
#include <chrono>
#include <cstdio>

// The window's smart-scan page when a scan's results hold a Trash item of N entries: the time from the
// results reaching the store until the page has painted the item's row.

int benchPage(const std::vector<std::string>& arguments)
{
    const int n = arguments.empty() ? 100000 : std::stoi(arguments[0]);
    const auto app = benchApplication();

    const QString title = QStringLiteral("Trash of the bench");
    ScanSnapshot snapshot{};
    CleanupItem trash{newIdentifier(),
                      CleanerModule::trash,
                      title,
                      QStringLiteral("~/.Trash"),
                      0,
                      0,
                      QStringLiteral("trash"),
                      Tint::gray,
                      CleanupRisk::safe,
                      true,
                      std::nullopt,
                      true,
                      {}};
    for (int k = 0; k < n; ++k) {
        const QString file = QStringLiteral("entry-%1.txt").arg(k);
        trash.targets.push_back(
            CleanupTarget{newIdentifier(), std::filesystem::path("/home/user/.Trash") / file.toStdString(),
                          file, QStringLiteral("~/.Trash"), 4096, 1, QStringLiteral("3 days ago"),
                          std::nullopt, QStringLiteral("doc")},
            true);
        // Keeps the item's total equal to the sum of its targets: 100000 entries of 4096 give
        // 409600000 bytes.
        trash.bytes += 4096;
    }
    trash.files = n;
    snapshot.cleanupItems.push_back(std::move(trash));
    snapshot.fileCandidates = CleanerStore::fileCandidates(snapshot.cleanupItems);
    StoreEngine engine{};
    // Returns a copy, so a repeated scan gets the same items. The captured reference stays valid
    // because snapshot is declared before view and outlives it.
    engine.scan = [&snapshot](CleanerModule, const StoreEngine::Progress&) { return snapshot; };
    engine.permissionHints = [] { return std::vector<PermissionHint>{}; };
    engine.clean = [](const std::vector<CleanupItem>&) { return CleanupReport{}; };

    ContentView view(LanguageManager::shared(), engine, ThreadLauncher::shared());
    view.resize(1080, 720);
    view.show();
    QCoreApplication::processEvents();

    std::chrono::steady_clock::time_point arrived;
    bool hasArrived = false;
    // Only the first signal that finds items sets the time; an empty list or a later announcement
    // does not move the start.
    QObject::connect(&view.store(), &CleanerStore::resultsChanged, &view, [&] {
        if (!hasArrived && !view.store().cleanupItems().empty()) {
            arrived = std::chrono::steady_clock::now();
            hasArrived = true;
        }
    });
    view.store().scan(CleanerModule::smartScan, true);
    const auto shown = [&] {
        for (const ElidedLabel* label : view.findChildren<ElidedLabel*>())
            if (label->text() == title && label->isVisible())
                return true;
        return false;
    };
    while (!hasArrived || !shown())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Paints before it returns, so the clock read below includes the paint and not just a request
    // for it.
    view.repaint();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - arrived).count();
    std::printf("page_ms %.1f\n", ms);
    return 0;
}
