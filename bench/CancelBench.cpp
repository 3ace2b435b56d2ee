#include "Bench.h"
#include "engine/Measuring.h"
#include "platform/Cancellation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

// cancel DIR: starts measuring DIR, stops it 5 ms later and reports how long the walk took to end on
// every thread (it returns only once all of them have left), the worst of ten tries.
int benchCancel(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench cancel DIR\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const CleanerService::PathStats full = CleanerService::stats(arguments[0]);
    double worst = 0;
    int64_t fewest = full.files;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::stop_source source;
        Clock::time_point ended;
        CleanerService::PathStats partial;
        std::thread walk([&] {
            platform::CancellationScope scope(source.get_token());
            partial = CleanerService::stats(arguments[0]);
            ended = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Clock::time_point requested = Clock::now();
        source.request_stop();
        walk.join();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(ended - requested).count());
        fewest = std::min(fewest, partial.files);
    }
    std::printf("stop reached every thread within %.1f ms (worst of 10)\n", std::max(worst, 0.0));
    std::printf("partial files at least %lld of %lld\n", static_cast<long long>(fewest),
                static_cast<long long>(full.files));
    return 0;
}
