#include "app/BrimloraApp.h"
#include "app/StatusBarController.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    BrimloraApp app(StatusBarController::shared());
    app.launch();
    return application.exec();
}
