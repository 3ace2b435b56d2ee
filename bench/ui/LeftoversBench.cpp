#include "Bench.h"
#include "WidgetBench.h"
#include "state/CleanerStore.h"
#include "ui/components/AppLeftoversDelegate.h"
#include "ui/components/AppLeftoversModel.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/components/CheckRowsView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <functional>

// One application card of the uninstaller list over a store whose item has N leftover paths: expanding
// its list, ticking one leftover and ticking the card, each five times, timed from the click until the
// store's change is shown and the card has painted it. Prints the medians and the heap the card takes per
// path once expanded.

namespace {
double timed(QWidget& row, const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    row.repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int benchLeftovers(const std::vector<std::string>& arguments)
{
    const int n = arguments.empty() ? 100 : std::stoi(arguments[0]);
    const auto app = benchApplication();

    CleanupItem item{newIdentifier(),
                     CleanerModule::appUninstaller,
                     QStringLiteral("Big Editor"),
                     QStringLiteral("/Applications/Big Editor.app"),
                     0,
                     0,
                     QStringLiteral("app"),
                     Tint::orange,
                     CleanupRisk::cautious,
                     true,
                     AppCleanupInfo{QStringLiteral("com.example.editor"),
                                    QStringLiteral("/Applications/Big Editor.app"), 1'000'000, 0, n, false},
                     true,
                     {}};
    for (int k = 0; k <= n; ++k) {
        const QString file = k == 0 ? QStringLiteral("Big Editor.app") : QStringLiteral("leftover-%1").arg(k);
        item.targets.push_back(
            CleanupTarget{newIdentifier(), std::filesystem::path("/home/user/Library") / file.toStdString(),
                          file, QStringLiteral("~/Library"), 4096, 1, QStringLiteral("3 days ago"),
                          std::nullopt, QStringLiteral("doc")},
            true);
        item.bytes += 4096;
    }
    ScanSnapshot snapshot{};
    snapshot.cleanupItems.push_back(std::move(item));
    StoreEngine engine{};
    engine.scan = [&snapshot](CleanerModule, const StoreEngine::Progress&) { return std::move(snapshot); };
    engine.permissionHints = [] { return std::vector<PermissionHint>{}; };
    CleanerStore store(engine, ThreadLauncher::shared());
    store.scan(CleanerModule::appUninstaller, true);
    while (store.isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Fonts, the style and the glyphs load once, with a card painted expanded; what the measured card
    // adds on top of that is what it costs.
    {
        AppUninstallerRow warm(store, store.cleanupItems().front());
        warm.setExpanded(true);
        warm.resize(760, warm.sizeHint().height());
        warm.show();
        QCoreApplication::processEvents();
        warm.repaint();
    }
    QCoreApplication::processEvents();

    const long heapBefore = heapBytes();
    // The card follows the store as the uninstaller's list does.
    AppUninstallerRow row(store, store.cleanupItems().front());
    const auto follow = [&] { row.setItem(store.cleanupItems().front()); };
    QObject::connect(&store, &CleanerStore::resultsChanged, &row, follow);
    QObject::connect(&store, &CleanerStore::selectionChanged, &row, follow);
    row.resize(760, row.sizeHint().height());
    row.show();
    QCoreApplication::processEvents();

    auto* expand = row.findChild<QAbstractButton*>(QStringLiteral("expandButton"));
    std::vector<double> expanding, tick, card;
    for (int run = 0; run < 5; ++run) {
        if (row.isExpanded()) {
            expand->click();
            row.adjustSize();
            QCoreApplication::processEvents();
        }
        expanding.push_back(timed(row, [&] {
            expand->click();
            row.adjustSize();
        }));
    }
    const long heapGrowth = heapBytes() - heapBefore;

    CheckRowsView* list = row.leftoverList();
    for (int run = 0; run < 5; ++run) {
        const QModelIndex index = row.leftovers()->index(1 + run);
        const QRect box = row.leftoverDelegate()->checkBoxRect(list->visualRect(index));
        tick.push_back(timed(row, [&] { click(list->viewport(), QPoint(box.x() + 6, box.center().y())); }));
    }
    auto* checkBox = row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"));
    for (int run = 0; run < 5; ++run)
        card.push_back(timed(row, [&] { checkBox->click(); }));
    std::printf("expand_ms %.1f tick_ms %.1f card_ms %.1f\n", median(expanding), median(tick), median(card));
    std::fprintf(stderr, "heap growth of the expanded card: %ld bytes (%.0f per path)\n", heapGrowth,
                 double(heapGrowth) / double(n + 1));
    return 0;
}
