/*
 * Builds synthetic home and Trash folders and times the smart scan over such a home. The building
 * commands and the scan are separate runs that share nothing but the folder on disk, so one tree
 * can be scanned repeatedly. File names and sizes follow from a running index, without randomness,
 * so the same N gives the same tree. The peak memory reader also serves other commands.
 */
#include "Bench.h"
#include "engine/CleanerService.h"
#include "engine/DiskFigures.h"
#include "engine/ScanDriver.h"
#include "platform/Services.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this value in kB after some blanks, which stod skips, and it stops at
        // the unit: "VmHWM: 204800 kB" gives 200. Without such a line the result is 0.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

namespace {

// Replaces an existing file, and creates an empty one for zero bytes. The parent folder must exist
// already.
void writeFile(const fs::path& path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string content(bytes, 'x');
    out.write(content.data(), std::streamsize(content.size()));
}

// Files per folder and the share of all files for each place the scanners read.
struct Area
{
    // A prefix, not a whole path: benchHome appends a running number to it.
    const char* folder;
    double share;
};

// The shares add up to 1, so changing one means adjusting another to keep the total near N.
constexpr Area kAreas[] = {
    {"Library/Caches/com.example.app", 0.25},
    {"Library/Logs/app", 0.05},
    {"Library/Developer/Xcode/DerivedData/Project", 0.10},
    {"Library/Application Support/Example", 0.05},
    {"Downloads/archive", 0.10},
    {"Documents/projects/project", 0.25},
    {"Desktop/notes", 0.04},
    {"Pictures/album", 0.06},
    {"Movies/clips", 0.02},
    {".Trash/old", 0.05},
    {"Applications/Example.app/Contents/Resources", 0.03},
};

} // namespace

int benchHome(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: brimlora-bench home DIR N\n");
        return 2;
    }
    const fs::path root = arguments[0];
    const long total = std::stol(arguments[1]);
    constexpr long perFolder = 200;
    long written = 0;
    for (const auto& area : kAreas) {
        // Each area rounds down by itself, so small totals fall short: N = 10 gives 2 + 1 + 1 + 2
        // = 6 files.
        const long files = long(double(total) * area.share);
        for (long i = 0; i < files; ++i) {
            // File 450 of an area goes into folder 2 as file50.dat with 1 + 2 * 700 = 1401 bytes.
            // The folder is created at its first file, before anything is written there.
            const fs::path folder = root / (std::string(area.folder) + std::to_string(i / perFolder));
            if (i % perFolder == 0)
                fs::create_directories(folder);
            writeFile(folder / ("file" + std::to_string(i % perFolder) + ".dat"),
                      1 + std::size_t(i % 7) * 700);
            ++written;
        }
    }
    // A few large sparse files for the large-file search, and launch agents for the counters.
    fs::create_directories(root / "Movies");
    // Extending an empty file leaves a hole, so these have lengths of 200 to 204 MiB but take
    // hardly any disk space.
    for (int i = 0; i < 5; ++i) {
        const auto path = root / "Movies" / ("large" + std::to_string(i) + ".mov");
        writeFile(path, 0);
        fs::resize_file(path, uintmax_t(200 + i) * 1024 * 1024);
    }
    fs::create_directories(root / "Library/LaunchAgents");
    writeFile(root / "Library/LaunchAgents/com.example.agent.plist", 10);
    // Counts the files from the areas, not the large ones or the launch agent.
    std::printf("files %ld\n", written);
    return 0;
}

// trash HOME N: N files straight in HOME/.Trash, as a Trash emptied into for months.
int benchTrash(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: brimlora-bench trash HOME N\n");
        return 2;
    }
    const fs::path trash = fs::path(arguments[0]) / ".Trash";
    const long entries = std::stol(arguments[1]);
    fs::create_directories(trash);
    // Sizes cycle through 1, 1101, 2201, 3301 and 4401 bytes. Names start at 0 on each run, so a
    // second run overwrites entries rather than adding to them.
    for (long i = 0; i < entries; ++i)
        writeFile(trash / ("entry " + std::to_string(i) + ".dat"), 1 + std::size_t(i % 5) * 1100);
    std::printf("entries %ld\n", entries);
    return 0;
}

int benchScan(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: brimlora-bench scan HOME\n");
        return 2;
    }
    const fs::path home = fs::absolute(arguments[0]);
    platform::services().homeDirectory = [home] { return home; };

    const auto start = std::chrono::steady_clock::now();
    const auto snapshot = CleanerService::scan(CleanerModule::smartScan, [](const ScanProgressUpdate&) {});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Each cleanable item's own bytes added up, as the rows show them; the disk bar counts each path once.
    int64_t itemBytes = 0;
    for (const auto& item : snapshot.cleanupItems) {
        if (item.isCleanable)
            itemBytes += item.bytes;
    }
    // The set keeps one entry per comparable path, so a file offered several times counts once as
    // distinct.
    std::set<std::string> candidatePaths;
    for (const auto& candidate : snapshot.fileCandidates)
        candidatePaths.insert(CleanerService::comparablePath(candidate.url));

    // The clock stopped right after the scan, so the totals are not timed. The memory peak covers
    // the whole process, including the path set above.
    std::printf("items %zu\n", snapshot.cleanupItems.size());
    std::printf("cleanable bytes %lld\n", static_cast<long long>(itemBytes));
    std::printf("disk cleanable bytes %lld\n",
                static_cast<long long>(CleanerService::cleanableBytes(snapshot.cleanupItems)));
    std::printf("file candidates %zu distinct %zu\n", snapshot.fileCandidates.size(), candidatePaths.size());
    std::printf("seconds %.3f\n", seconds);
    std::printf("peak memory MB %.1f\n", peakMegabytes());
    return 0;
}
