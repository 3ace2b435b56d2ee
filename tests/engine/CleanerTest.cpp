/*
 * Runs CleanerService against a throwaway home folder and checks both the returned report and what
 * is left on disk. Helpers build CleanupItem values over files written into that TemporaryHome,
 * clean() or optimizeMemory() runs, and the counts, freed bytes and failure texts are compared.
 * External tools are replaced by a FakeProcessRunner, whose recorded calls show which tool ran,
 * with which arguments and in what order. Fakes must be installed and answers registered before
 * the service is called. Expected texts are Chinese unless a test switches the language, because
 * init() selects that language first.
 */
#include "engine/Cleaner.h"

#include "engine/CleanerService.h"
#include "engine/Localization.h"
#include "platform/DirectoryWalker.h"
#include "support/FakeProcessRunner.h"
#include "support/FlaggedTarget.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <fstream>

namespace fs = std::filesystem;

namespace {
const std::string kPurge = "/usr/sbin/purge";
const std::string kOsascript = "/usr/bin/osascript";

// Reads raw bytes, so encoding and line endings don't matter. A file that can't be opened yields
// an empty array, which is why the files checked through this helper are given non-empty contents:
// a missing file then fails the comparison.
QByteArray contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Looks at the entry itself without following a symlink, so a dangling link still counts as
// present, where fs::exists(path) would report it as absent.
bool existsAsEntry(const fs::path& path)
{
    return fs::exists(fs::symlink_status(path));
}

// A target as the scan records it, with the identity of whatever is at url now.
FlaggedTarget makeTarget(const fs::path& url, int64_t bytes, bool selected = true)
{
    // Filled by position, so a change to the order of the fields in CleanupTarget has to be
    // repeated here.
    CleanupTarget target{newIdentifier(), url,          QString(), QString(), bytes, 1,
                         QString(),       std::nullopt, QString()};
    // When nothing can be read at url, no identity is assigned. The vanished.zip target is built
    // this way, since that file is never created.
    if (const auto status = platform::entryStatus(url))
        target.identity = status->identity();
    return {target, selected};
}

// Builds an item that is selected and cleanable by default; tests switch off one flag at a time to
// show that each of them alone keeps the item from being cleaned.
CleanupItem makeItem(CleanerModule module, std::vector<FlaggedTarget> flagged, bool selected = true,
                     bool cleanable = true)
{
    // The totals below are taken from the finished list, and cover every target whether selected
    // or not. Targets of 100 and 7 bytes give an item of 107 bytes even if the second is
    // deselected.
    TargetList targets = targetList(std::move(flagged));
    int64_t bytes = 0;
    for (const auto& t : targets)
        bytes += t.bytes;
    // Also filled by position. Braced initializers are evaluated left to right, so targets.size()
    // is read before the list is moved away in the last field.
    return {newIdentifier(),   module,       QStringLiteral("item"),
            QString(),         bytes,        int64_t(targets.size()),
            QString(),         Tint::blue,   CleanupRisk::safe,
            cleanable,         std::nullopt, selected,
            std::move(targets)};
}

// Memory cleanup has no file of its own, so /dev/null stands as the placeholder target and its
// byte count carries the estimate. The placeholder must never be deleted.
CleanupItem memoryItem(int64_t estimate)
{
    return makeItem(CleanerModule::memoryOptimization, {makeTarget("/dev/null", estimate)});
}

// Makes only the given purge path look executable and routes tools to the fake runner.
void installPurge(TemporaryHome& home, FakeProcessRunner& runner, const std::string& purgePath)
{
    home.services().runProcess = runner.function();
    // The path is captured by copy because the stored function outlives this call. An empty
    // purgePath makes every path look non-executable, which is how the case without any tool is
    // set up.
    home.services().isExecutable = [purgePath](const fs::path& p) {
        return !purgePath.empty() && p == purgePath;
    };
}

// The exact osascript arguments expected for a retry with administrator rights. For /bin/purge the
// script is: do shell script "/bin/purge" with administrator privileges.
std::vector<std::string> adminArguments(const std::string& path)
{
    return {"-e", "do shell script \"" + path + "\" with administrator privileges"};
}
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one with the same name. Because Q_OBJECT is used in a .cpp file, the generated .moc has to be
// included at the end.
class CleanerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row, so the English chosen by
    // messagesFollowTheLanguage can't leak into tests that compare Chinese texts.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void nothingSelectedTouchesNothing()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        // The tool is made available on purpose: an empty call list at the end then proves that
        // the deselected memory item was skipped, not that purge could not be found.
        installPurge(home, runner, kPurge);
        const auto a = home.writeFile("Library/Caches/a", "a");
        const auto b = home.writeFile("Library/Caches/b", "b");
        const auto c = home.writeFile("Library/Caches/c", "c");
        // One way of being left out per item: the item is deselected, the item is not cleanable,
        // its only target is deselected, and a memory item is deselected.
        const std::vector<CleanupItem> items{
            makeItem(CleanerModule::systemJunk, {makeTarget(a, 4096)}, false),
            makeItem(CleanerModule::systemJunk, {makeTarget(b, 4096)}, true, false),
            makeItem(CleanerModule::systemJunk, {makeTarget(c, 4096, false)}),
            makeItem(CleanerModule::memoryOptimization, {makeTarget("/dev/null", 1000)}, false)};

        const auto report = CleanerService::clean(items);
        QCOMPARE(report.attemptedCount, 0);
        QCOMPARE(report.removedCount, 0);
        QCOMPARE(report.failedCount, 0);
        QCOMPARE(report.freedBytes, 0);
        QVERIFY(report.failures.empty());
        QVERIFY(!report.memoryBefore && !report.memoryAfter);
        QVERIFY(runner.calls().empty());
        QVERIFY(fs::exists(a) && fs::exists(b) && fs::exists(c));
        // The Trash folder must not even be created when there is nothing to move.
        QVERIFY(!existsAsEntry(home / ".Trash"));
    }

    void movesOrdinaryTargetsAndDeletesTrashEntries()
    {
        TemporaryHome home;
        const auto cache = home.writeFile("Library/Caches/app/cache.db", "cache");
        // The bytes E9 FF are not valid UTF-8, so a path converted to text and back on its way
        // through the cleaner would no longer name this file.
        const auto notUtf8 = home.writeFile(std::string("Library/Logs/caf\xE9\xFF.log"), "log");
        // The folder name merely begins with .Trash. Its content has to be moved like an ordinary
        // file, which the later check for .Trash/keep.txt confirms.
        const auto oldTrash = home.writeFile("Library/.Trash-old/keep.txt", "old");
        // Occupies the name the moved cache.db would take, so the move has to pick another one,
        // "cache 2.db", and leave this file alone.
        home.writeFile(".Trash/cache.db", "already there");
        const auto trashEntry = home.writeFile(".Trash/junk/deep/file", "junk");
        const auto volumeEntry = home.writeFile("Volumes/Disk/.Trashes/1000/film.mov", "film");
        const auto untouched = home.writeFile("Library/Caches/app/other", "other");

        const std::vector<CleanupItem> items{
            makeItem(CleanerModule::systemJunk, {makeTarget(cache, 100), makeTarget(untouched, 7, false)}),
            makeItem(CleanerModule::systemJunk, {makeTarget(notUtf8, 20), makeTarget(oldTrash, 3)}),
            makeItem(CleanerModule::trash,
                     {makeTarget(home / ".Trash/junk", 50), makeTarget(volumeEntry, 9)})};

        const auto report = CleanerService::clean(items);
        QCOMPARE(report.attemptedCount, 5);
        QCOMPARE(report.removedCount, 5);
        QCOMPARE(report.failedCount, 0);
        // 100 + 20 + 3 + 50 + 9; the 7 bytes of the deselected target are left out, though it
        // shares an item with a selected one.
        QCOMPARE(report.freedBytes, 182);
        QVERIFY(!report.memoryBefore && !report.memoryAfter);

        QCOMPARE(contentOf(home / ".Trash/cache.db"), QByteArray("already there"));
        QCOMPARE(contentOf(home / ".Trash/cache 2.db"), QByteArray("cache"));
        QCOMPARE(contentOf(home / ".Trash" / notUtf8.filename()), QByteArray("log"));
        QCOMPARE(contentOf(home / ".Trash/keep.txt"), QByteArray("old"));
        QVERIFY(!existsAsEntry(cache) && !existsAsEntry(notUtf8) && !existsAsEntry(oldTrash));
        // Two levels above the file is .Trash/junk, the selected entry, so the whole folder must
        // be gone and not just the file inside it.
        QVERIFY(!existsAsEntry(trashEntry.parent_path().parent_path()));
        QVERIFY(!existsAsEntry(volumeEntry));
        QCOMPARE(contentOf(untouched), QByteArray("other"));
    }

    // A selected path inside another selected path is not a path of its own: it goes, or stays, with the
    // folder that holds it, so the counts add up to the distinct paths.
    void aNestedPathGoesWithTheFolderHoldingIt_data()
    {
        QTest::addColumn<bool>("trashIsAFile");
        QTest::newRow("moved") << false;
        QTest::newRow("refused") << true;
    }

    void aNestedPathGoesWithTheFolderHoldingIt()
    {
        QFETCH(bool, trashIsAFile);
        TemporaryHome home;
        home.writeFile("Library/Caches/Google/Chrome/Default/Cache/data_0", "cache");
        const auto google = home / "Library/Caches/Google";
        // A regular file where the Trash folder belongs makes the move fail, so the same selection
        // can be checked for the refused case.
        if (trashIsAFile)
            home.writeFile(".Trash", "not a folder");
        // The innermost path comes first and belongs to another item and module, so the overlap
        // has to be resolved across the whole selection before anything is moved, whatever the
        // order.
        const std::vector<CleanupItem> items{
            makeItem(CleanerModule::privacy, {makeTarget(google / "Chrome/Default/Cache", 2000)}),
            makeItem(CleanerModule::systemJunk,
                     {makeTarget(google, 2300), makeTarget(google / "Chrome", 2100)})};

        const auto report = CleanerService::clean(items);
        QCOMPARE(report.attemptedCount, 1);
        QCOMPARE(report.removedCount + report.failedCount, 1);
        QCOMPARE(report.failures.size(), trashIsAFile ? size_t(1) : size_t(0));
        // Only the outermost folder's size counts. Adding up all three targets would give 6400 for
        // bytes that exist once.
        QCOMPARE(report.freedBytes, trashIsAFile ? 0 : 2300);
        QCOMPARE(existsAsEntry(google / "Chrome/Default/Cache/data_0"), trashIsAFile);
        if (!trashIsAFile)
            QCOMPARE(contentOf(home / ".Trash/Google/Chrome/Default/Cache/data_0"), QByteArray("cache"));
    }

    void failuresAreCountedAndOnlyRemovedBytesFreed()
    {
        TemporaryHome home;
        const auto moved = home.writeFile("Downloads/moved.zip", "zip");
        const auto vanished = home / "Downloads/vanished.zip";
        const auto dangling = home.makeSymlink("Downloads/dangling", home / "nowhere");
        const auto realTrash = home.makeFolder("elsewhere");
        const auto behindLink = home.writeFile("elsewhere/inner.txt", "inner");
        // The volume's trash folder is a symlink to an ordinary folder. Deleting inner.txt through
        // it would destroy a file that was never in a trash, so this target must fail.
        home.makeSymlink("Volumes/Disk/.Trashes", realTrash);

        const std::vector<CleanupItem> items{
            makeItem(CleanerModule::trash,
                     {makeTarget(moved, 1000), makeTarget(vanished, 2000), makeTarget(dangling, 3000),
                      makeTarget(home / "Volumes/Disk/.Trashes/inner.txt", 4000)})};

        const auto report = CleanerService::clean(items);
        QCOMPARE(report.attemptedCount, 4);
        QCOMPARE(report.removedCount, 1);
        // Four attempts end as one removal, one failure and two that count as neither: the
        // vanished file and the dangling link. Removed and failed therefore need not add up to
        // attempted.
        QCOMPARE(report.failedCount, 1);
        QCOMPARE(report.freedBytes, 1000);
        QCOMPARE(report.failures.size(), 1u);
        // A failure text starts with the file name, a colon and a space; the reason after it is
        // left unchecked.
        QVERIFY2(report.failures.front().startsWith("inner.txt: "), qPrintable(report.failures.front()));
        QCOMPARE(contentOf(behindLink), QByteArray("inner"));
        QVERIFY(existsAsEntry(dangling));
        // The item belongs to the trash module, yet a file in Downloads is moved to the Trash and
        // not deleted. The location of the path decides, not the module.
        QCOMPARE(contentOf(home / ".Trash/moved.zip"), QByteArray("zip"));
    }

    void keepsTheFirstFiveFailureTextsInOrder()
    {
        TemporaryHome home;
        // Makes each of the seven moves below fail, two more than the report keeps texts for.
        home.writeFile(".Trash", "a file where the Trash folder should be");
        std::vector<FlaggedTarget> targets;
        for (int i = 1; i <= 7; ++i)
            targets.push_back(makeTarget(home.writeFile("Downloads/f" + std::to_string(i), "x"), 10));

        const auto report = CleanerService::clean({makeItem(CleanerModule::largeFiles, targets)});
        QCOMPARE(report.attemptedCount, 7);
        QCOMPARE(report.failedCount, 7);
        QCOMPARE(report.removedCount, 0);
        QCOMPARE(report.freedBytes, 0);
        // The list of texts stops at five while failedCount keeps counting to seven.
        QCOMPARE(report.failures.size(), 5u);
        for (int i = 0; i < 5; ++i)
            QVERIFY(report.failures[i].startsWith(QStringLiteral("f%1: ").arg(i + 1)));
        QVERIFY(fs::exists(home / "Downloads/f7"));
        // The summary must quote the full count, 7, and not the length of the shortened list.
        QVERIFY(report.message().contains(QStringLiteral("7 项失败")));
    }

    // Each row gives the answer of purge, the answer of the administrator prompt if one is
    // expected, and the outcome. Column names and types must match the QFETCH lines in
    // memoryRelease().
    void memoryRelease_data()
    {
        QTest::addColumn<QString>("purgePath");
        QTest::addColumn<int>("purgeStatus"); // -1: the tool cannot be started
        QTest::addColumn<QString>("purgeOutput");
        QTest::addColumn<int>("adminStatus"); // -2: the administrator prompt must not be asked for
        QTest::addColumn<QString>("adminOutput");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");

        QTest::newRow("no tool, no installed helper")
            << "" << 0 << "" << -2 << "" << false
            << "内存释放助手未安装到只有管理员能修改的系统目录，内存优化未执行。";
        QTest::newRow("plain run") << "/usr/sbin/purge" << 0 << "" << -2 << "" << true
                                   << "已请求 macOS 释放预计可释放的文件缓存。";
        QTest::newRow("last fixed path")
            << "/bin/purge" << 0 << "" << -2 << "" << true << "已请求 macOS 释放预计可释放的文件缓存。";
        // With no output to quote, the message falls back to the status code. This failure must
        // not lead to an administrator prompt.
        QTest::newRow("silent failure")
            << "/usr/sbin/purge" << 3 << "" << -2 << "" << false << "内存整理失败，purge 返回状态码 3。";
        // Output is trimmed and its lines are joined with a space, so the message fits on one
        // line.
        QTest::newRow("two lines") << "/usr/sbin/purge" << 2 << "  first line\nsecond line\n"
                                   << -2 << "" << false << "first line second line";
        QTest::newRow("not started") << "/usr/sbin/purge" << -1 << "" << -2 << "" << false << "项目已不存在";
        // The odd capitals check that the refusal is recognised regardless of case. It is this
        // text that leads to the administrator prompt.
        QTest::newRow("admin granted")
            << "/usr/sbin/purge" << 1 << "Operation NOT permitted\n"
            << 0 << "" << true << "已通过管理员授权请求 macOS 释放预计可释放的文件缓存。";
        // Cancelling is told apart by the output, not the status: the last row also has status 1
        // but keeps the tool's own words.
        QTest::newRow("admin cancelled") << "/usr/sbin/purge" << 1 << "purge: operation not permitted" << 1
                                         << "execution error: User canceled. (-128)\n"
                                         << false << "已取消管理员授权，内存优化未执行。";
        QTest::newRow("admin silent failure") << "/usr/sbin/purge" << 1 << "Operation not permitted" << 5
                                              << "" << false << "管理员授权执行失败，返回状态码 5。";
        QTest::newRow("admin says why")
            << "/usr/sbin/purge" << 1 << "Operation not permitted" << 1 << "\nthe tool broke\n"
            << false << "the tool broke";
    }

    void memoryRelease()
    {
        QFETCH(QString, purgePath);
        QFETCH(int, purgeStatus);
        QFETCH(QString, purgeOutput);
        QFETCH(int, adminStatus);
        QFETCH(QString, adminOutput);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);
        TemporaryHome home;
        FakeProcessRunner runner;
        const std::string path = purgePath.toStdString();
        installPurge(home, runner, path);
        // A tool that can't be started has no exit status, so the fake needs a separate kind of
        // answer for it.
        if (!path.empty() && purgeStatus == -1)
            runner.answerNotStarted(path, {});
        else if (!path.empty())
            runner.answer(path, {}, purgeStatus, purgeOutput.toStdString());
        if (adminStatus != -2)
            runner.answer(kOsascript, adminArguments(path), adminStatus, adminOutput.toStdString());

        const auto result = CleanerService::optimizeMemory();
        QCOMPARE(result.succeeded, succeeded);
        QCOMPARE(result.message, message);

        // The plain run comes first, and osascript follows only where the row expects a prompt.
        // With no tool at all, the list stays empty.
        std::vector<FakeProcessRunner::Call> expected;
        if (!path.empty())
            expected.push_back({path, {}, platform::ErrorStream::mergeWithOutput});
        if (adminStatus != -2)
            expected.push_back({kOsascript, adminArguments(path), platform::ErrorStream::mergeWithOutput});
        const auto calls = runner.calls();
        // A failed QCOMPARE returns from the test, so the loop below can't index past the end of
        // expected.
        QCOMPARE(calls.size(), expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls[i].path, expected[i].path);
            QCOMPARE(calls[i].arguments, expected[i].arguments);
            // Error output has to be merged into the normal output, since a refusal is recognised
            // by text that tools usually write to the error stream.
            QVERIFY(calls[i].errors == platform::ErrorStream::mergeWithOutput);
        }
    }

    // Where no purge exists, the helper built with the program flushes the cache, through pkexec when the
    // kernel refuses it to this user.
    void helperRelease_data()
    {
        QTest::addColumn<int>("helperStatus");
        QTest::addColumn<QString>("helperOutput");
        QTest::addColumn<bool>("pkexecPresent");
        QTest::addColumn<int>("pkexecStatus"); // -2: pkexec must not be run
        QTest::addColumn<QString>("pkexecOutput");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");
        // Shared by the rows in which the helper reports a refusal, together with exit status 77.
        const QString refused = QStringLiteral("brimlora-drop-caches: Operation not permitted\n");
        QTest::newRow("allowed") << 0 << "" << true << -2 << "" << true
                                 << "已请求 macOS 释放预计可释放的文件缓存。";
        QTest::newRow("refused, consent given") << 77 << refused << true << 0 << "" << true
                                                << "已通过管理员授权请求 macOS 释放预计可释放的文件缓存。";
        // Status 77 is enough to ask for consent, even when the helper prints nothing.
        QTest::newRow("refused by status alone")
            << 77 << "" << true << 0 << "" << true << "已通过管理员授权请求 macOS 释放预计可释放的文件缓存。";
        // Status 126 from pkexec is reported as a cancelled prompt, while 127 in the next two rows
        // means authorization could not be obtained, whatever the printed reason.
        QTest::newRow("consent dismissed")
            << 77 << refused << true << 126 << "" << false << "已取消管理员授权，内存优化未执行。";
        QTest::newRow("consent refused")
            << 77 << refused << true << 127 << "Error executing command as another user: Not authorized\n"
            << false << "无法获得管理员授权，内存优化未执行。";
        QTest::newRow("no authentication agent")
            << 77 << refused << true << 127
            << "Error executing command as another user: No authentication agent found.\n"
            << false << "无法获得管理员授权，内存优化未执行。";
        QTest::newRow("consent tool fails")
            << 77 << refused << true << 1 << "" << false << "管理员授权执行失败，返回状态码 1。";
        // Without pkexec there is no way to ask for consent, so the refusal ends in the message
        // that no purge tool is available, and only the helper has been run.
        QTest::newRow("no pkexec") << 77 << refused << false << -2 << "" << false
                                   << "当前系统未提供 purge 工具，无法执行内存整理。";
        // Any status other than a refusal must not open a prompt; the helper's own output becomes
        // the message, without the line break.
        QTest::newRow("other failure keeps its words")
            << 1 << "brimlora-drop-caches: Read-only file system\n"
            << true << -2 << "" << false << "brimlora-drop-caches: Read-only file system";
    }
    void helperRelease()
    {
        QFETCH(int, helperStatus);
        QFETCH(QString, helperOutput);
        QFETCH(bool, pkexecPresent);
        QFETCH(int, pkexecStatus);
        QFETCH(QString, pkexecOutput);
        QFETCH(bool, succeeded);
        QFETCH(QString, message);
        TemporaryHome home;
        FakeProcessRunner runner;
        const std::string helper = "/opt/brimlora/libexec/brimlora-drop-caches";
        const std::string pkexec = "/usr/bin/pkexec";
        home.services().runProcess = runner.function();
        // Only pkexec can look executable here, so the fixed purge paths are ruled out and the
        // helper is the one left. The helper is still expected to be found although this check
        // says no for it.
        home.services().isExecutable = [&](const fs::path& p) { return pkexecPresent && p == pkexec; };
        home.services().memoryReleaseHelper = [&] { return std::optional<fs::path>(helper); };
        runner.answer(helper, {}, helperStatus, helperOutput.toStdString());
        if (pkexecStatus != -2)
            runner.answer(pkexec, {helper}, pkexecStatus, pkexecOutput.toStdString());

        QCOMPARE(CleanerService::purgeExecutablePath(), std::optional<std::string>(helper));
        const auto result = CleanerService::optimizeMemory();
        QCOMPARE(result.succeeded, succeeded);
        QCOMPARE(result.message, message);

        // The helper runs first without arguments; pkexec then gets the helper's path as its
        // single argument, so the same program is repeated with higher rights.
        std::vector<std::pair<std::string, std::vector<std::string>>> expected{{helper, {}}};
        if (pkexecStatus != -2)
            expected.push_back({pkexec, {helper}});
        const auto calls = runner.calls();
        QCOMPARE(calls.size(), expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls[i].path, expected[i].first);
            QCOMPARE(calls[i].arguments, expected[i].second);
        }
    }

    // Both tools are on offer, and the fixed purge path has to win over the helper.
    void purgeIsPreferredToTheHelper()
    {
        TemporaryHome home;
        home.services().isExecutable = [](const fs::path& p) { return p == kPurge; };
        home.services().memoryReleaseHelper = [] {
            return std::optional<fs::path>("/x/brimlora-drop-caches");
        };
        QCOMPARE(CleanerService::purgeExecutablePath(), std::optional<std::string>(kPurge));
    }

    void messagesFollowTheLanguage()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        installPurge(home, runner, kPurge);
        // The status must appear in the message, so 4 here has to come back as "status code 4" in
        // the English text.
        runner.answer(kPurge, {}, 4, "");
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanerService::optimizeMemory().message,
                 QStringLiteral("Memory cleanup failed, purge returned status code 4."));
    }

    void memoryItemRunsOnceAndCountsItsEstimateOnlyOnSuccess_data()
    {
        QTest::addColumn<int>("purgeStatus");
        QTest::newRow("released") << 0;
        QTest::newRow("failed") << 9;
    }

    // Two selected memory items are cleaned together with one file. The tool may run only once for
    // both, and the outcome must be counted once.
    void memoryItemRunsOnceAndCountsItsEstimateOnlyOnSuccess()
    {
        QFETCH(int, purgeStatus);
        TemporaryHome home;
        FakeProcessRunner runner;
        installPurge(home, runner, kPurge);
        runner.answer(kPurge, {}, purgeStatus, "");
        const auto file = home.writeFile("Library/Caches/x", "x");
        auto deselectedPlaceholder = memoryItem(5000);
        // The item stays selected while its only target is not, so it still asks for a memory
        // release but contributes an estimate of 0 bytes.
        deselectedPlaceholder.targets.setSelected(0, false);

        const auto report =
            CleanerService::clean({makeItem(CleanerModule::systemJunk, {makeTarget(file, 10)}),
                                   deselectedPlaceholder, memoryItem(7000)});

        // Counting by path ignores other tools, so the check is about purge alone.
        int purgeRuns = 0;
        for (const auto& call : runner.calls())
            purgeRuns += call.path == kPurge ? 1 : 0;
        QCOMPARE(purgeRuns, 1);
        QCOMPARE(report.attemptedCount, 2); // the file and the second item's placeholder
        // Memory readings are expected before and after the run even when the tool fails, in
        // contrast to a cleanup without memory items, where both stay empty.
        QVERIFY(report.memoryBefore.has_value());
        QVERIFY(report.memoryAfter.has_value());
        // The placeholder must survive; it is never handed to the file removal.
        QVERIFY(fs::exists("/dev/null"));
        if (purgeStatus == 0) {
            QCOMPARE(report.removedCount, 2);
            QCOMPARE(report.failedCount, 0);
            QCOMPARE(report.freedBytes, 10); // the first memory item's selected estimate is 0
        } else {
            QCOMPARE(report.removedCount, 1);
            QCOMPARE(report.failedCount, 1);
            // Only the file's 10 bytes are freed; the 7000 of the second memory item must not
            // appear when the release failed.
            QCOMPARE(report.freedBytes, 10);
            QCOMPARE(report.failures,
                     std::vector<QString>{QStringLiteral("内存整理失败，purge 返回状态码 9。")});
        }
    }

    // The counterpart with a single memory item whose placeholder is selected: on success its full
    // estimate of 7000 is reported as freed.
    void releasedMemoryEstimateIsFreed()
    {
        TemporaryHome home;
        FakeProcessRunner runner;
        installPurge(home, runner, kPurge);
        runner.answer(kPurge, {}, 0, "");
        const auto report = CleanerService::clean({memoryItem(7000)});
        QCOMPARE(report.attemptedCount, 1);
        QCOMPARE(report.removedCount, 1);
        QCOMPARE(report.freedBytes, 7000);
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(CleanerTest)
#include "CleanerTest.moc"
