#pragma once

#include "app/AppDelegate.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>

class LanguageManager;
class QAction;
class QMenuBar;
class QWidget;
class StatusBarController;

// The application: its delegate, the language setting, the window group "main" and the edit commands.
// Every window gets a new root view and with it a new store; closing a window deletes both.
class BrimloraApp : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize{1080, 720};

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

    AppDelegate& delegate() { return delegate_; }

    // How the application ends when its last window closes and no tray shows the status item.
    std::function<void()> quitApplication;

private:
    void windowDestroyed(QObject* destroyed);
    void addEditAction(const QString& title, const QKeySequence& keys, const char* slot);

    StatusBarController& statusBar_;
    AppDelegate delegate_;
    LanguageManager& languageManager_;
    StoreEngine engine_;
    std::shared_ptr<TaskLauncher> launcher_;
    QList<QPointer<QWidget>> windows_;
    QList<QAction*> editActions_;
    QMenuBar* menuBar_ = nullptr;
};
