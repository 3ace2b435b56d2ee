/*
 * Switches launch agents off and on inside a temporary home and checks what is left behind.
 * Disabling moves a plist from the enabled to the disabled folder and asks launchctl to unload it;
 * enabling goes the other way and loads it. Before a test runs, init puts a fake process runner, a
 * fixed user id and a fixed clock into the home's services, and the CleanerService calls pick
 * these up without being passed them. The tests then compare the result and message, the files on
 * disk and, in most of them, the recorded launchctl calls. The last test looks at the choice of a
 * free file name alone.
 */
#include "engine/CleanerService.h"
#include "engine/LaunchAgents.h"
#include "engine/Scanners.h"
#include "support/FakeProcessRunner.h"
#include "support/PropertyListFixtures.h"
#include "support/TemporaryHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {
const std::filesystem::path enabledFolder = "Library/LaunchAgents";
const std::filesystem::path disabledFolder = "Library/LaunchAgents.disabled";
// The fake clock's time, which shows up in file names: agent.plist turns into
// agent-1700000000.plist when the plain name is taken.
const qint64 nowSeconds = 1700000000;

// A file that cannot be opened reads as empty, the same as an empty file. The comparisons below
// therefore expect non-empty text, so that a missing file fails them.
QByteArray contentsOf(const std::filesystem::path& file)
{
    QFile input(QString::fromStdString(file.native()));
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

// Does not follow a link at the end of the path, so a dangling link counts as something. A missing
// path gives not_found without throwing; other errors give a different type and count as present.
bool somethingAt(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// A record as a scan would build it; the changes read only the file, the state and the name.
StartupItem record(const std::filesystem::path& file, bool isEnabled)
{
    StartupItem item{};
    // Differs from the file names used below, so a message shows whether it was built from this
    // field or from the path, as with gone.plist in vanishedFiles.
    item.name = "Sync";
    item.plistURL = file;
    item.isEnabled = isEnabled;
    return item;
}
} // namespace

class StartupItemChangesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and around each row of those with
    // a _data function, so no row sees files or calls of the one before.
    void init();
    void cleanup();

    void disablesAndRestores_data();
    void disablesAndRestores();
    void alreadyInTheAskedState();
    void vanishedFiles();
    void takenNameWhenDisabling();
    void takenStampedNameFailsWithoutLoss();
    void takenNameWhenRestoring();
    void folderThatCannotBeCreated();
    void linkedLaunchAgents_data();
    void linkedLaunchAgents();
    void freeNames();

private:
    // Reset before runner_ in cleanup, so the runner whose function was handed to the services
    // still exists while the home is taken down.
    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<FakeProcessRunner> runner_;
};

void StartupItemChangesTest::init()
{
    home_ = std::make_unique<TemporaryHome>();
    runner_ = std::make_unique<FakeProcessRunner>();
    home_->services().runProcess = runner_->function();
    // Ends up in the launchctl domain, which the tests expect as gui/501.
    home_->services().userId = [] { return uint32_t(501); };
    // The extra 900 milliseconds show that the stamp is cut and not rounded: 1700000000.9 must
    // give 1700000000 in a file name, not 1700000001.
    home_->services().now = [] { return QDateTime::fromSecsSinceEpoch(nowSeconds, Qt::UTC).addMSecs(900); };
}

void StartupItemChangesTest::cleanup()
{
    home_.reset();
    runner_.reset();
}

void StartupItemChangesTest::disablesAndRestores_data()
{
    QTest::addColumn<int>("launchctl"); // -1: the tool cannot be started, else its exit status
    QTest::newRow("tool missing") << -1;
    QTest::newRow("tool succeeds") << 0;
    QTest::newRow("tool fails") << 5;
}

// All three rows share the same expectations. Moving the file decides success; a launchctl that is
// missing or fails changes neither the result nor the message, but the attempt is still recorded.
void StartupItemChangesTest::disablesAndRestores()
{
    QFETCH(int, launchctl);
    const auto source = home_->writeFile(enabledFolder / "com.example.sync.plist", "agent");
    const auto disabled = *home_ / disabledFolder / "com.example.sync.plist";
    const std::string domain = "gui/501";
    if (launchctl >= 0) {
        // Both commands name the path in the enabled folder: bootout gets the path the agent was
        // loaded from, bootstrap the one it has after moving back.
        runner_->answer("/bin/launchctl", {"bootout", domain, source.native()}, launchctl, "error text");
        runner_->answer("/bin/launchctl", {"bootstrap", domain, source.native()}, launchctl, "error text");
    }

    const auto off = CleanerService::disableStartupItem(record(source, true));
    QVERIFY(off.succeeded);
    QCOMPARE(off.message, QString("已禁用 Sync 的开机自启动。"));
    QVERIFY(!somethingAt(source));
    QCOMPARE(contentsOf(disabled), QByteArray("agent"));
    auto calls = runner_->calls();
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].path, std::string("/bin/launchctl"));
    QCOMPARE(calls[0].arguments, std::vector<std::string>({"bootout", domain, source.native()}));

    runner_->clearCalls();
    // Without the folder, restoring has to create it again before the file can move back.
    std::filesystem::remove_all(*home_ / enabledFolder);
    const auto on = CleanerService::enableStartupItem(record(disabled, false));
    QVERIFY(on.succeeded);
    QCOMPARE(on.message, QString("已恢复 Sync 的开机自启动。"));
    QCOMPARE(contentsOf(source), QByteArray("agent"));
    QVERIFY(!somethingAt(disabled));
    calls = runner_->calls();
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].arguments, std::vector<std::string>({"bootstrap", domain, source.native()}));
}

void StartupItemChangesTest::alreadyInTheAskedState()
{
    const auto enabled = home_->writeFile(enabledFolder / "a.plist");
    const auto disabled = home_->writeFile(disabledFolder / "b.plist");

    // The record's state settles this: asking for the state the item is already in succeeds with a
    // message of its own, moves nothing and starts no process.
    const auto off = CleanerService::disableStartupItem(record(disabled, false));
    QVERIFY(off.succeeded);
    QCOMPARE(off.message, QString("Sync 已经是禁用状态。"));
    const auto on = CleanerService::enableStartupItem(record(enabled, true));
    QVERIFY(on.succeeded);
    QCOMPARE(on.message, QString("Sync 已经是启用状态。"));

    QVERIFY(somethingAt(enabled) && somethingAt(disabled));
    QVERIFY(!somethingAt(*home_ / disabledFolder / "a.plist") &&
            !somethingAt(*home_ / enabledFolder / "b.plist"));
    QVERIFY(runner_->calls().empty());
}

void StartupItemChangesTest::vanishedFiles()
{
    const auto off = CleanerService::disableStartupItem(record(*home_ / enabledFolder / "gone.plist", true));
    QVERIFY(!off.succeeded);
    QCOMPARE(off.message, QString("未找到启动项配置：gone.plist。"));
    // A missing source is noticed before the target folder is made, so a failed request leaves no
    // empty folder. The same holds for enabling below.
    QVERIFY(!somethingAt(*home_ / disabledFolder));

    const auto on = CleanerService::enableStartupItem(record(*home_ / disabledFolder / "gone.plist", false));
    QVERIFY(!on.succeeded);
    QCOMPARE(on.message, QString("未找到已禁用配置：gone.plist。"));
    QVERIFY(!somethingAt(*home_ / enabledFolder));
    QVERIFY(runner_->calls().empty());
}

void StartupItemChangesTest::takenNameWhenDisabling()
{
    const auto source = home_->writeFile(enabledFolder / "agent.plist", "new");
    const auto earlier = home_->writeFile(disabledFolder / "agent.plist", "earlier");
    const auto stamped = *home_ / disabledFolder / "agent-1700000000.plist";

    const auto off = CleanerService::disableStartupItem(record(source, true));
    QVERIFY(off.succeeded);
    QCOMPARE(contentsOf(earlier), QByteArray("earlier"));
    // The plain name belongs to an earlier file, which must survive, so the new one gets the stem,
    // the clock's seconds and the extension.
    QCOMPARE(contentsOf(stamped), QByteArray("new"));

    // Restoring keeps the stamped name.
    runner_->clearCalls();
    const auto on = CleanerService::enableStartupItem(record(stamped, false));
    QVERIFY(on.succeeded);
    const auto restored = *home_ / enabledFolder / "agent-1700000000.plist";
    QCOMPARE(contentsOf(restored), QByteArray("new"));
    // launchctl is given the restored path with its stamp, not the name the agent had before it
    // was disabled.
    QCOMPARE(runner_->calls().at(0).arguments,
             std::vector<std::string>({"bootstrap", "gui/501", restored.native()}));
}

void StartupItemChangesTest::takenStampedNameFailsWithoutLoss()
{
    const auto source = home_->writeFile(enabledFolder / "agent.plist", "new");
    home_->writeFile(disabledFolder / "agent.plist", "earlier");
    // With both the plain and the stamped name taken, no third name is tried: disabling fails, and
    // all three files must keep their contents.
    const auto stamped = home_->writeFile(disabledFolder / "agent-1700000000.plist", "stamped");

    const auto off = CleanerService::disableStartupItem(record(source, true));
    QVERIFY(!off.succeeded);
    // The length check asks for some reason after the prefix but leaves its wording open.
    QVERIFY2(off.message.startsWith("禁用 Sync 失败：") &&
                 off.message.size() > QString("禁用 Sync 失败：").size(),
             qPrintable(off.message));
    QCOMPARE(contentsOf(source), QByteArray("new"));
    QCOMPARE(contentsOf(stamped), QByteArray("stamped"));
    QCOMPARE(contentsOf(*home_ / disabledFolder / "agent.plist"), QByteArray("earlier"));
    // The unload has happened already and is not undone.
    QCOMPARE(runner_->calls().size(), size_t(1));
}

void StartupItemChangesTest::takenNameWhenRestoring()
{
    const auto enabled = home_->writeFile(enabledFolder / "agent.plist", "enabled");
    const auto disabled = home_->writeFile(disabledFolder / "agent.plist", "disabled");
    // A dangling link takes the name as well.
    const auto link = home_->makeSymlink(enabledFolder / "linked.plist", "/nonexistent/target");
    const auto disabledLinked = home_->writeFile(disabledFolder / "linked.plist", "disabled");

    // A check that followed links would find /nonexistent/target missing and take linked.plist as
    // free. Both files must be refused before anything is moved or launchctl is called.
    for (const auto& file : {disabled, disabledLinked}) {
        const auto on = CleanerService::enableStartupItem(record(file, false));
        QVERIFY(!on.succeeded);
        QCOMPARE(on.message, QString("启用失败：LaunchAgents 中已存在同名配置。"));
        QCOMPARE(contentsOf(file), QByteArray("disabled"));
    }
    QCOMPARE(contentsOf(enabled), QByteArray("enabled"));
    QVERIFY(std::filesystem::is_symlink(link));
    QVERIFY(runner_->calls().empty());
}

void StartupItemChangesTest::folderThatCannotBeCreated()
{
    const auto source = home_->writeFile(enabledFolder / "agent.plist", "agent");
    // A plain file at the folder's path makes creating the folder fail.
    home_->writeFile(disabledFolder, "a file where the folder belongs");

    const auto off = CleanerService::disableStartupItem(record(source, true));
    QVERIFY(!off.succeeded);
    QVERIFY2(off.message.startsWith("禁用 Sync 失败："), qPrintable(off.message));
    QCOMPARE(contentsOf(source), QByteArray("agent"));
    // The folder is prepared before the unload, so an agent that has nowhere to go stays loaded.
    // In takenStampedNameFailsWithoutLoss the failure comes later, after the one bootout call.
    QVERIFY(runner_->calls().empty());

    // The blocking file has to go before a plist can be written below that path. The roles are
    // then swapped, with the enabled folder blocked.
    std::filesystem::remove(*home_ / disabledFolder);
    const auto disabled = home_->writeFile(disabledFolder / "other.plist", "other");
    std::filesystem::remove_all(*home_ / enabledFolder);
    home_->writeFile(enabledFolder, "a file where the folder belongs");
    const auto on = CleanerService::enableStartupItem(record(disabled, false));
    QVERIFY(!on.succeeded);
    QVERIFY2(on.message.startsWith("恢复 Sync 失败："), qPrintable(on.message));
    QCOMPARE(contentsOf(disabled), QByteArray("other"));
    QVERIFY(runner_->calls().empty());
}

void StartupItemChangesTest::linkedLaunchAgents_data()
{
    QTest::addColumn<QString>("target");  // where ~/Library/LaunchAgents leads
    QTest::addColumn<QString>("failure"); // empty when the item is disabled and restored
    QTest::newRow("a folder beside the home") << "beside" << QString();
    QTest::newRow("a folder on another file system")
        << "other file system"
        << "禁用 Sync 失败：配置文件与目标文件夹位于不同的文件系统，已保留在原处。";
}

// Agents kept with the user's other settings and linked into the home are switched off and on in the
// folder they really lie in; the link stays as it is.
void StartupItemChangesTest::linkedLaunchAgents()
{
    QFETCH(QString, target);
    QFETCH(QString, failure);
    // The pattern's X characters are replaced to make a unique folder, removed again when this
    // object goes away. /dev/shm is usually a memory file system on Linux, and so a different
    // device from the home.
    QTemporaryDir elsewhere(target == "beside" ? QDir::tempPath() + "/agents-XXXXXX"
                                               : QStringLiteral("/dev/shm/agents-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    const std::filesystem::path real = std::filesystem::path(elsewhere.path().toStdString()) / "agents";
    std::filesystem::create_directories(real);
    const bool otherDevice =
        std::filesystem::status(real).type() == std::filesystem::file_type::directory && [&] {
            // The struct keyword is required, because the function stat hides the type of the same
            // name. Different st_dev values mean different file systems, between which a plain
            // rename is not possible.
            struct stat a
            {
            }, b{};
            return ::stat(real.c_str(), &a) == 0 && ::stat(home_->path().c_str(), &b) == 0 &&
                   a.st_dev != b.st_dev;
        }();
    // Skips when the folder found does not fit the row: "beside" on another device (true == true),
    // or the other row on the same device (false == false).
    if ((target == "beside") == otherDevice)
        QSKIP("no folder on the needed file system here");
    // This test runs a real scan over the file, so it holds a property list with a label instead
    // of the plain text used elsewhere.
    const QByteArray agent = xmlPropertyList(QVariantMap{{"Label", "com.example.sync"}});
    QFile file(QString::fromStdString((real / "com.example.sync.plist").native()));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(agent) == agent.size());
    // Closing writes out buffered data, so the scan below reads the whole file.
    file.close();
    home_->makeFolder("Library");
    const auto link = home_->makeSymlink(enabledFolder, real);

    const auto listed = CleanerService::startupItems();
    QCOMPARE(listed.size(), size_t(1));
    // The listed path is the one in the real folder, not the one through the link, so the changes
    // work on the file where it lies.
    QCOMPARE(listed.front().plistURL, real / "com.example.sync.plist");
    StartupItem item = listed.front();
    // Replaces the scanned name so that the failure text can be compared word for word.
    item.name = "Sync";
    const auto off = CleanerService::disableStartupItem(item);
    if (!failure.isEmpty()) {
        QCOMPARE(off.message, failure);
        QVERIFY(!off.succeeded);
        // A refused move leaves the plist complete in its place; there is nothing to restore, so
        // the row ends here.
        QCOMPARE(contentsOf(real / "com.example.sync.plist"), agent);
        return;
    }
    QVERIFY2(off.succeeded, qPrintable(off.message));
    QVERIFY(!somethingAt(real / "com.example.sync.plist"));
    QCOMPARE(contentsOf(*home_ / disabledFolder / "com.example.sync.plist"), agent);

    const auto disabled = CleanerService::startupItems();
    QCOMPARE(disabled.size(), size_t(1));
    QVERIFY(!disabled.front().isEnabled);
    // Passes on the scanned record unchanged, which shows that a second scan supplies all that
    // enabling needs. The file must return to the real folder behind the link.
    const auto on = CleanerService::enableStartupItem(disabled.front());
    QVERIFY2(on.succeeded, qPrintable(on.message));
    QCOMPARE(contentsOf(real / "com.example.sync.plist"), agent);
    QVERIFY(std::filesystem::is_symlink(link));
    // Nothing may be left over in the disabled folder, neither the plist nor a helper file.
    QVERIFY(std::filesystem::is_empty(*home_ / disabledFolder));

    // A link that leads nowhere could not take an item back: switching off is refused.
    std::filesystem::remove_all(real);
    // The stray file exists outside both folders, so the refusal comes from the link, whose target
    // was just removed, and not from a missing source.
    const auto stray = home_->writeFile("Library/stray.plist", "agent");
    const auto refused = CleanerService::disableStartupItem(record(stray, true));
    QCOMPARE(refused.message, QString("禁用 Sync 失败：启动项文件夹是一个链接"));
    QCOMPARE(contentsOf(stray), QByteArray("agent"));
}

void StartupItemChangesTest::freeNames()
{
    using CleanerService::uniqueDisabledURL;
    const auto folder = *home_ / disabledFolder;
    // The folder does not exist yet, so every name is free and comes back unchanged.
    QCOMPARE(uniqueDisabledURL("agent.plist", folder), folder / "agent.plist");
    home_->writeFile(disabledFolder / "agent.plist");
    home_->writeFile(disabledFolder / "noextension");
    home_->writeFile(disabledFolder / "two.dots.plist");
    QCOMPARE(uniqueDisabledURL("agent.plist", folder), folder / "agent-1700000000.plist");
    // The dot before the extension is written even when the extension is empty, hence the trailing
    // dot.
    QCOMPARE(uniqueDisabledURL("noextension", folder), folder / "noextension-1700000000.");
    // Only the last dot separates the extension: two.dots is the stem and plist the extension.
    QCOMPARE(uniqueDisabledURL("two.dots.plist", folder), folder / "two.dots-1700000000.plist");
}

QTEST_GUILESS_MAIN(StartupItemChangesTest)
#include "StartupItemChangesTest.moc"
