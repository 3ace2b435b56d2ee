#include "app/StatusBarController.h"

#include "app/SparklesGlyph.h"
#include "engine/Localization.h"
#include "ui/main_window/ContentView.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

const QString productName = QStringLiteral("Brimlora");

QIcon statusIcon()
{
#ifdef Q_OS_MACOS
    return SparklesGlyph::templateIcon();
#else
    // Other trays draw icons as they come, without tinting masks.
    return SparklesGlyph::colouredIcon();
#endif
}

bool canBeMainWindow(const QWidget* widget)
{
    if (!widget->isWindow() || widget->windowType() != Qt::Window)
        return false;
    // The tray icon's own window on X11 bypasses the window manager; status windows of any kind are
    // never the main window.
    if (widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    if (className.contains(QLatin1String("Status")) || className.contains(QLatin1String("Tray")))
        return false;
    // A closed window waits hidden for its deletion.
    return widget->isVisible() || widget->isMinimized();
}

void bringToFront(QWidget* window)
{
    if (auto* content = window->findChild<ContentView*>()) {
        content->bringWindowToFront();
        return;
    }
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

StatusBarController::StatusBarController(StatusItemFactory makeStatusItem)
    : quitApplication([] { QCoreApplication::quit(); }), makeStatusItem_(std::move(makeStatusItem))
{
}

StatusBarController& StatusBarController::shared()
{
    static auto* controller = new StatusBarController;
    return *controller;
}

void StatusBarController::installStatusItem()
{
    if (statusItem_)
        return;
    statusItem_ = makeStatusItem_();
    statusItem_->setIcon(statusIcon());
    statusItem_->setToolTip(productName);
    connect(statusItem_.get(), &StatusItem::activated, this, &StatusBarController::handleStatusItemClick);
    connect(statusItem_.get(), &StatusItem::trayAvailabilityChanged, this, [this](bool available) {
        // With the tray gone, a closed window could never be opened again.
        if (!available && !mainWindow())
            showMainWindow();
    });
    statusItem_->show();
}

bool StatusBarController::keepsApplicationAlive() const
{
    return statusItem_ && statusItem_->isTrayAvailable();
}

void StatusBarController::handleStatusItemClick(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context)
        showContextMenu();
    else
        showMainWindow();
}

void StatusBarController::showContextMenu()
{
    // Built anew at every click, so that the texts follow the current language.
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(L::tr(QStringLiteral("打开 Brimlora")), this, &StatusBarController::showMainWindow);
    menu->addSeparator();
    QAction* quit = menu->addAction(L::tr(QStringLiteral("退出")), this, &StatusBarController::terminateApp);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    statusItem_->popUp(menu, menuPosition(*menu));
}

QPoint StatusBarController::menuPosition(const QMenu& menu) const
{
    const QRect icon = statusItem_->geometry();
    if (!icon.isValid())
        return QCursor::pos();
    // Just below the icon, or just above it when the tray sits at the bottom of the screen.
    QPoint below(icon.left(), icon.bottom() + 1 + 4);
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (screen && below.y() + menu.sizeHint().height() > screen->availableGeometry().bottom())
        return QPoint(icon.left(), icon.top() - 4 - menu.sizeHint().height());
    return below;
}

void StatusBarController::showMainWindow()
{
    if (QWidget* window = mainWindow()) {
        bringToFront(window);
        return;
    }
    if (openMainWindow)
        openMainWindow();
    // The new window may only be mapped on a later turn of the event loop.
    QTimer::singleShot(0, this, [] {
        if (QWidget* window = mainWindow()) {
            window->raise();
            window->activateWindow();
        }
    });
}

void StatusBarController::terminateApp()
{
    if (quitApplication)
        quitApplication();
}

QWidget* StatusBarController::mainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (canBeMainWindow(widget))
            return widget;
    }
    return nullptr;
}
