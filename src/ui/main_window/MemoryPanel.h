#pragma once

#include "engine/Models.h"

#include <QWidget>

struct PanelContext;

// The memory module's page content: the memory status card, the module's item list and the
// memory-hungry applications, which can be asked to quit (the store does the asking).
class MemoryPanel final : public QWidget
{
    Q_OBJECT
public:
    MemoryPanel(PanelContext& context, QWidget* parent);

    // The badge's, the gauge's and the usage cards' colour; it agrees with the snapshot's pressure word.
    static Tint pressureColor(const MemorySnapshot& snapshot);
    // Width of the gauge's fill on a track of the given width.
    static double gaugeFillWidth(const MemorySnapshot& snapshot, double trackWidth);
};
