#pragma once

#include "engine/Models.h"
#include "ui/main_window/KeyedRows.h"

#include <QWidget>
#include <array>
#include <memory>

class MemoryAppRow;
class MemoryGauge;
class MemoryMetricCard;
class PressureBadge;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
struct PanelContext;

// The memory module's page content: the memory status card, the module's item list and the
// memory-hungry applications, which can be asked to quit (the store does the asking). Follows the store
// in place: the figures change in the same widgets, the application rows are kept by the app's identifier.
class MemoryPanel final : public QWidget
{
    Q_OBJECT
public:
    MemoryPanel(PanelContext& context, QWidget* parent);

    // The badge's, the gauge's and the usage cards' colour; it agrees with the snapshot's pressure word.
    static Tint pressureColor(const MemorySnapshot& snapshot);
    // Width of the gauge's fill on a track of the given width.
    static double gaugeFillWidth(const MemorySnapshot& snapshot, double trackWidth);

private:
    QWidget* pressurePanel();
    QWidget* appsPanel();
    void refresh();
    void showSnapshot(const MemorySnapshot& snapshot);
    void showApps();

    PanelContext& context_;
    QLabel* total_ = nullptr;
    PressureBadge* badge_ = nullptr;
    MemoryGauge* gauge_ = nullptr;
    std::array<MemoryMetricCard*, 4> cards_{};
    QAbstractButton* refresh_ = nullptr;
    std::unique_ptr<KeyedRows<MemoryAppRow, QString>> rows_;
};
