#include "platform/MemoryStatistics.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <unistd.h>

namespace platform {
namespace {

// "Label:   1234 kB" lines, in bytes. Lines that do not read as such are left out.
std::map<std::string, int64_t, std::less<>> meminfoFigures(std::string_view text)
{
    std::map<std::string, int64_t, std::less<>> figures;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view rest = line.substr(colon + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        int64_t value = 0;
        const auto [next, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || value < 0)
            continue;
        std::string_view unit(next, size_t(rest.data() + rest.size() - next));
        while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t'))
            unit.remove_prefix(1);
        if (unit == "kB") {
            if (value > std::numeric_limits<int64_t>::max() / 1024)
                continue;
            value *= 1024;
        } else if (!unit.empty()) {
            continue;
        }
        figures.emplace(std::string(line.substr(0, colon)), value);
    }
    return figures;
}

} // namespace

std::optional<std::string> vmStatTextFromMeminfo(std::string_view meminfo, int64_t pageSize)
{
    if (pageSize < 1)
        return std::nullopt;
    const auto figures = meminfoFigures(meminfo);
    if (!figures.count("MemFree"))
        return std::nullopt;
    auto bytes = [&](std::initializer_list<const char*> labels) {
        int64_t sum = 0;
        for (const char* label : labels) {
            const auto found = figures.find(label);
            if (found != figures.end() && found->second <= std::numeric_limits<int64_t>::max() - sum)
                sum += found->second;
        }
        return sum;
    };
    auto has = [&](const char* label) { return figures.count(label) != 0; };

    // Free and speculative pages together are what the kernel reports as available: MemFree plus the
    // cache and slab it can reclaim without swapping.
    const int64_t freePages = bytes({"MemFree"}) / pageSize;
    const int64_t availablePages = has("MemAvailable") ? bytes({"MemAvailable"}) / pageSize : freePages;
    const int64_t speculativePages = std::max<int64_t>(availablePages - freePages, 0);

    // The file pages on the kernel's reclaim lists are the cache a release can drop (shared memory, though
    // counted in Cached, is not). They are given once, as the file-backed line; the inactive line, which
    // feeds the cache figure as well, is left at 0 so that no page of the cache is counted twice.
    int64_t cacheBytes = has("Active(file)") || has("Inactive(file)")
                             ? bytes({"Active(file)", "Inactive(file)"})
                             : std::max<int64_t>(bytes({"Cached", "Buffers"}) - bytes({"Shmem"}), 0);
    if (has("Cached") || has("Buffers"))
        cacheBytes = std::min(cacheBytes, bytes({"Cached", "Buffers"}));

    std::string text =
        "Mach Virtual Memory Statistics: (page size of " + std::to_string(pageSize) + " bytes)\n";
    auto line = [&](const char* label, int64_t count) {
        std::string start = std::string(label) + ":";
        std::string figure = std::to_string(count) + ".";
        const size_t width = 46;
        const size_t used = start.size() + figure.size();
        text += start + std::string(used < width ? width - used : 1, ' ') + figure + "\n";
    };
    line("Pages free", freePages);
    line("Pages active", bytes({"Active"}) / pageSize);
    line("Pages inactive", 0);
    line("Pages speculative", speculativePages);
    line("Pages throttled", 0);
    line("Pages wired down", bytes({"Unevictable"}) / pageSize);
    line("Pages purgeable", 0);
    line("\"Translation faults\"", 0);
    line("Pages copy-on-write", 0);
    line("Pages zero filled", 0);
    line("Pages reactivated", 0);
    line("Pages purged", 0);
    line("File-backed pages", cacheBytes / pageSize);
    line("Anonymous pages", 0);
    line("Pages stored in compressor", 0);
    line("Pages occupied by compressor", 0);
    line("Decompressions", 0);
    line("Compressions", 0);
    line("Pageins", 0);
    line("Pageouts", 0);
    line("Swapins", 0);
    line("Swapouts", 0);
    return text;
}

std::optional<std::string> systemVmStatText()
{
    std::ifstream in("/proc/meminfo", std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string meminfo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return vmStatTextFromMeminfo(meminfo, int64_t(::sysconf(_SC_PAGESIZE)));
}

} // namespace platform
