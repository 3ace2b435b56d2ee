/*
 * Checks how property lists in the launch agent folders become startup items: which files are
 * read, how label, name, program and description are derived, and how an agent is tied to an
 * application. Agents and application bundles are written into a temporary home, which must exist
 * before the engine functions are called. An application is sought through the paths in the
 * command and through the agent's label as a bundle identifier; when one is found, its name and
 * identifier replace the agent's own. The last tests cover display names and the shortening of
 * labels.
 */
#include "engine/LaunchAgents.h"

#include "engine/Scanners.h"
#include "support/PropertyListFixtures.h"
#include "support/TemporaryHome.h"

#include <QtTest>
#include <fstream>

namespace {
// Both paths are relative, so each test joins them to its own home. The folder an agent lies in
// decides whether startupItems reports it as enabled.
const std::filesystem::path enabledFolder = "Library/LaunchAgents";
const std::filesystem::path disabledFolder = "Library/LaunchAgents.disabled";

// Takes any QVariant rather than a map, so a test can also write a list at the root, which is a
// valid property list but no agent.
std::filesystem::path writeAgent(const TemporaryHome& home, const std::filesystem::path& relative,
                                 const QVariant& contents)
{
    return home.writeFile(relative, xmlPropertyList(contents));
}

// An application bundle with the given Info.plist keys; no keys writes no Info.plist at all.
std::filesystem::path makeBundle(const std::filesystem::path& bundle, const QVariantMap& info)
{
    // The folders come first because an ofstream does not create missing parents; opening the
    // files would fail silently.
    std::filesystem::create_directories(bundle / "Contents" / "MacOS");
    std::ofstream(bundle / "Contents" / "MacOS" / "tool") << "#!/bin/sh\n";
    if (!info.isEmpty()) {
        const QByteArray bytes = xmlPropertyList(info);
        // The temporary stream closes at the end of this statement, so the Info.plist is complete
        // on disk before the bundle is used.
        std::ofstream(bundle / "Contents" / "Info.plist", std::ios::binary)
            .write(bytes.constData(), bytes.size());
    }
    return bundle;
}

QString text(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

// Puts name, state and order into one list, so a single comparison covers all three: a disabled
// "beta" becomes "beta (off)".
QStringList names(const std::vector<StartupItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.name + (item.isEnabled ? "" : " (off)");
    return out;
}
} // namespace

class LaunchAgentsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsOneAgent_data();
    void readsOneAgent();
    void listsOnlyVisiblePropertyLists();
    void ordersEnabledFirstThenByName();
    void findsTheAgentsApplication();
    void looksUpByBundleIdentifier();
    void namesApplications();
    void friendlyNames_data();
    void friendlyNames();
};

void LaunchAgentsTest::readsOneAgent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("program"); // invalid for none
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("startsAtLogin");

    // Without a usable label, the label is this name minus .plist and the display name is its last
    // dotted part with the dash as a space: "sync agent". Without a program, the whole file name
    // serves as the description.
    const QString file = "com.example.sync-agent.plist";
    // Fills the first two columns and returns the row, so each caller streams the remaining six in
    // column order, starting with hasRecord.
    auto row = [&](const char* title, const QVariant& contents) -> QTestData& {
        return QTest::newRow(title) << file << xmlPropertyList(contents);
    };
    // An invalid QVariant stands for "no program", which differs from a program that is an empty
    // text.
    const QVariant none;

    row("empty dictionary", QVariantMap{}) << true << "com.example.sync-agent"
                                           << "sync agent" << none << file << false;
    row("label and program", QVariantMap{{"Label", "org.demo.Helper"}, {"Program", "/opt/demo/helper"}})
        << true << "org.demo.Helper"
        << "Helper" << QVariant("/opt/demo/helper") << "/opt/demo/helper" << false;
    // The program keeps its spelling, including "bin/..", while the description is normalised and
    // shortened to ~/bin/tool. The test puts the real home path in place of {home}.
    row("program in the home folder", QVariantMap{{"Program", "{home}/bin/../bin/tool"}})
        << true << "com.example.sync-agent"
        << "sync agent" << QVariant("{home}/bin/../bin/tool") << "~/bin/tool" << false;
    row("first argument as command", QVariantMap{{"ProgramArguments", QVariantList{"/usr/bin/env", "x"}}})
        << true << "com.example.sync-agent"
        << "sync agent" << QVariant("/usr/bin/env") << "/usr/bin/env" << false;
    row("empty arguments", QVariantMap{{"ProgramArguments", QVariantList{}}})
        << true << "com.example.sync-agent"
        << "sync agent" << none << file << false;
    // One argument that is not text makes the whole list unusable, so not even the valid first
    // entry is taken as the program.
    row("non-text argument", QVariantMap{{"ProgramArguments", QVariantList{"/usr/bin/env", qint64(3)}}})
        << true << "com.example.sync-agent"
        << "sync agent" << none << file << false;
    // A label of the wrong type counts as missing and the file name steps in, unlike the empty
    // text in the next row.
    row("label not text", QVariantMap{{"Label", qint64(7)}}) << true << "com.example.sync-agent"
                                                             << "sync agent" << none << file << false;
    // An empty label is kept as it is. Only the display name falls back to the file name, and that
    // fallback is not cut at its dots, which gives "com.example.sync agent".
    row("empty label", QVariantMap{{"Label", ""}}) << true << ""
                                                   << "com.example.sync agent" << none << file << false;
    // The mere presence of KeepAlive counts as starting at login, even when its value is false.
    row("KeepAlive false", QVariantMap{{"KeepAlive", false}}) << true << "com.example.sync-agent"
                                                              << "sync agent" << none << file << true;
    row("KeepAlive dictionary", QVariantMap{{"KeepAlive", QVariantMap{{"SuccessfulExit", false}}}})
        << true << "com.example.sync-agent"
        << "sync agent" << none << file << true;
    row("RunAtLoad true", QVariantMap{{"RunAtLoad", true}}) << true << "com.example.sync-agent"
                                                            << "sync agent" << none << file << true;
    row("RunAtLoad false", QVariantMap{{"RunAtLoad", false}}) << true << "com.example.sync-agent"
                                                              << "sync agent" << none << file << false;
    // RunAtLoad must be a real boolean; the text "true" does not count.
    row("RunAtLoad as text", QVariantMap{{"RunAtLoad", "true"}}) << true << "com.example.sync-agent"
                                                                 << "sync agent" << none << file << false;
    // The file parses, but its root is not a dictionary, so there is no record at all, just as for
    // bytes that are no property list.
    row("list root", QVariantList{"a"}) << false << ""
                                        << "" << none << "" << false;
    QTest::newRow("binary format") << file << binaryPropertyList(QVariantMap{{"RunAtLoad", true}}) << true
                                   << "com.example.sync-agent"
                                   << "sync agent" << none << file << true;
    QTest::newRow("not a property list") << file << QByteArray("RunAtLoad=1") << false << ""
                                         << "" << none << "" << false;
}

void LaunchAgentsTest::readsOneAgent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hasRecord);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QVariant, program);
    QFETCH(QString, description);
    QFETCH(bool, startsAtLogin);

    TemporaryHome home;
    // The home path is known only now, so the placeholder is filled in just before writing. This
    // suits the XML rows only: a binary list stores text lengths, which a replacement would break.
    bytes.replace("{home}", home.path().native().c_str());
    const auto file = home.writeFile(enabledFolder / fileName.toStdString(), bytes);

    const auto item = CleanerService::launchAgentItem(file, false);
    QCOMPARE(item.has_value(), hasRecord);
    // Rows without a record end here, after the comparison above has confirmed that none was
    // expected.
    if (!item)
        return;
    QCOMPARE(item->label, label);
    QCOMPARE(item->name, name);
    QCOMPARE(item->program.has_value(), program.isValid());
    // The placeholder in the expected value is replaced in the same way, since the program comes
    // back exactly as written in the file.
    if (program.isValid())
        QCOMPARE(*item->program, program.toString().replace("{home}", text(home.path())));
    QCOMPARE(item->description, description);
    QCOMPARE(item->startsAtLogin, startsAtLogin);
    QCOMPARE(item->isEnabled, false);
    QCOMPARE(item->plistURL, file);
    // The id is the full path of the file, so two agents with the same label in different folders
    // stay distinct.
    QCOMPARE(item->id, text(file));
    QVERIFY(!item->appURL);
}

void LaunchAgentsTest::listsOnlyVisiblePropertyLists()
{
    TemporaryHome home;
    const QVariantMap agent{{"Label", "org.demo.agent"}};
    // The extension is accepted in any letter case, so this file is listed beside kept.plist.
    writeAgent(home, enabledFolder / "Upper.PLIST", agent);
    writeAgent(home, enabledFolder / "kept.plist", agent);
    writeAgent(home, enabledFolder / "backup.plist.bak", agent);
    writeAgent(home, enabledFolder / ".hidden.plist", agent);
    // This name has no extension: "plist" is the whole file name, so it is passed over.
    writeAgent(home, enabledFolder / "plist", agent);
    // The name fits but the root is a list, so no record results and the entry is left out without
    // affecting the others.
    writeAgent(home, enabledFolder / "broken.plist", QVariantList{});
    // A folder is not an agent even when its name ends in .plist, and the valid agent inside it is
    // not found because the search does not descend.
    home.makeFolder(enabledFolder / "folder.plist");
    writeAgent(home, enabledFolder / "folder.plist" / "nested.plist", agent);

    const auto items = CleanerService::launchAgentItems(home / enabledFolder, true);
    QStringList files;
    for (const auto& item : items) {
        files << QString::fromStdString(item.plistURL.filename().native());
        QVERIFY(item.isEnabled);
    }
    // A folder listing has no fixed order, so the names are sorted first; capitals sort before
    // small letters here, which puts Upper.PLIST in front.
    files.sort();
    QCOMPARE(files, QStringList({"Upper.PLIST", "kept.plist"}));

    // A missing folder gives an empty list, not an error. The same holds for the disabled folder
    // in the next check, so startupItems finds just the two enabled agents.
    QVERIFY(CleanerService::launchAgentItems(home / "Library/Missing", true).empty());
    QVERIFY(CleanerService::startupItems().size() == 2);
}

void LaunchAgentsTest::ordersEnabledFirstThenByName()
{
    TemporaryHome home;
    QVERIFY(CleanerService::startupItems().empty());

    for (const char* label : {"com.b.Zeta", "com.c.alpha", "com.d.Alpha", "com.e.beta"})
        writeAgent(home, enabledFolder / (std::string(label) + ".plist"), QVariantMap{{"Label", label}});
    // "aaa" would come first by name alone; it lands behind the enabled agents because the state
    // is compared before the name.
    writeAgent(home, disabledFolder / "com.f.aaa.plist", QVariantMap{{"Label", "com.f.aaa"}});
    writeAgent(home, disabledFolder / "com.e.beta.plist", QVariantMap{{"Label", "com.e.beta"}});

    // "alpha" and "Alpha" compare equal and keep the order in which the folder lists them.
    QStringList alphas;
    // The order of the two equal names depends on the folder listing, so it is read from
    // launchAgentItems instead of being assumed.
    for (const auto& item : CleanerService::launchAgentItems(home / enabledFolder, true)) {
        if (item.name.compare("alpha", Qt::CaseInsensitive) == 0)
            alphas << item.name;
    }
    const auto items = CleanerService::startupItems();
    QCOMPARE(names(items), QStringList({alphas[0], alphas[1], "beta", "Zeta", "aaa (off)", "beta (off)"}));
    // These are the enabled and the disabled "beta". They share label and name, so only an id
    // taken from the path tells them apart.
    QVERIFY(items[2].id != items[5].id);
}

void LaunchAgentsTest::findsTheAgentsApplication()
{
    TemporaryHome home;
    const auto tool = makeBundle(home / "Applications/Tool.app", {{"CFBundleIdentifier", "com.example.Tool"},
                                                                  {"CFBundleDisplayName", "Tool Display"},
                                                                  {"CFBundleName", "Tool"}});
    const auto other = makeBundle(home / "Applications/Other.app", {{"CFBundleName", "Other"}});
    const std::string toolBinary = (tool / "Contents/MacOS/tool").native();

    // A command inside a bundle names the bundle; the record takes its name and identifier.
    const auto file = writeAgent(
        home, enabledFolder / "com.example.tool.helper.plist",
        QVariantMap{{"Label", "com.example.tool.helper"}, {"Program", QString::fromStdString(toolBinary)}});
    const auto item = CleanerService::launchAgentItem(file, true);
    QVERIFY(item);
    QCOMPARE(item->appURL, std::optional(tool));
    QCOMPARE(item->name, QString("Tool Display"));
    // The label in the file was com.example.tool.helper; the bundle's identifier takes its place,
    // while the description still shows the command.
    QCOMPARE(item->label, QString("com.example.Tool"));
    QCOMPARE(item->description, QString("~/Applications/Tool.app/Contents/MacOS/tool"));

    // A bundle without an identifier leaves the agent's own label.
    const auto otherFile =
        writeAgent(home, enabledFolder / "other.plist",
                   QVariantMap{{"Label", "org.other"},
                               {"Program", QString::fromStdString((other / "Contents").native())}});
    const auto otherItem = CleanerService::launchAgentItem(otherFile, true);
    QVERIFY(otherItem);
    QCOMPARE(otherItem->label, QString("org.other"));
    QCOMPARE(otherItem->name, QString("Other"));

    using CleanerService::appURLForStartupItem;
    // Gone.app does not exist, so neither the program nor the first argument yields a bundle, and
    // the search goes on to the third argument, which names Other.app.
    const QString missing = text(home / "Applications/Gone.app/Contents/MacOS/gone");
    QCOMPARE(appURLForStartupItem("x", missing, QStringList{missing, "--open", text(other)}),
             std::optional(other));
    // Only the first ".app" of a text is tried: Old.apps gives Old.app, which does not exist.
    home.makeFolder("Applications/Old.apps");
    // Real.app exists and has an identifier, so the empty result below comes from how the text is
    // matched and not from a missing bundle.
    makeBundle(home / "Applications/Old.apps/Real.app", {{"CFBundleIdentifier", "real"}});
    QCOMPARE(appURLForStartupItem("x", text(home / "Applications/Old.apps/Real.app"), std::nullopt),
             std::nullopt);
    // The suffix is matched in its own letter case.
    QCOMPARE(appURLForStartupItem("x", text(home / "Applications/Tool.APP"), std::nullopt), std::nullopt);
}

// Covers the lookup table by itself, then its use for a bare label and for a whole agent.
void LaunchAgentsTest::looksUpByBundleIdentifier()
{
    TemporaryHome home;
    // This bundle and the next have identifiers that differ only in letter case, so they compete
    // for one entry in the table.
    const auto shared =
        makeBundle(home.sharedApplications() / "Editor.app", {{"CFBundleIdentifier", "com.Ex.Editor"}});
    const auto own =
        makeBundle(home / "Applications/MyEditor.app", {{"CFBundleIdentifier", "com.ex.editor"}});
    const auto viewer =
        makeBundle(home.sharedApplications() / "Viewer.app", {{"CFBundleIdentifier", "com.ex.Viewer"}});
    // None of the next four bundles enters the table: the extension is in capitals, the name is
    // hidden, the bundle lies one folder down, or there is no Info.plist to read an identifier
    // from.
    makeBundle(home.sharedApplications() / "Capital.APP", {{"CFBundleIdentifier", "com.ex.capital"}});
    makeBundle(home.sharedApplications() / ".Hidden.app", {{"CFBundleIdentifier", "com.ex.hidden"}});
    makeBundle(home.sharedApplications() / "Sub/Nested.app", {{"CFBundleIdentifier", "com.ex.nested"}});
    makeBundle(home.sharedApplications() / "NoInfo.app", {});

    const auto table = CleanerService::appLookupByBundleID();
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.value("com.ex.editor"), own); // the home folder's copy wins
    QCOMPARE(table.value("com.ex.viewer"), viewer);
    Q_UNUSED(shared);

    using CleanerService::appURLForStartupItem;
    // Table keys are in small letters, and the label is lowered before the lookup, so its spelling
    // does not matter.
    QCOMPARE(appURLForStartupItem("COM.EX.VIEWER", std::nullopt, std::nullopt), std::optional(viewer));
    // Neither the label, the program nor the argument leads to a bundle, so the result is empty.
    QCOMPARE(appURLForStartupItem("com.ex.capital", "/bin/true", QStringList{"-x"}), std::nullopt);

    // The agent has no program, so its label alone must find the viewer. The item then takes the
    // identifier in the bundle's spelling, and the name from the file name because the bundle
    // states none.
    const auto file =
        writeAgent(home, enabledFolder / "viewer.plist", QVariantMap{{"Label", "COM.ex.viewer"}});
    const auto item = CleanerService::launchAgentItem(file, true);
    QVERIFY(item);
    QCOMPARE(item->appURL, std::optional(viewer));
    QCOMPARE(item->label, QString("com.ex.Viewer"));
    QCOMPARE(item->name, QString("Viewer"));
}

void LaunchAgentsTest::namesApplications()
{
    TemporaryHome home;
    const auto root = home / "Applications";
    using CleanerService::appDisplayName;
    // An empty display name is still a text and wins over CFBundleName, so the result is empty,
    // not "Name".
    QCOMPARE(
        appDisplayName(makeBundle(root / "A.app", {{"CFBundleDisplayName", ""}, {"CFBundleName", "Name"}})),
        QString(""));
    // A display name that is not text is skipped, and CFBundleName is used instead.
    QCOMPARE(appDisplayName(
                 makeBundle(root / "B.app", {{"CFBundleDisplayName", qint64(1)}, {"CFBundleName", "Bee"}})),
             QString("Bee"));
    QCOMPARE(appDisplayName(makeBundle(root / "C.app", {{"CFBundleIdentifier", "c"}})), QString("C"));
    QCOMPARE(appDisplayName(makeBundle(root / "D.app", {})), QString("D"));
    // The bundle need not exist: with nothing to read, the name comes from the path alone.
    QCOMPARE(appDisplayName(root / "Missing.app"), QString("Missing"));
    // The trailing slash is ignored and only the last extension is removed, so the dot inside the
    // name survives.
    QCOMPARE(appDisplayName(root / "Dotted.Name.app/"), QString("Dotted.Name"));
}

void LaunchAgentsTest::friendlyNames_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dash") << "com.example.sync-agent"
                          << "f"
                          << "sync agent";
    QTest::newRow("underscore") << "com.example.sync_agent"
                                << "f"
                                << "sync agent";
    // The empty part after the last dot is skipped, so the part before it becomes the name.
    QTest::newRow("trailing dot") << "com.example."
                                  << "f"
                                  << "example";
    QTest::newRow("no dots") << "Updater"
                             << "f"
                             << "Updater";
    // No part of the label holds any text, so the fallback is used, and its dash and underscore
    // become spaces too.
    QTest::newRow("only dots") << "..."
                               << "my-agent_x"
                               << "my agent x";
    QTest::newRow("empty") << ""
                           << "fallback"
                           << "fallback";
    QTest::newRow("spaces trimmed") << "com.x. padded\n"
                                    << "f"
                                    << "padded";
    // The last part does hold characters, so the fallback is not used, yet turning separators into
    // spaces and trimming leaves nothing. Callers can therefore receive an empty name.
    QTest::newRow("only separators") << "com.x.-_ -"
                                     << "f"
                                     << "";
}

void LaunchAgentsTest::friendlyNames()
{
    QFETCH(QString, label);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(CleanerService::friendlyName(label, fallback), expected);
}

QTEST_GUILESS_MAIN(LaunchAgentsTest)
#include "LaunchAgentsTest.moc"
