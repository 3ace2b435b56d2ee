/*
 * Launches the application on fakes and checks that the names it gives the desktop agree with the
 * desktop entry in the source tree. The entry is parsed here by a small reader, so the file itself
 * is the reference and not a copy of its values. Each case runs with a private icon theme folder,
 * once holding the program's icon and once empty.
 */
#include "app/BrimloraApp.h"
#include "app/StatusBarController.h"
#include "support/FakeStatusItem.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString entryPath =
    QStringLiteral(BRIMLORA_SOURCE_DIR "/resources/desktop/org.brimlora.Brimlora.desktop");

// The keys of the desktop entry's main group, without the translated ones.
QMap<QString, QString> desktopEntry()
{
    QMap<QString, QString> keys;
    QFile file(entryPath);
    // An unreadable file gives an empty map. The lookups then return empty strings, and the
    // comparisons fail instead of passing by accident.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Every group header resets the flag, so keys of later groups, such as actions, do not
        // overwrite those of the main one.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        // Splits at the first equals sign, so a value may contain more of them. "Terminal=false"
        // has it at index 8 and gives the key "Terminal" and the value "false". Lines without a
        // sign, or with nothing before it, are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntry && equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// An icon theme with the program's icon installed as the install rules put it.
void installIcon(const QDir& themes)
{
    QVERIFY(themes.mkpath(QStringLiteral("hicolor/scalable/apps")));
    QVERIFY(QFile::copy(QStringLiteral(BRIMLORA_SOURCE_DIR "/resources/desktop/org.brimlora.Brimlora.svg"),
                        themes.filePath(QStringLiteral("hicolor/scalable/apps/org.brimlora.Brimlora.svg"))));
    QFile index(themes.filePath(QStringLiteral("hicolor/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The icon loader searches only the folders an index file lists, so the copied icon would not
    // be found without this one.
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                "[scalable/apps]\nSize=48\nMinSize=16\nMaxSize=512\nType=Scalable\n");
}

} // namespace

// The desktop finds the program's window by its desktop entry, and shows the installed icon for it.
class WindowIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void windowIsNamedByItsDesktopEntry_data()
    {
        QTest::addColumn<bool>("iconInstalled");
        QTest::newRow("icon installed") << true;
        QTest::newRow("no icon installed: the glyph") << false;
    }

    void windowIsNamedByItsDesktopEntry()
    {
        QFETCH(bool, iconInstalled);
        QTemporaryDir themes;
        if (iconInstalled)
            installIcon(QDir(themes.path()));
        // The search path is replaced and not extended, so an icon installed on the machine cannot
        // make the empty case find one. This has to happen before the app looks up its icon.
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));

        FakeStatusItemFactory factory;
        StatusBarController statusBar(factory.function());
        FakeStoreEngine engine;
        BrimloraApp app(statusBar, engine.engine(), std::make_shared<ManualLauncher>());
        app.availableAreas = [] { return QList<QRect>{QRect(0, 0, 1920, 1080)}; };
        app.launch();
        QCOMPARE(app.windows().size(), 1);
        QWidget* window = app.windows().front();

        const QMap<QString, QString> entry = desktopEntry();
        // Qt keeps the desktop file name without its suffix, so the suffix is added for the
        // comparison.
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
                 QFileInfo(entryPath).fileName());
        // Qt writes the application name as the class half of WM_CLASS.
        QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());
        QCOMPARE(entry.value(QStringLiteral("Icon")), QGuiApplication::desktopFileName());
        const QIcon icon = window->windowIcon();
        QVERIFY(!icon.isNull());
        // An icon taken from a theme carries its theme name, while one drawn by the program has
        // none. The name therefore tells which of the two the window got.
        QCOMPARE(icon.name(), iconInstalled ? entry.value(QStringLiteral("Icon")) : QString());
        QCOMPARE(QApplication::windowIcon().name(), icon.name());
    }
};

QTEST_MAIN(WindowIdentityTest)
#include "WindowIdentityTest.moc"
