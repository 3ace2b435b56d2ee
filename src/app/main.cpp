#include "app/BrimloraApp.h"
#include "app/StatusBarController.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"
#include "ui/components/Theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Theme::install(application);
    BrimloraApp app(StatusBarController::shared(), defaultStoreEngine(), ThreadLauncher::shared());
    app.launch();
    return application.exec();
}
