/*
 * Reads the text of sysctl, vm_stat and the process listing and turns it into a memory snapshot, a
 * ranking of apps by resident size and one cleanup item. Small parsers take the text apart and
 * yield nothing when a line does not fit, and the arithmetic on the results saturates. The
 * snapshot's reclaimable figure is then the input for the cleanup item. For the ranking, processes
 * are matched to app bundles by pid or by command path, summed for each bundle, sorted and cut. No
 * state is kept between calls.
 */
#include "engine/CommandRunner.h"
#include "engine/Localization.h"
#include "engine/MemoryFigures.h"
#include "engine/ProcessListing.h"
#include "engine/Scanners.h"
#include "platform/ApplicationBundle.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>

namespace CleanerService {
namespace {

constexpr int64_t defaultPageSize = 16384;
constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

// Tool output is outside input: absurd figures must clamp, not overflow.
int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t result;
    // A sum can overflow only when both operands have the same sign, so the sign of a alone tells
    // which limit to return.
    if (__builtin_add_overflow(a, b, &result))
        return a > 0 ? int64Max : int64Min;
    return result;
}

// A difference overflows only when the signs differ. Zero counts as positive here because 0 minus
// int64Min overflows upwards.
int64_t saturatingSubtract(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_sub_overflow(a, b, &result))
        return a >= 0 ? int64Max : int64Min;
    return result;
}

// On overflow neither factor is zero, so differing signs mean a product below the range and equal
// signs one above it.
int64_t saturatingMultiply(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_mul_overflow(a, b, &result))
        return (a < 0) != (b < 0) ? int64Min : int64Max;
    return result;
}

// An optional "+" or "-", then ASCII digits only; nothing on anything else or on overflow.
template <typename Integer> std::optional<Integer> parseDecimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')) {
        negative = text.front() == QLatin1Char('-');
        // Only one sign is taken off; a second one, as in "+-5", fails the digit test below, and a
        // lone sign leaves an empty text.
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    Integer value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const Integer digit = Integer(c.unicode() - '0');
        if (__builtin_mul_overflow(value, Integer(10), &value))
            return std::nullopt;
        // Negative numbers are built by subtracting digits, because the lowest value has no
        // positive counterpart: "-2147483648" fits int32_t, while 2147483648 would overflow on the
        // way.
        if (negative ? __builtin_sub_overflow(value, digit, &value)
                     : __builtin_add_overflow(value, digit, &value))
            return std::nullopt;
    }
    return value;
}

QStringList nonEmptyLines(const QString& output)
{
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Spaces and tabs; line breaks are not trimmed.
bool isBlank(QChar c)
{
    // The tab is tested by itself because Unicode classes it as a control character, not as a
    // space separator.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The result is a view into the caller's text, which must outlive it.
QStringView trimmedBlanks(QStringView line)
{
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.mid(1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

// The line's numeric characters in order (any script's), parsed as a decimal number.
std::optional<int64_t> numberInLine(QStringView line)
{
    QString kept;
    const QList<uint> codePoints = line.toUcs4();
    for (const uint codePoint : codePoints) {
        const char32_t c = codePoint;
        if (QChar::isNumber(c))
            kept.append(QString::fromUcs4(&c, 1));
    }
    // Digits from separate places run together, so this suits lines with a single number: "Pages
    // free: 12345." gives 12345. Signs are not kept, so the result is never negative. Numeric
    // characters outside ASCII are kept above but make the parse fail.
    return parseDecimal<int64_t>(kept);
}

// Purely textual: doubled and trailing slashes and "." or ".." parts go, symbolic links stay.
// Paths used as keys or compared must all pass through here, so that "/Applications//Foo.app/" and
// "/Applications/Foo.app" meet as one.
QString standardizedPath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString standardizedPath(const std::filesystem::path& path)
{
    return standardizedPath(QString::fromStdString(path.string()));
}

// Splits a line into pid, size in KiB and command: "501 2048 /Applications/Foo
// Bar.app/Contents/MacOS/Foo" gives pid 501, 2097152 bytes and the path with its space intact. A
// line whose first two fields are not numbers gives nothing.
std::optional<ProcessMemorySample> parseProcessLine(QStringView raw)
{
    const QStringView line = trimmedBlanks(raw);
    auto isSeparator = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    QStringView fields[2];
    int found = 0;
    qsizetype position = 0;
    while (found < 2 && position < line.size()) {
        if (isSeparator(line[position])) {
            ++position;
            continue;
        }
        const qsizetype start = position;
        while (position < line.size() && !isSeparator(line[position]))
            ++position;
        fields[found++] = line.mid(start, position - start);
    }
    // The one separator that ended the second field; the rest, spaces included, is the command.
    if (found < 2 || position >= line.size())
        return std::nullopt;
    const QStringView command = line.mid(position + 1);
    if (command.isEmpty())
        return std::nullopt;
    const auto pid = parseDecimal<int32_t>(fields[0]);
    const auto kibibytes = parseDecimal<int64_t>(fields[1]);
    if (!pid || !kibibytes)
        return std::nullopt;
    return ProcessMemorySample{*pid, saturatingMultiply(*kibibytes, 1024), command.toString()};
}

} // namespace

int64_t systemMemorySize()
{
    if (const auto output = commandOutput("/usr/sbin/sysctl", {"-n", "hw.memsize"})) {
        // The output is trimmed because parseDecimal() refuses any character that is not a digit,
        // a closing line break included.
        if (const auto value = parseDecimal<int64_t>(output->trimmed()))
            return *value;
    }
    return platform::services().physicalMemory().value_or(0);
}

int64_t vmPageSize(const QString& output)
{
    const QStringList lines = nonEmptyLines(output);
    if (lines.isEmpty())
        return defaultPageSize;
    const auto value = numberInLine(lines.first());
    if (!value || *value < 1)
        return defaultPageSize;
    return *value;
}

// The label is matched as a prefix after leading blanks are removed. The search ends at the first
// match, even if that line holds no usable number.
int64_t vmPageCount(const QString& label, const QString& output)
{
    for (const QString& raw : nonEmptyLines(output)) {
        const QStringView line = trimmedBlanks(raw);
        if (!line.startsWith(label))
            continue;
        return numberInLine(line).value_or(0);
    }
    return 0;
}

int64_t estimatedReleasableMemory(int64_t rawReclaimable, int64_t totalMemory)
{
    if (rawReclaimable < 1 || totalMemory < 1)
        return 0;
    constexpr int64_t gibibyte = 1024LL * 1024 * 1024;
    // The reserve is 16% of total memory, held between 2 and 6 GiB: 8 GiB of memory would give
    // 1.28 and is raised to 2, 16 GiB gives 2.56, and 64 GiB would give 10.24 and is lowered to 6.
    const int64_t reserve = std::clamp(int64_t(double(totalMemory) * 0.16), 2 * gibibyte, 6 * gibibyte);
    const int64_t result = rawReclaimable - reserve;
    return result < 512LL * 1024 * 1024 ? 0 : result;
}

MemorySnapshot memorySnapshot()
{
    MemorySnapshot snapshot;
    const int64_t total = systemMemorySize();
    snapshot.totalBytes = total;
    // Without a total, or without vm_stat output below, the snapshot goes back early with its
    // remaining fields at their defaults.
    if (total < 1)
        return snapshot;
    const auto output = commandOutput("/usr/bin/vm_stat", {});
    if (!output)
        return snapshot;

    const int64_t page = vmPageSize(*output);
    // A label that vm_stat does not print counts as 0 pages, so one missing line does not spoil
    // the other figures.
    auto count = [&](const char* label) { return vmPageCount(QLatin1String(label), *output); };
    const int64_t free = count("Pages free");
    const int64_t speculative = count("Pages speculative");
    const int64_t active = count("Pages active");
    const int64_t inactive = count("Pages inactive");
    const int64_t wired = count("Pages wired down");
    const int64_t purgeable = count("Pages purgeable");
    const int64_t fileBacked = count("File-backed pages");
    const int64_t compressor = count("Pages occupied by compressor");

    snapshot.freeBytes = saturatingMultiply(saturatingAdd(free, speculative), page);
    snapshot.activeBytes = saturatingMultiply(active, page);
    snapshot.wiredBytes = saturatingMultiply(wired, page);
    snapshot.compressedBytes = saturatingMultiply(compressor, page);
    snapshot.cachedBytes = std::max<int64_t>(
        saturatingMultiply(saturatingAdd(saturatingAdd(inactive, fileBacked), purgeable), page), 0);
    // Only half of the compressor's bytes are counted. With 4 GiB file-backed, none purgeable and
    // 2 GiB compressed, raw is 5 GiB; on a 16 GiB machine with 1 GiB free the cap is 15 GiB, and
    // after the 2.56 GiB reserve 2.44 GiB remain.
    const int64_t raw = saturatingAdd(saturatingMultiply(saturatingAdd(fileBacked, purgeable), page),
                                      snapshot.compressedBytes / 2);
    // The cap is the pages in use, the file cache among them: total less the pages nobody holds. The free
    // figure counts the reclaimable cache as free, so it would leave out the very pages a release frees.
    const int64_t used = std::max<int64_t>(saturatingSubtract(total, saturatingMultiply(free, page)), 0);
    snapshot.reclaimableBytes = estimatedReleasableMemory(std::min(std::max<int64_t>(raw, 0), used), total);
    return snapshot;
}

std::vector<ProcessMemorySample> processMemorySamples()
{
    const auto output = outputText(processListing());
    if (!output)
        return {};
    std::vector<ProcessMemorySample> samples;
    // Lines that do not parse are dropped and the rest keep their order, which memoryApps() relies
    // on for ties.
    for (const QString& line : nonEmptyLines(*output))
        if (auto sample = parseProcessLine(line))
            samples.push_back(std::move(*sample));
    return samples;
}

bool isProtectedSystemAppPath(const QString& path)
{
    // The app's own bundle is recognised by exact comparison, so the caller must pass a
    // standardized path.
    if (const auto own = platform::services().ownBundlePath(); own && path == standardizedPath(*own))
        return true;
    return path.startsWith(QLatin1String("/System/")) || path.startsWith(QLatin1String("/usr/")) ||
           path.contains(QLatin1String("/CoreServices/"));
}

std::vector<MemoryApp> memoryApps()
{
    const std::vector<platform::RunningApplication> running = platform::services().runningApplications();
    // Both tables point into running, which must stay alive and unchanged while they are used. If
    // several processes share a bundle path, byPath keeps the last one.
    QHash<int32_t, const platform::RunningApplication*> byPid;
    QHash<QString, const platform::RunningApplication*> byPath;
    for (const auto& application : running) {
        byPid.insert(application.pid, &application);
        if (application.bundlePath)
            byPath.insert(standardizedPath(*application.bundlePath), &application);
    }

    struct Group
    {
        QString path;
        int64_t bytes = 0;
        std::vector<int32_t> pids;
    };
    std::vector<Group> groups; // in order of first appearance, so equal sizes keep the order of ps
    QHash<QString, size_t> groupIndex;

    for (const ProcessMemorySample& sample : processMemorySamples()) {
        QString path;
        if (const auto found = byPid.constFind(sample.pid);
            found != byPid.constEnd() && (*found)->bundlePath) {
            path = standardizedPath(*(*found)->bundlePath);
        } else {
            // An auxiliary process inside a bundle counts for the outermost bundle its path names.
            const qsizetype marker = sample.command.indexOf(QLatin1String(".app/"));
            if (marker < 0)
                continue;
            // Adding 4 keeps ".app" and drops the slash. The first marker is the outermost bundle,
            // so "/Applications/A.app/Contents/B.app/Contents/MacOS/B" counts for
            // "/Applications/A.app".
            path = standardizedPath(sample.command.left(marker + 4));
        }
        // Tested for paths from either source and before a group is made, so a skipped process
        // adds neither bytes nor a pid.
        if (path.contains(QLatin1String("M-")) || path.contains(QLatin1Char('^')) ||
            isProtectedSystemAppPath(path))
            continue;
        auto entry = groupIndex.constFind(path);
        if (entry == groupIndex.constEnd()) {
            // The size before the push is the index of the new group. Indexes are stored instead
            // of pointers because growing the vector can move its elements.
            entry = groupIndex.insert(path, groups.size());
            groups.push_back(Group{path, 0, {}});
        }
        Group& group = groups[*entry];
        group.bytes = saturatingAdd(group.bytes, sample.bytes);
        group.pids.push_back(sample.pid);
    }

    std::vector<MemoryApp> apps;
    for (const Group& group : groups) {
        if (group.bytes <= 0)
            continue;
        // Null when only auxiliary processes of the bundle were matched; name and identifier then
        // come from the bundle's own information, and the last flag below is false.
        const platform::RunningApplication* application = byPath.value(group.path, nullptr);
        const auto bundle = platform::readBundleInfo(std::filesystem::path(group.path.toStdString()));

        QString name;
        if (application)
            name = application->localizedName;
        else if (bundle && bundle->displayName)
            name = *bundle->displayName;
        else if (bundle && bundle->name)
            name = *bundle->name;
        else
            name = QFileInfo(group.path).completeBaseName();

        std::optional<QString> identifier;
        if (application && application->bundleIdentifier)
            identifier = application->bundleIdentifier;
        else if (bundle && bundle->identifier)
            identifier = bundle->identifier;

        apps.push_back(MemoryApp{group.path, name, identifier, group.path, group.bytes,
                                 int64_t(group.pids.size()), group.pids,
                                 application != nullptr && !application->isTerminated});
    }
    std::stable_sort(apps.begin(), apps.end(),
                     [](const MemoryApp& a, const MemoryApp& b) { return a.bytes > b.bytes; });
    // Cut only after sorting, so the eight largest remain.
    if (apps.size() > 8)
        apps.resize(8);
    return apps;
}

std::vector<CleanupItem> memoryItems(const MemorySnapshot& snapshot)
{
    // The item is returned even when nothing can be released; it then shows 0 bytes and every flag
    // set from on is false.
    const int64_t releasable = std::max<int64_t>(snapshot.reclaimableBytes, 0);
    const bool on = snapshot.reclaimableBytes > 0;
    const QString title = L::tr("预计可释放内存");
    const QString symbol = QStringLiteral("memorychip");
    // Releasing memory removes no file, so the target names /dev/null and carries the whole
    // estimate as its size.
    CleanupTarget placeholder{newIdentifier(), "/dev/null",  title, L::tr("内存压力整理"), releasable, 1,
                              L::tr("实时"),   std::nullopt, symbol};
    return {CleanupItem{newIdentifier(), CleanerModule::memoryOptimization, title,
                        L::tr("释放文件缓存并请求 macOS 整理内存压力"), releasable, 1, symbol, Tint::mint,
                        CleanupRisk::safe, on, std::nullopt, on, TargetList({placeholder}, on)}};
}

} // namespace CleanerService
