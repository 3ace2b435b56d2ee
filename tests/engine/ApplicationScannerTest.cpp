/*
 * Runs the application scan against bundles and leftovers written to a temporary home and compares
 * the items it returns. Process listings come from a fake runner, so what counts as running is
 * decided by each test. The tests go from the whole scan, with its threshold, order, limit and
 * item fields, down to the two steps beneath it: reading a bundle's metadata and matching
 * leftovers to it. Sizes are measured on the written files and not assumed, because disk usage
 * depends on the file system.
 */
#include "engine/ApplicationScan.h"
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "platform/Cancellation.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string ps = "/bin/ps";
// The fake's answer is registered for this program with exactly these arguments, so they have to
// match the command the scan runs.
const std::vector<std::string> psArguments = {"-axo", "pid=,rss=,comm="};

// Keys and values go into the XML unescaped, so they must not contain characters such as & or <.
QByteArray infoPlist(const QMap<QString, QString>& keys)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\"><dict>";
    for (auto it = keys.begin(); it != keys.end(); ++it)
        xml += "<key>" + it.key().toUtf8() + "</key><string>" + it.value().toUtf8() + "</string>";
    return xml + "</dict></plist>\n";
}

// No running processes unless a test answers /bin/ps.
struct Fixture
{
    TemporaryHome home;
    FakeProcessRunner processes;
    // Initialised from the home folder, so it has to stay declared after it.
    const fs::path systemApplications = home.sharedApplications();

    // Puts the fake in place before any test body runs, so a scan does not list the machine's real
    // processes.
    Fixture() { home.services().runProcess = processes.function(); }

    // An application bundle with a payload of the given length; relative to the home folder or absolute.
    fs::path app(const fs::path& relative, int payload, const QMap<QString, QString>& keys = {}) const
    {
        // Without keys no Info.plist is written at all, which is how the tests get a bundle
        // without metadata.
        if (!keys.isEmpty())
            home.writeFile(relative / "Contents/Info.plist", infoPlist(keys));
        home.writeFile(relative / "Contents/MacOS/binary", QByteArray(payload, 'b'));
        return home / relative;
    }
    fs::path systemApp(const std::string& name, int payload, const QMap<QString, QString>& keys = {}) const
    {
        return app(systemApplications / name, payload, keys);
    }
};

// Keeps the order of the items, so comparing the result checks the ranking as well as the
// selection.
QStringList titles(const std::vector<CleanupItem>& items)
{
    QStringList result;
    for (const auto& item : items)
        result << item.title;
    return result;
}

} // namespace

// Each test owns its temporary home as a local, so no files pass from one case to the next. The
// current language is the state they do share.
class ApplicationScannerTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. The expected descriptions are Chinese, and one test leaves the
    // language set to English.
    void init() { L::setCurrent(AppLanguage::chinese); }

    void sizeThresholdIsExclusive()
    {
        Fixture f;
        const auto bundle = f.systemApp("Editor.app", 20000);
        // Read back from the bundle, as the space used on disk may differ from the 20000 bytes
        // written.
        const int64_t size = CleanerService::stats(bundle).bytes;
        QVERIFY(size > 0);
        // A bundle of exactly the threshold is left out, and one byte less lets it in.
        QVERIFY(CleanerService::applicationItems(size).empty());
        QCOMPARE(CleanerService::applicationItems(size - 1).size(), size_t(1));
    }

    void leftoversDoNotCountTowardsTheThreshold()
    {
        Fixture f;
        const auto bundle =
            f.app("Applications/Editor.app", 100, {{"CFBundleIdentifier", "com.example.editor"}});
        // Far larger than the bundle's own 100 byte payload. If leftovers counted, the total would
        // pass the threshold and the bundle would be listed.
        f.home.writeFile("Library/Caches/com.example.editor/blob", QByteArray(200000, 'x'));
        QVERIFY(CleanerService::applicationItems(CleanerService::stats(bundle).bytes).empty());
    }

    void candidatesAreDirectAppEntries()
    {
        Fixture f;
        f.systemApp("Listed.app", 100);
        f.systemApp("UPPER.APP", 100);
        f.systemApp("Utilities/Nested.app", 100);
        f.systemApp(".Hidden.app", 100);
        f.home.writeFile(f.systemApplications / "readme.txt", "r");
        f.app("Applications/Mine.app", 100);
        // Five of the seven entries could be mistaken for candidates or are near misses, yet just
        // two qualify: the nested bundle, the hidden one, the one with a capital extension and the
        // plain file are all dropped. The shared folder's entry comes first since both bundles
        // have the same payload.
        QCOMPARE(titles(CleanerService::applicationItems(0)), (QStringList{"Listed", "Mine"}));
    }

    void orderAndLimit()
    {
        Fixture f;
        // Equal totals keep the listing order, the system folder first.
        f.systemApp("Same.app", 4096);
        f.app("Applications/Same.app", 4096);
        // Payloads run from 8192 bytes for App1 to 49152 for App11, all above the 4096 of the two
        // bundles named Same. That makes thirteen candidates, one more than the list holds.
        for (int i = 1; i <= 11; ++i)
            f.app("Applications/App" + std::to_string(i) + ".app", 4096 * (i + 1));
        const auto items = CleanerService::applicationItems(0);
        QCOMPARE(items.size(), size_t(12));
        QCOMPARE(items.front().title, QStringLiteral("App11"));
        QCOMPARE(items[10].title, QStringLiteral("App1"));
        QCOMPARE(items[11].title, QStringLiteral("Same"));
        // The limit falls between two equal bundles. The one from the system folder is listed
        // first and keeps the last place, while its twin in the home folder is cut.
        QCOMPARE(items[11].appInfo->appPath,
                 QString::fromStdString(f.systemApplications.native() + "/Same.app"));
        for (size_t i = 1; i < items.size(); ++i)
            QVERIFY(items[i - 1].bytes >= items[i].bytes);
    }

    void itemFields()
    {
        Fixture f;
        // The identifier has capitals and the leftovers below do not, so the scan must ignore case
        // when matching and still report the identifier as written.
        const auto bundle =
            f.app("Applications/Editor.app", 30000,
                  {{"CFBundleIdentifier", "com.Example.Editor"}, {"CFBundleName", "Editor Pro"}});
        const auto support =
            f.home.writeFile("Library/Application Support/com.example.editor/db", QByteArray(9000, 'd'));
        const auto prefs = f.home.writeFile("Library/Preferences/com.example.editor.plist", "p");

        const auto items = CleanerService::applicationItems(0);
        QCOMPARE(items.size(), size_t(1));
        const auto& item = items.front();
        QCOMPARE(item.module, CleanerModule::appUninstaller);
        QCOMPARE(item.title, QStringLiteral("Editor Pro"));
        // The two leftovers are the support folder and the preferences file.
        QCOMPARE(item.description, QStringLiteral("发现 2 个关联残留，bundle id：com.Example.Editor"));
        QCOMPARE(item.symbol, QStringLiteral("app.dashed"));
        QCOMPARE(item.tint, Tint::orange);
        QCOMPARE(item.risk, CleanupRisk::high);
        QVERIFY(item.isCleanable);
        QVERIFY(!item.isSelected);
        const auto appStats = CleanerService::stats(bundle);
        // Leftovers are counted by allocated space, so the one-byte preferences file may add a
        // whole block.
        const int64_t residualBytes = allocatedBytes(support) + allocatedBytes(prefs);
        QCOMPARE(item.bytes, appStats.bytes + residualBytes);
        // Each leftover holds one file, which adds two to the bundle's own count.
        QCOMPARE(item.files, appStats.files + 2);
        QVERIFY(item.appInfo);
        QCOMPARE(item.appInfo->bundleIdentifier,
                 std::optional<QString>(QStringLiteral("com.Example.Editor")));
        QCOMPARE(item.appInfo->appPath, QStringLiteral("~/Applications/Editor.app"));
        QCOMPARE(item.appInfo->appBytes, appStats.bytes);
        QCOMPARE(item.appInfo->residualBytes, residualBytes);
        QCOMPARE(item.appInfo->residualCount, int64_t(2));
        QVERIFY(!item.appInfo->isRunning);
        QCOMPARE(item.targets.size(), size_t(3));
        QCOMPARE(item.targets[0].url, bundle);
        QCOMPARE(item.targets[0].bytes, appStats.bytes);
        // The bundle must come first, but the order of the leftovers is not prescribed, so they
        // are compared as a set. For the support data the target is the folder and not the file
        // inside it.
        std::set<fs::path> leftovers{item.targets[1].url.path(), item.targets[2].url.path()};
        QCOMPARE(leftovers, (std::set<fs::path>{support.parent_path(), prefs}));
        QCOMPARE(item.targets.flags(), std::vector<bool>(3, false));

        // The description is made during the scan in the language then current, so a new scan is
        // needed to see the other text.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanerService::applicationItems(0).front().description,
                 QStringLiteral("Found 2 related leftovers, bundle id: com.Example.Editor"));
    }

    void noLeftoversNoIdentifier()
    {
        Fixture f;
        f.app("Applications/Tiny.app", 100);
        const auto items = CleanerService::applicationItems(0);
        QCOMPARE(items.size(), size_t(1));
        // The bundle was written without an Info.plist, so there is no identifier to show, and the
        // text for no leftovers is used.
        QCOMPARE(items.front().description, QStringLiteral("未发现明显残留"));
        QVERIFY(!items.front().appInfo->bundleIdentifier);
    }

    void runningApplication_data()
    {
        QTest::addColumn<QByteArray>("processes");
        QTest::addColumn<bool>("running");
        QTest::newRow("none") << QByteArray() << false;
        // This path does not lie in the test's bundle, which is in the temporary home. It matches
        // by its last part, "Editor", which is the bundle's file name without the extension.
        QTest::newRow("bundle file name")
            << QByteArray("/Applications/Editor.app/Contents/MacOS/Editor\n") << true;
        QTest::newRow("display name") << QByteArray("Editor Pro\n") << true;
        // Names are compared whole and, as the next row shows, with their letter case.
        QTest::newRow("name that only begins with it") << QByteArray("Editor Helper\n") << false;
        QTest::newRow("other letter case") << QByteArray("editor\n") << false;
        // An executable named differently from the bundle; "<bundle>" stands for the bundle's path.
        QTest::newRow("executable inside the bundle")
            << QByteArray("<bundle>/Contents/MacOS/EditorMain\n") << true;
        QTest::newRow("executable in a subfolder of MacOS")
            << QByteArray("/sbin/launchd\n<bundle>/Contents/MacOS/bin/worker\n") << true;
        // Only executables below the bundle's own Contents/MacOS count. The helper lies in a
        // nested bundle, and its name, Sync, matches neither the file name nor the display name.
        QTest::newRow("helper elsewhere in the bundle")
            << QByteArray("<bundle>/Contents/Frameworks/Sync.app/Contents/MacOS/Sync\n") << false;
        // Gives a path in "Editor.app2". A bare text prefix test would accept it, so the match has
        // to end at a folder boundary.
        QTest::newRow("bundle whose name only begins with it")
            << QByteArray("<bundle>2/Contents/MacOS/EditorMain\n") << false;
        // A relative path cannot be placed in any bundle, and its last part, EditorMain, is not
        // the application's name.
        QTest::newRow("relative command") << QByteArray("Contents/MacOS/EditorMain\n") << false;
    }

    void runningApplication()
    {
        QFETCH(QByteArray, processes);
        QFETCH(bool, running);
        Fixture f;
        const auto bundle = f.home / "Applications/Editor.app";
        // The temporary home gets its path at run time, so the placeholder in the data can be
        // filled in only here.
        processes.replace("<bundle>", QByteArray::fromStdString(bundle.native()));
        f.processes.answer(ps, psArguments, 0, processListingOf(processes.toStdString()));
        f.app("Applications/Editor.app", 100, {{"CFBundleDisplayName", "Editor Pro"}});
        const auto items = CleanerService::applicationItems(0);
        QCOMPARE(items.size(), size_t(1));
        const auto& item = items.front();
        // A running application stays in the list but cannot be cleaned, and its description ends
        // with a request to quit it first.
        QCOMPARE(item.isCleanable, !running);
        QCOMPARE(item.appInfo->isRunning, running);
        QVERIFY(!item.isSelected);
        QCOMPARE(item.description.endsWith(QStringLiteral("，应用正在运行，请先退出")), running);
    }

    void bothFoldersMissing()
    {
        Fixture f;
        // No bundle is written, so neither folder has anything to list. The scan must return an
        // empty list and not fail, with an explicit threshold and with the default one.
        QVERIFY(CleanerService::applicationItems(0).empty());
        QVERIFY(CleanerService::applicationItems().empty());
    }

    void metadata_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QByteArray>("plist"); // empty: no Info.plist
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identifier"); // empty: none
        QTest::newRow("display name first") << "A.app"
                                            << infoPlist({{"CFBundleDisplayName", "Shown"},
                                                          {"CFBundleName", "Short"},
                                                          {"CFBundleIdentifier", "com.a"}})
                                            << "Shown"
                                            << "com.a";
        QTest::newRow("bundle name next") << "A.app" << infoPlist({{"CFBundleName", "Short"}}) << "Short"
                                          << "";
        // Only the last extension is removed, so the dot inside "My.Tool" stays.
        QTest::newRow("file name, identifier kept")
            << "My.Tool.app" << infoPlist({{"CFBundleIdentifier", "com.tool"}}) << "My.Tool"
            << "com.tool";
        // A key that is present wins even when its text is empty; the bundle name is used just
        // when the display name is absent or, as a later row shows, not text.
        QTest::newRow("empty display name is taken as written")
            << "A.app" << infoPlist({{"CFBundleDisplayName", ""}, {"CFBundleName", "Short"}}) << ""
            << "";
        QTest::newRow("no information") << "Plain.app" << QByteArray() << "Plain"
                                        << "";
        // A file that cannot be parsed is treated like a missing one, and the name falls back to
        // that of the bundle.
        QTest::newRow("malformed information") << "Broken.app" << QByteArray("<plist><dict><key>") << "Broken"
                                               << "";
        QTest::newRow("name that is not text")
            << "Odd.app"
            << QByteArray("<plist version=\"1.0\"><dict><key>CFBundleDisplayName</key><integer>7</integer>"
                          "<key>CFBundleName</key><string>Named</string></dict></plist>")
            << "Named"
            << "";
    }

    void metadata()
    {
        QFETCH(QString, bundle);
        QFETCH(QByteArray, plist);
        QFETCH(QString, name);
        QFETCH(QString, identifier);
        TemporaryHome home;
        // The bundle lies directly in the home folder, as the metadata is read from the path given
        // and no applications folder is involved.
        const auto url = home.makeFolder(bundle.toStdString());
        if (!plist.isEmpty())
            home.writeFile(fs::path(bundle.toStdString()) / "Contents/Info.plist", plist);
        const auto metadata = CleanerService::appMetadata(url);
        QCOMPARE(metadata.appURL, url);
        QCOMPARE(metadata.displayName, name);
        // A missing identifier must come back as no value and not as an empty string.
        QCOMPARE(metadata.bundleIdentifier,
                 identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier));
    }

    void leftoverMatching_data()
    {
        QTest::addColumn<QString>("identifier"); // empty: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries"); // below ~/Library
        QTest::addColumn<QStringList>("expected");

        // Two near misses are mixed in. "Caches/Editor" matches the name but not the identifier,
        // and a usable identifier leaves the name out of play. The entry with a leading dot is not
        // reported although it contains the identifier.
        const QStringList editorEntries{"Application Support/COM.EXAMPLE.EDITOR",
                                        "Preferences/com.example.editor.plist",
                                        "Caches/com.example.editor.helper",
                                        "Caches/Editor",
                                        "Logs/.com.example.editor",
                                        "Containers/com.example.other"};
        QTest::newRow("identifier in any case, with extension")
            << "com.Example.Editor"
            << "Editor" << editorEntries
            << QStringList{"Application Support/COM.EXAMPLE.EDITOR", "Preferences/com.example.editor.plist",
                           "Caches/com.example.editor.helper"};
        // The name is reduced to a key without case, spaces or punctuation. "Editor Pro!" and
        // "Editor-Pro Helper" become comparable that way, while "Editor" alone is too little and
        // "pro.editor" has the words in the wrong order.
        QTest::newRow("name key without identifier")
            << ""
            << "Editor Pro!"
            << QStringList{"Caches/Editor-Pro Helper", "Logs/EditorPro.log", "Caches/Editor",
                           "Preferences/pro.editor"}
            << QStringList{"Caches/Editor-Pro Helper", "Logs/EditorPro.log"};
        // The last extension is dropped before comparing by name: "notes.plist" leaves "notes",
        // which matches, but "my.notes" leaves "my", which does not.
        QTest::newRow("name key drops the extension")
            << ""
            << "Notes" << QStringList{"Preferences/my.notes", "Preferences/notes.plist"}
            << QStringList{"Preferences/notes.plist"};
        // A key of three characters would hit too many unrelated entries, so even the exact name
        // "Foo" is not reported.
        QTest::newRow("short name key matches nothing")
            << ""
            << "Foo" << QStringList{"Caches/Foo", "Caches/foobar"} << QStringList{};
        // An identifier this short is ignored, or "ab" would also claim "lab". The name then
        // decides, as if there were no identifier.
        QTest::newRow("short identifier uses the name key")
            << "ab"
            << "Gadget" << QStringList{"Caches/ab.cache", "Logs/lab", "Caches/Gadget Data"}
            << QStringList{"Caches/Gadget Data"};
        // With both too short there is nothing left to match by, and the result is empty even for
        // exact names.
        QTest::newRow("short identifier and short name")
            << "xyz"
            << "Go" << QStringList{"Caches/xyz", "Caches/Go"} << QStringList{};
        // Case is ignored outside ASCII too, but accents still count, so the plain "cafe unicode"
        // is a different name.
        QTest::newRow("unicode case")
            << ""
            << "Café Ünïcode" << QStringList{"Application Support/CAFÉ-ÜNÏCODE", "Caches/cafe unicode"}
            << QStringList{"Application Support/CAFÉ-ÜNÏCODE"};
        // The same name composed (NFC, "é" as one code point) and decomposed (NFD, "e" and U+0301).
        const QString composed = QString::fromUtf8("Caf\xc3\xa9 Studio");
        const QString decomposed = QString::fromUtf8("Cafe\xcc\x81 Studio");
        QTest::newRow("composed name, decomposed file")
            << "" << composed << QStringList{"Logs/" + decomposed + ".log"}
            << QStringList{"Logs/" + decomposed + ".log"};
        // Both sides have to be brought to one form before comparing. Doing so must not strip the
        // accent, which the unaccented "Cafe Studio" checks.
        QTest::newRow("decomposed name, composed file")
            << "" << decomposed << QStringList{"Caches/" + composed, "Caches/Cafe Studio"}
            << QStringList{"Caches/" + composed};
        QTest::newRow("identifier and file in different forms")
            << QString::fromUtf8("org.caf\xc3\xa9.studio") << composed
            << QStringList{QString::fromUtf8("Preferences/org.cafe\xcc\x81.studio.plist")}
            << QStringList{QString::fromUtf8("Preferences/org.cafe\xcc\x81.studio.plist")};
        // Four characters are just enough for a name key. Length is counted in characters and not
        // bytes, or the two-character name in the next row would pass as well.
        QTest::newRow("four Chinese characters")
            << ""
            << "微信助手" << QStringList{"Caches/微信助手 Data"} << QStringList{"Caches/微信助手 Data"};
        QTest::newRow("two Chinese characters") << ""
                                                << "微信" << QStringList{"Caches/微信"} << QStringList{};
        // Four code points but three user-perceived characters.
        QTest::newRow("combining mark counts once") << ""
                                                    << QString::fromUtf8("Ca\xcc\x81"
                                                                         "f")
                                                    << QStringList{QString::fromUtf8("Caches/Ca\xcc\x81"
                                                                                     "fe")}
                                                    << QStringList{};
        // Eleven entries are written and ten expected: the Cookies folder is not searched. The
        // group container has text in front of the identifier and is still found.
        QTest::newRow("all ten folders") << "org.tool"
                                         << "Tool"
                                         << QStringList{"Application Support/org.tool",
                                                        "Caches/org.tool",
                                                        "HTTPStorages/org.tool",
                                                        "Logs/org.tool",
                                                        "Preferences/org.tool.plist",
                                                        "Saved Application State/org.tool.savedState",
                                                        "WebKit/org.tool",
                                                        "Containers/org.tool",
                                                        "Group Containers/GROUP.org.tool",
                                                        "LaunchAgents/org.tool.agent.plist",
                                                        "Cookies/org.tool.binarycookies"}
                                         << QStringList{"Application Support/org.tool",
                                                        "Caches/org.tool",
                                                        "HTTPStorages/org.tool",
                                                        "Logs/org.tool",
                                                        "Preferences/org.tool.plist",
                                                        "Saved Application State/org.tool.savedState",
                                                        "WebKit/org.tool",
                                                        "Containers/org.tool",
                                                        "Group Containers/GROUP.org.tool",
                                                        "LaunchAgents/org.tool.agent.plist"};
    }

    void leftoverMatching()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        TemporaryHome home;
        for (const auto& entry : entries)
            home.writeFile(fs::path("Library") / entry.toStdString());
        // Filled in by hand, without a bundle on disk, because the matching works from the
        // identifier and the name alone.
        const CleanerService::ApplicationMetadata metadata{
            home / "Applications/Some.app", name,
            identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier)};

        QStringList found;
        for (const auto& path : CleanerService::residualPaths(metadata))
            found << QString::fromStdString(path.lexically_relative(home / "Library").native());
        // An entry reported twice would make the set smaller than the list. This is checked apart
        // so that a duplicate shows up as such.
        QCOMPARE(found.size(), QSet<QString>(found.begin(), found.end()).size());
        // The order of the paths is not part of what is tested, so both lists are sorted before
        // comparing.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    void emptyIdentifierDoesNotMatchEverything()
    {
        Fixture f;
        // An empty text is contained in every name, so an identifier that is present but empty
        // must not be used for matching. The name Widget takes over.
        f.app("Applications/Widget.app", 100, {{"CFBundleIdentifier", ""}, {"CFBundleName", "Widget"}});
        f.home.writeFile("Library/Caches/com.other.thing/data");
        f.home.writeFile("Library/Preferences/com.widget.plist");
        const auto items = CleanerService::applicationItems(0);
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items.front().appInfo->residualCount, int64_t(1));
        // The key "widget" is found inside "com.widget", so it need not stand at the start. The
        // bundle is the first target, which makes the last one the leftover.
        QCOMPARE(items.front().targets.back().url, f.home / "Library/Preferences/com.widget.plist");
    }

    void cancellationLeavesTheScan()
    {
        Fixture f;
        f.app("Applications/Editor.app", 100);
        std::stop_source stop;
        // The stop is requested before the scan starts, so the outcome does not depend on timing.
        stop.request_stop();
        // Makes the token the one the scan consults, and has to stay alive across both calls
        // below.
        platform::CancellationScope scope(stop.get_token());
        // Cancelling must leave by an exception, since an empty or partial list would look like a
        // finished scan. The matching step is called by itself below because it has to notice the
        // stop as well.
        QVERIFY_THROWS_EXCEPTION(platform::CancellationError, CleanerService::applicationItems(0));
        QVERIFY_THROWS_EXCEPTION(
            platform::CancellationError,
            CleanerService::residualPaths({f.home / "Applications/Editor.app", "Editor", {}}));
    }
};

// The scanner is tested without any widgets, so the program runs on a core application and needs
// no display.
QTEST_GUILESS_MAIN(ApplicationScannerTest)
#include "ApplicationScannerTest.moc"
