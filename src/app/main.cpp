#include "engine/Localization.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brimlora"));
    QApplication::setApplicationName(QStringLiteral("Brimlora"));
    LanguageManager::shared();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimlora"));
    window.resize(1080, 720);
    window.show();
    return app.exec();
}
