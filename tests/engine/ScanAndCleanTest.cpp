/*
 * Takes one home folder through a whole smart scan and a clean of whatever the scan selected by
 * default. treeOf() turns the folder into a map from relative path to kind and content, once
 * before the scan and once after the clean, so the two states can be compared entry by entry. The
 * expected counts are worked out from the scan's own items and then held against the report of
 * clean(). The first tree must be taken before the scan, so that a change made by either step
 * would show.
 */
#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// What one entry of the tree is: its kind and its content (file bytes, link destination).
struct Entry
{
    // The kind is 'l' for a symbolic link, 'd' for a directory, whose content stays empty, and 'f'
    // for a file.
    char kind;
    std::string content;
    // Besides equality this gives Entry an order, and through it Tree too, which
    // std::multiset<Tree> needs for its keys.
    auto operator<=>(const Entry&) const = default;
};

using Tree = std::map<std::string, Entry>; // keyed by the path relative to the tree's root

// Reads in binary mode so that the bytes arrive unchanged. A file that can't be opened gives an
// empty string, the same as an empty file.
std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Entry entryAt(const fs::path& path)
{
    // symlink_status() looks at the link itself. With status() a link would be recorded as the
    // thing it points to, and a dangling one as missing.
    const auto status = fs::symlink_status(path);
    if (fs::is_symlink(status))
        return {'l', fs::read_symlink(path).native()};
    if (fs::is_directory(status))
        return {'d', {}};
    // Sparse files are compared by length; reading them would allocate nothing but take long.
    const auto size = fs::file_size(path);
    // The film of 300 * 1024 * 1024 bytes is recorded as "length 314572800". Files of up to
    // 1,000,000 bytes are kept with their full content.
    return {'f', size > 1'000'000 ? "length " + std::to_string(size) : contentOf(path)};
}

// The root itself has the empty string as its key. A root that doesn't exist gives an empty map,
// and one that is a plain file or a link gives a map with that single entry. Links to directories
// are recorded but not entered, as is the default of the directory iterator.
Tree treeOf(const fs::path& root)
{
    Tree tree;
    if (!fs::exists(fs::symlink_status(root)))
        return tree;
    tree[""] = entryAt(root);
    if (!fs::is_directory(fs::symlink_status(root)))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        tree[fs::relative(entry.path(), root).native()] = entryAt(entry.path());
    return tree;
}

// Works on the text of the paths and never asks the disk, so it also answers for paths that are
// already gone. For the folder /h/a, the path /h/a/b gives "b" and is inside, /h/ab gives "../ab"
// and is not, and /h/a itself gives "." and counts as inside. An absolute path against a relative
// one gives an empty result, hence false.
bool isInside(const fs::path& path, const fs::path& folder)
{
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

const char* kInfoPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<plist version=\"1.0\"><dict>\n"
                         "<key>CFBundleIdentifier</key><string>com.example.tool</string>\n"
                         "<key>CFBundleName</key><string>Tool</string>\n"
                         "</dict></plist>\n";

const char* kAgentPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<plist version=\"1.0\"><dict>\n"
                          "<key>Label</key><string>com.example.agent</string>\n"
                          "<key>ProgramArguments</key><array><string>/usr/bin/true</string></array>\n"
                          "<key>RunAtLoad</key><true/>\n"
                          "</dict></plist>\n";

} // namespace

class ScanAndCleanTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void smartScanThenCleanOfTheDefaultSelection()
    {
        TemporaryHome home;
        FakeProcessRunner runner; // no tool runs for real: every one reads as missing
        home.services().runProcess = runner.function();
        home.services().isExecutable = [](const fs::path&) { return false; };
        home.services().mountedVolumes = [] { return std::vector<platform::MountedVolume>{}; };
        home.services().runningApplications = [] { return std::vector<platform::RunningApplication>{}; };

        // Caches (one shares its name with an entry already in the Trash), logs with a diagnostic report.
        home.writeFile("Library/Caches/com.example.app/Cache.db", QByteArray(5000, 'c'));
        home.writeFile("Library/Caches/com.example.app/fsCachedData/blob", "blob");
        home.writeFile("Library/Caches/com.other.app/data", "other cache");
        home.writeFile("Library/Logs/app.log", "log line\n");
        home.writeFile("Library/Logs/DiagnosticReports/crash.ips", "crash");
        // An old download, a fresh one and a large sparse file.
        const auto oldDownload = home.writeFile("Downloads/Installer.dmg", "disk image");
        // The age has to be set after writing, since writing gives the file a fresh date.
        TemporaryHome::setAgeInDays(oldDownload, 30);
        home.writeFile("Downloads/fresh.zip", "zip");
        home.writeSparseFile("Movies/film.mov", 300LL * 1024 * 1024);
        // The Trash with files, a launch agent, and an application bundle with leftovers.
        home.writeFile(".Trash/com.example.app", "an old item of the same name");
        home.writeFile(".Trash/old folder/notes.txt", "notes");
        home.writeFile(".Trash/.hidden", "hidden");
        home.writeFile("Library/LaunchAgents/com.example.agent.plist", kAgentPlist);
        home.writeFile("Applications/Tool.app/Contents/Info.plist", kInfoPlist);
        // The uninstaller lists only applications above its size threshold.
        const auto binary = home.writeAllocatedFile("Applications/Tool.app/Contents/MacOS/Tool", 530'000'000);
        // The threshold is 500 * 1024 * 1024 bytes and is compared with the space really
        // allocated. A file system that stores the file in less may leave it below, and then the
        // application isn't demanded from the scan.
        const bool appIsListed = allocatedBytes(binary) > 524'288'000;
        home.writeFile("Library/Application Support/com.example.tool/state", "state");
        home.writeFile("Documents/letter.txt", "dear");

        const Tree before = treeOf(home.path());
        const auto snapshot =
            CleanerService::scan(CleanerModule::smartScan, [](const ScanProgressUpdate&) {});

        // What the scan found.
        QCOMPARE(snapshot.startupCount, 1);
        QCOMPARE(snapshot.startupItems.size(), 1u);
        // Each flag gathers over all targets and turns true as soon as one target has the right
        // module, selection and path. The application has to be found unselected, the other two
        // selected.
        bool foundCaches = false, foundTrash = false, foundApp = false;
        for (const auto& item : snapshot.cleanupItems) {
            for (const auto& target : item.targets) {
                foundCaches |= item.module == CleanerModule::systemJunk && item.isSelected &&
                               target.url == home / "Library/Caches/com.example.app";
                foundTrash |= item.module == CleanerModule::trash && item.isSelected &&
                              target.url == home / ".Trash/old folder";
                foundApp |= item.module == CleanerModule::appUninstaller && !item.isSelected &&
                            target.url == home / "Applications/Tool.app";
            }
        }
        QVERIFY(foundCaches);
        QVERIFY(foundTrash);
        QVERIFY(foundApp || !appIsListed);

        // What the clean of the default selection should do, worked out from the items alone.
        std::vector<const CleanupTarget*> selected;
        int64_t attempted = 0, expectedRemoved = 0, expectedFreed = 0, expectedFailed = 0;
        std::vector<fs::path> removedSoFar;
        for (const auto& item : snapshot.cleanupItems) {
            if (!item.isSelected || !item.isCleanable)
                continue;
            // Every selected target counts as attempted, including one that lies in a folder
            // already removed. The attempted count can therefore be higher than the removed and
            // failed counts together.
            attempted += int64_t(item.selectedTargets().size());
            if (item.module == CleanerModule::memoryOptimization) {
                expectedFailed = 1; // no purge tool here
                continue;
            }
            for (size_t t = 0; t < item.targets.size(); ++t) {
                if (!item.targets.isSelected(t))
                    continue;
                const CleanupTarget& target = item.targets[t];
                selected.push_back(&target);
                // A target inside a folder removed earlier has gone along with it, so it adds
                // nothing to the removed count or the freed bytes, and it is no failure either.
                // Only earlier targets matter here, so this loop depends on clean() working in the
                // order of the items.
                const bool gone =
                    std::any_of(removedSoFar.begin(), removedSoFar.end(), [&](const fs::path& p) {
                        return p == target.url || isInside(target.url.path(), p);
                    });
                if (!gone) {
                    ++expectedRemoved;
                    expectedFreed += target.bytes;
                    removedSoFar.push_back(target.url.path());
                }
            }
        }
        // Keeps the later comparisons from passing on a selection that is nearly empty.
        QVERIFY(expectedRemoved >= 5);

        const auto report = CleanerService::clean(snapshot.cleanupItems);
        QCOMPARE(report.attemptedCount, attempted);
        QCOMPARE(report.removedCount, expectedRemoved);
        QCOMPARE(report.failedCount, expectedFailed);
        QCOMPARE(report.freedBytes, expectedFreed);
        if (expectedFailed)
            QCOMPARE(report.failures,
                     std::vector<QString>{
                         QStringLiteral("内存释放助手未安装到只有管理员能修改的系统目录，内存优化未执行。")});
        else
            QVERIFY(report.failures.empty());

        // The file system: trash entries gone, moved targets in the Trash with their content, and nothing
        // outside the selection changed.
        const auto trash = home / ".Trash";
        const Tree after = treeOf(home.path());
        std::multiset<Tree> trashed;
        for (const auto& entry : fs::directory_iterator(trash))
            trashed.insert(treeOf(entry.path()));
        for (const CleanupTarget* target : selected) {
            // Again the link itself is asked about, so a dangling link left at the target's path
            // would count as still there.
            QVERIFY2(!fs::exists(fs::symlink_status(target->url.path())), target->url.c_str());
            const bool nested =
                std::any_of(selected.begin(), selected.end(), [&](const CleanupTarget* other) {
                    return isInside(target->url.path(), other->url.path());
                });
            if (isInside(target->url.path(), trash) || nested)
                continue;
            Tree moved;
            const auto prefix = fs::relative(target->url.path(), home.path()).native();
            for (const auto& [path, entry] : before) {
                if (path == prefix)
                    moved[""] = entry;
                else if (isInside(path, prefix))
                    moved[fs::path(path).lexically_relative(prefix).native()] = entry;
            }
            QVERIFY2(trashed.count(moved) == 1, target->url.c_str());
        }
        // Whatever lay outside the selected targets must still be there with the same kind and
        // content. This holds for unselected entries in the Trash as well; only the home folder
        // and the Trash folder themselves are passed over.
        for (const auto& [path, entry] : before) {
            const auto full = home / path;
            const bool cleaned = std::any_of(selected.begin(), selected.end(), [&](const CleanupTarget* t) {
                return full == t->url || isInside(full, t->url.path());
            });
            if (cleaned || path.empty() || path == ".Trash")
                continue;
            QVERIFY2(after.count(path) && after.at(path) == entry, path.c_str());
        }
        // The loop above can't see additions, so this one goes through the new state: a path that
        // wasn't there before may appear only in the Trash.
        for (const auto& [path, entry] : after)
            QVERIFY2(before.count(path) || isInside(home / path, trash), path.c_str());

        // The cache folder met an old Trash entry of the same name and got a number before its
        // extension, "com.example 2.app". The old entry is gone afterwards, while the folder just
        // moved in survives the emptying of the Trash.
        QCOMPARE(contentOf(trash / "com.example 2.app/fsCachedData/blob"), std::string("blob"));
        QVERIFY(!fs::exists(trash / "com.example.app"));
        QVERIFY(!fs::exists(trash / "old folder"));
        // None of these four belongs to the default selection: the old download, the film, the
        // application and the launch agent all have to outlast the clean.
        QVERIFY(fs::exists(oldDownload));
        QVERIFY(fs::exists(home / "Movies/film.mov"));
        QVERIFY(fs::exists(home / "Applications/Tool.app/Contents/MacOS/Tool"));
        QVERIFY(fs::exists(home / "Library/LaunchAgents/com.example.agent.plist"));
    }
};

QTEST_GUILESS_MAIN(ScanAndCleanTest)
#include "ScanAndCleanTest.moc"
