#include "engine/PathCover.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace CleanerService {
namespace detail {

// Folders that the platform's file manager presents as one document: applications and their plug-ins,
// libraries of the media apps, documents saved as folders, developer bundles and folder-style
// installers. Their contents belong to the package and are never listed file by file.
bool isPackage(std::string_view name)
{
    static constexpr std::array<std::string_view, 36> extensions{
        "app",           "appex",     "bundle",        "framework",    "plugin",       "kext",
        "xpc",           "prefpane",  "qlgenerator",   "mdimporter",   "saver",        "component",
        "vst",           "vst3",      "photoslibrary", "photolibrary", "musiclibrary", "tvlibrary",
        "imovielibrary", "fcpbundle", "logicx",        "band",         "theater",      "pages",
        "numbers",       "key",       "rtfd",          "xcodeproj",    "xcworkspace",  "xcarchive",
        "playground",    "dsym",      "pkg",           "mpkg",         "sparsebundle", "docset"};
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return false;
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<ScannedPath> largeFiles(int limit, int64_t threshold, int threads)
{
    const std::filesystem::path home = platform::services().homeDirectory();
    std::vector<std::filesystem::path> roots;
    for (const char* name : {"Downloads", "Desktop", "Documents", "Movies", "Pictures"}) {
        // A linked folder is searched where it leads; nothing below it is followed.
        if (auto real = platform::resolvedFolder(home / name))
            roots.push_back(std::move(*real));
    }

    platform::throwIfCancelled();
    std::vector<std::string> standardized;
    standardized.reserve(roots.size());
    for (const auto& root : roots)
        standardized.push_back(standardizedPath(root));
    // Linked folders may lead to the same place, or one into another: each file is searched once.
    const std::vector<std::string_view> keys(standardized.begin(), standardized.end());
    const PathCover cover(keys);
    std::vector<std::filesystem::path> walked;
    walked.reserve(roots.size());
    for (size_t i = 0; i < standardized.size(); ++i) {
        if (!cover.isCovered(i))
            walked.emplace_back(standardized[i]);
    }
    // Gathered per thread and put back in the sequential walk's order, so equal sizes keep the order
    // in which a single thread would have found them.
    platform::WalkFindings<ScannedPath> findings;
    platform::WalkOptions options;
    options.threads = threads;
    platform::walkTrees(walked, options, [&](const platform::WalkEntry& entry) {
        platform::throwIfCancelled();
        if (skipsDuringDeepScan(walkedPathToTest(entry), entry.name))
            return platform::WalkAction::skipDescendants;
        if (entry.type == platform::EntryType::directory && isPackage(entry.name))
            return platform::WalkAction::skipDescendants;
        if (entry.type != platform::EntryType::regular || !entry.status)
            return platform::WalkAction::proceed;
        if (entry.status->allocatedBytes >= threshold)
            findings.add(entry, {std::filesystem::path(entry.path), entry.status->allocatedBytes, 1,
                                 modificationTime(*entry.status)});
        return platform::WalkAction::proceed;
    });
    platform::throwIfCancelled();
    std::vector<ScannedPath> found = findings.inWalkOrder();

    std::stable_sort(found.begin(), found.end(),
                     [](const ScannedPath& a, const ScannedPath& b) { return a.bytes > b.bytes; });
    if (found.size() > size_t(std::max(limit, 0)))
        found.resize(size_t(std::max(limit, 0)));
    return found;
}

std::vector<CleanupItem> largeFileItems(int64_t threshold)
{
    std::vector<CleanupItem> items;
    for (const ScannedPath& file : largeFiles(12, threshold)) {
        CleanupItem item;
        item.id = newIdentifier();
        item.module = CleanerModule::largeFiles;
        item.description = displayPath(file.url.parent_path());
        item.bytes = file.bytes;
        item.files = 1;
        item.symbol = symbol(file.url);
        item.tint = Tint::indigo;
        item.risk = CleanupRisk::cautious;
        item.isCleanable = true;
        item.isSelected = false;
        item.targets.push_back(target(file.url, PathStats{file.bytes, file.files}), false);
        item.title = item.targets.front().name;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace detail

std::vector<ScannedPath> largeFiles(int limit)
{
    return detail::largeFiles(limit, detail::largeFileThreshold);
}

// Every large file is the user's own document: nothing starts selected, whatever the caller asks.
std::vector<CleanupItem> largeFileItems(bool)
{
    return detail::largeFileItems(detail::largeFileThreshold);
}

} // namespace CleanerService
