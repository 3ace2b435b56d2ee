/*
 * Reads the command line with a short-lived QCoreApplication and decides whether the program
 * starts or ends with a status. One table of Qt options feeds two lists: hidden entries in the
 * parser that reads the arguments, and visible copies for the longer help text. A failed parse is
 * answered first, then help, help-all and version, so the earlier one wins when several are given.
 * Nothing here acts on the values of the Qt options; they only have to be accepted.
 */
#include "app/CommandLine.h"

#include "app/ApplicationIdentity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

// The options QGuiApplication and QApplication take from the command line themselves; the parser knows
// them so that it does not call them unknown, and --help-all lists them.
struct QtOption
{
    const char* name;
    const char* value; // nothing for a flag
    const char* description;
};
// Names stand without dashes. An option left out of this table counts as unknown, so a start that
// uses it ends with status 2.
constexpr QtOption qtOptions[] = {
    {.name = "platform", .value = "name", .description = "The window system plugin, such as xcb or wayland."},
    {.name = "platformpluginpath",
     .value = "path",
     .description = "Where window system plugins are looked for."},
    {.name = "platformtheme", .value = "theme", .description = "The platform theme."},
    {.name = "plugin", .value = "plugin", .description = "An extra input plugin to load."},
    {.name = "qwindowgeometry", .value = "geometry", .description = "The first window's geometry."},
    {.name = "qwindowicon", .value = "icon", .description = "The default window icon."},
    {.name = "qwindowtitle", .value = "title", .description = "The first window's title."},
    {.name = "session", .value = "session", .description = "The session to restore."},
    {.name = "display", .value = "display", .description = "The X11 display to use."},
    {.name = "name", .value = "name", .description = "The application's X11 resource name."},
    {.name = "geometry", .value = "geometry", .description = "The main window's geometry."},
    {.name = "title", .value = "title", .description = "The application's title."},
    {.name = "style", .value = "style", .description = "The widget style."},
    {.name = "stylesheet", .value = "file", .description = "A style sheet for every widget."},
    {.name = "qmljsdebugger", .value = "options", .description = "Enables the QML debugger."},
    {.name = "dialogs", .value = "mode", .description = "How dialogs are drawn on Windows."},
    {.name = "reverse", .value = nullptr, .description = "Lays out widgets right to left."},
    {.name = "widgetcount", .value = nullptr, .description = "Prints the number of widgets left at exit."},
    {.name = "nograb", .value = nullptr, .description = "Never grabs the mouse or keyboard."},
    {.name = "dograb",
     .value = nullptr,
     .description = "Grabs the mouse and keyboard even under a debugger."},
    {.name = "sync", .value = nullptr, .description = "Runs X11 requests synchronously."},
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

namespace CommandLine {

// The local application object is gone on every return, which leaves the caller free to create its
// own; Qt allows only one at a time.
std::optional<int> handle(int argc, char** argv)
{
    // Parsed before the QApplication exists, so that --help works without a display.
    QCoreApplication parsing(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationIdentity::name));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLORA_VERSION));

    QCommandLineParser parser;
    // With this mode -style is one option named "style"; by default the parser would read it as a
    // cluster of one-letter options.
    parser.setApplicationDescription(QStringLiteral(
        "Finds caches, logs, large files and leftovers in your home folder and cleans them up."));
    // Qt's own options are written with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Qt's own --help-all would open the window first: listed here, the Qt options are hidden from
    // --help only.
    std::vector<QCommandLineOption> qt;
    for (const QtOption& known : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(known.name), QString::fromLatin1(known.description));
        // A value name makes the parser take a value: in "-style fusion" the second word belongs
        // to style, while a word after "-sync" stays a separate argument.
        if (known.value)
            option.setValueName(QString::fromLatin1(known.value));
        // The copy must be stored before the flag is set, or --help-all would hide these options
        // too.
        qt.push_back(option);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // Unlike process(), parse() neither prints nor exits, so the status goes back to the caller.
    // It fails on an unknown option or a missing value, even when --help is also given.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText() + QStringLiteral("\n\n") + parser.helpText());
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    // Looked up by name because addHelpOption() registers it but returns only the --help option.
    if (parser.isSet(QStringLiteral("help-all"))) {
        // This second parser never parses anything; it exists to build the help text from the
        // visible copies.
        QCommandLineParser all;
        all.setApplicationDescription(parser.applicationDescription());
        all.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        all.addHelpOption();
        all.addVersionOption();
        for (const QCommandLineOption& option : qt)
            all.addOption(option);
        print(stdout, all.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Brimlora %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // Plain arguments that are not options also end up here, since parse() does not reject them.
    return std::nullopt;
}

} // namespace CommandLine
