#include "Bench.h"
#include "TickGaps.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QCoreApplication>
#include <QTimer>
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

    TickGaps gaps;
    QObject::connect(&store, &CleanerStore::isScanningChanged, [&] {
        if (!store.isScanning())
            application.quit();
    });
    QTimer::singleShot(0, [&] {
        gaps.start();
        store.scan(CleanerModule::smartScan, true);
    });
    application.exec();
    std::printf("scan through the store %.3f s, %d timer ticks\n", gaps.seconds(), gaps.ticks());
    std::printf("longest gap between 10 ms ticks %.1f ms\n", gaps.longestMilliseconds());
    return 0;
}
