#pragma once

#include "support/StoreFixtures.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QString>
#include <vector>

class QWidget;

// A store on the fake engine, the window's view state and a panel context whose actions are counted.
struct PanelRig
{
    explicit PanelRig(CleanerStore::Options options = {});

    // Shows the module with these items as the results of a finished scan of it.
    void load(CleanerModule module, std::vector<CleanupItem> items);
    // The same, with these largest files.
    void load(CleanerModule module, std::vector<CleanupItem> items, std::vector<FileCandidate> candidates);
    // The texts of every label inside a widget, in child order.
    static QStringList texts(const QWidget* widget);

    StoreRig rig;
    WindowState state;
    int beginScans = 0;
    int fullDiskAccessOpens = 0;
    int rechecks = 0;
    PanelContext context;
};
