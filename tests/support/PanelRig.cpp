/*
 * Joins a store on the fake engine, the view state and a panel context for tests of panels.
 * Loading goes through a real store scan whose result the fake engine supplies, so panels see the
 * state a finished scan leaves.
 */
#include "support/PanelRig.h"

#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"

#include <QLabel>
#include <QWidget>

// The context refers to the store and the state, which are declared before it and therefore exist
// by now. Its callbacks capture this, so the rig must stay where it was built.
PanelRig::PanelRig(CleanerStore::Options options)
    : rig(options), context{*rig.store,
                            state,
                            [this] {
                                ++beginScans;
                                rig.store->scan(state.selectedModule(), true);
                            },
                            [this] { ++fullDiskAccessOpens; },
                            [] {},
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
    // The handler holds copies and stays installed, so later scans, whatever module they name,
    // return these same results until it is replaced.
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
    // findChildren descends through all levels, but leaves out the widget itself.
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            text = label->text();
        else if (const auto* elided = qobject_cast<const ElidedLabel*>(child))
            text = elided->text();
        if (!text.isEmpty())
            result << text;
    }
    return result;
}
