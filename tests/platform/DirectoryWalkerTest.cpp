#include "platform/DirectoryWalker.h"

#include "support/OtherUser.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <map>
#include <stdexcept>
#include <string>

using platform::EntryType;
using platform::WalkAction;
using platform::WalkResult;

namespace {
struct Seen
{
    EntryType type;
    int64_t bytes;
    bool hasStatus;
    int depth;
};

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

int openDescriptors()
{
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}
} // namespace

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
        const auto seen = walkAll(root.native() + "/", {}, &result);
        QCOMPARE(result, WalkResult::completed);
        const std::string r = root.native();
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
        QVERIFY(!seen.count(r + "/linkdir/deep"));
        QVERIFY(!seen.count(r + "/.hidden"));

        const auto withHidden = walkAll(root, {.includeHidden = true, .statEveryEntry = true});
        QVERIFY(withHidden.count(r + "/.hidden/inside.txt"));
        QVERIFY(withHidden.count(r + "/.dotfile"));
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
            return e.name == "skip" ? WalkAction::skipDescendants : WalkAction::proceed;
        });
        QCOMPARE(result, WalkResult::completed);
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"keep", "skip", "three"}));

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
        QVERIFY(!platform::listDirectory(root));
    }

    void passesOverUnreadableFolders()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/a/one");
        home.writeFile("tree/locked/hidden-from-us");
        home.writeFile("tree/z/two");
        allowTraversal(root);
        for (const auto& folder : {root / "a", root / "z"})
            std::filesystem::permissions(folder, std::filesystem::perms::all);
        std::filesystem::permissions(root / "locked", std::filesystem::perms::none);

        const int outcome = runWithoutRoot([&] {
            int files = 0;
            bool sawLocked = false;
            const auto result = platform::walkTree(root, {}, [&](const platform::WalkEntry& e) {
                files += e.type == EntryType::regular;
                sawLocked |= e.name == "locked";
                return WalkAction::proceed;
            });
            const bool listingFails = !platform::listDirectory(root / "locked");
            return result == WalkResult::completed && files == 2 && sawLocked && listingFails ? 0 : 1;
        });
        std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all);
        QCOMPARE(outcome, 0);
    }

    void visitorExceptionClosesFolders()
    {
        TemporaryHome home;
        const auto root = home.makeFolder("tree");
        home.writeFile("tree/a/b/c/d/file");
        const int before = openDescriptors();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 platform::walkTree(root, {}, [](const platform::WalkEntry& e) {
                                     if (e.name == "file")
                                         throw std::runtime_error("stop here");
                                     return WalkAction::proceed;
                                 }));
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
            for (const auto& e : entries)
                result[e.path.filename().native()] = e.status ? e.status->type : EntryType::other;
            return result;
        };
        const auto visible = platform::listDirectory(folder);
        QVERIFY(visible);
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
        QVERIFY(!platform::listDirectory(folder / "link"));
    }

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
