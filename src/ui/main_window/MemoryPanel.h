#pragma once

#include "engine/Models.h"
#include "platform/Services.h"

#include <QWidget>
#include <chrono>

class CleanerStore;
class WindowState;
struct PanelContext;

// The memory module's page content: the memory status card, the module's item list and the
// memory-hungry applications, which can be asked to quit.
class MemoryPanel final : public QWidget
{
    Q_OBJECT
public:
    MemoryPanel(PanelContext& context, QWidget* parent);

    // The badge's, the gauge's and the usage cards' colour; it agrees with the snapshot's pressure word.
    static Tint pressureColor(const MemorySnapshot& snapshot);
    // Width of the gauge's fill on a track of the given width.
    static double gaugeFillWidth(const MemorySnapshot& snapshot, double trackWidth);

    // Whether the running application is one of the processes of app.
    static bool matches(const MemoryApp& app, const platform::RunningApplication& running);
    // Asks every matching running application to quit, reports the outcome in the status line and
    // schedules the delayed rescan.
    static void quitMemoryApp(CleanerStore& store, WindowState& state, const MemoryApp& app);
    // After the delay, rescans the memory module if it is still shown and the store is idle; nothing
    // happens once the store is gone.
    static void refreshMemoryAfterAppChange(CleanerStore& store, WindowState& state);

    static constexpr std::chrono::milliseconds rescanDelay{1500};
    // Tests wait less.
    static void setRescanDelayForTesting(std::chrono::milliseconds delay);
};
