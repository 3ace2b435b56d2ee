#include "Bench.h"
#include "platform/PropertyList.h"
#include "platform/Trash.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// levels arrays, each referring fanOut times to the next: fanOut^levels nodes once expanded.
QByteArray sharedReferences(int levels, int fanOut)
{
    QByteArray out("bplist00");
    QByteArray offsets;
    for (int level = 0; level <= levels; ++level) {
        offsets.append(char(out.size()));
        if (level == levels)
            out.append("\x10\x01", 2);
        else
            out.append(char(0xA0 | fanOut)).append(QByteArray(fanOut, char(level + 1)));
    }
    const int table = int(out.size());
    out.append(offsets);
    out.append(QByteArray(6, '\0')).append(char(1)).append(char(1));
    for (const uint64_t value : {uint64_t(levels + 1), uint64_t(0), uint64_t(table)})
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(char((value >> shift) & 0xFF));
    return out;
}

} // namespace

// plist LEVELS FANOUT: time to refuse (or read) a list of shared references.
int benchPlist(const std::vector<std::string>& arguments)
{
    const int levels = arguments.size() > 0 ? std::stoi(arguments[0]) : 12;
    const int fanOut = arguments.size() > 1 ? std::stoi(arguments[1]) : 14;
    if (levels < 1 || fanOut < 1 || fanOut > 14 || (levels + 1) * (fanOut + 1) + 8 > 255) {
        std::fprintf(stderr, "usage: plist LEVELS FANOUT (FANOUT 1-14, small enough for one-byte offsets)\n");
        return 2;
    }
    const QByteArray bytes = sharedReferences(levels, fanOut);
    const auto start = std::chrono::steady_clock::now();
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
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
    const auto start = std::chrono::steady_clock::now();
    const auto error = platform::removePermanently(root);
    std::printf("%d levels removed %s in %.1f ms\n", levels, error ? error.message().c_str() : "fully",
                millisecondsSince(start));
    return error ? 1 : 0;
}
