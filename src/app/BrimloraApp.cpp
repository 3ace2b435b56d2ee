#include "app/BrimloraApp.h"

#include "app/ApplicationIdentity.h"
#include "app/StatusBarController.h"
#include "engine/Localization.h"
#include "ui/main_window/ContentView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMetaMethod>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

const QString mainWindowName = QStringLiteral("main");

// Sends an edit command the way a menu sends it to the first responder: to the focused widget, or the
// nearest of its ancestors that has the slot. Nothing happens when none has it.
void sendToFocusedWidget(const char* slot)
{
    const QByteArray signature = QByteArray(slot) + "()";
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const QMetaObject* meta = widget->metaObject();
        const int index = meta->indexOfMethod(signature.constData());
        if (index < 0 || meta->method(index).methodType() == QMetaMethod::Signal)
            continue;
        meta->method(index).invoke(widget);
        return;
    }
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

// Room for the title bar and borders that the window manager adds around the window's own area; the
// frame is known only once a window is shown.
constexpr QSize frameAllowance{16, 40};

// The desktop and the settings know the program by its product name.
LanguageManager& languageSetting()
{
    ApplicationIdentity::install();
    return LanguageManager::shared();
}

} // namespace

BrimloraApp::BrimloraApp(StatusBarController& statusBar, StoreEngine engine,
                         std::shared_ptr<TaskLauncher> launcher)
    : quitApplication([] { QCoreApplication::quit(); }), availableAreas(screenAreas), statusBar_(statusBar),
      delegate_(statusBar), languageManager_(languageSetting()), engine_(std::move(engine)),
      launcher_(std::move(launcher))
{
    // Closing the last window quits only when no tray shows the status item; that is decided here.
    QApplication::setQuitOnLastWindowClosed(false);
    // A click on the status item brings a window back after the last one was closed.
    statusBar_.openMainWindow = [this] { openWindow(); };

    addEditAction(QStringLiteral("Cut"), QKeySequence::Cut, "cut");
    addEditAction(QStringLiteral("Copy"), QKeySequence::Copy, "copy");
    addEditAction(QStringLiteral("Paste"), QKeySequence::Paste, "paste");
    addEditAction(QStringLiteral("Select All"), QKeySequence::SelectAll, "selectAll");

    quitAction_ = new QAction(this);
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitAction_->setShortcutContext(Qt::WindowShortcut);
    connect(quitAction_, &QAction::triggered, &statusBar_, &StatusBarController::terminateApp);
    // A sheet or alert blocks its window and with it the window's shortcuts; each one gets the window
    // commands when it shows (see eventFilter).
    qApp->installEventFilter(this);

#ifdef Q_OS_MACOS
    // The menu bar of a Mac holds the edit commands; elsewhere they are window shortcuts only.
    menuBar_ = new QMenuBar(nullptr);
    QMenu* edit = menuBar_->addMenu(QStringLiteral("Edit"));
    edit->addActions(editActions_);
    // A click on the Dock icon activates the application even when it is active already.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            delegate_.applicationReopened();
    });
#endif
}

BrimloraApp::~BrimloraApp()
{
    statusBar_.openMainWindow = nullptr;
    for (const QPointer<QWidget>& window : std::as_const(windows_)) {
        if (window) {
            // Quitting with the window open keeps its place as closing it does.
            if (window->isVisible())
                saveGeometry(window);
            window->disconnect(this);
            delete window;
        }
    }
    delete menuBar_;
}

void BrimloraApp::addEditAction(const QString& title, const QKeySequence& keys, const char* slot)
{
    auto* action = new QAction(title, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [slot] { sendToFocusedWidget(slot); });
    editActions_.append(action);
}

void BrimloraApp::launch()
{
    openWindow();
    QMetaObject::invokeMethod(
        this, [this] { delegate_.start(); }, Qt::QueuedConnection);
}

QWidget* BrimloraApp::openWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(mainWindowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Brimlora"));
    window->setWindowIcon(ApplicationIdentity::windowIcon());
    window->addActions(editActions_);
    window->addAction(quitAction_);
    auto* close = new QAction(window);
    close->setObjectName(QLatin1String(closeActionName));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new ContentView(languageManager_, engine_, launcher_, window);
    layout->addWidget(content);

    windows_.append(window);
    connect(window, &QObject::destroyed, this, &BrimloraApp::windowDestroyed);

    placeWindow(window, content);
    window->show();
    return window;
}

QSize BrimloraApp::fittedSize(QSize wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo((available.size() - frameAllowance).expandedTo(QSize(1, 1)));
}

void BrimloraApp::placeWindow(QWidget* window, QWidget* content)
{
    const QList<QRect> areas = availableAreas ? availableAreas() : QList<QRect>();
    const QRect home = areas.isEmpty() ? QRect() : areas.front();
    // Where the usual minimum does not fit the screen, the smaller one lets the window fit; the page
    // scrolls within it.
    const QSize minimum = fittedSize(minimumContentSize, home);
    content->setMinimumSize(minimum);

    const QSettings settings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora"));
    const QRect saved = settings.value(QLatin1String(geometryKey)).toRect();
    // The saved area is the window's own, inside its frame: where it lies on a screen, the window was
    // placed there with its frame, and comes back exactly there.
    const bool fits =
        saved.isValid() && saved.width() >= minimum.width() && saved.height() >= minimum.height() &&
        std::any_of(areas.begin(), areas.end(), [&](const QRect& area) { return area.contains(saved); });
    if (fits) {
        window->setGeometry(saved);
    } else {
        window->resize(minimum);
        if (!home.isEmpty()) {
            QRect frame(QPoint(0, 0), minimum + frameAllowance);
            frame.moveCenter(home.center());
            window->move(std::max(frame.left(), home.left()), std::max(frame.top(), home.top()));
        }
    }
    // A maximised window comes back maximised, over the place it had before; set once that place is
    // the window's, which it keeps as its normal geometry.
    if (settings.value(QLatin1String(maximizedKey)).toBool())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void BrimloraApp::saveGeometry(const QWidget* window) const
{
    // The normal geometry, so that a maximised window comes back at the size it had before.
    QSettings settings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora"));
    settings.setValue(QLatin1String(geometryKey), window->normalGeometry());
    settings.setValue(QLatin1String(maximizedKey), window->isMaximized());
}

bool BrimloraApp::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Close && windows_.contains(widget))
        saveGeometry(widget);
    else if (event->type() == QEvent::Show && qobject_cast<QDialog*>(widget) && widget->isWindow())
        lendWindowCommands(widget);
    return QObject::eventFilter(watched, event);
}

void BrimloraApp::lendWindowCommands(QWidget* dialog)
{
    // Ctrl+W in a sheet closes the window it belongs to, taking the sheet along, as the window's own
    // Ctrl+W would; Ctrl+Q quits from anywhere.
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !windows_.contains(owner))
        return;
    dialog->addAction(quitAction_);
    if (auto* close = owner->findChild<QAction*>(QLatin1String(closeActionName), Qt::FindDirectChildrenOnly))
        dialog->addAction(close);
}

QList<QWidget*> BrimloraApp::windows() const
{
    QList<QWidget*> open;
    for (const QPointer<QWidget>& window : windows_) {
        if (window)
            open.append(window);
    }
    return open;
}

void BrimloraApp::windowDestroyed(QObject* destroyed)
{
    // A widget announces its destruction before its guarded pointers are cleared.
    windows_.removeIf([destroyed](const QPointer<QWidget>& window) {
        return window.isNull() || window.data() == destroyed;
    });
    // Without a tray the status item is invisible, and the process must not linger unseen.
    if (windows_.isEmpty() && !statusBar_.keepsApplicationAlive() && quitApplication)
        quitApplication();
}
