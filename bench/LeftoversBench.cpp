/*
 * Builds one uninstaller card off screen, clicks its controls as a user would and times each click
 * until the card is repainted. The item lives in this function: the row reports a click through
 * its callbacks, these change the item, and setItem hands the new state back to the row. The three
 * clicks build on each other, since the leftover rows are looked up after the list has been
 * expanded.
 */
#include "Bench.h"
#include "ui/components/AppUninstallerRow.h"
#include "ui/components/CleanupTargetRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <chrono>
#include <cstdio>

// One application card of the uninstaller list with N leftover paths: expanding its list, ticking one
// leftover and ticking the card, each timed until the card has painted the new state.

namespace {
double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int benchLeftovers(const std::vector<std::string>& arguments)
{
    const int n = arguments.empty() ? 100 : std::stoi(arguments[0]);
    // Must be set before QApplication is built, which picks its platform then. A value from the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "brimlora-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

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
    // Target 0 is the application itself, so n leftovers make n + 1 targets: with the default of
    // 100 there are 101, and the item's bytes come to 101 * 4096 = 413696.
    for (int k = 0; k <= n; ++k) {
        const QString file = k == 0 ? QStringLiteral("Big Editor.app") : QStringLiteral("leftover-%1").arg(k);
        item.targets.push_back(
            CleanupTarget{newIdentifier(), std::filesystem::path("/home/user/Library") / file.toStdString(),
                          file, QStringLiteral("~/Library"), 4096, 1, QStringLiteral("3 days ago"),
                          std::nullopt, QStringLiteral("doc"), true});
        item.bytes += 4096;
    }
    // The row's commands applied as the store does, and the outcome shown on the row.
    AppUninstallerRow* shown = nullptr;
    // The callbacks need the row they are passed to, so they reach it through this pointer, which
    // is null until the row is built and must be set before the first click.
    AppUninstallerRow row(
        item,
        [&](bool selected) {
            item.isSelected = selected;
            for (CleanupTarget& target : item.targets)
                target.isSelected = selected;
            shown->setItem(item);
        },
        [&](const Identifier& id, bool selected) {
            for (CleanupTarget& target : item.targets)
                if (target.id == id)
                    target.isSelected = selected;
            // The card stays selected as long as one of its targets is.
            item.isSelected = item.hasSelectedTarget();
            shown->setItem(item);
        });
    shown = &row;
    row.resize(760, row.sizeHint().height());
    row.show();
    // Gets the first show and layout done before the clock starts.
    QCoreApplication::processEvents();

    auto start = std::chrono::steady_clock::now();
    row.findChild<QAbstractButton*>(QStringLiteral("expandButton"))->click();
    row.adjustSize();
    QCoreApplication::processEvents();
    // repaint draws at once instead of queuing a paint event, so the drawing counts in the time.
    row.repaint();
    const double expand = since(start);

    const auto rows = row.findChildren<CleanupTargetRow*>();
    start = std::chrono::steady_clock::now();
    // Index 1 passes over the row of the application itself, so n must be at least 1.
    rows.at(1)->findChild<QCheckBox*>()->click();
    QCoreApplication::processEvents();
    row.repaint();
    const double tick = since(start);

    start = std::chrono::steady_clock::now();
    row.findChild<QCheckBox*>(QStringLiteral("selectionCheckBox"))->click();
    QCoreApplication::processEvents();
    row.repaint();
    const double card = since(start);
    std::printf("expand_ms %.1f tick_ms %.1f card_ms %.1f\n", expand, tick, card);
    return 0;
}
