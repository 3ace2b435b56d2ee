/*
 * Runs the cleaning engine against temporary file trees and checks, by comparing snapshots, that
 * faults before or during a clean cost no data outside the selection. World builds the trees and
 * points the engine's services at them, and scanAndSelectAll turns a scan into the input for the
 * clean. The main test looks up a FaultCase by name, applies its fault after the scan and lets
 * expectedAfter predict the resulting trees. The order is fixed: build, prepare, scan, fault,
 * snapshot, clean, snapshot again. The other tests reuse World and the manifests for linked
 * folders, overlong paths, a racing swap, login items, killed moves and the wording of errors.
 */
#include "engine/CleanerService.h"
#include "engine/FailureText.h"
#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/SafetyError.h"
#include "platform/Trash.h"
#include "support/FakeProcessRunner.h"
#include "support/FilteredThread.h"
#include "support/OtherUser.h"
#include "support/TemporaryHome.h"

#include <QCryptographicHash>
#include <QtTest>
#include <atomic>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// Qt Test keeps column values in QVariant, so std::error_code has to be a known metatype before
// the error-text test can use it as a column.
Q_DECLARE_METATYPE(std::error_code)

// Each case scans a fixture home, changes the file system as a fault would, cleans, and compares
// manifests of the home and of a bystander tree outside it: only the selection may have gone into
// ~/.Trash or away.
namespace {

using Manifest = std::map<std::string, std::string>; // absolute path -> what is there

// Deep enough for every fixture; a deeper tree is recorded to this depth.
constexpr int kManifestDepth = 40;

// Size and hash stand for the content, so an expected entry can be written without a file to read:
// fileEntry("saved") gives "file 5 " and the hash. Two files with equal bytes give equal entries,
// so a manifest alone cannot tell a file from an identical replacement; such cases rest on the
// report's counts.
std::string fileEntry(const std::string& content)
{
    return "file " + std::to_string(content.size()) + " " +
           QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha1)
               .toHex()
               .toStdString();
}

// Describes what stands at the path itself and does not follow a link there. The result holds kind
// and content only, with no mode, owner or time, so a change to those does not show in a manifest.
std::string describe(const fs::path& path)
{
    struct stat info
    {
    };
    // A path that cannot be examined still gets an entry, so it stays visible in the comparison
    // instead of dropping out.
    if (::lstat(path.c_str(), &info) != 0)
        return "?";
    // The link's target text is part of the entry, so a link that was pointed elsewhere counts as
    // changed.
    if (S_ISLNK(info.st_mode))
        return "link " + fs::read_symlink(path).native();
    if (S_ISDIR(info.st_mode))
        return "folder";
    // Sockets, pipes and devices are named but not opened; reading a pipe with no writer would
    // block the test.
    if (!S_ISREG(info.st_mode))
        return "other";
    std::ifstream in(path, std::ios::binary);
    return fileEntry(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Adds the root itself and what lies below it to a manifest that may already hold other trees. A
// missing root adds nothing, and a root that is a link adds one entry for the link.
void addTree(Manifest& manifest, const fs::path& root)
{
    std::error_code error;
    // symlink_status looks at the link and not at its target, so a dangling link still counts as
    // present and is recorded.
    if (!fs::exists(fs::symlink_status(root, error)))
        return;
    manifest[root.native()] = describe(root);
    // Checked without following links too: a root that became a link must not have its target's
    // content listed as its own.
    if (!fs::is_directory(fs::symlink_status(root, error)))
        return;
    // The iterator does not descend into linked folders unless told to, so links met on the way
    // appear as links and the walk stays inside this tree. Folders it may not read are recorded
    // but not entered.
    for (auto it =
             fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        manifest[it->path().native()] = describe(it->path());
        // Depth is 0 for the root's direct children. In ~/.Trash/deep/d/d and so on, .Trash is at
        // 0, deep at 1 and the first d at 2, so the chain is recorded down to its 39th d. Changes
        // below that do not show in a manifest.
        if (it.depth() >= kManifestDepth)
            it.disable_recursion_pending();
    }
}

// The character after the prefix must be a slash, so "/h/.Trash/old.real" is not below
// "/h/.Trash/old" although the text begins the same. The root must come without a trailing slash,
// or its children would not match.
bool isAtOrBelow(const std::string& path, const std::string& root)
{
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Mirrors the numbering expected of the clean, with the number before the last extension:
// "tool.cache" at attempt 2 gives "tool 2.cache", and "app" gives "app 2". Attempts count from 1,
// and the first leaves the name as it is.
std::string trashName(const fs::path& name, int attempt)
{
    if (attempt == 1)
        return name.native();
    return name.stem().native() + " " + std::to_string(attempt) + name.extension().native();
}

// Creates missing parents and overwrites an existing file in place, which keeps its inode. Cases
// that imitate a save therefore write a second file and rename it over the first.
void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Sets access and modification time alike. The long factor keeps the product out of int range
// problems: 30 days are 2,592,000 seconds before now. A link would get the times itself, not its
// target.
void setAgeInDays(const fs::path& path, int days)
{
    const struct timespec old[2] = {{::time(nullptr) - days * 86400L, 0},
                                    {::time(nullptr) - days * 86400L, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
}

// Swaps two existing names in one atomic step, so neither name is missing at any moment. Both must
// lie on the same file system; false means nothing was swapped.
bool exchange(const fs::path& a, const fs::path& b)
{
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// What a case expects of one target. Both moved and removed count as successes in the report; kept
// means the clean leaves the path alone, which covers failures and also a target that was already
// gone.
enum class Outcome { moved, removed, kept };

// The home, a bystander tree beside it, and the engine pointed at the home.
class World
{
public:
    // Replaces the services that would look at the real machine before anything is scanned: no
    // tool is executable, and no volume is mounted or application running. The home is only
    // pointed at here and filled by buildHome, because some tests want to start from an empty one.
    World()
    {
        // A subfolder of the second temporary folder, so that a case can add things beside the
        // bystander tree without changing what the manifest covers.
        outside = fs::path(outsideDir_.path().toStdString()) / "bystander";
        temp.services().runProcess = runner_.function();
        temp.services().isExecutable = [](const fs::path&) { return false; };
        temp.services().mountedVolumes = [] { return std::vector<platform::MountedVolume>{}; };
        temp.services().runningApplications = [] { return std::vector<platform::RunningApplication>{}; };
        useHome(temp.path());
        buildOutside();
    }
    // Mounts go wherever the clean moved them, so every mount below the two trees is taken down.
    ~World()
    {
        // Taken from the live mount table because a folder moved to the Trash takes its mount
        // along: a mount made at ~/Library/Caches/app/mnt may now be at ~/.Trash/app/mnt, which
        // mounts_ does not know. All this runs before the temporary folders are destroyed, since
        // deleting them recursively through a bind mount would reach its source.
        std::vector<std::string> points;
        std::ifstream table("/proc/self/mountinfo");
        std::string line;
        // The temporary home is used and not the current one, because a case may have pointed home
        // elsewhere through useHome.
        const std::string roots[] = {temp.path().native(), outside.parent_path().native()};
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string id, parent, device, root, point;
            // The fifth field of a mountinfo line is the mount point; the fields after it are not
            // needed.
            fields >> id >> parent >> device >> root >> point;
            for (const auto& under : roots) {
                if (isAtOrBelow(point, under))
                    points.push_back(point);
            }
        }
        // Adds the mounts made beside the home, such as the overlay's upper layer, which lie below
        // neither root. A point listed twice is harmless: the second unmount just fails.
        for (const auto& point : mounts_)
            points.push_back(point.native());
        // Longer paths come first, because a mount nested in another has the longer path and must
        // be taken down before the one it stands on.
        std::sort(points.begin(), points.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const auto& point : points)
            ::umount2(point.c_str(), MNT_DETACH);
    }

    // The real home folder the fixture lives in; the engine may be shown it through a link.
    void useHome(const fs::path& real, const fs::path& shown = {})
    {
        // The member home stays the real path, which at() and manifest() use; only the engine sees
        // the other one. Without a second path both are the same.
        home = real;
        // The function owns a copy of the path, so assigning home alone would leave the engine at
        // the old folder. Go through useHome to change both.
        temp.services().homeDirectory = [p = shown.empty() ? real : shown] { return p; };
    }

    // Gives a junk scan three targets (app, tool.cache and old.log) and a Trash scan three more,
    // which is where the failure counts of 3 and 6 in the cases come from. The Trash already has a
    // tool.cache, so the one from Caches has to arrive as "tool 2.cache". Documents/keep.txt
    // belongs to no selection.
    void buildHome()
    {
        writeFile(home / "Library/Caches/app/cache.db", "cache");
        writeFile(home / "Library/Caches/app/sub/data", "data");
        writeFile(home / "Library/Caches/tool.cache", "tool");
        writeFile(home / "Library/Logs/old.log", "log");
        writeFile(home / ".Trash/old/file", "old trash");
        writeFile(home / ".Trash/note.txt", "note");
        writeFile(home / ".Trash/tool.cache", "old tool");
        writeFile(home / "Documents/keep.txt", "keep");
    }

    // Lookalikes of everything in the home, for a link to lead to.
    void buildOutside()
    {
        // These eight, with app and tool.cache below, make the ten entries that the linked-folder
        // test counts.
        for (int i = 1; i <= 8; ++i)
            writeFile(outside / "Caches" / ("o" + std::to_string(i)), "outside " + std::to_string(i));
        writeFile(outside / "Caches/app/cache.db", "outside cache");
        writeFile(outside / "Caches/tool.cache", "outside tool");
        writeFile(outside / "Library/Caches/app/cache.db", "outside library cache");
        writeFile(outside / "Library/Caches/tool.cache", "outside library tool");
        writeFile(outside / "Library/Logs/old.log", "outside log");
        writeFile(outside / "Trash/old/file", "outside trash");
        writeFile(outside / "Trash/note.txt", "outside note");
        writeFile(outside / "Trash/tool.cache", "outside old tool");
        writeFile(outside / "disabled/placeholder", "outside disabled");
    }

    // "~/x" in the home, "@/x" in the bystander tree.
    fs::path at(const std::string& where) const
    {
        // Only the first character chooses the tree, and it must be there: "~" means the home and
        // anything else the bystander tree. "~" or "~/" alone gives the base. Otherwise the first
        // two characters are dropped, since joining a part that begins with a slash would replace
        // the base.
        const fs::path base = where[0] == '~' ? home : outside;
        return where.size() <= 2 ? base : base / where.substr(2);
    }

    // Both trees share one map, which works because the keys are absolute. Folders placed beside
    // the home, such as the overlay's layers, are not included.
    Manifest manifest() const
    {
        Manifest manifest;
        addTree(manifest, home);
        addTree(manifest, outside);
        return manifest;
    }

    // Mounts a tmpfs at folder for the world's lifetime; false when mounting is not permitted.
    bool mountTmpfs(const fs::path& folder, const char* options)
    {
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0)
            return false;
        // Recorded only once the mount has succeeded, so the destructor's list holds points that
        // really were mounted.
        mounts_.push_back(folder);
        return true;
    }

    // Shows the home through an overlay whose layers lie on two file systems, as on live sessions and in
    // many containers: what the home holds now becomes the lower layer, on this file system, and a tmpfs
    // holds the upper one. False when mounting is not permitted.
    bool overlayHome(const std::string& redirectDir)
    {
        const fs::path lower = home.parent_path() / "lower";
        const fs::path upper = home.parent_path() / "upper";
        // Call this after buildHome: the rename turns the finished home into the lower layer, and
        // a new empty folder at the same path becomes the mount point, so the home keeps its path.
        // A failure further down leaves the home empty, so the caller must then give up on this
        // world.
        fs::rename(home, lower);
        fs::create_directories(home);
        if (!mountTmpfs(upper, "size=4m"))
            return false;
        // An overlay needs its upper and work folders on one file system but separate from each
        // other, so both are made inside the tmpfs.
        fs::create_directories(upper / "layer");
        fs::create_directories(upper / "work");
        const std::string options = "lowerdir=" + lower.native() + ",upperdir=" + (upper / "layer").native() +
                                    ",workdir=" + (upper / "work").native() + ",redirect_dir=" + redirectDir;
        if (::mount("overlay", home.c_str(), "overlay", 0, options.c_str()) != 0)
            return false;
        mounts_.push_back(home);
        return true;
    }

    // Shows source at folder (created) for the world's lifetime; false when mounting is not permitted.
    bool bindMount(const fs::path& source, const fs::path& folder)
    {
        // The same files can then be reached under both paths. A deletion that entered the mount
        // would therefore also show as missing entries in the source tree.
        fs::create_directories(folder);
        if (::mount(source.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounts_.push_back(folder);
        return true;
    }

    // Owns the temporary home and gives access to the services the engine reads. The mounts must
    // be gone before it is destroyed.
    TemporaryHome temp;
    // The real folder behind "~" in at(). It can differ from the path the engine was given and
    // from temp.path().
    fs::path home;
    fs::path outside;

private:
    QTemporaryDir outsideDir_;
    FakeProcessRunner runner_; // no tool runs for real
    // Where each mount was made, not where it is now; a move during the clean does not update it.
    std::vector<fs::path> mounts_;
};

struct Scan
{
    // What is handed to the clean.
    std::vector<CleanupItem> items;
    std::vector<CleanupTarget> targets; // in the order the clean meets them
};

// Scans the modules and selects every target of every cleanable item.
Scan scanAndSelectAll(const std::vector<CleanerModule>& modules)
{
    Scan scan;
    for (const CleanerModule module : modules) {
        for (CleanupItem& item :
             CleanerService::scan(module, [](const ScanProgressUpdate&) {}).cleanupItems) {
            if (!item.isCleanable)
                continue;
            item.isSelected = true;
            item.targets.setAllSelected(true);
            // The targets are copied before the item is moved into the result, since the item
            // cannot be relied on to hold them afterwards.
            scan.targets.insert(scan.targets.end(), item.targets.begin(), item.targets.end());
            scan.items.push_back(std::move(item));
        }
    }
    return scan;
}

// Decides the default outcome: what already lies in a Trash is removed, and the rest is moved
// there. The closing slash in each pattern means that the Trash folder itself does not match.
bool liesInTrash(const fs::path& url)
{
    const std::string path = url.native();
    return path.find("/.Trash/") != std::string::npos || path.find("/.Trashes/") != std::string::npos;
}

// What the two trees must look like after the clean: each target moved into the Trash under the first
// free name, removed, or kept, in the clean's order; nothing else changes.
Manifest expectedAfter(Manifest manifest, const std::vector<CleanupTarget>& targets,
                       const std::map<std::string, Outcome>& outcomes, const fs::path& trash)
{
    // The targets are applied one after another to the same map, so each sees the names that
    // earlier ones freed or took. The manifest came in by value, and the caller's copy stays as
    // the state before.
    for (const CleanupTarget& target : targets) {
        const std::string url = target.url.native();
        const auto listed = outcomes.find(url);
        // An outcome listed by the case wins over the default, so a case only has to name the
        // targets that behave otherwise.
        const Outcome outcome = listed != outcomes.end() ? listed->second
                                : liesInTrash(url)       ? Outcome::removed
                                                         : Outcome::moved;
        if (outcome == Outcome::kept)
            continue;
        // Keys become the rest of the path below the target. For ~/Library/Caches/app they are "",
        // "/cache.db", "/sub" and "/sub/data", so adding a new prefix rebuilds the whole subtree.
        Manifest moved;
        for (auto it = manifest.begin(); it != manifest.end();) {
            if (isAtOrBelow(it->first, url)) {
                // Has to come before the erase, which invalidates the entry it reads from. The
                // erase returns the next position, so the loop does not advance on this branch.
                moved[it->first.substr(url.size())] = it->second;
                it = manifest.erase(it);
            } else {
                ++it;
            }
        }
        if (outcome == Outcome::removed)
            continue;
        // emplace does nothing if the key exists, so this adds the Trash only when the clean had
        // to make it, and leaves an existing entry unchanged.
        manifest.emplace(trash.native(), "folder");
        int attempt = 1;
        // Looks for the first free name in the predicted tree, not on disk. With the standard
        // home, "tool.cache" is taken at attempt 1 and "tool 2.cache" is free at attempt 2.
        while (manifest.count((trash / trashName(target.url.filename(), attempt)).native()))
            ++attempt;
        const std::string destination = (trash / trashName(target.url.filename(), attempt)).native();
        for (const auto& [rest, what] : moved)
            manifest[destination + rest] = what;
    }
    return manifest;
}

// One line for each path that is missing, changed or unexpected; the text is empty when the trees
// are equal. It is used only to explain a failed comparison.
QString differences(const Manifest& actual, const Manifest& expected)
{
    QStringList lines;
    for (const auto& [path, what] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end())
            lines << QStringLiteral("missing %1 (%2)")
                         .arg(QString::fromStdString(path), QString::fromStdString(what));
        else if (found->second != what)
            lines << QStringLiteral("changed %1").arg(QString::fromStdString(path));
    }
    // The second pass reports only paths the expected tree lacks, because those in both were
    // already compared above.
    for (const auto& [path, what] : actual) {
        if (!expected.count(path))
            lines << QStringLiteral("unexpected %1 (%2)")
                         .arg(QString::fromStdString(path), QString::fromStdString(what));
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs the clean with at most limit open descriptors, to show that deep trees need no more.
class DescriptorLimit
{
public:
    // Lowers the limit for the lifetime of the object; zero leaves it as it was. The limit belongs
    // to the whole process, so the scope should hold nothing but the clean.
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        if (limit) {
            rlimit lowered = saved_;
            // Only the soft limit is lowered. The hard one stays, so the destructor can raise it
            // again without privileges.
            lowered.rlim_cur = limit;
            ::setrlimit(RLIMIT_NOFILE, &lowered);
        }
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    // The limits found at construction, put back by the destructor whether or not they were
    // lowered.
    rlimit saved_{};
};

// A chain of levels folders below folder, made through descriptors since its path passes PATH_MAX.
void makeDeepTree(const fs::path& folder, int levels)
{
    // Only this first step uses a path. With 3000 levels at two characters each, the chain adds
    // 6000 characters, more than the 4096 of PATH_MAX on Linux.
    fs::create_directories(folder);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened makes fd negative, which ends the loop and leaves a shorter
    // chain without its file.
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ::mkdirat(fd, "d", 0755);
        // The child is opened before its parent is closed, since it can only be reached through
        // the parent's descriptor. Two descriptors at most are open at a time, whatever the depth.
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0) {
        // A file at the very end, so the deepest folder is not empty and a removal has to reach
        // the bottom to succeed.
        const int file = ::openat(fd, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ::close(file);
        ::close(fd);
    }
}

// One row of the main test: how to prepare the trees, what goes wrong and what must come of it.
// The cases use designated initializers, which must follow the order of these fields.
struct FaultCase
{
    std::vector<CleanerModule> modules;
    std::function<bool(World&)> beforeScan;                     // false: the case cannot run here
    // Its effects are already in the first manifest, so the expected trees need no entry for them.
    std::function<void(World&)> fault;                          // after the scan, before the clean
    // Also a checklist: each path named here must turn up among the scanned targets, or the test
    // fails.
    std::vector<std::pair<std::string, Outcome>> outcomes = {}; // the rest: moved, or removed in a trash
    // The number the report must give, not the number of kept targets; a target that had vanished
    // is kept without being a failure.
    int failures = 0;
    QString firstFailure = {}; // English text the first failure ends with
    // For permission faults, which root would pass straight through.
    bool withoutRoot = false;
    // Zero means no change. It is applied only when the clean runs on the plain path, with neither
    // a filter nor another user.
    rlim_t descriptorLimit = 0;
    // Shown when beforeScan returns false, so a case whose preparation can fail for another reason
    // sets its own text.
    QString skipReason = QStringLiteral("mounting is not permitted here");
    // The clean runs on a thread without RENAME_NOREPLACE, and stops at each of its renames, links and
    // opens until duringClean has acted.
    bool withoutNoReplace = false;
    // statx on the clean's thread answers as on a file system that records no birth time.
    bool withoutBirthTime = false;
    // Called with names as the engine passes them to the system call. It sees the calls for all
    // targets, so each case has to pick out its own by kind and name, and keep a flag if it may
    // act only once.
    std::function<void(World&, const FilteredCall&)> duringClean = nullptr;
    // What the faults during the clean change beside the selection, written into the expected trees.
    std::function<void(World&, const Manifest& before, Manifest& expected)> alsoChanged = nullptr;
};

const std::vector<CleanerModule> junk{CleanerModule::systemJunk};
const std::vector<CleanerModule> junkAndTrash{CleanerModule::systemJunk, CleanerModule::trash};
const std::vector<CleanerModule> trashOnly{CleanerModule::trash};

// The original stays beside the link with ".real" added, so nothing is lost by the swap and both
// names are in the manifest taken afterwards. The link leads to a lookalike, where a clean that
// followed it would find entries of the expected names.
void swapForLink(World& w, const std::string& where, const std::string& target)
{
    fs::rename(w.at(where), w.at(where).native() + ".real");
    fs::create_directory_symlink(w.at(target), w.at(where));
}

// Builds the map anew on each call. The flags and counters that some cases share through a pointer
// therefore start fresh for each row; keeping one map for all rows would carry their state over.
std::map<QString, FaultCase> faultCases()
{
    const auto none = [](World&) { return true; };
    const auto nothing = [](World&) {};
    std::map<QString, FaultCase> cases;
    // The link leads to a folder that also holds an app cache, so its path and content look alike.
    // Only app fails; tool.cache and old.log still move, which makes two successes.
    cases["target swapped for a link"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = [](World& w) { swapForLink(w, "~/Library/Caches/app", "@/Caches/app"); },
        .outcomes = {{"~/Library/Caches/app", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan"};
    // Both targets under Caches are refused though neither was touched, since their paths now run
    // through the link. old.log has another parent and still moves.
    cases["parent swapped for a link"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = [](World& w) { swapForLink(w, "~/Library/Caches", "@/Caches"); },
        .outcomes = {{"~/Library/Caches/app", Outcome::kept}, {"~/Library/Caches/tool.cache", Outcome::kept}},
        .failures = 2,
        .firstFailure = "A folder in the path is a symbolic link"};
    // One level higher, the link also covers Logs, so all three junk targets fail.
    cases["grandparent swapped for a link"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = [](World& w) { swapForLink(w, "~/Library", "@/Library"); },
        .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                     {"~/Library/Caches/tool.cache", Outcome::kept},
                     {"~/Library/Logs/old.log", Outcome::kept}},
        .failures = 3,
        .firstFailure = "A folder in the path is a symbolic link"};
    // Nothing can be moved into a Trash that is a link, and nothing in it may be removed through
    // the link, so three junk targets and three Trash entries give six failures.
    cases["trash swapped for a link"] = {.modules = junkAndTrash,
                                         .beforeScan = none,
                                         .fault = [](World& w) { swapForLink(w, "~/.Trash", "@/Trash"); },
                                         .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                                      {"~/Library/Caches/tool.cache", Outcome::kept},
                                                      {"~/Library/Logs/old.log", Outcome::kept},
                                                      {"~/.Trash/old", Outcome::kept},
                                                      {"~/.Trash/note.txt", Outcome::kept},
                                                      {"~/.Trash/tool.cache", Outcome::kept}},
                                         .failures = 6,
                                         .firstFailure = "The Trash is a symbolic link"};
    // Here the Trash itself is sound and one entry is a link; the other two entries are still
    // removed.
    cases["trash entry swapped for a link"] = {
        .modules = trashOnly,
        .beforeScan = none,
        .fault = [](World& w) { swapForLink(w, "~/.Trash/old", "@/Trash/old"); },
        .outcomes = {{"~/.Trash/old", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan"};
    // A target that is already gone counts neither as removed nor as failed, so failures stays at
    // its default of zero. Listing it as kept only takes it out of the expected success count,
    // which is two.
    cases["vanished target"] = {.modules = junk,
                                .beforeScan = none,
                                .fault = [](World& w) { fs::remove(w.at("~/Library/Caches/tool.cache")); },
                                .outcomes = {{"~/Library/Caches/tool.cache", Outcome::kept}},
                                .withoutRoot = 0,
                                .descriptorLimit = {}};
    // The cache file takes the name the vanished trash entry left; the stale entry must not remove it.
    cases["reused trash name"] = {.modules = junkAndTrash,
                                  .beforeScan = none,
                                  .fault = [](World& w) { fs::remove(w.at("~/.Trash/tool.cache")); },
                                  .outcomes = {{"~/.Trash/tool.cache", Outcome::kept}},
                                  .failures = 1,
                                  .firstFailure = "Changed since the scan"};
    // Mode 0 does not stop root, so this case runs the clean through runWithoutRoot. The test sets
    // the folder back to 0755 before it takes the second manifest.
    cases["unreadable parent"] = {.modules = junk,
                                  .beforeScan =
                                      [](World& w) {
                                          // The home has to be reachable for the user the clean
                                          // will run as, or the clean would fail before it met the
                                          // folder under test.
                                          allowTraversal(w.home);
                                          return true;
                                      },
                                  .fault = [](World& w) { ::chmod(w.at("~/Library/Caches").c_str(), 0); },
                                  .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                               {"~/Library/Caches/tool.cache", Outcome::kept},
                                               {"~/Library/Logs/old.log", Outcome::kept}},
                                  .failures = 3,
                                  .firstFailure = "Permission denied",
                                  .withoutRoot = true};
    cases["another file system"] = {
        .modules = junk,
        .beforeScan =
            [](World& w) {
                // The mount hides the cache files that buildHome wrote, so they are written again
                // on the tmpfs. The Trash stays on the other file system, where a rename cannot
                // take them; old.log shares the home's file system and is moved.
                if (!w.mountTmpfs(w.at("~/Library/Caches"), "size=1m"))
                    return false;
                writeFile(w.at("~/Library/Caches/app/cache.db"), "cache");
                writeFile(w.at("~/Library/Caches/tool.cache"), "tool");
                return true;
            },
        .fault = nothing,
        .outcomes = {{"~/Library/Caches/app", Outcome::kept}, {"~/Library/Caches/tool.cache", Outcome::kept}},
        .failures = 2,
        .firstFailure = "so it was left in place."};
    // The link is there before the scan, unlike in the swapped case above, so this refusal cannot
    // come from a comparison with what the scan saw.
    cases["trash that is a link"] = {.modules = junk,
                                     .beforeScan =
                                         [](World& w) {
                                             fs::remove_all(w.at("~/.Trash"));
                                             fs::create_directory_symlink(w.at("@/Trash"), w.at("~/.Trash"));
                                             return true;
                                         },
                                     .fault = nothing,
                                     .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                                  {"~/Library/Caches/tool.cache", Outcome::kept},
                                                  {"~/Library/Logs/old.log", Outcome::kept}},
                                     .failures = 3,
                                     .firstFailure = "The Trash is a symbolic link"};
    // A file in the Trash's place must not be replaced or written to; it stays in the manifest
    // with its content.
    cases["trash that is a file"] = {.modules = junk,
                                     .beforeScan =
                                         [](World& w) {
                                             fs::remove_all(w.at("~/.Trash"));
                                             writeFile(w.at("~/.Trash"), "not a folder");
                                             return true;
                                         },
                                     .fault = nothing,
                                     .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                                  {"~/Library/Caches/tool.cache", Outcome::kept},
                                                  {"~/Library/Logs/old.log", Outcome::kept}},
                                     .failures = 3,
                                     .firstFailure = "The Trash is not a folder"};
    cases["home through a link"] = {.modules = junkAndTrash,
                                    .beforeScan =
                                        [](World& w) {
                                            // The engine gets the link while the manifests use the
                                            // real home. expectedAfter looks targets up by their
                                            // URL, so the case passes only if the scan names them
                                            // by their real paths.
                                            const fs::path link = w.home.parent_path() / "linked-home";
                                            fs::create_directory_symlink(w.home, link);
                                            w.useHome(w.home, link);
                                            return true;
                                        },
                                    .fault = nothing};
    cases["linked downloads"] = {.modules = junk,
                                 .beforeScan =
                                     [](World& w) {
                                         // The bystander tree holds the real Downloads folder
                                         // here. Whatever the scan selects in it is expected in
                                         // the home's Trash, since the user's own link makes it
                                         // part of the home.
                                         writeFile(w.at("@/Downloads/setup.dmg"), "installer");
                                         setAgeInDays(w.at("@/Downloads/setup.dmg"), 30);
                                         fs::create_directory_symlink(w.at("@/Downloads"),
                                                                      w.at("~/Downloads"));
                                         return true;
                                     },
                                 .fault = nothing};
    cases["full file system"] = {.modules = junk,
                                 .beforeScan =
                                     [](World& w) {
                                         const fs::path small = w.home.parent_path() / "small";
                                         // The inode count is the limit that matters: 64 inodes
                                         // cannot hold the home and the 100 empty fillers created
                                         // below.
                                         if (!w.mountTmpfs(small, "size=1m,nr_inodes=64"))
                                             return false;
                                         // The home moves onto the small file system and must be
                                         // filled again there. The first home stays on disk but is
                                         // no longer in the manifest.
                                         w.useHome(small / "home");
                                         w.buildHome();
                                         // Without a Trash the clean has to create one, and that
                                         // takes an inode which the fillers have used up. A plain
                                         // move into an existing folder might have succeeded.
                                         fs::remove_all(w.at("~/.Trash"));
                                         return true;
                                     },
                                 .fault =
                                     [](World& w) {
                                         // Runs until creation fails and not for a fixed count,
                                         // since the number of free inodes depends on what the
                                         // home already holds. Empty files are enough, because
                                         // each takes one inode.
                                         for (int i = 0; i < 100; ++i) {
                                             const fs::path filler =
                                                 w.at("~/Documents") / ("filler" + std::to_string(i));
                                             const int fd =
                                                 ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                                             if (fd < 0)
                                                 break;
                                             ::close(fd);
                                         }
                                     },
                                 .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                              {"~/Library/Caches/tool.cache", Outcome::kept},
                                              {"~/Library/Logs/old.log", Outcome::kept}},
                                 .failures = 3,
                                 .firstFailure = "Not enough space on the disk"};
    cases["deep trash entry"] = {.modules = trashOnly,
                                 .beforeScan =
                                     [](World& w) {
                                         // With 3000 levels and 64 descriptors, a removal that
                                         // kept each parent open would run out long before the
                                         // bottom, and one that used full paths would pass
                                         // PATH_MAX.
                                         makeDeepTree(w.at("~/.Trash/deep"), 3000);
                                         return true;
                                     },
                                 .fault = nothing,
                                 .descriptorLimit = 64};
    cases["name that is not UTF-8"] = {.modules = junk,
                                       .beforeScan =
                                           [](World& w) {
                                               // The byte FF cannot occur in UTF-8, so the name
                                               // survives only if it is handled as raw bytes
                                               // throughout. A file of the same name already lies
                                               // in the Trash, so the moved one must get " 2" added
                                               // with the bytes unchanged.
                                               writeFile(w.at("~/Library/Caches/caf\xE9\xFF"), "bytes");
                                               writeFile(w.at("~/.Trash/caf\xE9\xFF"), "older bytes");
                                               return true;
                                           },
                                       .fault = nothing};

    // A removal never leaves the target's own mount: what is mounted inside stays, with the folders
    // that lead to it, and the target fails.
    const auto keptMount = [](const std::string& entry) {
        // Only the entry with the mount is listed; the ordinary Trash entries beside it keep their
        // default and must still be removed.
        return std::vector<std::pair<std::string, Outcome>>{{entry, Outcome::kept}};
    };
    cases["bind mount in a trash entry"] = {
        .modules = trashOnly,
        .beforeScan = [](World& w) { return w.bindMount(w.at("@/Caches"), w.at("~/.Trash/mounted/mnt")); },
        .fault = nothing,
        .outcomes = keptMount("~/.Trash/mounted"),
        .failures = 1,
        .firstFailure = "Holds a mount point of another file system"};
    cases["tmpfs in a trash entry"] = {.modules = trashOnly,
                                       .beforeScan =
                                           [](World& w) {
                                               // Same rule as for the bind mount, but here the
                                               // mounted content belongs to another file system and
                                               // exists only under this path.
                                               if (!w.mountTmpfs(w.at("~/.Trash/mounted/mnt"), "size=1m"))
                                                   return false;
                                               writeFile(w.at("~/.Trash/mounted/mnt/kept"),
                                                         "on another file system");
                                               return true;
                                           },
                                       .fault = nothing,
                                       .outcomes = keptMount("~/.Trash/mounted"),
                                       .failures = 1,
                                       .firstFailure = "Holds a mount point of another file system"};
    // A trash entry that is itself a mount point is neither entered nor removed.
    cases["bind mount as a trash entry"] = {
        .modules = trashOnly,
        .beforeScan = [](World& w) { return w.bindMount(w.at("@/Caches"), w.at("~/.Trash/mounted")); },
        .fault = nothing,
        .outcomes = keptMount("~/.Trash/mounted"),
        .failures = 1,
        .firstFailure = "Holds a mount point of another file system"};
    // A move takes a mount inside the target along, and deletes nothing.
    cases["bind mount in a cache folder"] = {
        .modules = junk,
        .beforeScan =
            [](World& w) { return w.bindMount(w.at("@/Caches"), w.at("~/Library/Caches/app/mnt")); },
        .fault = nothing};
    cases["tmpfs in a cache folder"] = {
        .modules = junk,
        .beforeScan =
            [](World& w) {
                // Without an outcome the default applies: app moves, and the file on the tmpfs is
                // expected at ~/.Trash/app/mnt/kept. A rename of the folder achieves this without
                // copying anything between the file systems.
                if (!w.mountTmpfs(w.at("~/Library/Caches/app/mnt"), "size=1m"))
                    return false;
                writeFile(w.at("~/Library/Caches/app/mnt/kept"), "on another file system");
                return true;
            },
        .fault = nothing};
    cases["bind mount moved to the Trash, then emptied"] = {
        .modules = trashOnly,
        .beforeScan =
            [](World& w) {
                if (!w.bindMount(w.at("@/Caches"), w.at("~/Library/Caches/app/mnt")))
                    return false;
                // A first clean inside the preparation moves app, mount included, into the Trash.
                // The scan under test then finds it as a Trash entry, next to the tool.cache and
                // old.log that came along.
                const auto moved = CleanerService::clean(scanAndSelectAll(junk).items);
                return moved.failedCount == 0 && fs::is_directory(w.at("~/.Trash/app/mnt"));
            },
        .fault = nothing,
        .outcomes = keptMount("~/.Trash/app"),
        .failures = 1,
        .firstFailure = "Holds a mount point of another file system",
        // The rest of the entry is removed; the folders that lead to the mount stay.
        .alsoChanged =
            [](World& w, const Manifest&, Manifest& expected) {
                const std::string entry = w.at("~/.Trash/app").native();
                const std::string mount = w.at("~/.Trash/app/mnt").native();
                // A kept outcome leaves all of app in the prediction, so the parts that do go are
                // taken out here: cache.db, sub and sub/data. The entry itself, mnt and what is
                // mounted there remain.
                std::erase_if(expected, [&](const auto& path) {
                    return path.first != entry && isAtOrBelow(path.first, entry) &&
                           !isAtOrBelow(path.first, mount);
                });
            }};

    // Where RENAME_NOREPLACE is refused, a target moves through a private name of its own folder.
    cases["without RENAME_NOREPLACE"] = {
        .modules = junkAndTrash, .beforeScan = none, .fault = nothing, .withoutNoReplace = true};
    // A save (a new file renamed over the old) between the link into the Trash and the unlink of the
    // target's name: the unlink must not take the saved file.
    cases["without RENAME_NOREPLACE, saved over during the move"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = nothing,
        .withoutNoReplace = true,
        .duringClean =
            [saved = std::make_shared<bool>(false)](World& w, const FilteredCall& call) {
                // Acts at a link call only, which leaves out app, since folders cannot be hard
                // linked. The private name is accepted as well as the plain one because the target
                // may already have been renamed. The flag allows a single save.
                if (call.kind != FilteredCall::link || *saved ||
                    (call.from != "tool.cache" && !call.from.starts_with(".brimlora-")))
                    return;
                *saved = true;
                // The rename puts a new inode under the target's name, as a saving editor does.
                // Writing into the existing file would change the target itself.
                writeFile(w.at("~/Library/Caches/tool.cache.saving"), "saved");
                fs::rename(w.at("~/Library/Caches/tool.cache.saving"), w.at("~/Library/Caches/tool.cache"));
            },
        .alsoChanged =
            [](World& w, const Manifest&, Manifest& expected) {
                // The original is still predicted as "tool 2.cache" in the Trash, and the saved
                // file is added under the old name, so both versions survive.
                expected[w.at("~/Library/Caches/tool.cache")] = fileEntry("saved");
            }};
    // The save lands just before the target is renamed to its private name: the saved file is what
    // the rename takes, so it goes back under its name and the target fails.
    cases["without RENAME_NOREPLACE, saved over before the move"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = nothing,
        .outcomes = {{"~/Library/Caches/tool.cache", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan",
        .withoutNoReplace = true,
        .duringClean =
            [](World& w, const FilteredCall& call) {
                // Matches only the rename to the private name. The rename back has the private
                // name as its source, so it does not set this off again.
                if (call.kind != FilteredCall::rename || call.from != "tool.cache" ||
                    !call.to.starts_with(".brimlora-"))
                    return;
                writeFile(w.at("~/Library/Caches/tool.cache.saving"), "saved");
                fs::rename(w.at("~/Library/Caches/tool.cache.saving"), w.at("~/Library/Caches/tool.cache"));
            },
        .alsoChanged =
            [](World& w, const Manifest&, Manifest& expected) {
                // The kept outcome preserves the path with its old content, but the save replaced
                // that content before the clean touched it.
                expected[w.at("~/Library/Caches/tool.cache")] = fileEntry("saved");
            }};
    // A bystander swapped in just before the move arrives in the Trash; by the time it is moved back a
    // new file holds its old name, so it goes back beside it as "tool 2.cache".
    cases["move back finds its name taken"] = {
        .modules = junk,
        .beforeScan = none,
        .fault = nothing,
        .outcomes = {{"~/Library/Caches/tool.cache", Outcome::kept}},
        .failures = 1,
        .firstFailure = "the item found in its place was put back in its folder as “tool 2.cache”",
        .duringClean =
            [swapped = std::make_shared<bool>(false)](World& w, const FilteredCall& call) {
                if (call.kind != FilteredCall::rename)
                    return;
                if (call.from == "tool.cache" && !*swapped) {
                    *swapped = true;
                    // The bystander now stands under the target's name, and the target lies in
                    // Documents. The rename that follows takes the bystander to the Trash as "tool
                    // 2.cache".
                    exchange(w.at("~/Library/Caches/tool.cache"), w.at("~/Documents/keep.txt"));
                } else if (call.from == "tool 2.cache" && call.to == "tool.cache") {
                    // This is the move back. The new file is written just before the call runs, so
                    // "tool.cache" is taken when the engine tries to restore the bystander.
                    writeFile(w.at("~/Library/Caches/tool.cache"), "saved meanwhile");
                }
            },
        .alsoChanged =
            [](World& w, const Manifest& before, Manifest& expected) {
                // Three files have changed places: the new one holds "tool.cache", keep.txt's
                // content lies beside it as "tool 2.cache", and the original target stays in
                // Documents where the swap put it. The last two are read from the earlier manifest
                // because the prediction is being overwritten.
                expected[w.at("~/Library/Caches/tool.cache")] = fileEntry("saved meanwhile");
                expected[w.at("~/Library/Caches/tool 2.cache")] = before.at(w.at("~/Documents/keep.txt"));
                expected[w.at("~/Documents/keep.txt")] = before.at(w.at("~/Library/Caches/tool.cache"));
            }};
    // A folder deep in a trash entry is swapped for a link to the bystander tree after it was looked
    // at and before it is opened: the link is not followed, and the entry fails rather than counting as
    // gone.
    cases["link put deep inside a removal"] = {
        .modules = trashOnly,
        .beforeScan =
            [](World& w) {
                // Eighty levels leave a good part of the chain below the swap at level 60. That
                // depth is under what a manifest records, so the swap needs no correction in the
                // expected tree.
                makeDeepTree(w.at("~/.Trash/deep"), 80);
                return true;
            },
        .fault = nothing,
        .outcomes = {{"~/.Trash/deep", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan",
        .duringClean =
            [opened = std::make_shared<int>(0)](World& w, const FilteredCall& call) {
                // The counter rises only for opens of a folder named d, because the checks before
                // it end the test early. The number must agree with the loop below, which builds
                // the path of the sixtieth level.
                if (call.kind != FilteredCall::open || call.from != "d" || ++*opened != 60)
                    return;
                fs::path level = w.at("~/.Trash/deep");
                for (int i = 0; i < 60; ++i)
                    level /= "d";
                // The real folder stays beside the link under another name, so the removal could
                // only reach the bystander tree by following the link.
                fs::rename(level, level.native() + ".moved");
                fs::create_directory_symlink(w.at("@/Trash"), level);
            }};
    // A Trash long enough to be emptied by several threads: the changed entries among the many stay.
    cases["many trash entries, a few changed"] = {
        .modules = trashOnly,
        .beforeScan =
            [](World& w) {
                // With the three standard entries this makes 403 targets, two of which are changed
                // below, so 401 must be removed.
                for (int i = 0; i < 400; ++i)
                    writeFile(w.at("~/.Trash/many " + std::to_string(i)), "many");
                return true;
            },
        .fault =
            [](World& w) {
                swapForLink(w, "~/.Trash/old", "@/Trash/old");
                // Renaming a new file over "many 250" changes what the name refers to, while the
                // name stays the same.
                writeFile(w.at("~/.Trash/saving"), "saved over");
                fs::rename(w.at("~/.Trash/saving"), w.at("~/.Trash/many 250"));
            },
        .outcomes = {{"~/.Trash/old", Outcome::kept}, {"~/.Trash/many 250", Outcome::kept}},
        .failures = 2,
        .firstFailure = "Changed since the scan"};
    // The file system gives a deleted file's inode to the next new one: the birth time tells them apart.
    cases["inode reused after the scan"] = {
        .modules = trashOnly,
        .beforeScan =
            [](World& w) {
                struct statx info
                {
                };
                // statx can succeed without giving a birth time; the returned mask tells whether
                // the field was filled in. Without it the case is skipped, since the inode alone
                // could not tell the two files apart.
                return ::statx(AT_FDCWD, w.home.c_str(), 0, STATX_BTIME, &info) == 0 &&
                       (info.stx_mask & STATX_BTIME);
            },
        .fault =
            [](World& w) {
                const fs::path note = w.at("~/.Trash/note.txt");
                struct stat old
                {
                };
                ::lstat(note.c_str(), &old);
                // Repeats until the new file has the old inode. If that does not happen in 20
                // tries the case still holds, because a different inode is also a change. The
                // content is the same each time, so only the report shows whether the file was
                // recognised as new.
                for (int attempt = 0; attempt < 20; ++attempt) {
                    fs::remove(note);
                    writeFile(note, "note");
                    struct stat now
                    {
                    };
                    if (::lstat(note.c_str(), &now) == 0 && now.st_ino == old.st_ino)
                        break;
                }
            },
        .outcomes = {{"~/.Trash/note.txt", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan",
        .skipReason = QStringLiteral("this file system records no birth time")};
    // Without birth times the inode alone tells the file saved over the target from the target.
    cases["replaced file, no birth times"] = {
        .modules = junk,
        .beforeScan = none,
        .fault =
            [](World& w) {
                // Both files exist at once before the rename, so their inodes must differ.
                // Removing the old one first could have let the new one take over its inode.
                writeFile(w.at("~/Library/Caches/tool.cache.saving"), "saved over");
                fs::rename(w.at("~/Library/Caches/tool.cache.saving"), w.at("~/Library/Caches/tool.cache"));
            },
        .outcomes = {{"~/Library/Caches/tool.cache", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan",
        .withoutBirthTime = true};
    // Another folder takes the trash entry's place after it was looked at and before the removal opens
    // it: the removal stops there, and neither folder loses anything.
    cases["folder swapped in as a removal opens it"] = {
        .modules = trashOnly,
        .beforeScan = none,
        .fault = nothing,
        .outcomes = {{"~/.Trash/old", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan",
        .duringClean =
            [swapped = std::make_shared<bool>(false)](World& w, const FilteredCall& call) {
                // Fires at the first open of the Trash entry, after the clean has compared it with
                // the scan. The flag prevents a second exchange, which would undo the first.
                if (call.kind != FilteredCall::open || call.from != "old" || *swapped)
                    return;
                *swapped = true;
                // After this ~/.Trash/old is the Documents folder with keep.txt in it, so a
                // removal that went on would delete a file nobody selected.
                exchange(w.at("~/.Trash/old"), w.at("~/Documents"));
            },
        .alsoChanged =
            [](World& w, const Manifest& before, Manifest& expected) {
                const std::string entry = w.at("~/.Trash/old").native();
                const std::string other = w.at("~/Documents").native();
                // Both subtrees are taken out first and then filled from the earlier manifest.
                // Renaming the keys in place would let one tree overwrite the other.
                std::erase_if(expected, [&](const auto& path) {
                    return isAtOrBelow(path.first, entry) || isAtOrBelow(path.first, other);
                });
                // Swaps the prefixes: ".Trash/old/file" becomes "Documents/file", and
                // "Documents/keep.txt" becomes ".Trash/old/keep.txt".
                for (const auto& [path, what] : before) {
                    if (isAtOrBelow(path, entry))
                        expected[other + path.substr(entry.size())] = what;
                    else if (isAtOrBelow(path, other))
                        expected[entry + path.substr(other.size())] = what;
                }
            }};

    // An overlay home with its layers on two file systems: files report their layer's device, folders
    // the overlay's, all on one mount. Its Trash is listed and emptied, and a moved lower-layer file is
    // copied up, which changes its birth time but not what it is. Without redirect_dir the overlay
    // refuses to move a lower-layer folder.
    cases["overlay home"] = {.modules = junkAndTrash,
                             .beforeScan = [](World& w) { return w.overlayHome("off"); },
                             .fault = nothing,
                             .outcomes = {{"~/Library/Caches/app", Outcome::kept},
                                          {"~/Library/Caches/tool.cache", Outcome::moved},
                                          {"~/Library/Logs/old.log", Outcome::moved},
                                          {"~/.Trash/old", Outcome::removed},
                                          {"~/.Trash/note.txt", Outcome::removed}},
                             .failures = 1,
                             .firstFailure = "This file system does not allow the folder to be moved"};
    // With redirect_dir on, the overlay can record the new place of a lower-layer folder, so app
    // moves like the files. The outcomes equal the defaults; listing them makes the test insist
    // that the scan found these targets.
    cases["overlay home that moves folders"] = {.modules = junkAndTrash,
                                                .beforeScan = [](World& w) { return w.overlayHome("on"); },
                                                .fault = nothing,
                                                .outcomes = {{"~/Library/Caches/app", Outcome::moved},
                                                             {"~/Library/Caches/tool.cache", Outcome::moved},
                                                             {"~/.Trash/tool.cache", Outcome::removed}}};
    cases["overlay home, trash file recreated after the scan"] = {
        .modules = trashOnly,
        .beforeScan = [](World& w) { return w.overlayHome("off"); },
        .fault =
            [](World& w) {
                // The original comes from the lower layer, while its replacement is created in the
                // upper one. Name and content are the same, so the file has to be recognised as
                // new by its identity.
                fs::remove(w.at("~/.Trash/note.txt"));
                writeFile(w.at("~/.Trash/note.txt"), "note");
            },
        .outcomes = {{"~/.Trash/note.txt", Outcome::kept}},
        .failures = 1,
        .firstFailure = "Changed since the scan"};
    return cases;
}

} // namespace

// Qt Test calls each private slot as a test, and first the slot of the same name ending in _data,
// which supplies its rows. Each test builds its own World, so the rows share no files.
class CleanFaultTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row. The cases compare English texts, and the last test leaves the language
    // at Chinese.
    void init() { L::setCurrent(AppLanguage::english); }

    void nothingOutsideTheSelectionChanges_data()
    {
        // Only the name is a column; the test looks the case up again, so FaultCase with its
        // functions need not be a metatype.
        QTest::addColumn<QString>("name");
        for (const auto& [name, fault] : faultCases())
            QTest::newRow(qPrintable(name)) << name;
    }

    void nothingOutsideTheSelectionChanges()
    {
        QFETCH(QString, name);
        const FaultCase fault = faultCases().at(name);
        World world;
        // Comes before beforeScan, because the cases alter or remove parts of the standard home.
        world.buildHome();
        if (!fault.beforeScan(world))
            QSKIP(qPrintable(fault.skipReason));
        // Taken after the preparation, which may have removed the Trash, and before the clean,
        // which may create it.
        const bool trashExisted = fs::exists(world.at("~/.Trash"));

        const Scan scan = scanAndSelectAll(fault.modules);
        std::map<std::string, Outcome> outcomes;
        // Resolved to absolute paths only now, because beforeScan may have moved the home to
        // another folder.
        for (const auto& [where, outcome] : fault.outcomes)
            outcomes[world.at(where).native()] = outcome;
        // The success count the report must show: every scanned target not listed as kept. With
        // three junk targets of which one is kept, that is 2.
        int acted = 0;
        for (const CleanupTarget& target : scan.targets) {
            const auto listed = outcomes.find(target.url.native());
            acted += listed == outcomes.end() || listed->second != Outcome::kept ? 1 : 0;
        }
        for (const auto& listed : fault.outcomes) {
            // Guards against a case that passes for the wrong reason: a path the scan never
            // offered would be "kept" without the clean having been tested on it.
            const std::string& where = listed.first; // not a structured binding: clang 14 cannot capture one
            const bool scanned =
                std::any_of(scan.targets.begin(), scan.targets.end(),
                            [&](const CleanupTarget& t) { return t.url == world.at(where); });
            QVERIFY2(scanned, where.c_str());
        }
        QVERIFY(!scan.targets.empty());

        fault.fault(world);
        // Taken after the fault, so that what the fault itself changed is on both sides of the
        // comparison and only the clean's effects remain.
        const Manifest before = world.manifest();
        Manifest expected = expectedAfter(before, scan.targets, outcomes, world.at("~/.Trash"));
        if (fault.alsoChanged)
            fault.alsoChanged(world, before, expected);

        // Compares the end of the first failure, since the text may begin with the item it
        // concerns. When a case names no text, the counts alone decide.
        auto checkReport = [&](const CleanupReport& report) {
            return report.removedCount == acted && report.failedCount == fault.failures &&
                   (fault.firstFailure.isEmpty() ||
                    (!report.failures.empty() && report.failures.front().endsWith(fault.firstFailure)));
        };
        if (fault.withoutRoot) {
            // The report is checked inside the callback, and only the verdict comes out, as 0 for
            // a match. The test macros stay outside because they end the function they stand in.
            const int outcome =
                runWithoutRoot([&] { return checkReport(CleanerService::clean(scan.items)) ? 0 : 1; });
            ::chmod(world.at("~/Library/Caches").c_str(), 0755);
            QCOMPARE(outcome, 0);
        } else {
            CleanupReport report;
            if (fault.withoutNoReplace || fault.withoutBirthTime || fault.duringClean) {
                // Only the faults this case asks for are switched on. The callback is set only if
                // there is one to call.
                FilterSetup setup{.withoutNoReplace = fault.withoutNoReplace,
                                  .withoutBirthTime = fault.withoutBirthTime};
                if (fault.duringClean)
                    setup.onCall = [&](const FilteredCall& call) { fault.duringClean(world, call); };
                std::string why;
                // A false result means the filter could not be used here, which skips the case
                // with the given reason instead of failing it.
                if (!runFiltered(
                        setup, [&] { report = CleanerService::clean(scan.items); }, why))
                    QSKIP(why.c_str());
            } else {
                // Lives only as long as this branch, so reading the trees afterwards has the
                // normal limit again.
                DescriptorLimit limit(fault.descriptorLimit);
                report = CleanerService::clean(scan.items);
            }
            QVERIFY2(checkReport(report),
                     qPrintable(
                         QStringLiteral("removed %1 of %2, failed %3: %4")
                             .arg(report.removedCount)
                             .arg(acted)
                             .arg(report.failedCount)
                             .arg(QStringList(report.failures.begin(), report.failures.end()).join(" | "))));
        }

        const Manifest after = world.manifest();
        QVERIFY2(after == expected, qPrintable(differences(after, expected)));
        if (name == "deep trash entry")
            QVERIFY(!fs::exists(fs::symlink_status(world.at("~/.Trash/deep"))));
        // A Trash that the clean had to make must be open to its owner alone. One that was there
        // before is not checked, and neither is a link, which symlink_status reports as itself.
        if (!trashExisted && fs::is_directory(fs::symlink_status(world.at("~/.Trash")))) {
            struct stat info
            {
            };
            QVERIFY(::lstat(world.at("~/.Trash").c_str(), &info) == 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
    }

    // Standard folders that are links are listed where they lead, and their entries named there.
    void linkedStandardFoldersAreScanned()
    {
        World world;
        world.buildHome();
        // The real Caches folder goes first, since a link cannot be created under a name that is
        // taken.
        fs::remove_all(world.at("~/Library/Caches"));
        fs::create_directory_symlink(world.at("@/Caches"), world.at("~/Library/Caches"));
        writeFile(
            world.at("@/agents/com.example.agent.plist"),
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key>"
            "<string>com.example.agent</string><key>Program</key><string>/bin/true</string></dict></plist>");
        fs::create_directory_symlink(world.at("@/agents"), world.at("~/Library/LaunchAgents"));

        const Scan scan = scanAndSelectAll(junk);
        // Only targets directly in the linked folder's real place are collected. Had the scan
        // named them through ~/Library/Caches, the set would be empty.
        std::set<fs::path> caches;
        for (const CleanupTarget& target : scan.targets) {
            if (target.url.parent_path() == world.at("@/Caches"))
                caches.insert(target.url.path());
        }
        QCOMPARE(caches.size(), size_t(10)); // o1 to o8, app and tool.cache

        const auto agents = CleanerService::startupItems();
        QCOMPARE(agents.size(), size_t(1));
        // The property list is named where it really lies, not under ~/Library/LaunchAgents, so a
        // later change works on the real path.
        QCOMPARE(agents.front().plistURL, world.at("@/agents/com.example.agent.plist"));
    }

    // A path longer than the system takes in one call is reached folder by folder: its target keeps an
    // identity and is moved, rather than being passed over as gone.
    void targetBeyondPathMaxIsCleaned()
    {
        World world;
        const fs::path downloads = world.at("~/Downloads");
        fs::create_directories(downloads);
        // Forty names of 120 characters with their slashes make 4840 characters, beyond a PATH_MAX
        // of 4096, while each single name stays under the usual limit of 255.
        const std::string name(120, 'n');
        int fd = ::open(downloads.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fs::path deep = downloads;
        for (int level = 0; level < 40; ++level) {
            ::mkdirat(fd, name.c_str(), 0755);
            const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            // Builds the same path as text, for comparison only; no single system call could take
            // it at full length.
            deep /= name;
        }
        QVERIFY(fd >= 0);
        const int file = ::openat(fd, "far.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QCOMPARE(::write(file, "far", 3), ssize_t(3));
        ::close(file);
        ::close(fd);
        // Makes sure the test tests what it claims, should the name length or the number of levels
        // be changed.
        QVERIFY(deep.native().size() > PATH_MAX);

        const auto found = CleanerService::detail::largeFiles(12, 1);
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found.front().url, deep / "far.bin");
        // Built by hand around the one file found, with its three bytes as the size. target() is
        // what attaches the identity checked next, so the item must not be given a bare URL.
        CleanupItem item{
            newIdentifier(),
            CleanerModule::largeFiles,
            "t",
            "d",
            3,
            1,
            "s",
            Tint::blue,
            CleanupRisk::safe,
            true,
            std::nullopt,
            true,
            TargetList{{CleanerService::target(found.front().url, CleanerService::PathStats{3, 1})}, true}};
        // The identity recorded here is what lets the clean recognise the file; it must exist
        // although the path is too long to examine in one call.
        QVERIFY(item.targets.front().identity);
        const auto report = CleanerService::clean({item});
        QCOMPARE(report.removedCount, int64_t(1));
        QCOMPARE(report.failedCount, int64_t(0));
        // The file keeps its name, since the Trash has no other far.bin. Reading the content shows
        // that the data arrived and not just a name.
        std::ifstream in(world.at("~/.Trash/far.bin"));
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), std::string("far"));
        // Takes the long chain away again and tests permanent removal on it at the same time; a
        // false result means no error.
        QVERIFY(!platform::removePermanently(downloads));
    }

    // A thread swaps ~/Library/Caches with a link to an outside folder, back and forth, while cleans run.
    void racingLinkSwapMovesNothingOutside()
    {
        World world;
        const fs::path caches = world.at("~/Library/Caches");
        // Lies beside the folder it is exchanged with, so both names are on one file system, as
        // the exchange requires.
        const fs::path swap = world.at("~/Library/Caches.swap");
        fs::create_directories(caches);
        fs::create_directories(world.at("~/.Trash"));
        fs::create_directory_symlink(world.at("@/Caches"), swap);
        for (int i = 1; i <= 8; ++i)
            writeFile(world.at("@/Caches") / ("o" + std::to_string(i)), "outside " + std::to_string(i));
        Manifest outsideBefore;
        addTree(outsideBefore, world.outside);

        // Switches the exchanges on for the length of a clean only. The thread itself runs until
        // done is set.
        std::atomic<bool> swapping{false};
        std::atomic<bool> done{false};
        std::atomic<int> swaps{0};
        // Held around each exchange, so that once swapping is switched off and the lock taken, no
        // exchange is still under way and the next scan surely sees the real folder.
        std::mutex exchanging;
        std::thread swapper([&] {
            while (!done) {
                bool swapped = false;
                {
                    const std::lock_guard lock(exchanging);
                    // The flag is read with the lock held, and the exchange follows under the same
                    // lock. Reading it earlier would allow one more exchange after the main thread
                    // had switched swapping off.
                    swapped = swapping && exchange(caches, swap);
                }
                if (swapped)
                    ++swaps;
                else
                    std::this_thread::yield();
            }
        });

        QElapsedTimer timer;
        timer.start();
        int64_t removed = 0;
        while (timer.elapsed() < 2000) {
            // The scan sees the real folder; only the clean races the swaps.
            for (int i = 1; i <= 8; ++i)
                writeFile(caches / std::string("o").append(std::to_string(i)), "inside");
            const Scan scan = scanAndSelectAll(junk);
            swapping = true;
            removed += CleanerService::clean(scan.items).removedCount;
            // The order matters: the flag goes down first, and taking the lock then waits for an
            // exchange in progress. The empty block is needed although it protects no data.
            swapping = false;
            {
                const std::lock_guard lock(exchanging);
            }
            // An odd number of exchanges leaves the link under the folder's name; one more puts
            // the real folder back for the next round.
            if (fs::is_symlink(fs::symlink_status(caches)))
                QVERIFY(exchange(caches, swap));
        }
        done = true;
        swapper.join();

        Manifest outsideAfter;
        addTree(outsideAfter, world.outside);
        // Files of the same names exist inside and outside, so a clean that went through the link
        // would take the outside ones and be seen here.
        QVERIFY2(outsideAfter == outsideBefore, qPrintable(differences(outsideAfter, outsideBefore)));
        // Without these two checks the test would also pass if no exchange had happened or if the
        // clean had refused everything.
        QVERIFY(swaps > 0);
        QVERIFY(removed > 0);
    }

    // Disabling and restoring a login item moves its property list between the two folders and nothing
    // else; a disabled folder that is a link, or not a folder, is refused both ways.
    void loginItemMoves_data()
    {
        QTest::addColumn<QString>("disabledFolder");
        QTest::addColumn<bool>("moves");
        // In this row the folder does not exist and has to be created; the other two put something
        // in its place that must not be used.
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("a link to an outside folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
    }

    void loginItemMoves()
    {
        QFETCH(QString, disabledFolder);
        QFETCH(bool, moves);
        World world;
        const fs::path agents = world.at("~/Library/LaunchAgents");
        const fs::path disabled = world.at("~/Library/LaunchAgents.disabled");
        writeFile(agents / "com.example.agent.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key>"
                  "<string>com.example.agent</string><key>Program</key><string>/bin/true</string>"
                  "<key>RunAtLoad</key><true/></dict></plist>");
        if (disabledFolder == "link")
            fs::create_directory_symlink(world.at("@/disabled"), disabled);
        else if (disabledFolder == "file")
            writeFile(disabled, "not a folder");

        StartupItem item;
        item.name = QStringLiteral("agent");
        item.plistURL = agents / "com.example.agent.plist";
        item.isEnabled = true;
        item.startsAtLogin = true;
        // Taken after the row's link or file is in place, so a refusal must leave exactly this
        // state.
        const Manifest before = world.manifest();
        const auto disabledResult = CleanerService::disableStartupItem(item);
        // The flag of the row is also the expected result: true for the missing folder, false for
        // the link and the file.
        QCOMPARE(disabledResult.succeeded, moves);
        if (!moves) {
            // The refusal names the folder for disabled items, not the agent's own.
            QVERIFY2(disabledResult.message.contains(QLatin1String("disabled login items")) ||
                         disabledResult.message.contains(QLatin1String("LaunchAgents.disabled")),
                     qPrintable(disabledResult.message));
            QVERIFY2(world.manifest() == before, qPrintable(differences(world.manifest(), before)));
            return;
        }
        struct stat info
        {
        };
        // The folder created for disabled items must be a real one, open to its owner alone.
        QVERIFY(::lstat(disabled.c_str(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QVERIFY(fs::exists(disabled / "com.example.agent.plist"));

        // Restoring into a LaunchAgents folder that became a link is refused and moves nothing.
        fs::rename(agents, agents.native() + ".real");
        // The link leads to an existing folder, so a restore that followed it would succeed and
        // leave the property list in the bystander tree.
        fs::create_directory_symlink(world.at("@/disabled"), agents);
        // The item now describes the disabled state. It has to be updated by hand, since the call
        // above took it as it was.
        item.plistURL = disabled / "com.example.agent.plist";
        item.isEnabled = false;
        const Manifest disabledState = world.manifest();
        const auto refused = CleanerService::enableStartupItem(item);
        QVERIFY(!refused.succeeded);
        QVERIFY2(refused.message.contains(QLatin1String("LaunchAgents folder is a symbolic link")),
                 qPrintable(refused.message));
        QVERIFY(world.manifest() == disabledState);

        // Removes the link alone, not the folder it leads to; the real LaunchAgents folder can
        // then take its name back.
        fs::remove(agents);
        fs::rename(agents.native() + ".real", agents);
        QVERIFY(CleanerService::enableStartupItem(item).succeeded);
        // The way back restores everything but one thing: the folder for disabled items stays, now
        // empty.
        Manifest restored = before;
        restored[disabled.native()] = "folder";
        QVERIFY2(world.manifest() == restored, qPrintable(differences(world.manifest(), restored)));
    }

    // A clean killed at any step of a move through a private name leaves every entry under its own
    // name, a numbered one or in the Trash once the next scan has run: the record written before the
    // private rename tells that scan what to put back.
    void killedMoveIsPutRightByTheNextScan_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");      // of the call the clean is killed at
        QTest::addColumn<QString>("from");  // that call's first name begins so
        QTest::addColumn<bool>("swapIn");   // a bystander takes the target's place at the private rename
        QTest::addColumn<bool>("stranded"); // an entry is left under a private name by the kill
        QTest::addColumn<bool>("arrives");  // the target ends in the Trash
        const QString file = QStringLiteral("~/Library/Caches/tool.cache");
        const QString folder = QStringLiteral("~/Library/Caches/app");
        // The prefix of the private names. Rows that begin with it stop the clean after the
        // private rename, and the others stop it at that rename.
        const QString hidden = QStringLiteral(".brimlora-");
        QTest::newRow("file, before the private rename")
            << file << int(FilteredCall::rename) << "tool.cache" << false << false << false;
        QTest::newRow("file, before the link into the Trash")
            << file << int(FilteredCall::link) << hidden << false << true << false;
        // The link into the Trash already exists here, so the file has two names when the clean
        // dies. The next scan only has to take the private one away, which is why the target
        // arrives.
        QTest::newRow("file, before its private name's unlink")
            << file << int(FilteredCall::unlink) << hidden << false << true << true;
        QTest::newRow("folder, before the private rename")
            << folder << int(FilteredCall::rename) << "app" << false << false << false;
        // Folders cannot be hard linked, so their second step is a rename; until it runs the
        // folder exists only under its private name.
        QTest::newRow("folder, before the rename into the Trash")
            << folder << int(FilteredCall::rename) << hidden << false << true << false;
        // The private rename took the bystander, so the clean is on its way to put it back. The
        // next scan must finish that, and the real target stays in Documents.
        QTest::newRow("swapped-in file, before its link back")
            << file << int(FilteredCall::link) << hidden << true << true << false;
        QTest::newRow("swapped-in file, before its private name's unlink")
            << file << int(FilteredCall::unlink) << hidden << true << true << false;
    }

    void killedMoveIsPutRightByTheNextScan()
    {
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(bool, swapIn);
        QFETCH(bool, stranded);
        QFETCH(bool, arrives);
        World world;
        world.buildHome();
        const fs::path chosen = world.at(target.toStdString());
        const fs::path bystander = world.at("~/Documents/keep.txt");
        Scan scan = scanAndSelectAll(junk);
        std::vector<CleanupTarget> selected;
        for (CleanupItem& item : scan.items) {
            for (size_t t = 0; t < item.targets.size(); ++t) {
                // One target alone is selected, so the steps seen by the child belong to a single
                // move and the row can name the one to stop at.
                item.targets.setSelected(t, item.targets[t].url == chosen);
                if (item.targets.isSelected(t))
                    selected.push_back(item.targets[t]);
            }
        }
        QCOMPARE(selected.size(), size_t(1));
        Manifest expected = world.manifest();
        // The swap is made by the child later, but it is certain to happen, so the two contents
        // trade places in the prediction.
        if (swapIn)
            std::swap(expected[chosen.native()], expected[bystander.native()]);
        // With no outcomes given the target counts as moved, which for the file means "tool
        // 2.cache" in the Trash.
        if (arrives)
            expected = expectedAfter(expected, selected, {}, world.at("~/.Trash"));

        int ready[2];
        // The child reports through this pipe that it has come to the step. Both ends close on
        // exec.
        QVERIFY(::pipe2(ready, O_CLOEXEC) == 0);
        // A separate process is needed because the clean must die by SIGKILL, with no destructor
        // or cleanup code running. Parent and child work on the same files.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            bool swapped = false;
            const std::string start = from.toStdString();
            // Refusing RENAME_NOREPLACE is what sends the move through a private name, the only
            // way that has the steps tested here.
            FilterSetup setup{.withoutNoReplace = true, .onCall = [&](const FilteredCall& call) {
                                  if (swapIn && !swapped && call.kind == FilteredCall::rename &&
                                      call.from == chosen.filename().native() &&
                                      call.to.starts_with(".brimlora-")) {
                                      // Returns at once, so the call that triggers the swap is
                                      // carried out and not taken as the step to stop at.
                                      swapped = true;
                                      exchange(chosen, bystander);
                                      return;
                                  }
                                  // The journal's own files carry the private name too.
                                  if (call.kind != kind || !call.from.starts_with(start) ||
                                      call.from.find(".move") != std::string::npos || swapIn != swapped)
                                      return;
                                  // The clean's thread waits while this callback runs, so by not
                                  // returning the child holds it just before the call. The call
                                  // itself has not been made when the kill comes.
                                  const char paused = 'p';
                                  if (::write(ready[1], &paused, 1) == 1) {
                                      // In a loop, because pause returns after a signal has been
                                      // handled.
                                      for (;;)
                                          ::pause();
                                  }
                              }};
            std::string why;
            runFiltered(
                setup, [&] { CleanerService::clean(scan.items); }, why);
            ::_exit(0);
        }
        ::close(ready[1]);
        pollfd waiting{ready[0], POLLIN, 0};
        char paused = 0;
        // If the child finishes without reaching the step, its end of the pipe closes and the read
        // gives 0 bytes. That works only because the parent has closed its own writing end. The
        // wait is limited to 30 seconds.
        const bool reached = ::poll(&waiting, 1, 30000) == 1 && ::read(ready[0], &paused, 1) == 1;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        QVERIFY2(reached, "the clean never reached the step");

        // Shows that the kill came where the row intends: one entry under a private name if
        // stranded, otherwise none.
        int hidden = 0;
        for (const auto& entry : fs::directory_iterator(chosen.parent_path()))
            hidden += entry.path().filename().native().starts_with(".brimlora-") ? 1 : 0;
        QCOMPARE(hidden, stranded ? 1 : 0);

        // Only the recovery that comes with a scan is wanted here, so its result is dropped.
        CleanerService::scan(CleanerModule::systemJunk, [](const ScanProgressUpdate&) {});
        const Manifest after = world.manifest();
        QVERIFY2(after == expected, qPrintable(differences(after, expected)));
        // Once everything has been put right no record may remain, or a later scan would act on it
        // again. The folder itself may be there or not.
        const fs::path journal = world.temp.services().stateFolder() / "moves";
        QVERIFY(!fs::exists(journal) || fs::is_empty(journal));
    }

    // Every refusal and every error a move, a removal or a login-item change can meet reads in the
    // window's language; the C library's English never reaches it.
    void refusalsAreToldInBothLanguages_data()
    {
        QTest::addColumn<std::error_code>("error");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        using platform::SafetyError;
        // Named with an underscore because errno is a macro. The generic category makes the values
        // plain errno numbers.
        const auto errno_ = [](int value) { return std::error_code(value, std::generic_category()); };
        const struct Row
        {
            const char* name;
            std::error_code error;
            const char* english;
            const char* chinese;
        } rows[] = {
            {.name = "link on the way",
             .error = SafetyError::linkOnTheWay,
             .english = "A folder in the path is a symbolic link",
             .chinese = "路径中的某个文件夹是链接"},
            {.name = "changed",
             .error = SafetyError::changedSinceScan,
             .english = "Changed since the scan",
             .chinese = "自扫描后已更改"},
            {.name = "trash is a link",
             .error = SafetyError::folderIsLink,
             .english = "The Trash is a symbolic link",
             .chinese = "废纸篓文件夹是一个链接"},
            {.name = "trash is no folder",
             .error = SafetyError::notAFolder,
             .english = "The Trash is not a folder",
             .chinese = "废纸篓不是文件夹"},
            {.name = "folder move refused",
             .error = SafetyError::moveRefusedByFileSystem,
             .english = "This file system does not allow the folder to be moved",
             .chinese = "此文件系统不允许移动该文件夹"},
            {.name = "EXDEV",
             .error = errno_(EXDEV),
             .english = "It is on a different file system from the Trash, so it was left in place.",
             .chinese = "项目与废纸篓位于不同的文件系统，已保留在原处。"},
            {.name = "ENOENT",
             .error = errno_(ENOENT),
             .english = "The item no longer exists",
             .chinese = "项目已不存在"},
            {.name = "ENOTDIR",
             .error = errno_(ENOTDIR),
             .english = "An item in the path is not a folder",
             .chinese = "路径中的某一项不是文件夹"},
            {.name = "EISDIR",
             .error = errno_(EISDIR),
             .english = "The item is a folder",
             .chinese = "该项目是文件夹"},
            {.name = "EBUSY",
             .error = errno_(EBUSY),
             .english = "The item is in use",
             .chinese = "项目正在使用中"},
            {.name = "EPERM",
             .error = errno_(EPERM),
             .english = "Operation not permitted",
             .chinese = "不允许此操作"},
            {.name = "EACCES",
             .error = errno_(EACCES),
             .english = "Permission denied",
             .chinese = "没有权限"},
            {.name = "EROFS",
             .error = errno_(EROFS),
             .english = "The volume is read-only",
             .chinese = "卷宗为只读"},
            {.name = "ENOSPC",
             .error = errno_(ENOSPC),
             .english = "Not enough space on the disk",
             .chinese = "磁盘空间不足"},
            {.name = "EDQUOT",
             .error = errno_(EDQUOT),
             .english = "The disk quota is exceeded",
             .chinese = "已超出磁盘配额"},
            {.name = "ENAMETOOLONG",
             .error = errno_(ENAMETOOLONG),
             .english = "The path is too long",
             .chinese = "路径过长"},
            {.name = "ELOOP",
             .error = errno_(ELOOP),
             .english = "Too many links in the path",
             .chinese = "路径中的链接过多"},
            {.name = "ENOTEMPTY",
             .error = errno_(ENOTEMPTY),
             .english = "The folder is not empty",
             .chinese = "文件夹不是空的"},
            {.name = "EIO",
             .error = errno_(EIO),
             .english = "An error occurred reading or writing the disk",
             .chinese = "读写磁盘时出错"},
            {.name = "EINVAL",
             .error = errno_(EINVAL),
             .english = "Invalid argument",
             .chinese = "无效的参数"},
            {.name = "EMFILE",
             .error = errno_(EMFILE),
             .english = "Too many open files",
             .chinese = "打开的文件过多"},
            {.name = "EEXIST",
             .error = errno_(EEXIST),
             .english = "An item with the same name already exists",
             .chinese = "已存在同名项目"},
            {.name = "any other error",
             .error = errno_(ETXTBSY),
             .english = "The operation failed (error 26)",
             .chinese = "操作失败（错误 26）"},
        };
        // The texts are UTF-8 literals, so both are converted explicitly. The last row shows the
        // fallback: ETXTBSY has no text of its own, and its number on Linux, 26, appears in the
        // message.
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.error << QString::fromUtf8(row.english)
                                    << QString::fromUtf8(row.chinese);
    }

    void refusalsAreToldInBothLanguages()
    {
        QFETCH(std::error_code, error);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // The same error is put into words twice with the language changed in between, so the text
        // must be chosen at the time of the call and not kept from the first.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanerService::failureText(error), english);
        L::setCurrent(AppLanguage::chinese);
        QCOMPARE(CleanerService::failureText(error), chinese);
    }
};

// Provides a main function without a graphical application, so the tests run where there is no
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file.
QTEST_GUILESS_MAIN(CleanFaultTest)
#include "CleanFaultTest.moc"
