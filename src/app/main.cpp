#include "app/BrimloraApp.h"
#include "app/StatusBarController.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    BrimloraApp app(StatusBarController::shared(), defaultStoreEngine(), ThreadLauncher::shared());
    app.launch();
    return application.exec();
}
