/*
 * Times the disk totals over one selected, cleanable item that holds N made-up targets. The paths
 * are plain strings with nested relations between them; no file is created for them here. Building
 * and shuffling the list stay outside the clock, which covers the cleanable and the selected total
 * together.
 */
#include "Bench.h"
#include "engine/DiskFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

// The disk figures over many targets the way a large scan offers them: item folders, paths inside them
// offered again by other items, and the same paths twice, in no particular order.
int benchFigures(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench figures N\n");
        return 2;
    }
    const long count = std::stol(arguments[0]);
    std::vector<CleanupTarget> targets;
    targets.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        // Four consecutive numbers share one base name: 4 to 7 give app1, app1/Cache,
        // app1/Cache/data_6 and "app1 Helper". The last begins with the same text as app1 but does
        // not lie inside it.
        std::string path = "/home/user/Library/Caches/app" + std::to_string(i / 4);
        if (i % 4 == 1)
            path += "/Cache";
        else if (i % 4 == 2)
            path += "/Cache/data_" + std::to_string(i);
        else if (i % 4 == 3)
            path += " Helper";
        targets.push_back({newIdentifier(), path, {}, {}, 1000 + i % 7, 1, {}, std::nullopt, {}});
    }
    // The fixed seed gives repeated runs of one build the same order.
    std::shuffle(targets.begin(), targets.end(), std::mt19937(7));
    std::vector<CleanupItem> items(1);
    items[0].module = CleanerModule::systemJunk;
    items[0].isCleanable = true;
    items[0].isSelected = true;
    items[0].targets = TargetList(std::move(targets), true);

    const auto start = std::chrono::steady_clock::now();
    const int64_t cleanable = CleanerService::cleanableBytes(items);
    const int64_t selected = CleanerService::selectedBytes(items);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("targets %ld\n", count);
    std::printf("disk cleanable bytes %lld\n", static_cast<long long>(cleanable));
    std::printf("selected bytes %lld\n", static_cast<long long>(selected));
    std::printf("seconds %.3f\n", seconds);
    return 0;
}
