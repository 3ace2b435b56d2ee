#include "ui/main_window/ContentView.h"

#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailSheet.h"
#include "ui/components/CleanupResultSheet.h"
#include "ui/components/ModuleStyle.h"
#include "ui/components/PlainScrollArea.h"
#include "ui/components/Sidebar.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"
#include "ui/main_window/BottomActionBar.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/HealthPanel.h"
#include "ui/main_window/ModuleBody.h"
#include "ui/main_window/ModuleHeader.h"
#include "ui/main_window/PermissionPanel.h"
#include "ui/main_window/SmartScanHeader.h"
#include "ui/main_window/StorageOverview.h"
#include "ui/main_window/TopBar.h"
#include "ui/main_window/WindowState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
QWidget* column(QWidget* parent, const QString& name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    return widget;
}

void finishColumn(QWidget* widget)
{
    static_cast<QVBoxLayout*>(widget->layout())->addStretch(1);
}

} // namespace

ContentView::ContentView(LanguageManager& languageManager, StoreEngine engine,
                         std::shared_ptr<TaskLauncher> launcher, QWidget* parent)
    : QWidget(parent), languageManager_(languageManager), permissionHints_(engine.permissionHints),
      store_(std::make_unique<CleanerStore>(std::move(engine), std::move(launcher))),
      state_(new WindowState(this)), context_(makeContext())
{
    setObjectName(QStringLiteral("contentView"));
    // The window's text colour is the application palette's (Theme::applicationPalette()).

    frame_ = new QHBoxLayout(this);
    frame_->setContentsMargins(0, 0, 0, 0);
    frame_->setSpacing(0);

    auto* rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("sidebarRule"));
    rule->setFixedWidth(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 20);"));
    frame_->addWidget(rule);

    mainContent_ = new QWidget(this);
    mainContent_->setObjectName(QStringLiteral("mainContent"));
    column_ = new QVBoxLayout(mainContent_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    pages_ = new QStackedWidget(mainContent_);
    pages_->setObjectName(QStringLiteral("pages"));
    column_->addWidget(pages_, 1);
    // Whatever moves the focus onto a page, from the bars too, the page scrolls to show it.
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
        for (QWidget* above = now ? now->parentWidget() : nullptr; above; above = above->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(above);
                scroll && scroll->objectName() == QLatin1String("pageScrollArea")) {
                scroll->ensureWidgetVisible(now);
                return;
            }
        }
    });
    frame_->addWidget(mainContent_, 1);

    // Sheets and alerts open and close from the event loop: a confirmation's own handler may still be
    // running when the value that closes it changes.
    presentationTimer_.setSingleShot(true);
    presentationTimer_.setInterval(0);
    connect(&presentationTimer_, &QTimer::timeout, this, &ContentView::syncPresentations);
    // A reveal, the home folder or the trash that no file manager could show is said on the status line.
    connect(&Workspace::notices(), &Workspace::Notices::fileManagerUnavailable, this,
            &ContentView::sayFileManagerUnavailable);
    const auto presentLater = [this] { presentationTimer_.start(); };
    connect(store_.get(), &CleanerStore::latestReportChanged, this, presentLater);
    connect(state_, &WindowState::showingPreviewChanged, this, presentLater);
    connect(state_, &WindowState::confirmingCleanChanged, this, presentLater);
    connect(state_, &WindowState::selectedModuleChanged, this, &ContentView::moduleChanged);
    connect(&languageManager_, &LanguageManager::languageChanged, this, &ContentView::languageChanged);

    buildSidebar();
    buildFrame();
}

PanelContext ContentView::makeContext()
{
    return PanelContext{
        .store = *store_,
        .state = *state_,
        .beginScan = [this] { beginScan(); },
        .openFullDiskAccessSettings = [this] { openFullDiskAccessSettings(); },
        .openLoginItemsSettings = [this] { openLoginItemsSettings(); },
        .recheckPermissions = [this] { recheckPermissions(); },
    };
}

ContentView::~ContentView()
{
    // Panels and sheets read the store; they go first, and nothing the store announces on its way out
    // reaches this half-destroyed view.
    disconnect(store_.get(), nullptr, this, nullptr);
    disconnect(state_, nullptr, this, nullptr);
    presentationTimer_.stop();
    delete detailSheet_.data();
    delete resultSheet_.data();
    delete cleanConfirmation_.data();
    delete sidebar_.data();
    delete mainContent_;
}

CleanerModule ContentView::selectedModule() const
{
    return state_->selectedModule();
}
CleanupFilter ContentView::selectedFilter() const
{
    return state_->selectedFilter();
}

void ContentView::setSelectedModule(CleanerModule module)
{
    state_->setSelectedModule(module);
}

void ContentView::moduleChanged()
{
    const CleanerModule module = state_->selectedModule();
    // The page going out is hidden before the store changes, so that its panels wait for their next
    // showing instead of following a record they do not stand for; the page coming in is shown once the
    // store holds its record, and reads it once.
    QWidget* leaving = pages_->currentWidget();
    const bool focusWasThere = leaving && leaving->isAncestorOf(QApplication::focusWidget());
    if (leaving)
        leaving->hide();
    state_->setSelectedFilter(CleanupFilter::all);
    store_->show(module);
    showPage(module);
    // As the stack itself would: focus that was on the page going out moves to the page coming in.
    if (focusWasThere) {
        QWidget* entering = pages_->currentWidget();
        if (QWidget* last = entering->focusWidget())
            last->setFocus();
        else
            entering->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
}

void ContentView::beginScan()
{
    store_->setPermissionHints(permissionHints_());
    store_->persistActiveState();
    store_->scan(state_->selectedModule(), true);
}

void ContentView::recheckPermissions()
{
    store_->setPermissionHints(permissionHints_());
    store_->persistActiveState();
}

void ContentView::openFullDiskAccessSettings()
{
    if (!Workspace::openFullDiskAccessSettings())
        settingsUnavailable();
}
void ContentView::openLoginItemsSettings()
{
    if (!Workspace::openLoginItemsSettings())
        settingsUnavailable();
}
void ContentView::settingsUnavailable()
{
    store_->setStatusMessage(L::tr(QStringLiteral("此系统没有这项设置")));
}

void ContentView::rescanFromResult(CleanerModule cleaned)
{
    // The rescan is of the module that was cleaned, shown on its own page.
    store_->setLatestReport(std::nullopt);
    setSelectedModule(cleaned);
    store_->scan(cleaned, true);
}

void ContentView::openTrash()
{
    Workspace::openTrash();
}

void ContentView::sayFileManagerUnavailable()
{
    const QString text = L::tr(QStringLiteral("无法打开文件管理器"));
    store_->setStatusMessage(text);
    // Said where the user is looking: a sheet covers the page, so the text stands beside the sheet's
    // control; on the page, the status line scrolls into view once it shows the new text.
    QWidget* active = QApplication::activeWindow();
    if (active && (active == detailSheet_ || active == resultSheet_)) {
        QWidget* control = QApplication::widgetAt(QCursor::pos());
        QPoint at = QCursor::pos();
        if (!control || control->window() != active) {
            control = active->focusWidget() ? active->focusWidget() : active;
            at = control->mapToGlobal(control->rect().center());
            // In a list, the line the keyboard is on.
            if (auto* list = qobject_cast<QAbstractItemView*>(control);
                list && list->currentIndex().isValid())
                at = list->viewport()->mapToGlobal(list->visualRect(list->currentIndex()).center());
        }
        QToolTip::showText(at, text, control);
        return;
    }
    QTimer::singleShot(0, this, [this] {
        QScrollArea* scroll = scrollArea();
        if (!scroll)
            return;
        for (QWidget* line : scroll->widget()->findChildren<QWidget*>(QStringLiteral("statusMessage"))) {
            if (line->isVisibleTo(scroll->widget())) {
                scroll->ensureWidgetVisible(line, 24, 24);
                return;
            }
        }
    });
}

void ContentView::bringWindowToFront()
{
    QWidget* frame = window();
    if (frame->isMinimized())
        frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    if (!frame->isVisible())
        frame->show();
    frame->raise();
    // The sheets are this view's dialogs, the rows' alerts the window's; raised in the order they opened,
    // so an alert over a sheet stays over it.
    QWidget* topmost = frame;
    for (QDialog* dialog : frame->findChildren<QDialog*>()) {
        if (!dialog->isWindow() || !dialog->isVisible())
            continue;
        dialog->raise();
        topmost = dialog;
    }
    topmost->activateWindow();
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
    // The page follows, so that a window shown again never shows one module while the store holds another.
    if (state_->selectedModule() != CleanerModule::smartScan)
        setSelectedModule(CleanerModule::smartScan);
    else
        store_->show(CleanerModule::smartScan);
}

void ContentView::languageChanged()
{
    store_->resetForLanguageChange();
    // The sidebar, the bars and the pages are built anew in the new language, from their top. A choice
    // made from the keyboard keeps its place: the focus goes on to the new language menu.
    const bool onLanguageMenu = sidebar_ && sidebar_->languageMenu()->hasFocus();
    retireSidebar();
    buildSidebar();
    buildFrame();
    if (onLanguageMenu)
        sidebar_->languageMenu()->setFocus(Qt::OtherFocusReason);
}

void ContentView::buildSidebar()
{
    sidebar_ = new Sidebar(*store_, languageManager_, this);
    connect(sidebar_, &Sidebar::moduleChosen, this, &ContentView::setSelectedModule);
    frame_->insertWidget(0, sidebar_);
}

void ContentView::retireSidebar()
{
    // The sidebar's own click or menu handler may be what got here: it goes once that has returned.
    if (!sidebar_)
        return;
    sidebar_->hide();
    sidebar_->setParent(nullptr);
    sidebar_->deleteLater();
    sidebar_ = nullptr;
}

void ContentView::buildFrame()
{
    // Everything made from the old texts goes; the language menu that got here lives in the sidebar.
    delete topBar_.data();
    delete bottomBar_.data();
    for (auto [module, old] : pageScrolls_)
        delete old;
    pageScrolls_.clear();

    topBar_ = new TopBar(context_, mainContent_);
    column_->insertWidget(0, topBar_);
    bottomBar_ = new BottomActionBar(context_, mainContent_);
    column_->addWidget(bottomBar_);
    showPage(state_->selectedModule());
}

QScrollArea* ContentView::scrollArea() const
{
    return qobject_cast<QScrollArea*>(pages_->currentWidget());
}

QWidget* ContentView::page() const
{
    QScrollArea* scroll = scrollArea();
    return scroll ? scroll->widget() : nullptr;
}

void ContentView::showPage(CleanerModule module)
{
    auto found = pageScrolls_.find(module);
    if (found == pageScrolls_.end())
        found = pageScrolls_.emplace(module, buildPage(module)).first;
    QScrollArea* scroll = found->second;
    // A different page starts at its top.
    scroll->verticalScrollBar()->setValue(0);
    pages_->setCurrentWidget(scroll);
}

QScrollArea* ContentView::buildPage(CleanerModule module)
{
    // The area scrolls to each control as it takes the focus. A page narrows down to its widest panel's
    // minimum; below that, on a small screen or at a high scale, it scrolls sideways too, with a bar a
    // mouse can reach.
    QScrollArea* scroll =
        makePlainScrollArea(QStringLiteral("pageScrollArea"), Qt::ScrollBarAsNeeded, pages_);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setProperty("module", Enums::rawValue(module));
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(18);
    if (moduleStyle(module).body == PageBody::smartScan) {
        stack->addWidget(new SmartScanHeader(context_, page));
        auto* columns = new QHBoxLayout;
        columns->setSpacing(18);
        QWidget* left = column(page, QStringLiteral("leftColumn"));
        left->layout()->addWidget(new StorageOverview(context_, left));
        left->layout()->addWidget(new CleanupListPanel(context_, L::tr("推荐清理"), left));
        finishColumn(left);
        QWidget* right = column(page, QStringLiteral("rightColumn"));
        right->setFixedWidth(330);
        right->layout()->addWidget(new HealthPanel(context_, right));
        right->layout()->addWidget(new PermissionPanel(context_, right));
        right->layout()->addWidget(new FileCandidatesPanel(context_, right));
        finishColumn(right);
        columns->addWidget(left, 1);
        columns->addWidget(right, 0);
        stack->addLayout(columns);
    } else {
        stack->addWidget(new ModuleHeader(context_, page));
        stack->addWidget(new ModuleBody(context_, page));
    }
    stack->addStretch(1);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);
    pages_->addWidget(scroll);
    return scroll;
}

void ContentView::syncPresentations()
{
    const bool sheetOpen = detailSheet_ || resultSheet_ || cleanConfirmation_;

    if (!state_->showingPreview() && detailSheet_)
        detailSheet_->reject();
    const auto& report = store_->latestReport();
    if (resultSheet_ && (!report || report->id != resultSheetReport_))
        resultSheet_->reject();
    if (!state_->confirmingClean() && cleanConfirmation_)
        cleanConfirmation_->reject();

    // One presentation at a time; the others wait until it closes.
    if (sheetOpen && (detailSheet_ || resultSheet_ || cleanConfirmation_))
        return;
    if (report && !resultSheet_)
        presentResultSheet(*report);
    else if (state_->showingPreview())
        presentDetailSheet();
    else if (state_->confirmingClean())
        presentCleanConfirmation();
}

void ContentView::presentDetailSheet()
{
    QDialog* sheet = new CleanupDetailSheet(context_.store, context_.state.selectedModule(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this] { state_->setShowingPreview(false); });
    detailSheet_ = sheet;
    sheet->open();
}

void ContentView::presentResultSheet(const CleanupReport& report)
{
    QDialog* sheet = new CleanupResultSheet(
        report, report.module, [this, cleaned = report.module] { rescanFromResult(cleaned); },
        [this] { openTrash(); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    const Identifier id = report.id;
    connect(sheet, &QDialog::finished, this, [this, id] {
        // Closing the sheet drops its report, but not a newer one that replaced it.
        if (store_->latestReport() && store_->latestReport()->id == id)
            store_->setLatestReport(std::nullopt);
        // The keyboard goes back to where the clean was asked for; the window would put it on whatever
        // took the focus while the button was disabled by the clean.
        if (bottomBar_ && bottomBar_->cleanButton()->isVisibleTo(bottomBar_.data()))
            bottomBar_->cleanButton()->setFocus(Qt::OtherFocusReason);
    });
    resultSheet_ = sheet;
    resultSheetReport_ = id;
    sheet->open();
}

void ContentView::presentCleanConfirmation()
{
    const CleanerModule module = state_->selectedModule();
    QMessageBox* alert = makeCleanConfirmation(
        *store_, module, [this, module] { store_->cleanSelected(module); }, this);
    connect(alert, &QDialog::finished, this, [this] { state_->setConfirmingClean(false); });
    cleanConfirmation_ = alert;
    alert->open();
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
