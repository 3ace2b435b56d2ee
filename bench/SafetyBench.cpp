/*
 * Times removal, cleaning and property list parsing, on input the commands build themselves or,
 * for the clean command, on a home folder that is already there. A scan takes no folder argument,
 * so the commands that scan first replace the process-wide home directory callback. Cleaning and
 * removal act on the real files below the given folder, so its contents must be expendable. Wrong
 * arguments end a command with status 2 before it touches anything.
 */
#include "Bench.h"
#include "engine/Cleaner.h"
#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "platform/PropertyList.h"
#include "platform/Services.h"
#include "platform/Trash.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// levels arrays, each referring fanOut times to the next: fanOut^levels nodes once expanded.
QByteArray sharedReferences(int levels, int fanOut)
{
    // The binary list is its header, the objects, a table of their offsets and a 32-byte trailer.
    // With 12 levels and a fan-out of 14 that is 8 + 12 * 15 + 2 + 13 + 32 = 235 bytes, which
    // would expand to 14^12, about 57 trillion, nodes.
    QByteArray out("bplist00");
    QByteArray offsets;
    for (int level = 0; level <= levels; ++level) {
        // Offsets are one byte wide, so each object must start at 255 or below; benchPlist checks
        // that before it calls.
        offsets.append(char(out.size()));
        // The last object is the integer 1. Each other one is an array marker with the length in
        // its low four bits, followed by fanOut one-byte references to the next object.
        if (level == levels)
            out.append("\x10\x01", 2);
        else
            out.append(char(0xA0 | fanOut)).append(QByteArray(fanOut, char(level + 1)));
    }
    // The table's position has to be taken before the offsets are appended, since out grows with
    // them.
    const int table = int(out.size());
    out.append(offsets);
    // Six zero bytes, then the widths of an offset and of a reference, one byte each.
    out.append(QByteArray(6, '\0')).append(char(1)).append(char(1));
    // Object count, index of the top object and table position, each as eight bytes with the
    // highest first.
    for (const uint64_t value : {uint64_t(levels + 1), uint64_t(0), uint64_t(table)})
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(char((value >> shift) & 0xFF));
    return out;
}

// count small files in folder, written through one descriptor.
void makeEntries(const std::filesystem::path& folder, long count)
{
    std::filesystem::create_directories(folder);
    // Opening the files relative to this descriptor spares resolving the whole folder path for
    // each one.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long i = 0; i < count && fd >= 0; ++i) {
        const std::string name = "entry " + std::to_string(i) + ".txt";
        const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const auto written = ::write(file, "x", 1);
            ::close(file);
        }
    }
    // The sync that follows writes the new files back now, so that less of that work falls into
    // the time the caller measures next.
    if (fd >= 0)
        ::close(fd);
    ::sync();
}

// Returns the wall time in milliseconds, including the start of the rm process, or -1 when it
// cannot be spawned. The exit status of rm does not affect the result.
double timedRemoveWithRm(const std::filesystem::path& folder)
{
    const char* const argv[] = {"rm", "-rf", folder.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/rm", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return millisecondsSince(start);
}

// Takes a copy because sorting reorders it. An even count yields the upper of the two middle
// values: 1, 2, 3, 4 gives 3. No values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

// empty-trash DIR N [ROUNDS]: empties a Trash of N files through the clean, and removes the same tree with
// rm -rf, alternating which goes first; prints the medians. Only the clean and rm are timed, not the
// scan or the building of the trees.
int benchEmptyTrash(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: empty-trash DIR N [ROUNDS]\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::absolute(arguments[0]);
    const long count = std::stol(arguments[1]);
    const int rounds = arguments.size() > 2 ? std::stoi(arguments[2]) : 5;
    const std::filesystem::path home = root / "home";
    // The callback captures the path by value, so it stays valid after this function returns.
    platform::services().homeDirectory = [home] { return home; };
    std::vector<double> cleans;
    std::vector<double> removals;
    for (int round = 0; round < rounds; ++round) {
        // The tree is built anew each round because the clean before it emptied the folder.
        const auto timeClean = [&] {
            makeEntries(home / ".Trash", count);
            std::vector<CleanupItem> items =
                CleanerService::scan(CleanerModule::trash, [](const ScanProgressUpdate&) {}).cleanupItems;
            const auto start = std::chrono::steady_clock::now();
            const auto report = CleanerService::clean(items);
            cleans.push_back(millisecondsSince(start));
            // A mismatch is reported on stderr, but the round's time still counts towards the
            // median.
            if (report.removedCount != count || report.failedCount != 0)
                std::fprintf(stderr, "clean removed %lld failed %lld\n", (long long)report.removedCount,
                             (long long)report.failedCount);
        };
        const auto timeRm = [&] {
            makeEntries(root / "rm/.Trash", count);
            removals.push_back(timedRemoveWithRm(root / "rm/.Trash"));
        };
        // Whichever runs second finds caches and the file system as the first left them, so the
        // order alternates: of five rounds the clean leads in 0, 2 and 4, rm in 1 and 3.
        if (round % 2 == 0) {
            timeClean();
            timeRm();
        } else {
            timeRm();
            timeClean();
        }
    }
    // Both folders go with everything in them, including what was there before the run; DIR itself
    // stays.
    std::filesystem::remove_all(root / "home");
    std::filesystem::remove_all(root / "rm");
    const double clean = median(cleans);
    const double rm = median(removals);
    std::printf("trash %ld entries, %d rounds: clean %.1f ms, rm -rf %.1f ms (medians), ratio %.2f\n", count,
                rounds, clean, rm, rm > 0 ? clean / rm : 0);
    return 0;
}

// clean HOME MODULE [all]: the window's clean without the window. Scans MODULE (a module's raw value
// or smartScan) in HOME, keeps the default selection or selects every cleanable target with "all",
// cleans what the window would hand over, and prints the result sheet's figures and every failure.
int benchClean(const std::vector<std::string>& arguments)
{
    // Too few arguments also give nullopt, so the check below handles a missing and an unknown
    // module alike.
    const auto module =
        arguments.size() >= 2 ? Enums::moduleFromRaw(QString::fromStdString(arguments[1])) : std::nullopt;
    if (!module || arguments.size() > 3 || (arguments.size() == 3 && arguments[2] != "all")) {
        std::fprintf(stderr, "usage: clean HOME MODULE [all]\n");
        return 2;
    }
    // A third argument got past the check above only if it is "all".
    const bool everything = arguments.size() == 3;
    const std::filesystem::path home = std::filesystem::absolute(arguments[0]);
    platform::services().homeDirectory = [home] { return home; };
    L::setCurrent(AppLanguage::english);

    std::vector<CleanupItem> items;
    for (CleanupItem& item : CleanerService::scan(*module, [](const ScanProgressUpdate&) {}).cleanupItems) {
        // The selection has to change before the test below, which reads the selected bytes.
        if (everything && item.isCleanable) {
            item.isSelected = true;
            item.targets.setAllSelected(true);
        }
        // What the store hands to the clean: selected, cleanable items with something selected.
        if (item.isSelected && item.isCleanable && item.selectedBytes() >= 1)
            items.push_back(std::move(item));
    }
    // Failures are gathered during the clean and printed after the summary line, so the output
    // keeps a fixed order. They do not change the exit status.
    std::vector<std::pair<std::filesystem::path, QString>> failures;
    const CleanupReport report =
        CleanerService::clean(items, [&failures](const std::filesystem::path& target, const QString& text) {
            failures.emplace_back(target, text);
        });
    std::printf("selected %lld removed %lld failed %lld\n", (long long)report.attemptedCount,
                (long long)report.removedCount, (long long)report.failedCount);
    for (const auto& [target, text] : failures)
        std::printf("failed %s: %s\n", target.empty() ? "memory" : target.c_str(), text.toUtf8().constData());
    return 0;
}

// plist LEVELS FANOUT: time to refuse (or read) a list of shared references.
int benchPlist(const std::vector<std::string>& arguments)
{
    const int levels = arguments.size() > 0 ? std::stoi(arguments[0]) : 12;
    const int fanOut = arguments.size() > 1 ? std::stoi(arguments[1]) : 14;
    // An array marker holds lengths up to 14 in its low bits, as 15 there means that the length
    // follows separately. The sum keeps offsets within one byte: the defaults give 13 * 15 + 8 =
    // 203.
    if (levels < 1 || fanOut < 1 || fanOut > 14 || (levels + 1) * (fanOut + 1) + 8 > 255) {
        std::fprintf(stderr, "usage: plist LEVELS FANOUT (FANOUT 1-14, small enough for one-byte offsets)\n");
        return 2;
    }
    const QByteArray bytes = sharedReferences(levels, fanOut);
    const auto start = std::chrono::steady_clock::now();
    // A refusal is a valid outcome here, so both results are printed with their time and end with
    // status 0.
    const bool read = platform::parsePropertyList(bytes).has_value();
    std::printf("%d bytes, %s in %.3f ms\n", int(bytes.size()), read ? "read" : "refused",
                millisecondsSince(start));
    return 0;
}

// deep DIR LEVELS: builds a chain of LEVELS folders in DIR and times its permanent removal.
int benchDeep(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: deep DIR LEVELS\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::absolute(arguments[0]) / "deep";
    const int levels = std::stoi(arguments[1]);
    std::filesystem::create_directories(root);
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each step names a single folder relative to its parent's descriptor, so the chain can grow
    // past the length limit of a path: 5000 levels make 10000 characters. The parent is closed
    // once its child is open, which keeps the number of open descriptors constant at any depth.
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
    const auto start = std::chrono::steady_clock::now();
    // An error that tests false means success; otherwise its message is printed and the exit
    // status is 1.
    const auto error = platform::removePermanently(root);
    std::printf("%d levels removed %s in %.1f ms\n", levels, error ? error.message().c_str() : "fully",
                millisecondsSince(start));
    return error ? 1 : 0;
}
