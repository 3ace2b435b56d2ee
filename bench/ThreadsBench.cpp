#include "Bench.h"
#include "engine/Measuring.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The process's threads, from the kernel's own account.
int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return 0;
}

bool dropCaches()
{
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return bool(drop);
}

} // namespace

// threads DIR: walks DIR with the page cache dropped first (as root) and prints the most threads the
// process ran during the walk and the threads left after five idle seconds, the sampling thread not
// counted: "threads peak P idle_after_5s Q".
int benchThreads(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench threads DIR\n");
        return 2;
    }
    if (!dropCaches())
        std::fprintf(stderr, "cannot drop the page cache (needs root): the walk may be warm\n");
    std::atomic<bool> walking{true};
    std::atomic<int> peak{threadCount()};
    std::thread sampler([&] {
        while (walking.load()) {
            const int now = threadCount() - 1;
            if (now > peak.load())
                peak.store(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    CleanerService::stats(arguments[0]);
    walking.store(false);
    sampler.join();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::printf("threads peak %d idle_after_5s %d\n", peak.load(), threadCount());
    return 0;
}
