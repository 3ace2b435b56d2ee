#include "Bench.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>

// stall HOME: runs the smart scan through the store as the window does, while a 10 ms timer on the
// store's thread notes the longest time between two of its ticks.
int benchStall(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench stall HOME\n");
        return 2;
    }
    const std::filesystem::path home = std::filesystem::absolute(arguments[0]);
    platform::services().homeDirectory = [home] { return home; };

    int argc = 1;
    char name[] = "brimlora-bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    CleanerStore store(defaultStoreEngine(), ThreadLauncher::shared());

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    });
    QObject::connect(&store, &CleanerStore::isScanningChanged, [&] {
        if (!store.isScanning())
            application.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        timer.start();
        store.scan(CleanerModule::smartScan, true);
    });
    application.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("scan through the store %.3f s, %d timer ticks\n", seconds, ticks);
    std::printf("longest gap between 10 ms ticks %.1f ms\n", double(longest) / 1e6);
    return 0;
}
