#include "app/BrimloraApp.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/StatusBarController.h"
#include "state/StoreEngine.h"
#include "state/TaskLauncher.h"
#include "ui/components/Theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const auto status = CommandLine::handle(argc, argv))
        return *status;

    QApplication application(argc, argv);
    Theme::install(application);

    SingleInstance instance;
    if (instance.start() == SingleInstance::Start::handedOver)
        return 0;

    BrimloraApp app(StatusBarController::shared(), defaultStoreEngine(), ThreadLauncher::shared());
    QObject::connect(&instance, &SingleInstance::activationRequested, &StatusBarController::shared(),
                     &StatusBarController::showMainWindow);
    app.launch();
    return application.exec();
}
