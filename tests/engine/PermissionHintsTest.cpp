/*
 * Checks the four permission hints built by permissionHints: the home folder first, then Mail,
 * Messages and Safari data. Each test works in a TemporaryHome and, where a folder must be
 * unreadable, replaces the isReadable service before asking for the hints. A data folder that does
 * not exist counts as granted, so a refusal needs a folder that is there and cannot be read. Texts
 * are fixed in the language current at the time of the call.
 */
#include "engine/Localization.h"
#include "engine/Scanners.h"
#include "support/TemporaryHome.h"

#include <QSet>
#include <QtTest>

using CleanerService::permissionHints;

namespace {
// Both texts are the Chinese ones, so comparisons with them need the language set by init. The
// first is expected for an existing folder whether or not it can be read.
const QString present = QStringLiteral("用于隐私扫描和更完整的残留检测");
const QString absent = QStringLiteral("当前用户目录未发现对应数据");
} // namespace

class PermissionHintsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }
    // Qt Test calls this even after a failed test, so the shared language is put back when a
    // comparison returns early.
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void fourHintsInFixedOrder()
    {
        TemporaryHome home;
        const auto hints = permissionHints();
        QCOMPARE(hints.size(), size_t(4));
        QStringList titles, symbols;
        QSet<QUuid> ids;
        for (const auto& hint : hints) {
            titles << hint.title;
            symbols << hint.symbol;
            ids.insert(hint.id);
            // The home is empty here, so the three data hints are granted because their folders
            // are absent.
            QVERIFY(hint.isGranted);
        }
        QCOMPARE(titles, (QStringList{"用户资料目录", "邮件数据", "信息数据", "Safari 数据"}));
        QCOMPARE(symbols, (QStringList{"house", "envelope", "message", "safari"}));
        // A set drops duplicates, so a size of 4 proves that the ids differ from one another.
        QCOMPARE(ids.size(), 4);

        const std::vector<CleanerModule> everyButPrivacy{
            CleanerModule::smartScan,      CleanerModule::systemJunk,  CleanerModule::largeFiles,
            CleanerModule::appUninstaller, CleanerModule::performance, CleanerModule::memoryOptimization,
            CleanerModule::trash};
        QVERIFY(hints[0].affectedModules == everyButPrivacy);
        QCOMPARE(hints[0].description, QStringLiteral("缓存、大文件和应用残留扫描的基础权限"));
        QCOMPARE(hints[0].recommendation,
                 QStringLiteral("如果此项异常，请确认 App 对用户目录具有读取权限。"));
        for (size_t i = 1; i < 4; ++i) {
            QVERIFY(hints[i].affectedModules ==
                    (std::vector<CleanerModule>{CleanerModule::smartScan, CleanerModule::privacy}));
            QCOMPARE(hints[i].recommendation,
                     QStringLiteral("在系统设置中允许完全磁盘访问，可获得更完整的隐私扫描结果。"));
        }
        // Every call builds new hints.
        QVERIFY(permissionHints()[0].id != hints[0].id);
    }

    void dataFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("description");
        // Counting starts at 1 because position 0 in the hints belongs to the home folder; the
        // folder list must stay in the order of the hints.
        int index = 1;
        for (const char* folder : {"Mail", "Messages", "Safari"}) {
            QTest::addRow("%s absent", folder) << folder << index << "absent" << true << absent;
            QTest::addRow("%s readable", folder) << folder << index << "readable" << true << present;
            // The unreadable row changes the grant but not the description, which tells only
            // whether the folder exists.
            QTest::addRow("%s unreadable", folder) << folder << index << "unreadable" << false << present;
            ++index;
        }
    }
    void dataFolders()
    {
        QFETCH(QString, folder);
        QFETCH(int, index);
        QFETCH(QString, state);
        QFETCH(bool, granted);
        QFETCH(QString, description);

        TemporaryHome home;
        const auto location = home / "Library" / folder.toStdString();
        // Every other data folder exists and is readable, so only the one under test can differ.
        for (const char* other : {"Mail", "Messages", "Safari"})
            if (folder != QLatin1String(other))
                home.makeFolder(std::filesystem::path("Library") / other);
        if (state != QLatin1String("absent"))
            home.makeFolder(location.lexically_relative(home.path()));
        // Tests run as root, where every folder reads; the failure is injected.
        home.services().isReadable = [location](const std::filesystem::path& p) { return p != location; };
        if (state == QLatin1String("readable"))
            home.services().isReadable = [](const std::filesystem::path&) { return true; };

        const auto hints = permissionHints();
        QCOMPARE(hints.size(), size_t(4));
        // The hints other than the one under test must stay granted with the "present" text, which
        // catches a result written to the wrong position.
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(hints[size_t(i)].isGranted, i == index ? granted : true);
            QCOMPARE(hints[size_t(i)].description, i == index ? description : present);
        }
        QVERIFY(hints[0].isGranted);
    }

    void unreadableHomeFolder()
    {
        TemporaryHome home;
        const auto readableHint = permissionHints()[0];
        // Only the exact home path is refused, not the paths below it. The data folders do not
        // exist in this test, so their hints remain granted.
        home.services().isReadable = [root = home.path()](const std::filesystem::path& p) {
            return p != root;
        };
        const auto hints = permissionHints();
        QCOMPARE(hints.size(), size_t(4));
        QVERIFY(!hints[0].isGranted);
        QCOMPARE(hints[0].description, readableHint.description);
        for (size_t i = 1; i < 4; ++i)
            QVERIFY(hints[i].isGranted);
    }

    void textsKeepTheLanguageTheyWereBuiltIn()
    {
        TemporaryHome home;
        const auto chinese = permissionHints();
        L::setCurrent(AppLanguage::english);
        // The hints built earlier keep their Chinese title after the switch; a caller that changes
        // the language has to build them again.
        QCOMPARE(chinese[0].title, QStringLiteral("用户资料目录"));
        const auto english = permissionHints();
        QCOMPARE(english[0].title, QStringLiteral("Home Directory"));
        QCOMPARE(english[1].description, QStringLiteral("No corresponding data found in the home directory"));
        QCOMPARE(english[3].title, QStringLiteral("Safari Data"));
    }
};

QTEST_GUILESS_MAIN(PermissionHintsTest)
#include "PermissionHintsTest.moc"
