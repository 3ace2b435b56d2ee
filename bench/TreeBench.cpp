#include "Bench.h"
#include "engine/Measuring.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Sizes skewed like a real home folder: many empty and tiny files, some medium ones, a rare large one.
size_t sizeFor(std::mt19937_64& random)
{
    const unsigned roll = unsigned(random() % 1000);
    if (roll < 100)
        return 0;
    if (roll < 850)
        return 1 + random() % 4096;
    if (roll < 998)
        return 4096 + random() % (28 * 1024);
    return 128 * 1024 + random() % (384 * 1024);
}

} // namespace

// tree DIR N: about N regular files in nested folders (three levels, 40 files per leaf folder), no
// hidden entries, no links. Content is fixed per seed, so two trees of the same N measure alike.
int benchTree(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: brimlora-bench tree DIR N\n");
        return 2;
    }
    const std::filesystem::path root = arguments[0];
    const long count = std::stol(arguments[1]);
    if (count < 0) {
        std::fprintf(stderr, "N must not be negative\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", root.c_str(), error.message().c_str());
        return 1;
    }

    constexpr long filesPerFolder = 40;
    std::mt19937_64 random(20240615);
    const std::vector<char> data(512 * 1024, 'b');
    std::filesystem::path folder;
    for (long i = 0; i < count; ++i) {
        if (i % filesPerFolder == 0) {
            const long leaf = i / filesPerFolder;
            char name[64];
            std::snprintf(name, sizeof name, "group%03ld/set%02ld/leaf%02ld", leaf / 400, (leaf / 20) % 20,
                          leaf % 20);
            folder = root / name;
            std::filesystem::create_directories(folder, error);
            if (error) {
                std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
                return 1;
            }
        }
        const size_t size = sizeFor(random);
        std::ofstream out(folder / ("file" + std::to_string(i % filesPerFolder) + ".dat"), std::ios::binary);
        out.write(data.data(), std::streamsize(size));
        if (!out) {
            std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    std::printf("%ld files in %s\n", count, root.c_str());
    return 0;
}

// stats DIR: "BYTES FILES" of the measuring walk.
int benchStats(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench stats DIR\n");
        return 2;
    }
    const CleanerService::PathStats result = CleanerService::stats(arguments[0]);
    std::printf("%lld %lld\n", static_cast<long long>(result.bytes), static_cast<long long>(result.files));
    return 0;
}
