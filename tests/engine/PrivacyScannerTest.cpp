/*
 * Checks how privacyItems() turns browser files in a temporary home into cleanup items, and how a
 * running browser changes them. A fake process runner stands in for /bin/ps, so a test decides
 * which browsers seem to run by answering that one command, or by leaving it unanswered. The tests
 * write files at the paths of the browser table, scan, and compare titles, targets, risk and
 * texts. Both the runner and the home must be in place before the scan, since the scan reads them
 * through home.services().
 */
#include "engine/BrowserPrivacyDefinition.h"
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryHome.h"

#include <QtTest>

namespace {

const std::string ps = "/bin/ps";
const std::vector<std::string> psArguments = {"-axo", "pid=,rss=,comm="};

// Returns a pointer into the given vector, so it is good only while that vector lives unchanged.
// It is null when no title matches, which is why callers verify it before use. Titles are
// translated, so the one searched for must be in the current language.
const CleanupItem* findItem(const std::vector<CleanupItem>& items, const QString& title)
{
    for (const auto& item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

QStringList targetNames(const CleanupItem& item)
{
    QStringList names;
    for (const auto& target : item.targets)
        names << target.name;
    return names;
}

} // namespace

class PrivacyScannerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, so the English set in
    // englishTexts() can't reach another test.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void homeWithoutBrowserDataGivesNothing()
    {
        TemporaryHome home;
        FakeProcessRunner fake;
        home.services().runProcess = fake.function();
        QVERIFY(CleanerService::privacyItems().empty());
    }

    void tableHasThreeBrowsersWithFiveCategories()
    {
        TemporaryHome home;
        const auto browsers = CleanerService::browserPrivacyDefinitions();
        QCOMPARE(browsers.size(), size_t(3));
        QCOMPARE(browsers[0].name, QStringLiteral("Safari"));
        QCOMPARE(browsers[1].processNames, QStringList{QStringLiteral("Google Chrome")});
        QCOMPARE(browsers[2].processNames, QStringList{QStringLiteral("Microsoft Edge")});
        for (const auto& browser : browsers)
            QCOMPARE(browser.categories.size(), size_t(5));
        // Only the cache category of the Chromium template lies under the cache folder.
        const auto& chrome = browsers[1];
        QCOMPARE(chrome.categories[3].urls.front(), home / "Library/Caches/Google/Chrome/Default/Cache");
        QCOMPARE(chrome.categories[4].urls.back(),
                 home / "Library/Application Support/Google/Chrome/Default/IndexedDB");
    }

    void partialCategoryKeepsPresentPathsInOrder()
    {
        TemporaryHome home;
        FakeProcessRunner fake;
        home.services().runProcess = fake.function();
        // The log is written before the database, but the database is expected first: the order of
        // targets comes from the browser table and not from the order of creation. Files of the
        // category that don't exist give no target and no error.
        home.writeFile("Library/Safari/History.db-wal", "wal");
        home.writeFile("Library/Safari/History.db", "db");

        const auto items = CleanerService::privacyItems();
        QCOMPARE(items.size(), size_t(1));
        const auto& item = items.front();
        QCOMPARE(item.title, QStringLiteral("Safari 历史记录"));
        QCOMPARE(item.module, CleanerModule::privacy);
        QCOMPARE(targetNames(item), (QStringList{"History.db", "History.db-wal"}));
        QCOMPARE(item.files, int64_t(2));
        // The size is the space taken on disk, summed over both files, not the length of their few
        // bytes of content.
        QCOMPARE(item.bytes, allocatedBytes(home / "Library/Safari/History.db") +
                                 allocatedBytes(home / "Library/Safari/History.db-wal"));
        QCOMPARE(item.risk, CleanupRisk::high);
        QVERIFY(item.isCleanable);
        QVERIFY(!item.isSelected);
        QCOMPARE(item.symbol, QStringLiteral("safari"));
        QCOMPARE(item.tint, Tint::pink);
        QCOMPARE(item.description, QStringLiteral("历史数据库和临时日志，默认不勾选"));
        QVERIFY(!item.targets.isSelected(0));
    }

    void itemsComeInBrowserAndCategoryOrder()
    {
        TemporaryHome home;
        FakeProcessRunner fake;
        home.services().runProcess = fake.function();
        // The files are written in the exact reverse of the expected order, so neither creation
        // order nor chance can make the check pass. Categories without files leave no gap or empty
        // item between the titles.
        home.writeFile("Library/Application Support/Microsoft Edge/Default/History");
        home.writeFile("Library/Caches/Google/Chrome/Default/GPUCache/data_0");
        home.writeFile("Library/Application Support/Google/Chrome/Default/DownloadMetadata");
        home.writeFile("Library/Cookies/Cookies.binarycookies");

        QStringList titles;
        for (const auto& item : CleanerService::privacyItems())
            titles << item.title;
        QCOMPARE(titles, (QStringList{"Safari Cookie", "Chrome 下载记录", "Chrome 缓存", "Edge 历史记录"}));
    }

    void runningBrowser_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("chromeRunning");
        // With started false no answer is registered for ps at all. Browsers then count as not
        // running, and the items stay cleanable.
        QTest::newRow("no process list") << false << QByteArray() << false;
        QTest::newRow("other processes") << true << QByteArray("/sbin/launchd\nFinder\n") << false;
        QTest::newRow("full path") << true
                                   << QByteArray(
                                          "/sbin/launchd\n/Applications/Google Chrome.app/Contents/MacOS/"
                                          "Google Chrome\n")
                                   << true;
        QTest::newRow("bare name") << true << QByteArray("Google Chrome") << true;
        // The last path component is "Google Chrome Helper", which must equal "Google Chrome" as a
        // whole to count. A helper process alone therefore doesn't block the cleaning.
        QTest::newRow("name that only begins with it")
            << true << QByteArray("/Applications/Google Chrome.app/Contents/MacOS/Google Chrome Helper\n")
            << false;
        QTest::newRow("other letter case") << true << QByteArray("google chrome\n") << false;
        // The first line names Chrome correctly, but the bytes after it aren't valid UTF-8, and
        // the whole listing is then treated as naming nobody.
        QTest::newRow("not UTF-8") << true << QByteArray("Google Chrome\n\xff\xfe\n") << false;
    }

    void runningBrowser()
    {
        QFETCH(bool, started);
        QFETCH(QByteArray, output);
        QFETCH(bool, chromeRunning);
        TemporaryHome home;
        FakeProcessRunner fake;
        if (started)
            fake.answer(ps, psArguments, 0, processListingOf(output.toStdString()));
        home.services().runProcess = fake.function();
        // One file for each of four categories gives four items: one for Safari, two for Chrome
        // and one for Edge. Both Chrome items must change together when Chrome runs, while Safari
        // and Edge stay as they are.
        home.writeFile("Library/Safari/Downloads.plist");
        home.writeFile("Library/Application Support/Google/Chrome/Default/History");
        home.writeFile("Library/Application Support/Google/Chrome/Default/Network/Cookies");
        home.writeFile("Library/Application Support/Microsoft Edge/Default/Local Storage/leveldb/000003.log");

        const auto items = CleanerService::privacyItems();
        QCOMPARE(items.size(), size_t(4));
        for (const auto& item : items) {
            const bool isChrome = item.title.startsWith(QLatin1String("Chrome "));
            const bool running = isChrome && chromeRunning;
            QCOMPARE(item.isCleanable, !running);
            QVERIFY(!item.isSelected);
            if (running) {
                QCOMPARE(item.risk, CleanupRisk::previewOnly);
                QVERIFY2(item.description.startsWith(QStringLiteral("Chrome 正在运行，退出浏览器后可清理 ")),
                         qPrintable(item.description));
            } else {
                QVERIFY(item.risk != CleanupRisk::previewOnly);
                // A browser that isn't running keeps the ending that says the item is unchecked by
                // default. For a running one the text about quitting the browser takes its place.
                QVERIFY2(item.description.endsWith(QStringLiteral("，默认不勾选")),
                         qPrintable(item.description));
            }
        }
        const auto* cookies = findItem(items, QStringLiteral("Chrome Cookie"));
        QVERIFY(cookies);
        if (chromeRunning)
            QCOMPARE(cookies->description,
                     QStringLiteral("Chrome 正在运行，退出浏览器后可清理 登录会话和站点 Cookie"));

        // One listing serves all three browsers. A call per browser or per category would raise
        // this count above 1.
        const auto calls = fake.calls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls.front().path, ps);
        QCOMPARE(calls.front().arguments, psArguments);
        QCOMPARE(calls.front().errors, platform::ErrorStream::discard);
    }

    void processNames_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("expected");
        // Each line is cut down to its last path component, so "/usr/bin/a" gives "a" and "/x/y/c
        // d" gives "c d". The empty line gives no name.
        QTest::newRow("paths and names")
            << QByteArray("/usr/bin/a\nb\n\n/x/y/c d\n") << QStringList{"a", "b", "c d"};
        QTest::newRow("no final line feed") << QByteArray("/usr/bin/a") << QStringList{"a"};
        QTest::newRow("spaces kept") << QByteArray(" a \n") << QStringList{" a "};
        // A slash at the end is ignored when the last component is taken, so "/opt/tool/" gives
        // "tool". A line that is only "/" stays "/" instead of becoming an empty name.
        QTest::newRow("trailing slash") << QByteArray("/opt/tool/\n/\n") << QStringList{"tool", "/"};
        QTest::newRow("non-Latin names")
            << QByteArray("/Applications/微信.app/Contents/MacOS/微信\n") << QStringList{"微信"};
    }

    void processNames()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, expected);
        TemporaryHome home;
        FakeProcessRunner fake;
        // This answer passes 1 where the other tests pass 0, and the names are still expected from
        // its output.
        fake.answer(ps, psArguments, 1, processListingOf(output.toStdString()));
        home.services().runProcess = fake.function();
        // The result is a set, so neither the order of the lines nor a process listed twice makes
        // a difference.
        QCOMPARE(CleanerService::runningProcessNames(), QSet<QString>(expected.begin(), expected.end()));
    }

    void englishTexts()
    {
        TemporaryHome home;
        FakeProcessRunner fake;
        home.services().runProcess = fake.function();
        home.writeFile("Library/Safari/History.db");
        L::setCurrent(AppLanguage::english);
        const auto items = CleanerService::privacyItems();
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items.front().title, QStringLiteral("Safari History"));
        QCOMPARE(items.front().description,
                 QStringLiteral("History database and temporary logs, unchecked by default"));

        // The answer is added after the runner's function was handed over, and the second scan
        // still sees it. The process list is thus read again for each scan and not remembered from
        // the first.
        fake.answer(ps, psArguments, 0, processListingOf("Safari\n"));
        const auto running = CleanerService::privacyItems();
        QCOMPARE(running.front().description,
                 QStringLiteral(
                     "Safari is running. Quit the browser to clean History database and temporary logs"));
    }

    void chromiumCacheHoldsTheInnerFolder()
    {
        TemporaryHome home;
        FakeProcessRunner fake;
        home.services().runProcess = fake.function();
        // The file lies two levels below the category's path, in Cache/Cache_Data. The target must
        // still be the Cache folder as a whole, with the nested file counted in its size.
        const auto inner = home.writeFile("Library/Caches/Google/Chrome/Default/Cache/Cache_Data/f_000001",
                                          QByteArray(10000, 'c'));
        const auto items = CleanerService::privacyItems();
        const auto* cache = findItem(items, QStringLiteral("Chrome 缓存"));
        QVERIFY(cache);
        QCOMPARE(cache->targets.front().url, home / "Library/Caches/Google/Chrome/Default/Cache");
        // Only a lower bound is checked, which leaves room for space taken by the folders
        // themselves.
        QVERIFY(cache->bytes >= allocatedBytes(inner));
    }
};

QTEST_GUILESS_MAIN(PrivacyScannerTest)
#include "PrivacyScannerTest.moc"
