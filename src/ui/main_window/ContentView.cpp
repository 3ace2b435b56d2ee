#include "ui/main_window/ContentView.h"

#include "state/CleanerStore.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

ContentView::ContentView(LanguageManager& languageManager, StoreEngine engine,
                         std::shared_ptr<TaskLauncher> launcher, QWidget* parent)
    : QWidget(parent), languageManager_(languageManager), permissionHints_(engine.permissionHints),
      store_(std::make_unique<CleanerStore>(std::move(engine), std::move(launcher))),
      shownLanguage_(languageManager.language())
{
    setObjectName(QStringLiteral("contentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&languageManager_, &LanguageManager::languageChanged, this, &ContentView::languageChanged);
    rebuildPage();
}

ContentView::~ContentView()
{
    // The page reads the store; it goes first.
    delete page_;
}

void ContentView::setSelectedModule(CleanerModule module)
{
    if (module == selectedModule_)
        return;
    selectedModule_ = module;
    selectedFilter_ = CleanupFilter::all;
    store_->show(module);
    rebuildPage();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the minimised state keeps its page.
    if (!event->spontaneous())
        appear();
}

void ContentView::appear()
{
    // Nothing is scanned until the user asks.
    store_->setPermissionHints(permissionHints_());
    store_->persistActiveState();
    store_->show(CleanerModule::smartScan);
}

void ContentView::languageChanged(AppLanguage language)
{
    // The manager announces every assignment; only a real change resets and rebuilds.
    if (language == shownLanguage_)
        return;
    shownLanguage_ = language;
    store_->resetForLanguageChange();
    rebuildPage();
}

void ContentView::rebuildPage()
{
    delete page_;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 18, 24, 14);
    column->setSpacing(4);

    auto* heading = new QLabel(title(selectedModule_), page);
    heading->setObjectName(QStringLiteral("moduleTitle"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(26);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto* caption = new QLabel(subtitle(selectedModule_), page);
    caption->setObjectName(QStringLiteral("moduleSubtitle"));
    QFont captionFont = caption->font();
    captionFont.setPixelSize(13);
    caption->setFont(captionFont);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(0x5f, 0x68, 0x73));
    caption->setPalette(captionPalette);

    column->addWidget(heading);
    column->addWidget(caption);
    column->addStretch();
    layout()->addWidget(page);
    page_ = page;
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0.0, QColor::fromRgbF(0.90f, 0.97f, 0.98f));
    background.setColorAt(0.5, QColor::fromRgbF(0.98f, 0.96f, 0.93f));
    background.setColorAt(1.0, QColor::fromRgbF(0.94f, 0.95f, 1.00f));
    painter.fillRect(rect(), background);
}
