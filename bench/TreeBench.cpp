#include "Bench.h"
#include "engine/Measuring.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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

// A chain of levels folders below root, one small file in each, built through descriptors since its
// paths outgrow what one call takes. A comb also has an empty side folder at every level, so that every
// level hands a folder to another thread.
int writeChain(const std::filesystem::path& root, long levels, bool comb)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long level = 0; level < levels && fd >= 0; ++level) {
        const int file = ::openat(fd, "file.dat", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const auto written = ::write(file, "chain", 5);
            ::close(file);
        }
        if (comb)
            ::mkdirat(fd, "side", 0755);
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) {
        std::fprintf(stderr, "cannot build the chain in %s\n", root.c_str());
        return 1;
    }
    ::close(fd);
    std::printf("%ld levels in %s\n", levels, root.c_str());
    return 0;
}

} // namespace

// tree DIR N [SHAPE]: about N regular files, no hidden entries, no links. Content is fixed per seed, so
// two trees of the same N and shape measure alike. Shapes:
//   bushy  (default) nested folders, three levels, 40 files per leaf folder;
//   small  the same with 10 files per leaf folder;
//   flat   every file in DIR itself;
//   chain  a chain of N folders, one file in each;
//   comb   the same chain with an empty side folder at every level.
int benchTree(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: brimlora-bench tree DIR N [bushy|small|flat|chain|comb]\n");
        return 2;
    }
    const std::filesystem::path root = arguments[0];
    const long count = std::stol(arguments[1]);
    const std::string shape = arguments.size() == 3 ? arguments[2] : "bushy";
    if (count < 0 ||
        (shape != "bushy" && shape != "small" && shape != "flat" && shape != "chain" && shape != "comb")) {
        std::fprintf(stderr, "N must not be negative; SHAPE is bushy, small, flat, chain or comb\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", root.c_str(), error.message().c_str());
        return 1;
    }
    if (shape == "chain" || shape == "comb")
        return writeChain(root, count, shape == "comb");

    const long filesPerFolder = shape == "small" ? 10 : 40;
    std::mt19937_64 random(20240615);
    const std::vector<char> data(512 * 1024, 'b');
    std::filesystem::path folder = root;
    for (long i = 0; i < count; ++i) {
        if (shape != "flat" && i % filesPerFolder == 0) {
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
        const std::string name = shape == "flat" ? "file" + std::to_string(i) + ".dat"
                                                 : "file" + std::to_string(i % filesPerFolder) + ".dat";
        std::ofstream out(folder / name, std::ios::binary);
        out.write(data.data(), std::streamsize(size));
        if (!out) {
            std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    std::printf("%ld files in %s\n", count, root.c_str());
    return 0;
}

// stats DIR [--peak]: "BYTES FILES" of the measuring walk, and with --peak a second line
// "peak memory MB M" (the process's peak resident memory).
int benchStats(const std::vector<std::string>& arguments)
{
    const bool peak = arguments.size() == 2 && arguments[1] == "--peak";
    if (arguments.size() != 1 && !peak) {
        std::fprintf(stderr, "usage: brimlora-bench stats DIR [--peak]\n");
        return 2;
    }
    const CleanerService::PathStats result = CleanerService::stats(arguments[0]);
    std::printf("%lld %lld\n", static_cast<long long>(result.bytes), static_cast<long long>(result.files));
    if (peak)
        std::printf("peak memory MB %.1f\n", peakMegabytes());
    return 0;
}
