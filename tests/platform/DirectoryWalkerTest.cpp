/*
 * Checks the directory walker on real trees: which entries it reports, in which order, and how it
 * ends. Small helpers record visits so that walks can be compared: a walk on one thread is held
 * against a walk on all threads, and both against a plain depth-first reading. The other tests end
 * walks early by a stop, an exception or a cancellation, or walk across mounts, locked folders and
 * very deep trees. Several of them count open descriptors or the room taken in the pool's lookup
 * gate, which must be back at the starting value once the walk returns.
 */
#include "platform/DirectoryWalker.h"

#include "platform/Cancellation.h"
#include "platform/FolderWorkPool.h"
#include "support/OtherUser.h"
#include "support/TemporaryHome.h"
#include "support/WalkFixtures.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::EntryType;
using platform::WalkAction;
using platform::WalkResult;

namespace {
// What walkAll keeps of a visit. The byte count is -1 when the entry came without a status, which
// tells it from an empty file.
struct Seen
{
    EntryType type;
    int64_t bytes;
    bool hasStatus;
    int depth;
};

// Collects a walk by full path, so the order of the visits is lost. The visitor writes the map
// without a lock, so it must be called from one thread at a time; the callers here leave the
// thread count at its default.
std::map<std::string, Seen> walkAll(const std::filesystem::path& root, platform::WalkOptions options = {},
                                    WalkResult* result = nullptr)
{
    std::map<std::string, Seen> seen;
    const WalkResult r = platform::walkTree(root, options, [&](const platform::WalkEntry& e) {
        seen[std::string(e.path)] = {e.type, e.status ? e.status->allocatedBytes : -1, e.status != nullptr,
                                     e.depth};
        return WalkAction::proceed;
    });
    if (result)
        *result = r;
    return seen;
}

// The count includes the descriptor the iterator itself holds on /proc/self/fd. Each reading has
// that extra one, so it cancels out when two readings are compared.
int openDescriptors()
{
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// One visit with all that must be equal whatever the thread count. The worker's number is left
// out, since it may differ from run to run.
struct Met
{
    // The entry's place in the walk. Sorting by it brings the visits of several threads back into
    // one sequence.
    std::vector<uint32_t> order;
    std::string path;
    EntryType type;
    int64_t bytes;
    int depth;
    int root;
    bool operator==(const Met&) const = default;
};

// Copies the order and the path into memory of its own, so the record can be kept after the
// visitor returns.
Met metOf(const platform::WalkEntry& e)
{
    return {{e.order.begin(), e.order.end()},
            std::string(e.path),
            e.type,
            e.status ? e.status->allocatedBytes : -1,
            e.depth,
            e.root};
}

// Every entry of a walk with the given thread count, in walk order.
std::vector<Met> metInOrder(const std::vector<std::filesystem::path>& roots, bool includeHidden, int threads)
{
    // One list for each possible worker. Each thread appends only to its own, so the visitor needs
    // no lock.
    std::vector<std::vector<Met>> perWorker(static_cast<size_t>(platform::walkWorkers()));
    platform::WalkOptions options;
    options.includeHidden = includeHidden;
    options.threads = threads;
    platform::walkTrees(roots, options, [&](const platform::WalkEntry& e) {
        perWorker[size_t(e.worker)].push_back(metOf(e));
        return WalkAction::proceed;
    });
    std::vector<Met> all;
    for (auto& met : perWorker)
        all.insert(all.end(), met.begin(), met.end());
    // Vectors compare element by element and a prefix comes first, so {0, 2} sorts before {0, 2,
    // 1}, and that before {0, 3}: a folder, then what is in it, then its next sibling.
    std::sort(all.begin(), all.end(), [](const Met& a, const Met& b) { return a.order < b.order; });
    return all;
}

// Lowers the process's descriptor limit while it lives.
class DescriptorLimit
{
public:
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor may raise the
    // soft one again without privileges.
    explicit DescriptorLimit(rlim_t most)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        // Takes the smaller value, so a limit that is already lower is not raised.
        lowered.rlim_cur = std::min(most, saved_.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    // A copy would put the limit back while the first object still relies on it.
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit saved_{};
};

// Empty when the walk on every thread equals the walk on one and both follow the depth-first reference.
// With a descriptor limit, the walks run under it (the reference reader does not).
QString compareWalks(const std::filesystem::path& root, bool includeHidden, rlim_t descriptorLimit = 0)
{
    // Read before the limit is lowered, because this reader may need more descriptors than the
    // walks are allowed.
    const std::vector<std::string> single = depthFirstPaths(root, includeHidden);
    std::vector<Met> sequential;
    std::vector<Met> parallel;
    {
        // Stays empty for a limit of 0. Otherwise it ends with this block, so the limit covers the
        // two walks and nothing after them.
        std::optional<DescriptorLimit> limit;
        if (descriptorLimit > 0)
            limit.emplace(descriptorLimit);
        // The same root is given twice, which shows whether the entries of two roots are kept
        // apart and in the order of the roots. A thread count of 1 means one thread, 0 means all
        // of them.
        sequential = metInOrder({root, root}, includeHidden, 1);
        parallel = metInOrder({root, root}, includeHidden, 0);
    }
    if (parallel != sequential)
        return QString("parallel walk differs: %1 against %2 entries")
            .arg(parallel.size())
            .arg(sequential.size());
    const size_t once = single.size();
    // The expected paths are the single reading twice over, once for each root.
    std::vector<std::string> reference = single;
    reference.insert(reference.end(), single.begin(), single.end());
    std::vector<std::string> paths;
    for (const auto& met : sequential)
        paths.push_back(met.path);
    if (paths != reference) {
        // The form with four iterators stops at the end of the shorter list, so either result may
        // be an end iterator. That is checked below before it is dereferenced.
        const auto [walked, expected] =
            std::mismatch(paths.begin(), paths.end(), reference.begin(), reference.end());
        return QString("walk order differs from depth-first at %1: %2 where %3 was expected")
            .arg(walked - paths.begin())
            .arg(walked == paths.end() ? QString() : QString::fromStdString(*walked))
            .arg(expected == reference.end() ? QString() : QString::fromStdString(*expected));
    }
    // With 6 entries in a root, indices 0 to 5 belong to root 0 and index 6 is the first of root
    // 1. An empty tree counts as a failure too, as comparing nothing would prove nothing.
    if (once == 0 || sequential[once].root != 1)
        return "the second root's entries are not its own";
    return {};
}

// A file of the given length that the page cache does not hold: reading it makes the reading thread wait
// for the disk, as the lookups of a tree the cache does not hold would.
std::filesystem::path uncachedFile(const TemporaryHome& home, const std::filesystem::path& relative,
                                   int length)
{
    const auto file = home.writeFile(relative, QByteArray(length, 'u'));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // The data is written out first, because the advice drops only pages that are already on the
    // disk. Failures are not reported here; readThrough measures whether the file was really read
    // from the disk.
    if (fd >= 0) {
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    return file;
}

// Reads the file through; the 512-byte blocks this thread read from the disk meanwhile.
long readThrough(const std::filesystem::path& file)
{
    // Counts for the calling thread alone, so what other workers read at the same time does not
    // mix in.
    rusage before{};
    ::getrusage(RUSAGE_THREAD, &before);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(1 << 20);
    // Ends at the end of the file or at a read error, and does not start if the file could not be
    // opened.
    while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0)
        ;
    if (fd >= 0)
        ::close(fd);
    rusage after{};
    ::getrusage(RUSAGE_THREAD, &after);
    // Near 0 if the cache answered. A file of 8 MiB read wholly from the disk gives 16384 blocks.
    return after.ru_inblock - before.ru_inblock;
}
} // namespace

// With a thread count of 0 the visitor runs on several threads at once, so what it writes there is
// atomic, under a lock or split by worker. The tests that leave the count at its default use plain
// variables.
class DirectoryWalkerTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsEntriesWithoutFollowingLinks()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        const auto file = home.writeFile("tree/a.txt", QByteArray(5000, 'a'));
        home.writeFile("tree/sub/deep/c.bin", QByteArray(9000, 'c'));
        home.makeFolder("tree/empty");
        home.makeSymlink("tree/link", file);
        home.makeSymlink("tree/linkdir", root / "sub");
        home.makeSymlink("tree/dangling", root / "missing");
        home.writeFile("tree/.hidden/inside.txt");
        home.writeFile("tree/.dotfile");

        WalkResult result{};
        // The root is given with a trailing slash, yet the paths below are expected with a single
        // one between root and name.
        const auto seen = walkAll(root.native() + "/", {}, &result);
        QCOMPARE(result, WalkResult::completed);
        const std::string r = root.native();
        // a.txt, sub, sub/deep, c.bin, empty and the three links. The root itself is not reported,
        // nor are the two hidden names at the top or the file inside .hidden.
        QCOMPARE(seen.size(), size_t(8));
        QCOMPARE(seen.at(r + "/a.txt").type, EntryType::regular);
        QCOMPARE(seen.at(r + "/a.txt").bytes, allocatedBytes(file));
        QCOMPARE(seen.at(r + "/a.txt").depth, 1);
        QCOMPARE(seen.at(r + "/sub/deep/c.bin").bytes, allocatedBytes(root / "sub/deep/c.bin"));
        QCOMPARE(seen.at(r + "/sub/deep/c.bin").depth, 3);
        QCOMPARE(seen.at(r + "/empty").type, EntryType::directory);
        QCOMPARE(seen.at(r + "/link").type, EntryType::symlink);
        QCOMPARE(seen.at(r + "/linkdir").type, EntryType::symlink);
        QCOMPARE(seen.at(r + "/dangling").type, EntryType::symlink);
        // linkdir points to sub, which holds deep, so this path would appear if the link were
        // followed.
        QVERIFY(!seen.count(r + "/linkdir/deep"));
        QVERIFY(!seen.count(r + "/.hidden"));

        const auto withHidden = walkAll(root, {.includeHidden = true, .statEveryEntry = true});
        QVERIFY(withHidden.count(r + "/.hidden/inside.txt"));
        QVERIFY(withHidden.count(r + "/.dotfile"));
        // Here even a folder has to come with a status, because statEveryEntry asks for it.
        QVERIFY(withHidden.at(r + "/sub").hasStatus);
    }

    void skipsDescendantsAndStops()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/skip/one");
        home.writeFile("tree/skip/two");
        home.writeFile("tree/keep/three");

        std::vector<std::string> names;
        auto result = platform::walkTree(root, {}, [&](const platform::WalkEntry& e) {
            names.emplace_back(e.name);
            // The skipped folder is still reported itself; only the two files in it are left out.
            return e.name == "skip" ? WalkAction::skipDescendants : WalkAction::proceed;
        });
        QCOMPARE(result, WalkResult::completed);
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"keep", "skip", "three"}));

        // The stop takes effect at once: after the first visit no other follows, although more
        // entries are waiting.
        int visits = 0;
        result = platform::walkTree(root, {}, [&](const platform::WalkEntry&) {
            ++visits;
            return WalkAction::stop;
        });
        QCOMPARE(result, WalkResult::stopped);
        QCOMPARE(visits, 1);
    }

    void rootsThatAreNotFolders_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << "nothing";
        QTest::newRow("file") << "file";
        QTest::newRow("link to folder") << "link";
        QTest::newRow("empty path") << "";
    }
    void rootsThatAreNotFolders()
    {
        QFETCH(QString, relative);
        TemporaryHome home;
        home.writeFile("file");
        home.writeFile("folder/inside");
        home.makeSymlink("link", home / "folder");
        // An empty path is built separately, because joining an empty name to the home would give
        // the home folder, which can be walked.
        const std::filesystem::path root =
            relative.isEmpty() ? std::filesystem::path() : home / relative.toStdString();
        int visits = 0;
        QCOMPARE(platform::walkTree(root, {},
                                    [&](const platform::WalkEntry&) {
                                        ++visits;
                                        return WalkAction::proceed;
                                    }),
                 WalkResult::notWalked);
        QCOMPARE(visits, 0);
        // The listing refuses the same roots as the walk, and with no value rather than an empty
        // list.
        QVERIFY(!platform::listDirectory(root));
    }

    void passesOverUnreadableFolders()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/a/one");
        home.writeFile("tree/locked/hidden-from-us");
        home.writeFile("tree/z/two");
        // The walk runs as another user, so that user needs a way down to the tree and into the
        // two readable folders.
        allowTraversal(root);
        for (const auto& folder : {root / "a", root / "z"})
            std::filesystem::permissions(folder, std::filesystem::perms::all);
        std::filesystem::permissions(root / "locked", std::filesystem::perms::none);

        // Root could read the locked folder in spite of its permissions, so the walk must run
        // without root. The lambda answers 0 when all is as expected.
        const int outcome = runWithoutRoot([&] {
            int files = 0;
            bool sawLocked = false;
            const auto result = platform::walkTree(root, {}, [&](const platform::WalkEntry& e) {
                files += e.type == EntryType::regular;
                sawLocked |= e.name == "locked";
                return WalkAction::proceed;
            });
            const bool listingFails = !platform::listDirectory(root / "locked");
            // The two files are one and two. The locked folder is met but gives no entries, and
            // the walk still counts as completed, whereas listing that folder directly fails.
            return result == WalkResult::completed && files == 2 && sawLocked && listingFails ? 0 : 1;
        });
        // Opened again before the check, because a failed QCOMPARE returns at once and would leave
        // a folder that cannot be emptied.
        std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all);
        QCOMPARE(outcome, 0);
    }

    void visitorExceptionClosesFolders_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("every thread") << 0;
    }
    void visitorExceptionClosesFolders()
    {
        QFETCH(int, threads);
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/a/b/c/d/file");
        // With 200 more folders beside the deep one, there is other work around when the exception
        // is thrown.
        for (int i = 0; i < 200; ++i)
            home.writeFile("tree/wide" + std::to_string(i) + "/x");
        const int before = openDescriptors();
        platform::WalkOptions options;
        options.threads = threads;
        // The exception has to come out of walkTree in the calling thread, also when the visitor
        // threw on another one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 platform::walkTree(root, options, [](const platform::WalkEntry& e) {
                                     if (e.name == "file")
                                         throw std::runtime_error("stop here");
                                     return WalkAction::proceed;
                                 }));
        // Equal counts mean that each folder opened before the exception has been closed again.
        QCOMPARE(openDescriptors(), before);
    }

    void everyThreadCountWalksAlike_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("includeHidden");
        for (const QString& name : walkFixtureNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + ", hidden included")) << name << true;
        }
    }
    void everyThreadCountWalksAlike()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, includeHidden);
        TemporaryHome home;
        const auto root = buildWalkFixture(fixture, home, "tree");
        // This fixture works only for a user whom permissions can stop, so all its walks run
        // inside runWithoutRoot.
        if (fixture == "unreadable") {
            const int outcome = runWithoutRoot([&] {
                // Not vacuous: what nobody may read is really missing from the walk.
                const auto met = metInOrder({root}, includeHidden, 0);
                const bool sawLockedFile = std::any_of(met.begin(), met.end(), [](const Met& m) {
                    return m.path.find("hidden-from-us") != std::string::npos ||
                           m.path.find("seen-by-name") != std::string::npos;
                });
                // Six entries are expected with and without hidden names. The fixed number catches
                // a walk that loses readable entries along with the locked ones.
                return compareWalks(root, includeHidden).isEmpty() && !sawLockedFile && met.size() == 6 ? 0
                                                                                                        : 1;
            });
            // Must come before the check, which returns on failure and would leave the tree
            // locked.
            unlockWalkFixture(root);
            QCOMPARE(outcome, 0);
            return;
        }
        // The chain and the comb are deeper than the descriptors the walk may open.
        const bool deeperThanDescriptors = fixture == "chain past the path limit" || fixture == "comb";
        // Counts from what is open now: with 10 descriptors in use the limit becomes 90, which
        // leaves 80 for the walks. For the other fixtures 0 means no limit.
        const rlim_t limit = deeperThanDescriptors ? rlim_t(openDescriptors() + 80) : 0;
        // The chain must have more levels than the limit has descriptors, or a walk holding one
        // open for each level would pass as well.
        QVERIFY(limit == 0 || limit < rlim_t(chainLevels));
        // An empty text means the walks agree. Otherwise the text says where they part, and the
        // failure prints it.
        QCOMPARE(compareWalks(root, includeHidden, limit), QString());
    }

    // Like du -x: what another file system mounts below a root is neither entered nor counted, whether
    // a folder or a single file is mounted there. A mounted folder is met as a folder; a folder inside
    // the mount would show that it was entered.
    void staysOnTheRootsFileSystem_data()
    {
        QTest::addColumn<QString>("mount");
        QTest::addColumn<int>("threads");
        for (const int threads : {1, 0}) {
            const QString suffix = threads == 1 ? ", one thread" : ", every thread";
            QTest::newRow(qPrintable("tmpfs" + suffix)) << "tmpfs" << threads;
            QTest::newRow(qPrintable("bound folder" + suffix)) << "bound folder" << threads;
            QTest::newRow(qPrintable("bound file" + suffix)) << "bound file" << threads;
        }
    }
    void staysOnTheRootsFileSystem()
    {
        QFETCH(QString, mount);
        QFETCH(int, threads);
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/kept/file");
        home.writeFile("tree/after");
        const auto outside = home.writeFile("outside/bystander", QByteArray(9000, 'b'));
        home.writeFile("outside/inner/deeper");
        std::filesystem::path point = root / "kept/mnt";
        int mounted = -1;
        if (mount == "bound file") {
            // A mount needs an existing target of the same kind, so a file is made here for the
            // file to be bound over, and a folder in the other branch.
            point = home.writeFile("tree/kept/mounted-file");
            mounted = ::mount(outside.c_str(), point.c_str(), nullptr, MS_BIND, nullptr);
        } else {
            home.makeFolder("tree/kept/mnt");
            // A bind mount shows the device number of its source. Here source and tree lie in the
            // same home, so comparing device numbers alone would not reveal it, unlike a tmpfs
            // with a device of its own.
            mounted = mount == "tmpfs"
                          ? ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=1m")
                          : ::mount(outside.parent_path().c_str(), point.c_str(), nullptr, MS_BIND, nullptr);
        }
        // Mounting needs privileges that many test runs lack, so a refusal skips the test instead
        // of failing it.
        if (mounted != 0)
            QSKIP(qPrintable(QString("mounting is not allowed here: ") + std::strerror(errno)));
        // Declared after the home and so destroyed before it: the mount is gone when the home is
        // removed, also when a check returns early. MNT_DETACH works even while the mount is in
        // use.
        const struct Unmount
        {
            std::filesystem::path point;
            ~Unmount() { ::umount2(point.c_str(), MNT_DETACH); }
        } unmount{point};
        // Written only after mounting, so that the files land in the tmpfs and not in the folder
        // beneath it.
        if (mount == "tmpfs") {
            home.writeFile("tree/kept/mnt/on-tmpfs", QByteArray(9000, 't'));
            home.writeFile("tree/kept/mnt/inner/deeper");
        }

        std::vector<std::string> names;
        std::mutex lock;
        platform::WalkOptions options;
        options.threads = threads;
        platform::walkTree(root, options, [&](const platform::WalkEntry& e) {
            std::lock_guard guard(lock);
            names.emplace_back(e.name);
            return WalkAction::proceed;
        });
        std::sort(names.begin(), names.end());
        // The bound file is not reported at all. The mounted folder shows up as mnt, but nothing
        // inside it does: no bystander, on-tmpfs, inner or deeper.
        if (mount == "bound file")
            QCOMPARE(names, (std::vector<std::string>{"after", "file", "kept"}));
        else
            QCOMPARE(names, (std::vector<std::string>{"after", "file", "kept", "mnt"}));
    }

    void cancellationReachesEveryThread()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        for (int folder = 0; folder < 64; ++folder) {
            for (int file = 0; file < 300; ++file)
                home.writeFile("tree/f" + std::to_string(folder) + "/" + std::to_string(file));
        }
        std::stop_source source;
        // The token is not passed to walkTree. The scope makes it the one the walk obeys, and so
        // has to live as long as the walk.
        platform::CancellationScope scope(source.get_token());
        std::atomic<int64_t> visits{0};
        // Visits each thread made after it saw the stop; one thread writes each slot.
        std::vector<int64_t> afterStop(size_t(platform::walkWorkers()), 0);
        platform::WalkOptions options;
        options.threads = 0;
        const auto result = platform::walkTree(root, options, [&](const platform::WalkEntry& e) {
            if (source.stop_requested())
                ++afterStop[size_t(e.worker)];
            else if (++visits == 3000)
                source.request_stop();
            return WalkAction::proceed;
        });
        QCOMPARE(result, WalkResult::cancelled);
        // The tree holds 64 folders and 64 * 300 files, 19264 entries in all. Fewer visits show
        // that the walk really ended early.
        QVERIFY(visits.load() < 64 * 301);
        // A folder has 300 files, so a thread that looked for the stop only between folders could
        // go past 100. The walk has to look more often than that.
        for (const int64_t late : afterStop)
            QVERIFY2(late < 100, qPrintable(QString::number(late)));
    }

    // A walk that meets the disk looks up entries only with room in the pool's gate for cold lookups,
    // gives all of it back however it ends, and meets what a walk on one thread meets. Its visitor reads
    // a file the page cache does not hold, so the walk finds itself cold without the cache being dropped.
    void coldWalkLooksUpWithinTheGate_data()
    {
        QTest::addColumn<QString>("ending");
        for (const char* ending : {"completed", "stopped", "visitor threw", "cancelled"})
            QTest::newRow(ending) << QString(ending);
    }
    void coldWalkLooksUpWithinTheGate()
    {
        QFETCH(QString, ending);
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        for (int folder = 0; folder < 40; ++folder) {
            for (int file = 0; file < 64; ++file)
                home.writeFile("tree/f" + std::to_string(folder) + "/" + std::to_string(file));
        }
        // Split into batches.
        for (int file = 0; file < 5000; ++file)
            home.writeFile("tree/big/" + std::to_string(file));
        // Lies beside the tree, not in it, so the walk does not meet it as an entry.
        const auto uncached = uncachedFile(home, "uncached", 8 << 20);

        // The gate belongs to the pool shared by the whole process, so room not given back would
        // be missing for later walks too.
        platform::LookupGate& gate = platform::FolderWorkPool::shared().coldLookups();
        std::stop_source source;
        platform::CancellationScope scope(source.get_token());
        std::atomic<bool> first{true};
        std::atomic<long> blocksRead{0};
        std::atomic<int> mostInside{0};
        std::atomic<int> visits{0};
        std::vector<std::vector<Met>> perWorker(static_cast<size_t>(platform::walkWorkers()));
        platform::WalkOptions options;
        options.threads = 0;
        std::optional<WalkResult> result;
        try {
            result = platform::walkTree(root, options, [&](const platform::WalkEntry& e) {
                // The exchange lets exactly one visit read the file, the first to get here.
                if (first.exchange(false))
                    blocksRead = readThrough(uncached);
                const int inside = gate.inside();
                // Keeps the maximum without a lock. If the stored value is 2, this thread has 5
                // and another stores 4 first, the exchange fails, seen becomes 4 and the loop
                // tries again. It ends once the stored value is no smaller.
                for (int seen = mostInside.load();
                     inside > seen && !mostInside.compare_exchange_weak(seen, inside);)
                    ;
                perWorker[size_t(e.worker)].push_back(metOf(e));
                // The tree has 7601 entries, so at the 4000th visit much is still to be done when
                // the walk is told to end.
                if (++visits == 4000) {
                    if (ending == "stopped")
                        return WalkAction::stop;
                    if (ending == "visitor threw")
                        throw std::runtime_error("stop here");
                    if (ending == "cancelled")
                        source.request_stop();
                }
                return WalkAction::proceed;
            });
        } catch (const std::runtime_error&) {
        }
        // 256 blocks are 128 KiB of the file's 8 MiB. With less read from the disk the walk need
        // not use the gate at all, so the checks below would not apply.
        if (blocksRead.load() < 256)
            QSKIP("the file system here keeps the file cached: the walk never meets the disk");
        QCOMPARE(gate.inside(), 0);
        // Shows that the gate was in use during the walk; otherwise the zero above would prove
        // nothing.
        QVERIFY(mostInside.load() > 0);
        if (ending == "visitor threw") {
            // The exception left walkTree before anything was assigned. A walk that swallowed it
            // would have set a result.
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        const std::map<QString, WalkResult> expected{{"completed", WalkResult::completed},
                                                     {"stopped", WalkResult::stopped},
                                                     {"cancelled", WalkResult::cancelled}};
        QCOMPARE(*result, expected.at(ending));
        // After an early end it depends on timing which entries were met, so only the complete
        // walk can be compared.
        if (ending != "completed")
            return;
        std::vector<Met> all;
        for (auto& met : perWorker)
            all.insert(all.end(), met.begin(), met.end());
        std::sort(all.begin(), all.end(), [](const Met& a, const Met& b) { return a.order < b.order; });
        // 41 folders (f0 to f39 and big), 40 * 64 = 2560 files in the small ones and 5000 in the
        // big one make 7601.
        QCOMPARE(all.size(), size_t(41 + 40 * 64 + 5000));
        QVERIFY(all == metInOrder({root}, false, 1));
    }

    // Ending a walk takes no stack in proportion to its depth: a thread with a small stack, as the pool's
    // further threads have, walks a comb far deeper than its stack holds levels of nested calls.
    void deepCombEndsOnASmallStack()
    {
        // At 5 bytes for each "next/" the deepest path is about 20000 bytes long, beyond the 4096
        // Linux takes in one call. The levels are therefore made relative to an open folder.
        constexpr int levels = 4000;
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        // An empty side folder beside every level: each level is shared, and so placed by a link.
        int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < levels && fd >= 0; ++level) {
            ::mkdirat(fd, "side", 0755);
            ::mkdirat(fd, "next", 0755);
            // The next level is opened before its parent is closed, so only two descriptors are
            // open at a time. If opening fails, fd turns negative, the loop ends and the check
            // after it reports that.
            const int next = ::openat(fd, "next", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        QVERIFY(fd >= 0);
        // Shared with the detached thread, which may still be inside set_value when this function
        // has its answer and goes on.
        const auto walked = std::make_shared<std::promise<int>>();
        std::future<int> folders = walked->get_future();
        // A stack of 32 KiB for 4000 levels leaves about 8 bytes for each, far too little for a
        // call per level.
        const bool started = platform::FolderWorkPool::startDetached(
            [root, walked] {
                int met = 0;
                platform::walkTree(root, {}, [&met](const platform::WalkEntry&) {
                    ++met;
                    return WalkAction::proceed;
                });
                walked->set_value(met);
            },
            32 * 1024);
        // Waits for the walk to end. If no thread started, nobody would fill the promise and get()
        // would wait forever, so -1 stands in.
        const int met = started ? folders.get() : -1;
        // Taken down from the bottom, one descriptor at a time: the paths are longer than the system takes.
        for (int level = 0; level < levels && fd >= 0; ++level) {
            // Goes up first and then removes the two folders below. Only empty folders can be
            // removed, and next was emptied by the round before. All this precedes the checks,
            // which return on failure.
            const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = up;
            ::unlinkat(fd, "side", AT_REMOVEDIR);
            ::unlinkat(fd, "next", AT_REMOVEDIR);
        }
        ::close(fd);
        QVERIFY(started);
        // Each level adds side and next, so 8000 entries.
        QCOMPARE(met, 2 * levels);
    }

    void descriptorsStayFixedWhileFoldersWait()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        for (int i = 0; i < 1500; ++i)
            home.writeFile("tree/f" + std::to_string(i) + "/inner/file");
        const int before = openDescriptors();
        // The highest count seen during the walk. Its bound grows with the threads alone: 8
        // workers may add 18 descriptors, while 1500 folders wait.
        std::atomic<int> most{0};
        std::atomic<int> files{0};
        platform::WalkOptions options;
        options.threads = 0;
        platform::walkTree(root, options, [&](const platform::WalkEntry& e) {
            // Reading /proc for each file would be slow, so every 50th file takes a sample, 30 in
            // all. Folders do not advance the count.
            if (e.type == EntryType::regular && files++ % 50 == 0) {
                int now = openDescriptors();
                for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
                    ;
            }
            return WalkAction::proceed;
        });
        QCOMPARE(files.load(), 1500);
        // A listing and a /proc reading per thread, and the root's folder twice (the root, and its listing
        // that the waiting folders are opened from): never one per waiting folder.
        QVERIFY2(most.load() <= before + 2 * platform::walkWorkers() + 2, qPrintable(QString::number(most)));
        QCOMPARE(openDescriptors(), before);
    }

    void listsImmediateChildren()
    {
        TemporaryHome home;
        const auto folder = home.makeFolder("list");
        home.writeFile("list/file", QByteArray(3000, 'x'));
        home.writeFile("list/sub/inner");
        home.writeFile("list/.hidden");
        home.makeSymlink("list/link", folder / "sub");

        auto names = [](const std::vector<platform::DirectoryEntry>& entries) {
            std::map<std::string, EntryType> result;
            // An entry without a status is recorded as other, which matches none of the expected
            // types and so fails the comparison.
            for (const auto& e : entries)
                result[e.path.filename().native()] = e.status ? e.status->type : EntryType::other;
            return result;
        };
        const auto visible = platform::listDirectory(folder);
        QVERIFY(visible);
        // One level only: sub is listed but not inner. The link appears as a link, although it
        // points to a folder.
        QCOMPARE(names(*visible), (std::map<std::string, EntryType>{{"file", EntryType::regular},
                                                                    {"link", EntryType::symlink},
                                                                    {"sub", EntryType::directory}}));
        for (const auto& e : *visible) {
            QCOMPARE(e.path.parent_path(), folder);
            if (e.path.filename() == "file")
                QCOMPARE(e.status->allocatedBytes, allocatedBytes(e.path));
        }
        const auto all = platform::listDirectory(folder, true);
        QVERIFY(all && names(*all).count(".hidden"));
        // A link to a folder cannot be listed, just as it cannot be the root of a walk.
        QVERIFY(!platform::listDirectory(folder / "link"));
    }

    // For the dangling link the two functions disagree: pathExists looks for the target and
    // answers no, while entryStatus describes the link itself. For a name that is not there
    // entryStatus gives no value.
    void existenceFollowsLinksButStatusDoesNot()
    {
        TemporaryHome home;
        const auto file = home.writeFile("file");
        const auto link = home.makeSymlink("link", file);
        const auto dangling = home.makeSymlink("dangling", home / "missing");
        QVERIFY(platform::pathExists(link));
        QVERIFY(!platform::pathExists(dangling));
        QCOMPARE(platform::entryStatus(link)->type, EntryType::symlink);
        QCOMPARE(platform::entryStatus(dangling)->type, EntryType::symlink);
        QVERIFY(!platform::entryStatus(home / "missing"));
    }
};

QTEST_GUILESS_MAIN(DirectoryWalkerTest)
#include "DirectoryWalkerTest.moc"
