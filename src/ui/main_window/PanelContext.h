#pragma once

#include <functional>

class CleanerStore;
class WindowState;

// What every part of the main window's pages is built from: the store, the window's own view state and the
// window's actions. It outlives the pages; each panel listens to the signals of what it shows.
struct PanelContext
{
    CleanerStore& store;
    WindowState& state;
    // Fresh permission hints, persistActiveState(), then a scan of the selected module with the report
    // cleared.
    std::function<void()> beginScan;
    std::function<void()> openFullDiskAccessSettings;
    std::function<void()> openLoginItemsSettings;
    // Fresh permission hints into the store, then persistActiveState(); no scan.
    std::function<void()> recheckPermissions;
};
