#pragma once

#include "engine/Localization.h"
#include "engine/Models.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The root widget of one main window. The page below is built anew whenever the language changes, so
// that no text of the old language survives; the view's own selections are kept.
class ContentView final : public QWidget
{
    Q_OBJECT
public:
    explicit ContentView(LanguageManager& languageManager, QWidget* parent = nullptr);

    CleanerModule selectedModule() const { return selectedModule_; }
    CleanupFilter selectedFilter() const { return selectedFilter_; }
    // Picking the module already shown changes nothing; another one resets the item filter.
    void setSelectedModule(CleanerModule module);

    // The page currently shown; replaced by every rebuild.
    QWidget* page() const { return page_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void languageChanged(AppLanguage language);
    void rebuildPage();

    LanguageManager& languageManager_;
    AppLanguage shownLanguage_;
    CleanerModule selectedModule_ = CleanerModule::smartScan;
    CleanupFilter selectedFilter_ = CleanupFilter::all;
    QPointer<QWidget> page_;
};
