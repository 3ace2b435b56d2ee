/*
 * These tests build a real sidebar over a store from a fixture rig and check its rows, header,
 * language menu and fit within 240 pixels. A click travels from the row through moduleChosen into
 * the list of choices and on to the store, and the sidebar then takes its selection back from the
 * store. The interface language lives in a shared manager that outlasts a single test, so it is
 * put back to English, along with a fresh store, before each one. Sidebars are locals of the tests
 * and are gone before that store is replaced.
 */
#include "ui/components/Sidebar.h"

#include "state/CleanerStore.h"
#include "support/StoreFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/SidebarRow.h"
#include "ui/components/Theme.h"

#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// Lets the two enums travel through QVariant, which the QFETCH columns of the data-driven tests
// below rely on.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(Tint)

class SidebarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreRig> rig;
    // Modules reported by moduleChosen, in order and with repeats kept, so a second click on the
    // same row can be told from none.
    std::vector<CleanerModule> chosen;

    // A sidebar on the store, whose choices the store shows, as the window does.
    std::unique_ptr<Sidebar> makeSidebar()
    {
        // The sidebar refers to the rig's store, so it must be destroyed before the rig is
        // replaced.
        auto sidebar = std::make_unique<Sidebar>(*rig->store, LanguageManager::shared());
        connect(sidebar.get(), &Sidebar::moduleChosen, this, [this](CleanerModule module) {
            chosen.push_back(module);
            rig->store->show(module);
        });
        sidebar->resize(240, 760);
        sidebar->show();
        return sidebar;
    }

    // Collects every selected row instead of stopping at the first, so comparing with a list of
    // one name also proves that no second row is selected.
    static QStringList selectedRows(const Sidebar& sidebar)
    {
        QStringList result;
        for (const SidebarRow* row : sidebar.rows())
            if (row->isSelected())
                result.append(Enums::rawValue(row->module()));
        return result;
    }

    // Texts may sit in either label class, so both are tried. With neither present the marker
    // makes the comparison fail readably instead of dereferencing null. The rows reuse names such
    // as "title", so pass the row itself to read one of them.
    static QString text(const QWidget& parent, const char* name)
    {
        if (auto* label = parent.findChild<QLabel*>(QLatin1String(name)))
            return label->text();
        if (auto* label = parent.findChild<ElidedLabel*>(QLatin1String(name)))
            return label->text();
        return QStringLiteral("<missing>");
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test and each data row. Tests that switch to Chinese depend on this to
    // leave the next one in English.
    void init()
    {
        LanguageManager::shared().setLanguage(AppLanguage::english);
        rig = std::make_unique<StoreRig>();
        chosen.clear();
    }

    void moduleSymbolAndTint_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Tint>("tint");
        QTest::newRow("smartScan") << CleanerModule::smartScan << "sparkles" << Tint::cyan;
        QTest::newRow("systemJunk") << CleanerModule::systemJunk << "shippingbox" << Tint::teal;
        QTest::newRow("largeFiles") << CleanerModule::largeFiles << "doc.zipper" << Tint::indigo;
        QTest::newRow("privacy") << CleanerModule::privacy << "hand.raised" << Tint::pink;
        QTest::newRow("appUninstaller") << CleanerModule::appUninstaller << "app.badge" << Tint::orange;
        QTest::newRow("performance") << CleanerModule::performance << "power" << Tint::green;
        QTest::newRow("memoryOptimization")
            << CleanerModule::memoryOptimization << "memorychip" << Tint::mint;
        QTest::newRow("trash") << CleanerModule::trash << "trash" << Tint::red;
    }

    void moduleSymbolAndTint()
    {
        QFETCH(CleanerModule, module);
        QFETCH(QString, symbol);
        QFETCH(Tint, tint);
        // The global qualifier is needed because the fetched locals symbol and tint hide the
        // functions of the same name.
        QCOMPARE(::symbol(module), symbol);
        QCOMPARE(::tint(module), tint);
        // A symbol name can match the table and still have no drawing, so the icon set is asked as
        // well.
        QVERIFY(Icons::hasGlyph(symbol));
    }

    void allRowsInOrderAndOneSelected_data()
    {
        QTest::addColumn<CleanerModule>("module");
        for (CleanerModule module : Enums::allModules())
            QTest::newRow(qPrintable(Enums::rawValue(module))) << module;
    }

    // The store already shows the module when the sidebar is built, so the selection has to come
    // from the store and not from a click.
    void allRowsInOrderAndOneSelected()
    {
        QFETCH(CleanerModule, module);
        rig->store->show(module);
        auto sidebar = makeSidebar();
        QCOMPARE(sidebar->rows().size(), Enums::allModules().size());
        for (size_t index = 0; index < sidebar->rows().size(); ++index)
            QCOMPARE(sidebar->rows()[index]->module(), Enums::allModules()[index]);
        QCOMPARE(selectedRows(*sidebar), QStringList{Enums::rawValue(module)});
        // Taking over the initial selection must not be reported as a choice of the user.
        QVERIFY(chosen.empty());
    }

    // Covers both ways to a selection: a click that goes out through the signal and returns
    // through the store, and a change made in the store directly.
    void tappingARowChoosesItsModule()
    {
        auto sidebar = makeSidebar();
        SidebarRow* trash = sidebar->rows().back();
        QTest::mouseClick(trash, Qt::LeftButton);
        QCOMPARE(chosen, std::vector<CleanerModule>{CleanerModule::trash});
        QCOMPARE(selectedRows(*sidebar), QStringList{QStringLiteral("trash")});

        // The selected row again: the same module once more, nothing else changes.
        QTest::mouseClick(trash, Qt::LeftButton);
        QCOMPARE(chosen, (std::vector<CleanerModule>{CleanerModule::trash, CleanerModule::trash}));
        QCOMPARE(selectedRows(*sidebar), QStringList{QStringLiteral("trash")});

        // A module the store shows for another reason is selected too.
        rig->store->show(CleanerModule::privacy);
        QCOMPARE(selectedRows(*sidebar), QStringList{QStringLiteral("privacy")});
    }

    // Row 2 has the indigo tint. Unselected, its glyph is indigo on the same colour at 0.12 alpha;
    // selected, the glyph turns white on full indigo. The title's text and colour are read before
    // the click so that they can be compared after it.
    void selectionChangesOnlyTheBackingAndTile()
    {
        auto sidebar = makeSidebar();
        SidebarRow* row = sidebar->rows()[2];
        const QString title = text(*row, "title");
        const QColor titleColour =
            row->findChild<QLabel*>(QStringLiteral("title"))->palette().color(QPalette::WindowText);
        auto* tile = row->findChild<IconTile*>();
        QVERIFY(tile);
        QCOMPARE(tile->glyphColor(), Theme::color(Tint::indigo));
        QCOMPARE(tile->background(), Theme::withAlpha(Theme::color(Tint::indigo), 0.12));

        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(tile->glyphColor(), QColor(Qt::white));
        QCOMPARE(tile->background(), Theme::color(Tint::indigo));
        QCOMPARE(text(*row, "title"), title);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("title"))->palette().color(QPalette::WindowText),
                 titleColour);
    }

    void headerAndTextsInBothLanguages_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("tagline");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("english") << AppLanguage::english << "Disk Cleaner"
                                 << "Smart Scan";
        QTest::newRow("chinese") << AppLanguage::chinese << "磁盘清理工具"
                                 << "智能扫描";
    }

    void headerAndTextsInBothLanguages()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, tagline);
        QFETCH(QString, firstTitle);
        // Set before the sidebar is built, so this covers the texts chosen at construction; the
        // switch on a living sidebar is tested separately below.
        LanguageManager::shared().setLanguage(language);
        auto sidebar = makeSidebar();
        QCOMPARE(text(*sidebar, "productName"), QStringLiteral("Brimlora"));
        QCOMPARE(text(*sidebar, "tagline"), tagline);
        QCOMPARE(text(*sidebar->rows().front(), "title"), firstTitle);
        QCOMPARE(sidebar->width(), 240);

        auto* menu = sidebar->findChild<QComboBox*>(QStringLiteral("languageMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->count(), 2);
        QCOMPARE(menu->itemText(0), QStringLiteral("中文"));
        QCOMPARE(menu->itemText(1), QStringLiteral("English"));
        // Chinese is entry 0 and English entry 1, and the current entry is the one that must carry
        // an icon.
        QCOMPARE(menu->currentIndex(), language == AppLanguage::chinese ? 0 : 1);
        QVERIFY(!menu->itemIcon(menu->currentIndex()).isNull());
    }

    // The test starts in English, so choosing entry 0 is a real change of language.
    void languageMenuSetsTheLanguage()
    {
        auto sidebar = makeSidebar();
        auto* menu = sidebar->findChild<QComboBox*>(QStringLiteral("languageMenu"));
        QSignalSpy changes(&LanguageManager::shared(), &LanguageManager::languageChanged);
        // A choice as the user makes it (activated, not a programmatic index change).
        menu->setCurrentIndex(0);
        // QComboBox emits activated for user interaction and not for setCurrentIndex, so the test
        // emits it by hand.
        emit menu->activated(0);
        // Waits with the event loop running, so the change may arrive after the emit has returned.
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(LanguageManager::shared().language(), AppLanguage::chinese);
        // The sidebar follows the new language even when its owner keeps it.
        QCOMPARE(text(*sidebar, "tagline"), QStringLiteral("磁盘清理工具"));
        QCOMPARE(text(*sidebar->rows()[1], "subtitle"), QStringLiteral("缓存、日志和临时文件"));
        QCOMPARE(text(*sidebar, "productName"), QStringLiteral("Brimlora"));
    }

    // An owner may destroy the sidebar in answer to the language change that the sidebar's own
    // menu started. The language must still be set, and the menu must not be touched while it is
    // being deleted.
    void languageChoiceSurvivesTheOwnerRebuildingTheSidebar()
    {
        auto sidebar = makeSidebar();
        // With the sidebar as context object, the connection disappears together with it.
        QObject::connect(&LanguageManager::shared(), &LanguageManager::languageChanged, sidebar.get(),
                         [&sidebar] { sidebar.reset(); });
        auto* menu = sidebar->findChild<QComboBox*>(QStringLiteral("languageMenu"));
        emit menu->activated(0);
        // The reset may come in a later turn of the event loop. Once it has, the menu pointer
        // dangles and must not be used.
        QTRY_VERIFY(!sidebar);
        QCOMPARE(LanguageManager::shared().language(), AppLanguage::chinese);
    }

    void longTextsKeepTheColumnWidth()
    {
        auto sidebar = makeSidebar();
        // "Check cleanable space in one click" does not fit beside the tile.
        auto* subtitle = sidebar->rows().front()->findChild<ElidedLabel*>(QStringLiteral("subtitle"));
        QVERIFY(subtitle);
        // The subtitle stays on one line and is cut for display, while text() still returns the
        // whole sentence.
        QCOMPARE(subtitle->fitting().lines.size(), 1);
        QVERIFY(subtitle->fitting().isCut);
        QCOMPARE(subtitle->text(), QStringLiteral("Check cleanable space in one click"));
        // "Memory Optimization" wraps inside its row instead of widening the column.
        auto* title = sidebar->rows()[6]->findChild<QLabel*>(QStringLiteral("title"));
        QVERIFY(title->wordWrap());
        // Taller than one line of its own font means the title really wrapped; wordWrap alone
        // would just show that it may.
        QVERIFY(title->height() > QFontMetrics(title->font()).lineSpacing());
        QCOMPARE(sidebar->width(), 240);
    }
};

QTEST_MAIN(SidebarTest)
#include "SidebarTest.moc"
