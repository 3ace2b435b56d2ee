#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"
#include "ui/main_window/PanelContext.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <memory>

class CleanerStore;
class QDialog;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class WindowState;

// The root widget of one main window: the sidebar, a hairline, and the column of top bar, scrolling page
// and bottom bar. It owns the window's store and view state for as long as the window exists.
//
// Every change of the store or of the view state schedules one rebuild of the page and both bars, run
// from the event loop once the burst of changes is over, so panels are plain widgets built from the
// current values. A rebuild waits while a modal dialog or a popup is open (a confirmation's handler may
// still be running inside one) and happens once it closes; it also waits while a mouse button is held. A
// language change rebuilds the sidebar too; the view's own selections are kept.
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
    // Picking the module already shown changes nothing; another one resets the item filter, shows that
    // module's cached or not-scanned results and rebuilds the page at once.
    void setSelectedModule(CleanerModule module);

    // Fresh permission hints, the shown results saved, then a scan of the selected module.
    void beginScan();
    // Fresh permission hints, the shown results saved; no scan.
    void recheckPermissions();
    void openFullDiskAccessSettings();
    void openLoginItemsSettings();
    // The result sheet's actions.
    void rescanFromResult(CleanerModule cleaned);
    void openTrash();

    // The page currently shown; replaced by every rebuild.
    QWidget* page() const { return page_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Whether a rebuild is waiting to run.
    bool rebuildPending() const { return rebuildWanted_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void scheduleRebuild();

private:
    PanelContext makeContext();
    void appear();
    void languageChanged(AppLanguage language);
    void moduleChanged();
    void buildSidebar();
    void retireSidebar();
    void runScheduledRebuild();
    // Rebuilds now unless a modal dialog or popup is open or a mouse button is held, in which case it
    // waits for that to end.
    void rebuild(bool keepScrollPosition);
    bool mustWait();
    void syncPresentations();
    void presentDetailSheet();
    void presentResultSheet(const CleanupReport& report);
    void presentCleanConfirmation();

    LanguageManager& languageManager_;
    std::function<std::vector<PermissionHint>()> permissionHints_;
    std::unique_ptr<CleanerStore> store_;
    WindowState* state_;
    PanelContext context_;
    QSet<QString> expanded_;
    AppLanguage shownLanguage_;
    CleanerModule shownModule_ = CleanerModule::smartScan;
    CleanerModule sidebarModule_ = CleanerModule::smartScan;

    QTimer rebuildTimer_;
    QTimer pressRetry_;
    bool rebuildWanted_ = false;
    bool resetScroll_ = false;
    QPointer<QWidget> watchedModal_;

    QHBoxLayout* frame_ = nullptr;
    QPointer<QWidget> sidebar_;
    QWidget* mainContent_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> topBar_;
    QPointer<QWidget> page_;
    QPointer<QWidget> bottomBar_;

    QPointer<QDialog> detailSheet_;
    QPointer<QDialog> resultSheet_;
    Identifier resultSheetReport_;
    QPointer<QDialog> cleanConfirmation_;
};
