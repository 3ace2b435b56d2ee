/*
 * Drives the bottom bar and the confirmation texts from a store on a fake engine. A test scripts a
 * scan result, runs the scan so that the store holds it, and then either builds a bar on that
 * state or asks CleanTexts for a sentence. Labels and buttons are found by object name, so
 * renaming one in the bar breaks these tests. Clicks end in the window state or in the counters
 * behind the panel context. After a change in the store the tests build a new bar instead of
 * expecting the old one to follow. The language is shared by the whole process and is reset before
 * each test.
 */
#include "ui/main_window/BottomActionBar.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "support/ManualLauncher.h"
#include "support/StoreFixtures.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

using fixtures::item;
using fixtures::target;

// QtTest keeps data columns as QVariant values, and these lines make the types known to Qt's
// meta-type system. They stand at global scope because the macro specializes a Qt template.
Q_DECLARE_METATYPE(CleanerModule)
Q_DECLARE_METATYPE(std::vector<CleanupRisk>)

namespace {

// A store on the fake engine, the window state and counters for the window's actions.
struct Bar
{
    // Declared ahead of the context because members are initialized in this order and the
    // context's initializer already uses the store and the state.
    StoreRig rig;
    WindowState state;
    int scans = 0;
    int loginSettings = 0;
    // The lambdas hold this, so they count into this very object; a copied Bar would still count
    // into the one it was copied from.
    PanelContext context{*rig.store, state, [this] { ++scans; }, {}, [this] { ++loginSettings; }, {}};

    // The store shows these items (and login agents) as the scanned results of the module.
    void show(CleanerModule module, std::vector<CleanupItem> items, std::vector<StartupItem> agents = {})
    {
        // Captured by value, because the function stays in the fake engine after show() has
        // returned. It ignores the module it is asked for and gives the same result each time.
        rig.fake.onScan = [items, agents](CleanerModule, const StoreEngine::Progress&) {
            ScanSnapshot snapshot{};
            snapshot.cleanupItems = items;
            snapshot.startupItems = agents;
            return snapshot;
        };
        // Tests read the store's items straight after show(), so the scan must be complete when
        // this call returns.
        rig.scanNow(module);
        state.setSelectedModule(module);
    }

    // No parent, so the caller's pointer owns the bar. Tests declare it after the Bar, which means
    // it is destroyed before the context it was built on.
    std::unique_ptr<BottomActionBar> build() { return std::make_unique<BottomActionBar>(context, nullptr); }
};

QString text(const QWidget& bar, const char* name)
{
    // Buttons are tried first, then labels. A name that fits neither gives an empty string, so
    // compare with a non-empty text to prove that the widget exists.
    if (auto* button = bar.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        return button->text();
    auto* label = bar.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Only for buttons the bar really has, as the found pointer is used directly. The answer is also
// false when a parent widget is disabled.
bool enabled(const QWidget& bar, const char* name)
{
    return bar.findChild<QAbstractButton*>(QString::fromLatin1(name))->isEnabled();
}

// One cleanable system junk item whose single path carries all the bytes. The selected flag is the
// item's own; the path keeps the default of target().
CleanupItem junk(const QString& title, int64_t bytes, CleanupRisk risk = CleanupRisk::safe,
                 bool selected = true)
{
    return item(CleanerModule::systemJunk, title, {target(title, bytes)}, true, selected, risk);
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class BottomActionBarTest : public QObject
{
    Q_OBJECT

private slots:
    // In test mode QStandardPaths gives locations apart from the user's own, so nothing saved
    // under them during the run touches real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and each data row, so a test that switches to English does not change
    // the texts the next one sees.
    void init() { L::setCurrent(AppLanguage::chinese); }
    void cleanupTestCase() { L::setCurrent(AppLanguage::chinese); }

    void selectionDrivesTheLabelAndTheButtons()
    {
        Bar bar;
        bar.show(CleanerModule::systemJunk, {junk("a", 3000, CleanupRisk::safe, false)});
        auto widget = bar.build();
        // Nothing selected: 0, no clean, but a preview of what is there.
        QCOMPARE(text(*widget, "summaryText"), L::tr("当前选择 %@", {formattedBytes(0)}));
        QVERIFY(!enabled(*widget, "cleanButton"));
        QVERIFY(enabled(*widget, "previewButton"));
        // The bar is never shown, so isVisible() would be false for any child. isVisibleTo() tells
        // whether the label would appear if the bar did.
        QVERIFY(!widget->findChild<QLabel*>(QStringLiteral("progressText"))->isVisibleTo(widget.get()));

        // Ticking goes through the store by id, and the bar is built again to read the new state:
        // the 3000 bytes now count and cleaning becomes possible.
        bar.rig.store->setItemSelected(bar.rig.store->cleanupItems()[0].id, true);
        widget = bar.build();
        QCOMPARE(text(*widget, "summaryText"), QStringLiteral("当前选择 %1").arg(formattedBytes(3000)));
        QVERIFY(enabled(*widget, "cleanButton"));

        // Neither click is checked for work done, only for the flag it sets in the window state:
        // one asks for confirmation, the other opens the preview.
        QTest::mouseClick(widget->findChild<QAbstractButton*>(QStringLiteral("cleanButton")), Qt::LeftButton);
        QVERIFY(bar.state.confirmingClean());
        QTest::mouseClick(widget->findChild<QAbstractButton*>(QStringLiteral("previewButton")),
                          Qt::LeftButton);
        QVERIFY(bar.state.showingPreview());
    }

    void aPageWithoutItemsOffersNothing()
    {
        Bar bar;
        // Unlike the unselected item in the test above, an empty result leaves nothing to preview
        // either.
        bar.show(CleanerModule::trash, {});
        auto widget = bar.build();
        QVERIFY(!enabled(*widget, "previewButton"));
        QVERIFY(!enabled(*widget, "cleanButton"));
    }

    void duringAScanPreviewStaysAndTheStageShows()
    {
        Bar bar;
        bar.show(CleanerModule::systemJunk, {junk("a", 3000)});
        bar.rig.fake.onScan = {};
        // Started but not driven to its end as scanNow() does, so the store stays in the first
        // stage of a scan while the bar is built. The item from the earlier scan keeps the preview
        // available.
        bar.rig.store->scan(CleanerModule::systemJunk, false);
        auto widget = bar.build();
        QVERIFY(enabled(*widget, "previewButton"));
        QVERIFY(!enabled(*widget, "cleanButton"));
        // The first check ties the label to the store's stage; the second pins the wording and so
        // rules out that both are merely empty.
        QCOMPARE(text(*widget, "progressText"), bar.rig.store->scanStage());
        QCOMPARE(text(*widget, "progressText"), QStringLiteral("准备扫描..."));
    }

    void whileCleaningTheButtonSaysSo_data()
    {
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<QString>("idle");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("preview");
        // The memory page has its own verb and its own noun for the preview; trash and smart scan
        // share the general ones.
        QTest::newRow("memory") << CleanerModule::memoryOptimization << "Optimize"
                                << "Optimizing..."
                                << "Preview Items";
        QTest::newRow("trash") << CleanerModule::trash << "Clean"
                               << "Cleaning..."
                               << "Preview Files";
        QTest::newRow("smart scan") << CleanerModule::smartScan << "Clean"
                                    << "Cleaning..."
                                    << "Preview Files";
    }

    void whileCleaningTheButtonSaysSo()
    {
        QFETCH(CleanerModule, module);
        QFETCH(QString, idle);
        QFETCH(QString, busy);
        QFETCH(QString, preview);
        L::setCurrent(AppLanguage::english);
        Bar bar;
        // Items belong to a concrete module, not to the smart scan. That row therefore uses a junk
        // item, which the smart scan page shows too, while the trash row uses a trash item.
        const CleanerModule owner = module == CleanerModule::smartScan ? CleanerModule::systemJunk : module;
        bar.show(module, {item(owner, "a", {target("a", 5000)})});
        auto widget = bar.build();
        QCOMPARE(text(*widget, "cleanButton"), idle);
        QCOMPARE(text(*widget, "previewButton"), preview);
        // The cleaning is left unfinished on purpose, so the next bar is built while it is under
        // way.
        bar.rig.store->cleanSelected(module);
        widget = bar.build();
        QCOMPARE(text(*widget, "cleanButton"), busy);
        QVERIFY(!enabled(*widget, "cleanButton"));
        QCOMPARE(text(*widget, "progressText"), QStringLiteral("Cleaning selected items..."));
    }

    void loginItemsPageCountsEnabledAgents()
    {
        L::setCurrent(AppLanguage::english);
        Bar bar;
        // Agents a and c are enabled and b is not, so the summary must say 2, not 3.
        bar.show(CleanerModule::performance, {},
                 {fixtures::startupItem("a", true), fixtures::startupItem("b", false),
                  fixtures::startupItem("c", true)});
        auto widget = bar.build();
        QCOMPARE(text(*widget, "summaryText"), QStringLiteral("2 items enabled"));
        QCOMPARE(text(*widget, "refreshScanButton"), QStringLiteral("Refresh"));
        // The clean button exists on this page too but is hidden, which is why it is looked up and
        // not expected to be null.
        QVERIFY(
            !widget->findChild<QAbstractButton*>(QStringLiteral("cleanButton"))->isVisibleTo(widget.get()));
        QTest::mouseClick(widget->findChild<QAbstractButton*>(QStringLiteral("refreshScanButton")),
                          Qt::LeftButton);
        QCOMPARE(bar.scans, 1);
        QTest::mouseClick(widget->findChild<QAbstractButton*>(QStringLiteral("loginItemsSettingsButton")),
                          Qt::LeftButton);
        QCOMPARE(bar.loginSettings, 1);

        // With a scan under way the refresh button itself reports it and is locked, while the way
        // to the system's login settings stays open.
        bar.rig.fake.onScan = {};
        bar.rig.store->scan(CleanerModule::performance, false);
        widget = bar.build();
        QCOMPARE(text(*widget, "refreshScanButton"), QStringLiteral("Scanning..."));
        QVERIFY(!enabled(*widget, "refreshScanButton"));
        QVERIFY(enabled(*widget, "loginItemsSettingsButton"));
        QCOMPARE(text(*widget, "progressText"), QStringLiteral("Preparing scan..."));
    }

    void loginItemsPageWithoutAgentsAndDuringAChange()
    {
        L::setCurrent(AppLanguage::english);
        Bar bar;
        bar.show(CleanerModule::performance, {}, {fixtures::startupItem("a", false)});
        auto widget = bar.build();
        QCOMPARE(text(*widget, "summaryText"), QStringLiteral("0 items enabled"));
        // Enabling the agent is started and left pending. The refresh button is locked as during a
        // scan but keeps its idle label, since no scan is running.
        bar.rig.store->setStartupItem(bar.rig.store->startupItems().front(), true);
        widget = bar.build();
        QCOMPARE(text(*widget, "progressText"), QStringLiteral("Updating startup items..."));
        QVERIFY(!enabled(*widget, "refreshScanButton"));
        QCOMPARE(text(*widget, "refreshScanButton"), QStringLiteral("Refresh"));
    }

    void riskSummary_data()
    {
        QTest::addColumn<std::vector<CleanupRisk>>("selected");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // With nothing to count the summary is an empty string, not a sentence with zeros.
        QTest::newRow("none") << std::vector<CleanupRisk>{} << QString() << QString();
        QTest::newRow("one risk") << std::vector<CleanupRisk>{CleanupRisk::cautious, CleanupRisk::cautious}
                                  << "风险级别：谨慎 2 项。"
                                  << "Risk level: Caution 2 items.";
        // The input order is preview only, safe, preview only; the text still starts with safe and
        // counts the other two together. English has "1 item" but "2 items".
        QTest::newRow("in the fixed order")
            << std::vector<CleanupRisk>{CleanupRisk::previewOnly, CleanupRisk::safe, CleanupRisk::previewOnly}
            << "风险级别：安全 1 项，仅预览 2 项。"
            << "Risk level: Safe 1 item, Preview Only 2 items.";
        QTest::newRow("three") << std::vector<CleanupRisk>{CleanupRisk::high, CleanupRisk::cautious,
                                                           CleanupRisk::safe}
                               << "风险级别：安全 1 项，谨慎 1 项，高风险 1 项。"
                               << "Risk level: Safe 1 item, Caution 1 item, High Risk 1 item.";
    }

    void riskSummary()
    {
        QFETCH(std::vector<CleanupRisk>, selected);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        std::vector<CleanupItem> items;
        // junk() makes these items cleanable, so even the preview-only risk is counted here: the
        // summary goes by the cleanable flag and the selection, not by the risk.
        for (size_t i = 0; i < selected.size(); ++i)
            items.push_back(junk(QString::number(i), 1000, selected[i]));
        // Neither an unselected nor an uncleanable item counts.
        items.push_back(junk("unselected", 1000, CleanupRisk::high, false));
        // Both extra items are high risk, so counting either by mistake would add a high risk part
        // or, in the row "three", raise its 1.
        items.push_back(
            item(CleanerModule::systemJunk, "running", {target("r", 1000)}, false, true, CleanupRisk::high));
        Bar bar;
        bar.show(CleanerModule::systemJunk, items);
        QCOMPARE(CleanTexts::selectedRiskSummary(*bar.rig.store, CleanerModule::systemJunk), chinese);
        // Same store, other language: the summary is worded when it is asked for, so no new scan
        // is needed.
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanTexts::selectedRiskSummary(*bar.rig.store, CleanerModule::systemJunk), english);
    }

    void confirmationTexts()
    {
        Bar bar;
        bar.show(CleanerModule::smartScan,
                 {junk("a", 2000), item(CleanerModule::memoryOptimization, "memory", {target("m", 7000)})});
        const CleanerStore& store = *bar.rig.store;
        L::setCurrent(AppLanguage::english);
        QCOMPARE(CleanTexts::confirmationTitle(CleanerModule::memoryOptimization),
                 QStringLiteral("Release memory?"));
        // The module narrows the amount: only the 7000 bytes of the memory item appear, not the
        // 2000 of the junk item beside it.
        QCOMPARE(CleanTexts::confirmationMessage(store, CleanerModule::memoryOptimization),
                 QStringLiteral("Ask macOS to free reclaimable file caches and manage memory pressure; admin "
                                "authorization may be required. Currently reclaimable: %1.")
                     .arg(formattedBytes(7000)));
        QCOMPARE(CleanTexts::confirmationTitle(CleanerModule::trash),
                 QStringLiteral("Clean selected items?"));
        // The smart scan covers every shown item.
        QCOMPARE(CleanTexts::confirmationMessage(store, CleanerModule::smartScan),
                 QStringLiteral(
                     "Regular items move to Trash; items already in Trash are permanently deleted. "
                     "Selected: %1. Risk level: Safe 2 items. This includes a memory release: macOS will "
                     "be asked to free file caches, and admin authorization may be required.")
                     .arg(formattedBytes(store.selectedBytes(CleanerModule::smartScan))));
    }

    void confirmationNamesTheMemoryReleaseOnlyWhenSelected_data()
    {
        QTest::addColumn<bool>("memorySelected");
        QTest::addColumn<CleanerModule>("module");
        QTest::addColumn<bool>("named");
        // The extra sentence needs both the smart scan page and a ticked memory item. The memory
        // page already speaks of nothing else, and a junk page does not release memory.
        QTest::newRow("smart scan with memory") << true << CleanerModule::smartScan << true;
        QTest::newRow("smart scan, memory unticked") << false << CleanerModule::smartScan << false;
        QTest::newRow("memory page itself") << true << CleanerModule::memoryOptimization << false;
        QTest::newRow("another module's page") << true << CleanerModule::systemJunk << false;
    }

    void confirmationNamesTheMemoryReleaseOnlyWhenSelected()
    {
        QFETCH(bool, memorySelected);
        QFETCH(CleanerModule, module);
        QFETCH(bool, named);
        Bar bar;
        bar.show(CleanerModule::smartScan,
                 {junk("a", 2000), item(CleanerModule::memoryOptimization, "memory", {target("m", 7000)})});
        CleanerStore& store = *bar.rig.store;
        // The item's id is known only to the store, so it is found by its module. The junk item
        // stays selected in all rows.
        for (const CleanupItem& shown : store.cleanupItems())
            if (shown.module == CleanerModule::memoryOptimization)
                store.setItemSelected(shown.id, memorySelected);
        const QString sentence =
            QStringLiteral("其中包含内存释放：将请求 macOS 释放文件缓存，系统可能会要求管理员授权。");
        // When the sentence is expected, it must also come last. When it is not, the second check
        // is the stricter one, as it rules the sentence out anywhere in the message.
        QCOMPARE(CleanTexts::confirmationMessage(store, module).endsWith(sentence), named);
        QCOMPARE(CleanTexts::confirmationMessage(store, module).contains(sentence), named);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(BottomActionBarTest)
#include "BottomActionBarTest.moc"
