/*
 * Builds a scan result whose visible texts are far longer than usual, so that layouts can be tried
 * against them. It starts from the ordinary fixture snapshot and replaces its items, candidates,
 * storage, memory and startup entries with long ones. The permission hints and the startup,
 * background and privacy counts stay as the ordinary fixture set them. A running index numbers the
 * targets, so their names differ across the whole snapshot.
 */
#include "support/LongTextSnapshot.h"

#include "support/StoreFixtures.h"

namespace fixtures {
namespace {
const QString longWords = QStringLiteral("with a rather long name that keeps going well past the edge");

FlaggedTarget longTarget(int index, int64_t bytes)
{
    // The number stands before the long words, so names still differ where only their beginning
    // fits.
    FlaggedTarget target = fixtures::target(
        QStringLiteral("Chromium Code Cache and GPU Shader Cache %1 %2.sqlite-wal").arg(index).arg(longWords),
        bytes);
    target.record.location =
        QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Service Worker/"
                       "CacheStorage/0123456789abcdef0123456789abcdef");
    target.record.modified = QStringLiteral("3 months ago");
    return target;
}

CleanupItem longItem(CleanerModule module, int index)
{
    // fixtures::item adds up the target sizes, so each item here reports 2 * 1,697,500,000 =
    // 3,395,000,000 bytes and two files.
    CleanupItem item = fixtures::item(
        module, QStringLiteral("Application caches of every installed program %1").arg(longWords),
        {longTarget(index, 1'697'500'000), longTarget(index + 1, 1'697'500'000)});
    item.description = QStringLiteral("Caches that programs rebuild on their own; removing them frees space "
                                      "but the next start of each program may be a little slower %1")
                           .arg(longWords);
    // Only uninstaller items carry application details; for other modules appInfo stays empty.
    if (module == CleanerModule::appUninstaller)
        item.appInfo =
            AppCleanupInfo{QStringLiteral("com.example.a-very-long-bundle-identifier.") + longWords,
                           QStringLiteral("/Applications/A Very Long Application Name ") + longWords +
                               QStringLiteral(".app"),
                           5'000'000'000,
                           1'500'000'000,
                           12,
                           true};
    return item;
}

// A smart-scan-sized result with long English texts everywhere a scan puts text.
} // namespace

ScanSnapshot longTextSnapshot(CleanerModule scanned)
{
    ScanSnapshot snapshot = fixtures::snapshot(scanned, QStringLiteral("long"));
    snapshot.cleanupItems.clear();
    std::vector<CleanerModule> modules;
    // The smart scan spreads over five modules and so gets ten items; a scan of a single module
    // gets two.
    if (scanned == CleanerModule::smartScan)
        modules = {CleanerModule::systemJunk, CleanerModule::largeFiles, CleanerModule::privacy,
                   CleanerModule::appUninstaller, CleanerModule::trash};
    else
        modules = {scanned};
    int index = 0;
    // The index advances by 2 because each item uses index and index + 1 for its targets: the
    // first module takes 0 to 3, the second 4 to 7, and a smart scan ends at 19.
    for (CleanerModule module : modules)
        for (int i = 0; i < 2; ++i, index += 2)
            snapshot.cleanupItems.push_back(longItem(module, index));
    snapshot.fileCandidates.clear();
    // The target made here only lends its long location; its size of 1 byte is not used.
    for (int i = 0; i < 6; ++i)
        snapshot.fileCandidates.push_back(FileCandidate{
            newIdentifier(), QStringLiteral("Virtual Machine Disk Image %1 %2.vmdk").arg(i).arg(longWords),
            longTarget(i, 1).record.location, QStringLiteral("12.34 GB"), QStringLiteral("2 years ago"),
            QStringLiteral("doc"), "/nowhere/disk.vmdk"});
    snapshot.storageSegments = {
        StorageSegment{newIdentifier(), QStringLiteral("Applications and their support files"),
                       QStringLiteral("123.45 GB"), 0.4, Tint::cyan},
        StorageSegment{newIdentifier(), QStringLiteral("Documents, downloads and everything else"),
                       QStringLiteral("234.56 GB"), 0.5, Tint::orange}};
    snapshot.diskSummary =
        QStringLiteral("358.01 GB used of 494.38 GB on the volume mounted at /home ") + longWords;
    snapshot.memorySnapshot = MemorySnapshot{17'179'869'184, 1'000'000'000, 8'000'000'000, 3'000'000'000,
                                             2'000'000'000,  3'000'000'000, 2'500'000'000};
    snapshot.memoryApps.clear();
    // Each application gets an identifier and a process number of its own, 100 to 104.
    for (int i = 0; i < 5; ++i)
        snapshot.memoryApps.push_back(
            MemoryApp{QString::number(i),
                      QStringLiteral("A Memory Hungry Application %1 ").arg(i) + longWords,
                      QStringLiteral("com.example.memory-hungry-application.") + longWords,
                      std::nullopt,
                      2'345'678'901,
                      14,
                      {100 + i},
                      false});
    snapshot.startupItems.clear();
    for (int i = 0; i < 4; ++i) {
        // i % 2 alternates the state: helpers 0 and 2 are disabled, 1 and 3 enabled.
        StartupItem item =
            fixtures::startupItem(QStringLiteral("Background Helper %1 ").arg(i) + longWords, i % 2);
        // The label made from the name is replaced by one text that all four share.
        item.label = QStringLiteral("com.example.background-helper-agent.") + longWords;
        snapshot.startupItems.push_back(item);
    }
    return snapshot;
}

} // namespace fixtures
