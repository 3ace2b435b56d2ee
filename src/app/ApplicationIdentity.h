#pragma once

#include <QIcon>
#include <QString>

// The names the desktop knows the program by, set in one place so that they agree: the desktop entry
// is `desktopId`.desktop, its icon is installed as `desktopId`, and its StartupWMClass is `name`, the
// class half of every window's WM_CLASS (Qt takes the class from the application name).
namespace ApplicationIdentity {

inline constexpr char name[] = "Brimlora";
inline constexpr char desktopId[] = "org.brimlora.Brimlora";

// Sets the organization, application and desktop file names; with an application object, also the
// icon every window shows. The settings are kept under the same names.
void install();

// The installed icon from the desktop's theme, or the sparkles glyph where none is installed.
QIcon windowIcon();

} // namespace ApplicationIdentity
