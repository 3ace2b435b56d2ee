#pragma once

#include "app/AppDelegate.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class LanguageManager;
class QAction;
class QMenuBar;
class QWidget;
class StatusBarController;

// The application: its delegate, the language setting, the window group "main", the edit commands and
// the window commands (Ctrl+Q quits, Ctrl+W closes the window; both also from the window's sheets and
// alerts). Every window gets a new root view and with it a new store; closing a window deletes both. The
// window's size and place are kept in the settings and restored where they fit a screen.
class BrimloraApp : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize{1080, 720};
    // The settings key of the last window's place and size.
    static constexpr const char* geometryKey = "blWindowGeometry";
    // Whether that window was maximised; the geometry is then the one it had before.
    static constexpr const char* maximizedKey = "blWindowMaximized";
    // The object name of each window's Ctrl+W action.
    static constexpr const char* closeActionName = "closeWindowAction";

    // The window's size within a screen's available area: the wanted size, made smaller where the area
    // (less room for the window's frame) is smaller.
    static QSize fittedSize(QSize wanted, const QRect& available);

    // Needs a QApplication. Creates the language setting, so the first window shows the stored language.
    // Every window's store runs on this engine and launcher.
    BrimloraApp(StatusBarController& statusBar, StoreEngine engine, std::shared_ptr<TaskLauncher> launcher);
    ~BrimloraApp() override;

    // Opens the first window and lets the delegate finish launching once the event loop runs.
    void launch();

    // Opens a new main window; the status item's "open" does the same once the last one has closed.
    QWidget* openWindow();
    QList<QWidget*> windows() const;

    // "Cut", "Copy", "Paste" and "Select All", each sent to the widget with the keyboard focus.
    const QList<QAction*>& editActions() const { return editActions_; }
    // Ctrl+Q: quits as the status item's menu does.
    QAction* quitAction() const { return quitAction_; }

    AppDelegate& delegate() { return delegate_; }

    // How the application ends when its last window closes and no tray shows the status item.
    std::function<void()> quitApplication;
    // The screens' available areas, the one new windows open on first; tests replace it.
    std::function<QList<QRect>()> availableAreas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDestroyed(QObject* destroyed);
    void addEditAction(const QString& title, const QKeySequence& keys, const char* slot);
    void placeWindow(QWidget* window, QWidget* content);
    void saveGeometry(const QWidget* window) const;
    void lendWindowCommands(QWidget* dialog);

    StatusBarController& statusBar_;
    AppDelegate delegate_;
    LanguageManager& languageManager_;
    StoreEngine engine_;
    std::shared_ptr<TaskLauncher> launcher_;
    QList<QPointer<QWidget>> windows_;
    QList<QAction*> editActions_;
    QAction* quitAction_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
};
