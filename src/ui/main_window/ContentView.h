#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"
#include "ui/main_window/PanelContext.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

class BottomActionBar;
class CleanerStore;
class QDialog;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class Sidebar;
class WindowState;

// The root widget of one main window: the sidebar, a hairline, and the column of top bar, scrolling page
// and bottom bar. It owns the window's store and view state for as long as the window exists.
//
// Each module's page is built the first time it is shown and kept, one scroll area per page in a stack;
// the bars are built once. Every panel follows the store signals it shows and updates itself, so a store
// change never deletes the widget the user works with, and the page behind a sheet shows the current
// state. A language change builds the sidebar, the bars and the pages anew; the view's own selections are
// kept.
class ContentView final : public QWidget
{
    Q_OBJECT
public:
    // The store runs on this engine and launcher; the view reads the permission hints from the same engine.
    ContentView(LanguageManager& languageManager, StoreEngine engine, std::shared_ptr<TaskLauncher> launcher,
                QWidget* parent = nullptr);
    ~ContentView() override;

    CleanerStore& store() const { return *store_; }
    WindowState& state() const { return *state_; }

    CleanerModule selectedModule() const;
    CleanupFilter selectedFilter() const;
    // Picking the module already shown changes nothing; another one shows that module's page from its
    // top, resets the item filter and shows that module's cached or not-scanned results.
    void setSelectedModule(CleanerModule module);

    // Fresh permission hints, the shown results saved, then a scan of the selected module.
    void beginScan();
    // Fresh permission hints, the shown results saved; no scan.
    void recheckPermissions();
    // The settings panes; where the system has none, the status line says so.
    void openFullDiskAccessSettings();
    void openLoginItemsSettings();
    // The result sheet's actions.
    void rescanFromResult(CleanerModule cleaned);
    void openTrash();

    // Brings the window back from the minimised or hidden state and raises it, then raises its open sheets
    // and alerts above it and gives the topmost one the keyboard: a sheet blocks its window and must never
    // stay behind it.
    void bringWindowToFront();

    // The page shown now and its scroll area; each module keeps its own.
    QWidget* page() const;
    QScrollArea* scrollArea() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelContext makeContext();
    void appear();
    void languageChanged();
    void moduleChanged();
    void settingsUnavailable();
    void buildSidebar();
    void retireSidebar();
    // The bars and the shown page, built anew; the other pages are built when first shown.
    void buildFrame();
    void showPage(CleanerModule module);
    QScrollArea* buildPage(CleanerModule module);
    void syncPresentations();
    void presentDetailSheet();
    void presentResultSheet(const CleanupReport& report);
    void presentCleanConfirmation();
    void sayFileManagerUnavailable();

    LanguageManager& languageManager_;
    std::function<std::vector<PermissionHint>()> permissionHints_;
    std::unique_ptr<CleanerStore> store_;
    WindowState* state_;
    PanelContext context_;

    QTimer presentationTimer_;

    QHBoxLayout* frame_ = nullptr;
    QPointer<Sidebar> sidebar_;
    QWidget* mainContent_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::map<CleanerModule, QScrollArea*> pageScrolls_;
    QPointer<QWidget> topBar_;
    QPointer<BottomActionBar> bottomBar_;

    QPointer<QDialog> detailSheet_;
    QPointer<QDialog> resultSheet_;
    Identifier resultSheetReport_;
    QPointer<QDialog> cleanConfirmation_;
};
