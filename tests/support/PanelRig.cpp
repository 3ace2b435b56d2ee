#include "support/PanelRig.h"

#include "state/CleanerStore.h"

#include <QLabel>
#include <QWidget>

PanelRig::PanelRig()
    : context{*rig.store,
              state,
              [this] {
                  ++beginScans;
                  rig.store->scan(state.selectedModule(), true);
              },
              [this] { ++fullDiskAccessOpens; },
              [] {},
              [](const QString&) { return false; },
              [](const QString&, bool) {},
              [this] { ++rechecks; }}
{
}

void PanelRig::load(CleanerModule module, std::vector<CleanupItem> items)
{
    load(module, std::move(items), fixtures::snapshot(module, QStringLiteral("loaded")).fileCandidates);
}

void PanelRig::load(CleanerModule module, std::vector<CleanupItem> items,
                    std::vector<FileCandidate> candidates)
{
    rig.fake.onScan = [module, items, candidates](CleanerModule, const StoreEngine::Progress&) {
        ScanSnapshot snapshot = fixtures::snapshot(module, QStringLiteral("loaded"));
        snapshot.cleanupItems = items;
        snapshot.fileCandidates = candidates;
        return snapshot;
    };
    state.setSelectedModule(module);
    rig.scanNow(module);
}

QStringList PanelRig::texts(const QWidget* widget)
{
    QStringList result;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            result << label->text();
    return result;
}
