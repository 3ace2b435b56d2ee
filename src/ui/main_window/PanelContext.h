#pragma once

#include <QString>

#include <functional>

class CleanerStore;
class WindowState;

// What every part of the main window's page is built from: the store, the window's own view state and the
// window's actions. Pages and panels are built anew from it whenever the store or the view state changes
// (ContentView coalesces the changes and rebuilds once, keeping the scroll position), so they read the
// current values in their constructor and need not listen to signals themselves.
struct PanelContext
{
    CleanerStore& store;
    WindowState& state;
    // Fresh permission hints, persistActiveState(), then a scan of the selected module with the report
    // cleared.
    std::function<void()> beginScan;
    std::function<void()> openFullDiskAccessSettings;
    std::function<void()> openLoginItemsSettings;
    // Small view states of rebuilt panels that must outlive one rebuild (expanded rows and the like) are
    // kept here by key; a language change clears them.
    std::function<bool(const QString& key)> isExpanded;
    std::function<void(const QString& key, bool expanded)> setExpanded;
    // Fresh permission hints into the store, then persistActiveState(); no scan.
    std::function<void()> recheckPermissions;
};
