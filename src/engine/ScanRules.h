#pragma once

#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "platform/DirectoryWalker.h"

#include <QDateTime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Engine-internal pieces shared by the measuring walk and the large-file search.
namespace CleanerService::detail {

// The path with "." and ".." resolved lexically, repeated and trailing separators removed.
std::string standardizedPath(const std::filesystem::path& url);
// True when standardizedPath would give the path back unchanged.
bool isStandardized(std::string_view path);

// The skip test on an already standardized path and its last component. Without trashRules the
// "/.Trash/" and "/.Trashes/" substrings are ignored (a path that itself lies in a trash is measured in
// full).
bool skipsDuringDeepScan(std::string_view standardized, std::string_view name, bool trashRules = true);

// The part of a walked entry's path that the skip test needs to see. A walk does not go below a skipped
// entry, so below the root's own entries a cut-off substring can only end in the entry's name or the
// separator before it: looking at that end alone keeps the test's cost flat however deep the walk goes.
inline std::string_view walkedPathToTest(const platform::WalkEntry& entry)
{
    constexpr size_t longestSubstring = sizeof("/Library/Mobile Documents/") - 1;
    const size_t tail = entry.name.size() + longestSubstring;
    return entry.depth <= 1 || entry.path.size() <= tail ? entry.path
                                                         : entry.path.substr(entry.path.size() - tail);
}

// True when the standardized path contains "/.Trash/" or "/.Trashes/".
bool liesInTrash(std::string_view standardized);

QDateTime modificationTime(const platform::EntryStatus& status);

// The language and the instant relative dates are written for: read once for the many targets of one
// listing rather than for each of them.
struct DateSetting
{
    AppLanguage language;
    QDateTime now;

    static DateSetting current();
};
// relativeDate for the given language and instant.
QString relativeDate(const std::optional<QDateTime>& date, const DateSetting& setting);

// A path's bytes as display text.
QString displayText(std::string_view bytes);

// The icon of an entry from its name's extension, else from what status (an lstat, asked only when the
// extension does not decide) says of it. name is one path component.
QString symbolFor(std::string_view name, const std::function<std::optional<platform::EntryStatus>()>& status);

// Sums for roots whose lstat is known (nothing for a missing one), folders measured together in one
// walk; folderOf gives a folder root's standardized path, the one its walk starts from.
std::vector<PathStats> sumsOf(const std::vector<std::optional<platform::EntryStatus>>& statuses,
                              const std::function<std::string(size_t)>& folderOf,
                              const std::function<void(int64_t entry)>& probe);

// CleanerService::stats with a probe called with the entry counter for every entry the visitor sees. With a
// probe the walk runs on one thread, in the sequential order, so tests can cancel at an exact entry;
// CleanerService::stats itself passes none and walks on the whole pool.
CleanerService::PathStats statsProbed(const std::filesystem::path& url,
                                      const std::function<void(int64_t entry)>& probe);
std::vector<CleanerService::PathStats> statsOfAll(const std::vector<std::filesystem::path>& urls,
                                                  const std::function<void(int64_t entry)>& probe);

// The visible immediate children of a folder, in listing order; none when it cannot be listed.
std::vector<std::filesystem::path> visibleEntries(const std::filesystem::path& folder);

// categoryItem with the roots as text, the form a long listing hands them over in: a
// std::filesystem::path holds each of its components apart, several times the memory of the text.
CleanupItem categoryItemOfTexts(CleanerModule module, const QString& title, const QString& description,
                                std::vector<std::string> roots, const QString& symbol, Tint tint,
                                CleanupRisk risk, ItemOptions options);

// An item whose roots are every entry of folder (hidden ones too with includeHidden), as categoryItem
// builds it from the folder's listing, with the listing and each entry's lstat read in one walk; and how
// many entries the listing held. Nothing when the folder cannot be listed.
struct FolderItem
{
    CleanupItem item;
    size_t listed;
};
std::optional<FolderItem> folderItem(CleanerModule module, const QString& title, const QString& description,
                                     const std::filesystem::path& folder, bool includeHidden,
                                     const QString& symbol, Tint tint, CleanupRisk risk, ItemOptions options);

// A folder the large-file search treats as one opaque document rather than entering it.
bool isPackage(std::string_view name);

// The large-file search with its size threshold as a parameter, so tests need no files of hundreds of
// megabytes; largeFiles(limit) and largeFileItems() pass largeFileThreshold.
constexpr int64_t largeFileThreshold = 262'144'000; // 250 MiB
// threads as in platform::WalkOptions: the whole folder work pool unless a test asks for the one-thread walk.
std::vector<ScannedPath> largeFiles(int limit, int64_t threshold, int threads = 0);
std::vector<CleanupItem> largeFileItems(int64_t threshold);

} // namespace CleanerService::detail
