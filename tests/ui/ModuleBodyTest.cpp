/*
 * Checks which panels a module's body holds, when those panels sit side by side or stacked, and
 * what the module summary reports. Each test sets up a PanelRig first, because the widgets read
 * the selected module and the store through its context. The layout test compares widths on both
 * sides of one threshold, and the summary tests feed fixture items, hints and a status into the
 * store and read back figures or child widgets.
 */
#include "ui/main_window/ModuleBody.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/PanelRig.h"
#include "ui/main_window/ModuleSummary.h"
#include "ui/main_window/PermissionPanel.h"

#include <QLabel>
#include <QtTest>

class ModuleBodyTest : public QObject
{
    Q_OBJECT

    static QStringList sideColumn(const ModuleBody& body)
    {
        // children() also holds objects that are not widgets, such as layouts, so these are
        // filtered out. The names come in child order, which makes the comparison below sensitive
        // to the order of the panels as well as their presence.
        QStringList names;
        for (const QObject* child : body.secondary()->children())
            if (child->isWidgetType())
                names << child->objectName();
        return names;
    }

private slots:
    // The language is global state, and some tests switch it to English. Resetting it before and
    // after each test function keeps the expected Chinese strings independent of run order.
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanup() { L::setCurrent(AppLanguage::chinese); }

    void panelsByModule_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QStringList>("side");
        const QStringList usual{"moduleSummary", "permissionPanel", "fileCandidates"};
        // The enum travels as an int, so the column needs no metatype for it; the test casts it
        // back.
        QTest::newRow("junk") << int(CleanerModule::systemJunk) << "cleanupList" << usual;
        QTest::newRow("privacy") << int(CleanerModule::privacy) << "cleanupList" << usual;
        QTest::newRow("trash") << int(CleanerModule::trash) << "cleanupList" << usual;
        QTest::newRow("large files") << int(CleanerModule::largeFiles) << "largeFileBrowser" << usual;
        QTest::newRow("apps") << int(CleanerModule::appUninstaller) << "appUninstallerList" << usual;
        QTest::newRow("memory") << int(CleanerModule::memoryOptimization) << "memoryPanel" << usual;
        QTest::newRow("login items") << int(CleanerModule::performance) << "loginItemsPanel"
                                     << QStringList{"startupSummary", "permissionPanel"};
    }

    void panelsByModule()
    {
        QFETCH(int, module);
        QFETCH(QString, primary);
        QFETCH(QStringList, side);
        PanelRig panels;
        // The module is selected before the body is built, so the body is constructed for the
        // module of this row.
        panels.state.setSelectedModule(CleanerModule(module));
        ModuleBody body(panels.context, nullptr);
        QCOMPARE(body.primary()->objectName(), primary);
        QCOMPARE(sideColumn(body), side);
    }

    void sideBySideOnlyWhenTheIdealWidthFits()
    {
        PanelRig panels;
        panels.state.setSelectedModule(CleanerModule::systemJunk);
        ModuleBody body(panels.context, nullptr);
        body.primary()->setMinimumWidth(420);
        const int ideal = body.sizeHint().width();
        // 420 is the minimum just given to the primary column, 18 the gap and 330 the side column,
        // so the ideal width is at least 768.
        QVERIFY(ideal >= 420 + 18 + 330);

        body.show();
        body.resize(ideal, body.heightForWidth(ideal));
        QVERIFY(body.isSideBySide());
        QCOMPARE(body.secondary()->width(), 330);
        QCOMPARE(body.secondary()->x(), ideal - 330);
        // 348 is the side column's 330 plus the gap of 18; the primary column takes all the rest.
        QCOMPARE(body.primary()->width(), ideal - 348);

        // One pixel below the ideal width is enough to stack the columns. Both then get the full
        // width, and the body's height is the two heights plus the same gap of 18.
        body.resize(ideal - 1, body.heightForWidth(ideal - 1));
        QVERIFY(!body.isSideBySide());
        QCOMPARE(body.primary()->width(), ideal - 1);
        QCOMPARE(body.secondary()->width(), ideal - 1);
        QCOMPARE(body.secondary()->y(), body.primary()->height() + 18);
        QCOMPARE(body.heightForWidth(ideal - 1), body.primary()->height() + 18 + body.secondary()->height());
        // The stacked layout lets the body narrow below the side-by-side width.
        QVERIFY(body.minimumSizeHint().width() < ideal);
    }

    void summaryFigures()
    {
        PanelRig panels;
        // One target of 3000 is selected and one of 1000 is not, so this item offers 4000 bytes in
        // total with 3000 chosen. The next item is blocked by its last argument, and the third
        // belongs to another module; neither may add to the trash figures.
        auto half = fixtures::item(CleanerModule::trash, "half",
                                   {fixtures::target("x", 3000), fixtures::target("y", 1000, false)});
        auto blocked = fixtures::item(CleanerModule::trash, "blocked", {fixtures::target("z", 9000)}, false);
        auto other = fixtures::item(CleanerModule::systemJunk, "other", {fixtures::target("o", 5000)});
        panels.load(CleanerModule::trash, {half, blocked, other});
        const CleanerStore& store = *panels.rig.store;

        auto figures = ModuleSummary::metrics(store, CleanerModule::trash);
        // QCOMPARE needs both sides to have the same type, hence the size_t.
        QCOMPARE(figures.size(), size_t(3));
        QCOMPARE(figures[0].value, QStringLiteral("1 项")); // the blocked item is not counted
        QCOMPARE(figures[0].level, 0.68);
        QCOMPARE(figures[0].color, Tint::red);
        QCOMPARE(figures[1].value, formattedBytes(4000));
        QCOMPARE(figures[1].level, 0.46);
        QCOMPARE(figures[2].value, formattedBytes(3000));
        // The level is the selected share of the total: 3000 / 4000 = 0.75.
        QCOMPARE(figures[2].level, 0.75);

        // Selecting the second target makes it 4000 / 4000. The store reference is the rig's own
        // store, so the new call sees the change.
        panels.rig.store->setTargetSelected(half.id, half.targets[1].id, true);
        QCOMPARE(ModuleSummary::metrics(store, CleanerModule::trash)[2].level, 1.0);

        L::setCurrent(AppLanguage::english);
        // With only the blocked item loaded the total is zero, and the level must come out as 0
        // instead of the result of dividing by zero.
        panels.load(CleanerModule::trash, {blocked});
        figures = ModuleSummary::metrics(store, CleanerModule::trash);
        QCOMPARE(figures[0].title, QStringLiteral("Recommended"));
        QCOMPARE(figures[0].value, QStringLiteral("0 items"));
        QCOMPARE(figures[1].title, QStringLiteral("Estimated freed"));
        QCOMPARE(figures[2].level, 0.0);
    }

    void summaryWarningAndStatus()
    {
        PanelRig panels;
        panels.state.setSelectedModule(CleanerModule::privacy);
        panels.rig.store->setPermissionHints({fixtures::hint("mail", false, {CleanerModule::privacy})});
        const QString longStatus = QString(QStringLiteral("很长的状态 ")).repeated(30);
        panels.rig.store->setStatusMessage(longStatus);
        {
            ModuleSummary limited(panels.context, nullptr);
            QVERIFY(limited.findChild<QWidget*>(QStringLiteral("permissionWarning")));
            auto* status = limited.findChild<QLabel*>(QStringLiteral("statusMessage"));
            QCOMPARE(status->text(), longStatus);
            QVERIFY(status->wordWrap());
            // QWIDGETSIZE_MAX is Qt's default maximum, meaning that no height cap cuts off a long
            // status.
            QCOMPARE(status->maximumHeight(), QWIDGETSIZE_MAX);
        }
        panels.state.setSelectedModule(CleanerModule::systemJunk);
        ModuleSummary free(panels.context, nullptr);
        QVERIFY(!free.findChild<QWidget*>(QStringLiteral("permissionWarning")));
    }
};

QTEST_MAIN(ModuleBodyTest)
#include "ModuleBodyTest.moc"
