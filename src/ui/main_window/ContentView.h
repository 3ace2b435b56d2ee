#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CleanerStore;

// The root widget of one main window. It owns the window's store for as long as the window exists. The
// page below is built anew whenever the language changes, so that no text of the old language survives;
// the view's own selections are kept.
class ContentView final : public QWidget
{
    Q_OBJECT
public:
    // The store runs on this engine and launcher; the view reads the permission hints from the same engine.
    ContentView(LanguageManager& languageManager, StoreEngine engine, std::shared_ptr<TaskLauncher> launcher,
                QWidget* parent = nullptr);
    ~ContentView() override;

    CleanerStore& store() const { return *store_; }

    CleanerModule selectedModule() const { return selectedModule_; }
    CleanupFilter selectedFilter() const { return selectedFilter_; }
    // Picking the module already shown changes nothing; another one resets the item filter and shows that
    // module's cached or not-scanned results.
    void setSelectedModule(CleanerModule module);

    // The page currently shown; replaced by every rebuild.
    QWidget* page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void appear();
    void languageChanged(AppLanguage language);
    void rebuildPage();

    LanguageManager& languageManager_;
    std::function<std::vector<PermissionHint>()> permissionHints_;
    std::unique_ptr<CleanerStore> store_;
    AppLanguage shownLanguage_;
    CleanerModule selectedModule_ = CleanerModule::smartScan;
    CleanupFilter selectedFilter_ = CleanupFilter::all;
    QPointer<QWidget> page_;
};
