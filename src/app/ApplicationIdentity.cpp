#include "app/ApplicationIdentity.h"

#include "app/SparklesGlyph.h"

#include <QGuiApplication>

namespace ApplicationIdentity {

void install()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(name));
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    // Names the desktop entry, so that the desktop shows its name and icon for the window.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopId));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(windowIcon());
}

QIcon windowIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(desktopId), SparklesGlyph::colouredIcon());
}

} // namespace ApplicationIdentity
